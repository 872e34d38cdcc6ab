# Builds a MIME database of the replays' type alone in SCRATCH and checks that
# it knows replays by name and by their first line.
#   cmake -DXML=orq-mime.xml -DUPDATE=update-mime-database -DSCRATCH=DIR -P mime_check.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/packages)
configure_file(${XML} ${SCRATCH}/packages/orq.xml COPYONLY)
execute_process(COMMAND ${UPDATE} ${SCRATCH} RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR said MATCHES "[Ee]rror|[Ww]arning")
  message(FATAL_ERROR "update-mime-database refused the type (${status}): ${said}")
endif()
file(READ ${SCRATCH}/globs2 globs)
if(NOT globs MATCHES "application/x-orq-replay:\\*\\.replay")
  message(FATAL_ERROR "no *.replay glob for application/x-orq-replay in:\n${globs}")
endif()
file(READ ${SCRATCH}/magic magic HEX)
# "ORQ replay\n" as the database stores it.
if(NOT magic MATCHES "4f5251207265706c61790a")
  message(FATAL_ERROR "the first line of a replay is not in the database's magic")
endif()
file(REMOVE_RECURSE ${SCRATCH})
