# The one starter of a virtual X server, for the screen tests, the demo and
# the benchmarks; source it (bash). The server picks a free display number
# itself, so several may run side by side.
#
#   start_xvfb [DIR] [XVFB-ARGS...]
#                      a 1024 x 768 screen; XVFB_PID is set and DISPLAY
#                      exported once it accepts clients. Its log and display
#                      number go to DIR (default $WORK); arguments starting
#                      with "-" go to the server. When it does not
#                      start, says so with its log and exits the calling
#                      script with status 1.
#   stop_xvfb          ends the server started here (nothing when none is).

XVFB_PID=${XVFB_PID:-}

start_xvfb() {
  local dir=$WORK
  if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    dir=$1
    shift
  fi
  Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp "$@" 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  if [ ! -s "$dir/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$dir/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  fi
  return 0
}
