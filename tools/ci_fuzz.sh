#!/usr/bin/env bash
# CI's fuzzing step: each harness (map parser and validator, console line parser) for 45 s.
# tools/fuzz.sh runs them for longer by hand.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/fuzz.sh "${BISKOTA_FUZZ_SECONDS:-45}"
