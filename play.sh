#!/usr/bin/env bash
# Sets everything up and starts biskota.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/tools/setup.sh"
if [[ -x "$here/build/app/biskota" ]] && [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$here/build/app/biskota" "$@"
fi
if [[ -x "$here/build/app/biskota" ]]; then
  echo "biskota: no display found; running the headless demo instead (set DISPLAY to play)."
fi
exec "$here/build/app/biskota-sim" --demo
