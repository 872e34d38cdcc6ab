# Fills SEEDS/<target>/ from the generated files in DATA. Large pictures are
# left out: they only slow every run of the BMP target down.
file(REMOVE_RECURSE ${SEEDS})
file(MAKE_DIRECTORY ${SEEDS}/bmp ${SEEDS}/wav ${SEEDS}/midi ${SEEDS}/input_script)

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
