#!/usr/bin/env bash
# A drive of the real window under Xvfb, recorded with --record while keys drive the bus on the test
# road (the accelerator held, the lights key, a steer to the left, the brake), played back by the
# console with --replay: the bus ends at the same place, to the last printed digit, though the
# window's frames took whatever time they took. A cut copy of the file and one of another format
# version are refused with one line and exit code 1. Exit 77 (skipped) without xvfb-run or xdotool.
set -u
bin="$1"
sim="$2"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
dir="$(mktemp -d)"
trap '[ -n "${KEEP_DIR:-}" ] || rm -rf "$dir"' EXIT
focus_game_window() {
  local wid=""
  for _ in $(seq 300); do
    wid="$(xdotool search --name "^biskota$" 2>/dev/null | head -1)"
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window"; return 1; }
  xdotool windowfocus --sync "$wid"
}
await_log() {
  local log="$1" text="$2" pid="$3"
  for _ in $(seq 600); do
    grep -qF -- "$text" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the game's log never said: $text"
  return 1
}
export ALSOFT_DRIVERS=null XDG_RUNTIME_DIR="$dir" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_VIDEODRIVER=x11
helpers="$(declare -f focus_game_window await_log)"

xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$helpers"'
  log="$1/data/biskota.log"
  "$0" --data-dir "$1/data" --size 800x450 --city TestRoad --record "$1/drive.rpl" \
       --screenshot-after 8 "$1/end.png" >"$1/window.txt" &
  pid=$!
  fail() { kill $pid 2>/dev/null; wait $pid; exit 1; }
  focus_game_window || fail
  await_log "$log" "first frame drawn" $pid || fail
  xdotool keydown Up
  xdotool key l
  await_log "$log" "input: Lights acts on" $pid || fail
  sleep 2.5
  xdotool keydown Left
  sleep 0.5
  xdotool keyup Left keyup Up keydown Down
  wait $pid
' "$bin" "$dir"
code=$?
[ "$code" -eq 0 ] || { echo "the window exited with $code"; cat "$dir/window.txt" "$dir/data/biskota.log" 2>/dev/null; exit 1; }
recorded="$(grep "^drive ended" "$dir/window.txt")"
echo "window:  $recorded"
[ -n "$recorded" ] || { echo "the window printed no end"; cat "$dir/window.txt"; exit 1; }
replayed="$("$sim" --replay "$dir/drive.rpl")" || { echo "the replay failed"; exit 1; }
echo "replay:  $replayed"
[ "$recorded" = "$replayed" ] || { echo "the replay ended elsewhere"; exit 1; }
# The drive went somewhere: the bus left the start and the lights key was pressed in it.
z="$(sed -n 's/.*bus at ([^,]*, [^,]*, \([-0-9.]*\)).*/\1/p' <<<"$replayed")"
awk -v z="${z:-0}" 'BEGIN { exit !(z > 5) }' || { echo "the bus did not move forward in the drive"; exit 1; }

fail=0
size=$(stat -c %s "$dir/drive.rpl")
head -c $((size - 5)) "$dir/drive.rpl" >"$dir/cut.rpl"
# The format version follows the 8 bytes of the magic.
cp "$dir/drive.rpl" "$dir/version.rpl"
printf '\x07' | dd of="$dir/version.rpl" bs=1 seek=8 conv=notrunc status=none
printf 'step 10\nbus\n' >"$dir/garbage.rpl"
for c in "cut.rpl:cut short" "version.rpl:format version 7" "garbage.rpl:not a replay file"; do
  file="${c%%:*}" says="${c#*:}"
  "$sim" --replay "$dir/$file" >"$dir/out" 2>"$dir/err"
  got=$?
  if [[ $got -ne 1 ]] || [[ $(wc -l <"$dir/err") -ne 1 ]] || ! grep -qF "error: " "$dir/err" ||
     ! grep -qF "$says" "$dir/err" || [[ -s "$dir/out" ]]; then
    echo "FAIL: $file exited $got, stderr: $(head -c 300 "$dir/err"), stdout: $(head -c 300 "$dir/out")"
    fail=1
  fi
done
[ "$fail" -eq 0 ] || exit 1
echo "ok"
