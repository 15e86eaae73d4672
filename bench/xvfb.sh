# Sourced by the window benches: starts a virtual X server on the display BENCH_DISPLAY names
# (":N"), or else on one the server finds free itself (-displayfd: a number picked at random
# could be another server's on a shared machine), and exports DISPLAY. Needs $work (a scratch
# directory); sets $xvfb to the server's process.
# shellcheck shell=bash disable=SC2154,SC2034  # $work is the caller's, $xvfb is for it
start_xvfb() {
  if [ -n "${BENCH_DISPLAY:-}" ]; then
    Xvfb "$BENCH_DISPLAY" -screen 0 1400x1100x24 -noreset -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    DISPLAY=$BENCH_DISPLAY
  else
    Xvfb -displayfd 3 -screen 0 1400x1100x24 -noreset -nolisten tcp 3> "$work/display" \
      > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    DISPLAY=:$(head -n 1 "$work/display")
  fi
  export DISPLAY
  for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && return 0; sleep 0.1; done
  echo "no X server on $DISPLAY (see $work/xvfb.log)" >&2
  return 1
}
