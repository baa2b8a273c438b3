#!/usr/bin/env bash
# clang-tidy (.clang-tidy) on the C++ sources changed since the branch left main, using the compile
# database of the given build folder; on every source with BISKOTA_TIDY_ALL=1 (or when no main is
# known). Headers are checked through the sources that include them only when those change too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
[[ -f "$build/compile_commands.json" ]] || { echo "tidy: no $build/compile_commands.json"; exit 1; }
base=""
if [[ -z "${BISKOTA_TIDY_ALL:-}" ]]; then
  for ref in "${BISKOTA_TIDY_BASE:-}" origin/main main; do
    [[ -n "$ref" ]] && git rev-parse -q --verify "$ref^{commit}" >/dev/null && { base="$(git merge-base HEAD "$ref")"; break; }
  done
fi
if [[ -n "$base" ]]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp')
  echo "tidy: ${#files[@]} changed source(s) since $(git rev-parse --short "$base")"
else
  mapfile -t files < <(git ls-files '*.cpp')
  echo "tidy: all ${#files[@]} sources"
fi
((${#files[@]})) || exit 0
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "${BISKOTA_JOBS:-$(nproc 2>/dev/null || echo 2)}" clang-tidy -p "$build" --quiet
echo "tidy: clean"
