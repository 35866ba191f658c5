#!/usr/bin/env bash
# make play: a window where there is a display; the headless demo where there is none, or when
# the window could not open after all (exit code 3); any other outcome of the window is kept.
# The game is stood in for by a program that notes how it was called and answers with the exit
# code the case asks of a window.
set -euo pipefail
play="$1/scripts/play"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/game" <<'GAME'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
case " $* " in *" --headless "*) exit 0 ;; esac
exit "$WINDOW_EXIT"
GAME
chmod +x "$work/game"

failures=0
# display, the window's exit code, the exit code of make play, the calls it makes
check() {
  local display="$1" window="$2" want_exit="$3" want_calls="$4" got_exit=0
  : >"$work/calls"
  env -u WAYLAND_DISPLAY DISPLAY="$display" CALLS="$work/calls" WINDOW_EXIT="$window" \
    "$play" "$work/game" >/dev/null 2>&1 || got_exit=$?
  local calls
  calls="$(awk '{ print (index(" " $0 " ", " --headless ") ? "demo" : "window") }' "$work/calls" | paste -sd' ')"
  if [ "$got_exit" != "$want_exit" ] || [ "$calls" != "$want_calls" ]; then
    echo "FAIL: display '$display', window exit $window: exit $got_exit, calls '$calls'" \
         "(expected exit $want_exit, calls '$want_calls')"
    failures=$((failures + 1))
  fi
}
check ""    0 0 "demo"
check ":99" 0 0 "window"
check ":99" 3 0 "window demo"  # a display named but not reachable
check ":99" 1 1 "window"       # the game failed in its window: no demo hides that
exit "$failures"
