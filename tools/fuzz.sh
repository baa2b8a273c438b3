#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the fuzz preset: clang, ASan + UBSan) and runs each for a bounded
# time, seeded with the shipped maps and console scripts. Installs clang and its fuzzer runtime
# (Debian: clang, libclang-rt-14-dev) when missing and run as root.
#
#   tools/fuzz.sh              # each harness for 60 s
#   tools/fuzz.sh 3600         # each for an hour
#   tools/fuzz.sh 600 map      # only the map parser and validator (or: console)
#
# The corpus grows in build-fuzz/corpus/<harness>; a crash is written to build-fuzz/crashes/ and
# makes the script fail. Rerun one with: build-fuzz/fuzz/fuzz_map build-fuzz/crashes/<file>
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
seconds="${1:-60}"
only="${2:-}"

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "fuzz: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "fuzzing needs these Debian packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs="$(nproc 2>/dev/null || echo 2)"
[[ -f build-fuzz/build.ninja ]] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

mkdir -p build-fuzz/crashes
failed=0
run() {
  local name="$1" dict="$2"
  shift 2
  local corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  # Seeds: copied once, so the corpus keeps what the runs found.
  for seed in "$@"; do cp -n "$seed" "$corpus/seed-$(basename "$seed")"; done
  echo "fuzz: $name for ${seconds}s"
  local args=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048
              -artifact_prefix="build-fuzz/crashes/$name-" -print_final_stats=1)
  [[ -n "$dict" ]] && args+=(-dict="$dict")
  if ! ASAN_OPTIONS=detect_leaks=0 "build-fuzz/fuzz/fuzz_$name" "${args[@]}" "$corpus" 2>"build-fuzz/$name.log"; then
    echo "fuzz: $name FAILED; see build-fuzz/$name.log and build-fuzz/crashes/"
    tail -40 "build-fuzz/$name.log"
    failed=1
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+ +DONE" "build-fuzz/$name.log" | tail -2 || true
}
[[ -z "$only" || "$only" == map ]] && run map fuzz/map.dict content/maps/*.map
[[ -z "$only" || "$only" == console ]] && run console fuzz/console.dict tests/app/*.txt
exit "$failed"
