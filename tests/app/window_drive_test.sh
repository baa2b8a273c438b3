#!/usr/bin/env bash
# Drives the real game window under Xvfb with key presses: on the test street the lights key acts
# on the lights button, the door key does nothing away from a stop (its button is hidden), holding
# the accelerator moves the bus and F12 writes a screenshot into the data folder; on the test road
# the same key reaches the game's own driving HUD. (Pointer input is tested with SDL's events in
# input_router_test.cpp.) Exit 77 (skipped) when xvfb-run or xdotool is missing.
# Every step waits for the game's own signal: its window (by title), then its log lines (the first
# frame drawn, each key's effect, the screenshot), then its own exit after --screenshot-after.
set -u
bin="$1"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
dir="$(mktemp -d)"
trap '[ -n "${KEEP_DIR:-}" ] || rm -rf "$dir"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/window_helpers.sh"
export ALSOFT_DRIVERS=null XDG_RUNTIME_DIR="$dir" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_VIDEODRIVER=x11
helpers="$(declare -f focus_game_window await_log)"

xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$helpers"'
  log="$1/data/biskota.log"
  "$0" --data-dir "$1/data" --size 800x450 --city TestDrive --screenshot-after 10 "$1/end.png" &
  pid=$!
  fail() { kill $pid 2>/dev/null; wait $pid; exit 1; }
  focus_game_window || fail
  await_log "$log" "first frame drawn" $pid || fail
  xdotool key f
  await_log "$log" "input: Door does nothing" $pid || fail
  xdotool key l
  await_log "$log" "input: Lights acts on" $pid || fail
  # The accelerator stays down until the game ends itself; F12 on the way.
  xdotool keydown Up
  xdotool key F12
  await_log "$log" "screenshot $1/data/biskota-" $pid || fail
  wait $pid
' "$bin" "$dir"
code=$?
log="$dir/data/biskota.log"
[ "$code" -eq 0 ] || { echo "the game exited with $code"; cat "$log" 2>/dev/null; exit 1; }
[ -s "$dir/end.png" ] || { echo "no screenshot"; exit 1; }
fail=0
grep -q "input: Lights acts on LightButton" "$log" || { echo "the lights key did not reach the lights button"; fail=1; }
grep -q "input: Door does nothing, DoorButton is hidden" "$log" || { echo "the door key acted while its button was hidden"; fail=1; }
z="$(sed -n 's/.*exit: the player.s bus at ([^,]*, [^,]*, \([-0-9.]*\)).*/\1/p' "$log" | tail -1)"
echo "bus at z = ${z:-?}"
awk -v z="${z:-0}" 'BEGIN { exit !(z > 5) }' || { echo "the bus did not move forward"; fail=1; }
ls "$dir"/data/biskota-*.png >/dev/null 2>&1 || { echo "F12 wrote no screenshot into the data folder"; fail=1; }
[ "$fail" -eq 0 ] || { cat "$log"; exit 1; }

# The game's own HUD on the test road.
xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$helpers"'
  log="$1/road/biskota.log"
  "$0" --data-dir "$1/road" --size 800x450 --city TestRoad --screenshot-after 6 "$1/road.png" &
  pid=$!
  fail() { kill $pid 2>/dev/null; wait $pid; exit 1; }
  focus_game_window || fail
  await_log "$log" "first frame drawn" $pid || fail
  xdotool key l
  await_log "$log" "input: Lights acts on" $pid || fail
  wait $pid
' "$bin" "$dir" || { echo "the game exited with an error on the test road"; cat "$dir/road/biskota.log"; exit 1; }
grep -q "input: Lights acts on LightButton" "$dir/road/biskota.log" || {
  echo "the lights key did not reach the driving HUD's lights button"; cat "$dir/road/biskota.log"; exit 1; }
echo "ok"
