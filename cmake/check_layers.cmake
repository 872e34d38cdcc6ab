# Fails the build when a source reaches past its layer. From the bottom up:
#   data, platform               the data manifest (plain data on nothing);
#                                our layer over SDL2, SDL2_ttf and FluidSynth
#   replay, config               each on platform only (config also reads the
#                                data manifest)
#   characters, scenes, media    on platform, data and one another
#   menu                         the pause menu and the overlay, on platform and config
#   game                         on all of the above
#   shell                        on top: the programs' entry and launch
# Only src/platform includes SDL or FluidSynth headers. The tools, tests and
# benchmarks may include any folder of src/.
# Run with -DROOT=<source dir>.
cmake_minimum_required(VERSION 3.20)
set(layer_data data)
set(layer_platform platform)
set(layer_replay platform replay)
set(layer_config platform data config)
set(layer_characters platform data characters scenes media)
set(layer_scenes ${layer_characters})
set(layer_media ${layer_characters})
set(layer_menu platform config menu)
set(layer_game platform data replay config characters scenes media menu game)
set(layer_shell platform data replay config characters scenes media menu game shell)

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  set(folder "")
  if(source MATCHES "^src/([a-z_]+)/")
    set(folder ${CMAKE_MATCH_1})
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    set(fault "")
    if(NOT folder STREQUAL "platform" AND line MATCHES "[<\"/](SDL[A-Za-z0-9_]*|fluidsynth)[./>]")
      set(fault "only src/platform may include SDL or FluidSynth")
    elseif(folder AND line MATCHES "\"([a-z_]+)/")
      set(target ${CMAKE_MATCH_1})
      if(NOT DEFINED layer_${folder})
        set(fault "src/${folder} is in no layer: add it to cmake/check_layers.cmake")
      elseif(NOT target IN_LIST layer_${folder})
        string(REPLACE ";" ", " allowed "${layer_${folder}}")
        set(fault "src/${folder} may include only ${allowed}")
      endif()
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
