# Renders the music into MUSIC (and the web page's set into WEB) unless the
# last rendering there was made from the same things: the renderer program
# itself (which holds the synthesis, the encoding and the tracks' levels), the
# MIDI files in DATA, the SoundFont the renderer finds and the libraries'
# versions (LIBRARIES). Rendering takes half a minute; a rebuild of the game
# that changes none of these should not wait for it.
#   cmake -DRENDERER=... -DDATA=... -DMUSIC=... -DWEB=... -DLIBRARIES=... -P render_music.cmake
# The key of what the renderings are made from is kept in MUSIC/.orq-musicrender.stamp.
foreach(var RENDERER DATA MUSIC WEB)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "render_music.cmake needs -D${var}=")
  endif()
endforeach()
set(stamp "${MUSIC}/.orq-musicrender.stamp")

file(SHA256 "${RENDERER}" renderer_sum)
set(inputs "renderer ${renderer_sum}\nlibraries ${LIBRARIES}\n")
execute_process(COMMAND "${RENDERER}" --which-soundfont
  OUTPUT_VARIABLE soundfont OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE asked)
if(NOT asked EQUAL 0)
  message(FATAL_ERROR "${RENDERER} --which-soundfont failed")
endif()
if(soundfont)
  # Its size and time stand for its contents: hashing 140 MB at every build
  # would cost more than it saves.
  file(REAL_PATH "${soundfont}" soundfont_file)
  file(SIZE "${soundfont_file}" soundfont_size)
  file(TIMESTAMP "${soundfont_file}" soundfont_time "%s" UTC)
  string(APPEND inputs "soundfont ${soundfont} ${soundfont_file} ${soundfont_size} ${soundfont_time}\n")
else()
  string(APPEND inputs "soundfont none\n")
endif()
file(GLOB tracks "${DATA}/*.mid")
list(SORT tracks)
foreach(track IN LISTS tracks)
  file(SHA256 "${track}" track_sum)
  get_filename_component(track_name "${track}" NAME)
  string(APPEND inputs "track ${track_name} ${track_sum}\n")
endforeach()
string(SHA256 key "${inputs}")

if(EXISTS "${stamp}" AND IS_DIRECTORY "${WEB}")
  file(READ "${stamp}" made_from)
  string(STRIP "${made_from}" made_from)
  if(made_from STREQUAL key)
    file(TOUCH "${stamp}")
    message(STATUS "The music's renderings in ${MUSIC} are up to date")
    return()
  endif()
endif()

file(REMOVE "${stamp}")
execute_process(COMMAND "${RENDERER}" --web "${WEB}" "${DATA}" "${MUSIC}" RESULT_VARIABLE rendered)
if(NOT rendered EQUAL 0)
  message(FATAL_ERROR "orq-musicrender failed (${rendered})")
endif()
file(WRITE "${stamp}" "${key}\n")
