#!/usr/bin/env bash
# In the cab view the dashboard is hidden; its keys still act. The real game window under Xvfb, in
# Jakarta with the cab view: R puts the bus in reverse, the throttle key then drives it backwards.
# Exit 77 (skipped) when xvfb-run or xdotool is missing.
set -u
bin="$1"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export ALSOFT_DRIVERS=null XDG_RUNTIME_DIR="$dir" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_VIDEODRIVER=x11
log="$dir/data/biskota.log"

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  log="$1/data/biskota.log"
  "$0" --data-dir "$1/data" --size 1280x720 --city Jakarta --view cab &
  pid=$!
  for _ in $(seq 300); do
    grep -q "scene loaded: Jakarta" "$log" 2>/dev/null && break
    sleep 0.1
  done
  wid="$(xdotool search --name "^biskota$" 2>/dev/null | head -1)"
  [ -n "$wid" ] || { echo "no window"; kill $pid; exit 1; }
  xdotool windowfocus --sync "$wid"
  sleep 1
  xdotool key r
  sleep 0.3
  xdotool keydown Up
  sleep 5
  xdotool keyup Up
  kill -TERM $pid
  wait $pid
  true
' "$bin" "$dir"

grep -q "input: Gear acts on GearButton (hidden)" "$log" ||
  { echo "the gear key did not act in the cab view"; grep "input:" "$log" | tail -5; exit 1; }
# The spawn faces +z at z = -1500: in reverse the bus ends up behind it.
z=$(grep -o "exit: the player's bus at ([^)]*)" "$log" | tail -1 | sed 's/.*(\(.*\))/\1/' | awk -F', ' '{print $3}')
[ -n "$z" ] || { echo "no exit position in the log"; tail -20 "$log"; exit 1; }
awk -v z="$z" 'BEGIN { exit !(z < -1501) }' || { echo "the bus did not back away: z = $z"; exit 1; }
echo "gear key acted in the cab view; the bus backed to z = $z"
