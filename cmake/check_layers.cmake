# Fails the build when a source reaches past its layer:
# - only src/platform includes SDL or FluidSynth headers;
# - src/platform includes nothing of the game;
# - nothing below src/shell includes a shell header.
# Run with -DROOT=<source dir>.
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    set(fault "")
    if(NOT source MATCHES "^src/platform/" AND line MATCHES "[<\"/](SDL[A-Za-z0-9_]*|fluidsynth)[./>]")
      set(fault "only src/platform may include SDL or FluidSynth")
    elseif(source MATCHES "^src/platform/" AND line MATCHES "\"(shell|game|replay|config|media|scenes|characters)/")
      set(fault "src/platform may not include the game")
    elseif(source MATCHES "^src/(media|scenes|characters)/" AND line MATCHES "\"shell/")
      set(fault "only src/shell and the tools may include shell headers")
    endif()
    if(fault)
      string(STRIP "${line}" line)
      string(APPEND faults "  ${source}: ${line} (${fault})\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes across layers:\n${faults}")
endif()
