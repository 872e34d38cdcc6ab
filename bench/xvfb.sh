# A private X server for the bench scripts, sourced by them:
#
#   xvfbStart WxH [PREFIX...]  starts Xvfb at that size (24-bit colour) on a
#                              display it picks itself (-displayfd), run
#                              through PREFIX if given (e.g. nice -n -5);
#                              sets xvfbPid and exports DISPLAY. A server
#                              this helper started before is stopped first.
#   xvfbStop                   stops it (SIGTERM) and waits for it to end.
#   benchScratch               makes a temporary folder ($scratch) and sets
#                              an exit trap that ends the game the caller
#                              started (its PID in $game), stops the X
#                              server and removes the folder.

xvfbPid=""

xvfbStop() {
  if [ -n "$xvfbPid" ]; then
    kill -TERM "$xvfbPid" 2>/dev/null || true
    wait "$xvfbPid" 2>/dev/null || true
    xvfbPid=""
  fi
}

xvfbStart() {
  local size=$1 folder number=""
  shift
  xvfbStop
  # Xvfb writes the display's number once it accepts clients; a FIFO hands it
  # over without polling, and an end of file says it died before that.
  folder=$(mktemp -d)
  mkfifo "$folder/display"
  "$@" Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
  xvfbPid=$!
  read -r -t 20 number <"$folder/display" || true
  rm -rf "$folder"
  if [ -z "$number" ]; then
    echo "${0##*/}: Xvfb did not start" >&2
    xvfbStop
    return 1
  fi
  export DISPLAY=":$number"
}

benchScratch() {
  scratch=$(mktemp -d)
  game=""
  trap benchCleanup EXIT
}

benchCleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  xvfbStop
  rm -rf "$scratch"
}
