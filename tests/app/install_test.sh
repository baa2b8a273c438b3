#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed programs from another folder:
# they must find their data beside themselves, not in the source tree.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in games/biskota games/biskota-sim share/games/biskota/maps/Jakarta.map \
         share/applications/biskota.desktop share/metainfo/biskota.metainfo.xml \
         share/icons/hicolor/48x48/apps/biskota.png share/icons/hicolor/256x256/apps/biskota.png \
         share/man/man6/biskota.6 share/man/man6/biskota-sim.6; do
  [[ -e "$prefix/$f" ]] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/biskota.desktop"; fi
# The component id is the program's own short name, not a reverse domain name: that one warning is
# expected, errors are not.
if command -v appstreamcli >/dev/null; then
  report="$(appstreamcli validate --no-net "$prefix/share/metainfo/biskota.metainfo.xml" 2>&1 || true)"
  if grep -q '^E:' <<<"$report"; then echo "$report"; exit 1; fi
fi

# From a folder that has nothing of the game in it.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
"$prefix/games/biskota" --version | grep '^biskota [0-9]' >/dev/null
"$prefix/games/biskota-sim" --version | grep '^biskota-sim [0-9]' >/dev/null
echo "map Jakarta" | "$prefix/games/biskota-sim" --script - >"$tmp/map.out" 2>&1 ||
  { echo "the installed console failed:"; tail -n 30 "$tmp/map.out"; exit 1; }
grep "Jakarta: .* km of road" "$tmp/map.out" >/dev/null || { echo "the installed console found no map:"; cat "$tmp/map.out"; exit 1; }
export XDG_RUNTIME_DIR="$tmp" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
"$prefix/games/biskota" --data-dir "$tmp/data" --city Jakarta --size 320x240 --screenshot-after 0.5 shot.png \
  2>"$tmp/game.err" || { echo "the installed game failed ($?):"; grep -v ALSA "$tmp/game.err" | tail -n 30; exit 1; }
[[ -s shot.png ]] || { echo "the installed game wrote no screenshot"; exit 1; }
echo "installed and started from $tmp/elsewhere"
