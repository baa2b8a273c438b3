#!/usr/bin/env bash
# Fails when a tracked C++ file differs from clang-format's output (see .clang-format).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "format: clean"
