# Builds the Debian package into SCRATCH and runs lintian on it: no errors and
# no warnings. Run with -DBUILD=<build dir> -DCPACK=<cpack> -DLINTIAN=<lintian> -DSCRATCH=<dir>.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${SCRATCH}
  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB packages ${SCRATCH}/*.deb)
if(NOT packages)
  message(FATAL_ERROR "cpack made no package:\n${out}")
endif()
# lintian warns on standard error when run as root; only its tags matter.
# Its own scratch files, some of which it leaves, go into SCRATCH too.
file(MAKE_DIRECTORY ${SCRATCH}/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${SCRATCH}/tmp ${LINTIAN} --fail-on error,warning ${packages}
  RESULT_VARIABLE failed OUTPUT_VARIABLE tags ERROR_QUIET)
message("${tags}")
file(REMOVE_RECURSE ${SCRATCH})
if(failed)
  message(FATAL_ERROR "lintian found errors or warnings")
endif()
