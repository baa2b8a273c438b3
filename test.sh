#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/tools/setup.sh"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --test-dir "$here/build" -j "$(nproc 2>/dev/null || echo 2)" --output-on-failure --timeout 300
