#!/usr/bin/env bash
# Sets everything up and starts biskota.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/tools/setup.sh"
if [[ -x "$here/build/app/biskota" ]] && [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$here/build/app/biskota" "$@"
fi
# No display: the autopilot drives one trip in a city with no window (BISKOTA_CITY, default Jakarta),
# stopping at the stops on the way, and the console prints who boarded where and the trip's result.
city="${BISKOTA_CITY:-Jakarta}"
echo "biskota: no display found; the autopilot drives a trip in $city headless instead (set DISPLAY to play)."
exec "$here/build/app/biskota-sim" --frame-dt 0.05 <<< "trip $city"
