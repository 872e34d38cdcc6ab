# Fills SEEDS/<target>/ from the generated files in DATA. Large pictures are
# left out: they only slow every run of the BMP target down.
file(REMOVE_RECURSE ${SEEDS})
file(MAKE_DIRECTORY ${SEEDS}/bmp ${SEEDS}/wav ${SEEDS}/midi ${SEEDS}/input_script ${SEEDS}/replay ${SEEDS}/settings
  ${SEEDS}/key_bindings ${SEEDS}/command_line ${SEEDS}/rendering)

file(GLOB pictures ${DATA}/*.bmp)
foreach(picture IN LISTS pictures)
  file(SIZE ${picture} bytes)
  if(bytes LESS_EQUAL 262144)
    file(COPY ${picture} DESTINATION ${SEEDS}/bmp)
  endif()
endforeach()
file(GLOB sounds ${DATA}/*.wav)
file(COPY ${sounds} DESTINATION ${SEEDS}/wav)
file(GLOB tracks ${DATA}/*.mid)
file(COPY ${tracks} DESTINATION ${SEEDS}/midi)

# Input scripts are text: a start, a fight with every key, the joystick, a quit.
file(WRITE ${SEEDS}/input_script/start.txt "10 return\n11 -\n")
file(WRITE ${SEEDS}/input_script/keys.txt
  "0 -\n30 up,z\n31 down,x\n\n90 left,right,space,shift\n200 -\n")
file(WRITE ${SEEDS}/input_script/joystick.txt "5 j1,jleft\n6 j2,jup\n7 j3,j4,jright,jdown\n8 -\n")
file(WRITE ${SEEDS}/input_script/quit.txt "120 escape\n")

# Replays: the suite's own, and a small one with every kind of line.
file(GLOB replays ${REPLAYS}/*.replay)
file(COPY ${replays} DESTINATION ${SEEDS}/replay)
file(WRITE ${SEEDS}/replay/small.replay
  "ORQ replay\nformat 3\ngame 1.0.0\nplay 0123456789abcdef\nseed 42\nstarted 2026-12-20T05:03:12Z\nrunner god\n"
  "keys up=up down=down left=left right=right backward=z forward=x start=z,x,space,return,shift pause=p,pause\n"
  "stick 50\nfrom 900 123456789 3 0 41 0 7 1 2 1\nk 3 up z+ x- joy jx=0 jy=65535 j1 j2+ jstart-\nc 901 250 -3\n"
  "k 7 -\nend 909 restart\n")
file(WRITE ${SEEDS}/replay/oldest.replay
  "ORQ replay\nformat 1\ngame 1.0.0\ndata 0123456789abcdef\nseed 42\nstarted x\nfrom 0 42 0 0 0 0 0 0\n"
  "k 2 -\nend 1 close\n")

# Settings: the first byte picks the keys changed in play.
file(WRITE ${SEEDS}/settings/plain.ini
  "~# mine\nfullscreen = false\nmusic_volume = 40\nkey_up = W, Up\n# mute = false\nsoundfont = /a b.sf2\n")
file(WRITE ${SEEDS}/settings/crlf.ini "+mute = yes\r\nwindow_scale = 2\r\nkey_start = Return\r\n")

file(WRITE ${SEEDS}/key_bindings/list.txt "Z, X, Space, Return, Shift")
file(WRITE ${SEEDS}/key_bindings/replay.txt "up=up,w down=down left=left right=right backward=z forward=x start=return pause=")

# One argument a line.
file(WRITE ${SEEDS}/command_line/options.txt "--windowed\n--mute\n--data\n/usr/share/games/orq\n--seed\n42")
file(WRITE ${SEEDS}/command_line/values.txt "--scale=3\n--music-volume=40\n--record\nx.replay\n--trace=-")

# Renderings: the build's record, an empty line, the rendering. The record
# names the track "a track" renders to; the seeds are small (a real rendering
# is a few MB, which would slow every run).
set(track 7977198e0d6837db.ogg)
file(WRITE ${SEEDS}/rendering/recorded.txt
  "${track} 16 0000000000000000000000000000000000000000000000000000000000000000\n\nOggS vorbis page")
file(WRITE ${SEEDS}/rendering/two.txt
  "${track} 4 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\nother.ogg 0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n\nOggS")
file(WRITE ${SEEDS}/rendering/empty.txt "${track} 0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n\n")
