# Sourced by the test and demo scripts: starts a private Xvfb on a free display below :10
# (mpv's x11 output treats display numbers >= 10 as remote) and stops it by PID.
# -noreset: without it the server resets whenever its last client leaves, and a client that
# connects during the reset is refused ("Can't open display"). A scenario or benchmark that
# ends the program and then starts the next X client at once hit that window now and then.

ORV_XVFB_PID=""

orv_start_xvfb() {
  local n
  for n in 5 6 7 8 9 4 3 2 1; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 "${ORV_XVFB_SIZE:-1280x720x24}" -nolisten tcp -ac -noreset >/dev/null 2>&1 &
      ORV_XVFB_PID=$!
      local i
      for i in $(seq 1 100); do
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then
          export DISPLAY=":$n"
          return 0
        fi
        kill -0 "$ORV_XVFB_PID" 2>/dev/null || break
        sleep 0.1
      done
      kill "$ORV_XVFB_PID" 2>/dev/null || true
      ORV_XVFB_PID=""
    fi
  done
  echo "could not start Xvfb on a free display" >&2
  return 1
}

orv_stop_xvfb() {
  if [ -n "$ORV_XVFB_PID" ]; then
    kill "$ORV_XVFB_PID" 2>/dev/null || true
    wait "$ORV_XVFB_PID" 2>/dev/null || true
    ORV_XVFB_PID=""
  fi
}
