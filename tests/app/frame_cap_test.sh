#!/usr/bin/env bash
# The window never spins: with --stats, the menu reports at most its 30 frames per second and a drive
# at most the cap asked for (SDL's offscreen driver, whose swap does not wait for anything).
#   frame_cap_test.sh BISKOTA
set -euo pipefail
game="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

check() {  # LIMIT OUTPUT: every "fps N" line at most LIMIT (and a few of them)
  local limit="$1" out="$2"
  local lines
  lines="$(grep -o '^fps [0-9.]*' <<<"$out" | awk '{print $2}')"
  [[ $(wc -l <<<"$lines") -ge 2 ]] || { echo "too few stats lines:"; echo "$out"; exit 1; }
  while read -r fps; do
    awk -v f="$fps" -v l="$limit" 'BEGIN { exit !(f <= l * 1.1) }' || { echo "fps $fps over the cap $limit"; echo "$out"; exit 1; }
  done <<<"$lines"
}

menu="$("$game" --data-dir "$tmp/a" --size 320x240 --stats --screenshot-after 3.5 "$tmp/menu.png" 2>/dev/null)"
check 30 "$menu"
drive="$("$game" --data-dir "$tmp/b" --size 320x240 --stats --fps-cap 20 --city TestDrive \
  --screenshot-after 3.5 "$tmp/drive.png" 2>/dev/null)"
check 20 "$drive"
echo "menu and drive stayed within their caps"
