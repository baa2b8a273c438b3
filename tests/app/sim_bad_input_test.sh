#!/usr/bin/env bash
# The console program refuses bad flags and unusable files with a clear message instead of hanging,
# growing without end or running nothing: exit code 2 for a bad flag or script file, 1 for a line
# that is too long; a pipe in place of a store is reported and the run goes on in memory.
set -u
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0
# expect <exit code> <text on stderr> <command...>: runs with a time limit and standard input closed.
expect() {
  local code="$1" says="$2"
  shift 2
  timeout 20 "$@" </dev/null >/dev/null 2>"$dir/err"
  local got=$?
  if [[ $got -ne $code ]] || ! grep -qF -- "$says" "$dir/err"; then
    echo "FAIL: $* exited $got (wanted $code), stderr: $(head -c 300 "$dir/err")"
    failures=$((failures + 1))
  fi
}
expect 2 "--seed: wants a whole number" "$sim" --seed -1
expect 2 "--seed: wants a whole number" "$sim" --seed 18446744073709551616
expect 2 "--frame-dt: wants a number from 0.001 to 0.5, not 'nan'" "$sim" --frame-dt nan
expect 2 "--frame-dt: wants a number from 0.001 to 0.5, not 'inf'" "$sim" --frame-dt inf
expect 2 "is not a regular file" "$sim" --script /dev/zero
expect 2 "is a folder, not a file of commands" "$sim" --script "$dir"
# A replay must be a regular file of a sane size (read whole before anything starts).
expect 1 "not a regular file" "$sim" --replay "$dir"
truncate -s 300M "$dir/huge.rpl"
expect 1 "is larger than 256 MB" "$sim" --replay "$dir/huge.rpl"
rm -f "$dir/huge.rpl"
mkfifo "$dir/pipe.txt"
expect 2 "is not a regular file" "$sim" --script "$dir/pipe.txt"
# Standard input that never ends a line: refused at the line cap.
timeout 20 "$sim" </dev/zero >/dev/null 2>"$dir/err"
got=$?
if [[ $got -ne 1 ]] || ! grep -q "the line is longer than 16384 characters" "$dir/err"; then
  echo "FAIL: endless standard input exited $got: $(head -c 300 "$dir/err")"
  failures=$((failures + 1))
fi
# Pipes named like the stores: reported, the run goes on with both stores in memory.
mkdir "$dir/data"
mkfifo "$dir/data/save.db" "$dir/data/settings.db"
echo "scenes" >"$dir/script.txt"
expect 0 "settings store $dir/data/settings.db: cannot use it (not a regular file)" \
  "$sim" --data-dir "$dir/data" --script "$dir/script.txt"
grep -q "save store $dir/data/save.db: cannot use it (not a regular file)" "$dir/err" || {
  echo "FAIL: the save store's pipe was not reported"
  failures=$((failures + 1))
}
exit $((failures > 0))
