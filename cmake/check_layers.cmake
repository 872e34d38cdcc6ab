# Fails the build when a source reaches past its layer. From the bottom up:
#   data, midi                   the data manifest; reading standard MIDI
#                                files (plain code on nothing)
#   platform                     our layer over SDL2, SDL2_ttf, FluidSynth and
#                                libvorbis, one room per subsystem, each on the
#                                rooms below it: files; system; input; video;
#                                text (on video's surfaces); audio (on midi);
#                                platform.h on top of the rooms
#   replay, config               each on platform only (config also reads the
#                                data manifest)
#   characters, scenes, media    on platform, data, midi and one another
#   menu                         the pause menu and the overlay, on platform and config
#   game                         on all of the above
#   shell                        on top: the programs' entry and launch
# Outside src/platform a room of it counts as platform. Only src/platform
# includes SDL, FluidSynth or Windows headers. The tools, tests and benchmarks
# may include any folder of src/.
# Run with -DROOT=<source dir>.
cmake_minimum_required(VERSION 3.20)
set(layer_data data)
set(layer_midi midi)
set(layer_platform/files platform/files)
set(layer_platform/system ${layer_platform/files} platform/system)
set(layer_platform/input ${layer_platform/system} platform/input)
set(layer_platform/video ${layer_platform/input} platform/video)
set(layer_platform/text ${layer_platform/video} platform/text)
set(layer_platform/audio ${layer_platform/system} midi platform/audio)
set(layer_platform ${layer_platform/text} ${layer_platform/audio} platform)
set(layer_replay platform replay)
set(layer_config platform data config)
set(layer_characters platform data midi characters scenes media)
set(layer_scenes ${layer_characters})
set(layer_media ${layer_characters})
set(layer_menu platform config menu)
set(layer_game platform data midi replay config characters scenes media menu game)
set(layer_shell platform data midi replay config characters scenes media menu game shell)

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  set(folder "")
  if(source MATCHES "^src/(platform/[a-z_]+)/")
    set(folder ${CMAKE_MATCH_1})
  elseif(source MATCHES "^src/([a-z_]+)/")
    set(folder ${CMAKE_MATCH_1})
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    set(fault "")
    if(NOT folder MATCHES "^platform" AND line MATCHES "[<\"/](SDL[A-Za-z0-9_]*|fluidsynth|windows)[./>]")
      set(fault "only src/platform may include SDL, FluidSynth or windows.h")
    elseif(folder AND line MATCHES "\"([a-z_]+)/")
      set(target ${CMAKE_MATCH_1})
      if(folder MATCHES "^platform" AND line MATCHES "\"(platform/[a-z_]+)/")
        set(target ${CMAKE_MATCH_1})
      endif()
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
