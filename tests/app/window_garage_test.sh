#!/usr/bin/env bash
# Buys a livery in the lobby's garage with keys alone (arrows move the focus, Enter presses) in the
# real game window under Xvfb, then starts a drive and sees the bus wear it. The wallet is filled
# beforehand through the console. Exit 77 (skipped) when xvfb-run or xdotool is missing.
# KEEP_DIR=1 keeps the folder with the screenshots (lobby.png, drive.png).
set -u
bin="$1"
sim="$2"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
dir="$(mktemp -d)"
trap '[ -n "${KEEP_DIR:-}" ] && echo "kept $dir" || rm -rf "$dir"' EXIT
export ALSOFT_DRIVERS=null XDG_RUNTIME_DIR="$dir" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_VIDEODRIVER=x11
log="$dir/data/biskota.log"

printf 'load Home\nstep 3\ncall MoneyManager.GetMoney 200000\nstep 1\n' | "$sim" --data-dir "$dir/data" >/dev/null ||
  { echo "the console could not fill the wallet"; exit 1; }
before=$(grep -c "scene loaded: Home" "$log")

xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  log="$1/data/biskota.log"
  "$0" --data-dir "$1/data" --size 1280x720 &
  pid=$!
  # The lobby is up once its scene has loaded in this run (the console loaded it once before).
  for _ in $(seq 200); do
    [ "$(grep -c "scene loaded: Home" "$log")" -gt "$2" ] && break
    sleep 0.1
  done
  wid="$(xdotool search --name "^biskota$" 2>/dev/null | head -1)"
  [ -n "$wid" ] || { echo "no window"; kill $pid; exit 1; }
  xdotool windowfocus --sync "$wid"
  sleep 0.5
  # Focus the garage button and open the garage; then the livery tab, livery 01, 02 (locked:
  # previewed with its buy panel), down past 07 to the buy button, and buy.
  for k in Down Return Down Down Right Return Down Down Return; do
    xdotool key $k
    sleep 0.3
  done
  sleep 0.5
  xdotool key F12
  sleep 0.5
  kill $pid
  wait $pid
  true
' "$bin" "$dir" "$before"

grep -q "garage: bought livery-1" "$log" || { echo "no livery was bought"; tail -40 "$log"; exit 1; }
money=$(printf 'load Home\nstep 2\nget MoneyManager.money\n' | "$sim" --data-dir "$dir/data" | grep "MoneyManager.money =")
[ "$money" = "MoneyManager.money = 110000" ] || { echo "the wallet holds: $money"; exit 1; }
cp "$dir"/data/biskota-*.png "$dir/lobby.png" 2>/dev/null

# The next drive.
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$dir/data" --size 1280x720 --city Jakarta \
  --screenshot-after 4 "$dir/drive.png" >/dev/null 2>&1
[ -s "$dir/drive.png" ] || { echo "no screenshot of the drive"; exit 1; }
grep -q "bus: livery 1, " "$log" || { echo "the driving bus does not wear livery 1"; grep "bus: livery" "$log"; exit 1; }
echo "bought livery 1 with keys; the next drive's bus wears it"
