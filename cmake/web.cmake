# The game as a web page, built with Emscripten (scripts/build-web.sh drives
# it), and with ORQ_BENCHMARKS its benchmarks as a program for node: the same game and platform layer, with the browser's own files of the
# platform layer (*_web.cpp) in place of the POSIX ones, and the libraries
# built by scripts/deps/build-emscripten.sh. The data comes from a native
# build's generator and is packed beside the program by the script.
set(ORQ_WEB_DEPS "" CACHE PATH "Where scripts/deps/build-emscripten.sh installed the libraries")
if(NOT EXISTS "${ORQ_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "ORQ_WEB_DEPS must name the folder of the browser libraries (scripts/deps/build-emscripten.sh)")
endif()

add_library(orq_web_libs INTERFACE)
target_include_directories(orq_web_libs INTERFACE ${ORQ_WEB_DEPS}/include ${ORQ_WEB_DEPS}/include/SDL2
  ${ORQ_WEB_DEPS}/include/opus)
target_link_libraries(orq_web_libs INTERFACE ${ORQ_WEB_DEPS}/lib/libSDL2_ttf.a ${ORQ_WEB_DEPS}/lib/libfreetype.a
  ${ORQ_WEB_DEPS}/lib/libz.a ${ORQ_WEB_DEPS}/lib/libvorbisfile.a ${ORQ_WEB_DEPS}/lib/libvorbis.a
  ${ORQ_WEB_DEPS}/lib/libopusfile.a ${ORQ_WEB_DEPS}/lib/libopus.a ${ORQ_WEB_DEPS}/lib/libogg.a ${ORQ_WEB_DEPS}/lib/libSDL2.a)

add_custom_target(orq_layers
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking includes across layers")

# A browser file (NAME_web.cpp) takes the place of NAME.cpp and
# NAME_posix.cpp; the other POSIX files serve the page as they are. The music
# is the one rendered at build time: no FluidSynth.
file(GLOB ORQ_MIDI_SOURCES CONFIGURE_DEPENDS src/midi/*.cpp)
add_library(orq_midi STATIC ${ORQ_MIDI_SOURCES})
target_include_directories(orq_midi PUBLIC src)
add_dependencies(orq_midi orq_layers)

file(GLOB_RECURSE ORQ_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER ORQ_PLATFORM_SOURCES EXCLUDE REGEX "_windows\\.cpp$")
file(GLOB_RECURSE ORQ_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*_web.cpp)
foreach(web ${ORQ_WEB_PLATFORM_SOURCES})
  string(REGEX REPLACE "_web\\.cpp$" "" base ${web})
  list(REMOVE_ITEM ORQ_PLATFORM_SOURCES ${base}.cpp ${base}_posix.cpp)
endforeach()
list(REMOVE_ITEM ORQ_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/audio/midi_synth.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/audio/music_source_fluidsynth.cpp)
add_library(orq_platform STATIC ${ORQ_PLATFORM_SOURCES})
target_include_directories(orq_platform PUBLIC src)
target_link_libraries(orq_platform PUBLIC orq_midi PRIVATE orq_web_libs)
add_dependencies(orq_platform orq_layers)
set_source_files_properties(src/platform/video/scaler.cpp PROPERTIES COMPILE_OPTIONS "-O3")
# The picture's conversion for the canvas, in vector instructions (every
# browser the page runs in has them).
set_source_files_properties(src/platform/video/present_surface_web.cpp PROPERTIES COMPILE_OPTIONS "-O3;-msimd128")

file(GLOB ORQ_GAME_SOURCES CONFIGURE_DEPENDS src/media/*.cpp src/scenes/*.cpp src/characters/*.cpp src/game/*.cpp
  src/replay/*.cpp src/config/*.cpp src/menu/*.cpp src/shell/*.cpp)
list(REMOVE_ITEM ORQ_GAME_SOURCES ${CMAKE_SOURCE_DIR}/src/shell/main.cpp ${CMAKE_SOURCE_DIR}/src/shell/main_web.cpp)
add_library(orq_game STATIC ${ORQ_GAME_SOURCES})
target_link_libraries(orq_game PUBLIC orq_platform)

add_executable(orq src/shell/main_web.cpp)
target_link_libraries(orq PRIVATE orq_game orq_web_libs)
set_target_properties(orq PROPERTIES SUFFIX ".js")
# SDL's audio and timers call these from its JavaScript side; a file keeps
# their dollar signs away from CMake's quoting.
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"\$autoResumeAudioContext\", \"\$dynCall\"]")
target_link_options(orq PRIVATE
  # The main loop, the pacer and the standstill wait as they are written:
  # each wait hands the browser its turn and the program resumes after it.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=1 -sMINIFY_HTML=0)

# orq_bench, for node (bench/CMakeLists.txt): the runner's off-screen session
# and the data of a native build.
if(ORQ_BENCHMARKS)
  set(ORQ_DATA_DIR "" CACHE PATH "The data folder of a native build")
  if(NOT IS_DIRECTORY "${ORQ_DATA_DIR}")
    message(FATAL_ERROR "The benchmarks need -DORQ_DATA_DIR=<a native build's data folder>")
  endif()
  file(GLOB HEADLESS_SOURCES CONFIGURE_DEPENDS tools/headless/*.cpp)
  list(REMOVE_ITEM HEADLESS_SOURCES ${CMAKE_SOURCE_DIR}/tools/headless/main.cpp)
  add_library(orq_headless_support STATIC ${HEADLESS_SOURCES})
  target_include_directories(orq_headless_support PUBLIC tools/headless)
  target_link_libraries(orq_headless_support PUBLIC orq_game orq_web_libs)
  add_subdirectory(bench)
endif()
