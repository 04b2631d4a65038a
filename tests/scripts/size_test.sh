#!/usr/bin/env bash
# Runs size.sh (given as the argument) where there is no build to measure, and checks that it
# says to build first, with status 1 and nothing on standard output, instead of cmake's error;
# and with two folders, which is a wrong command line: its usage and status 2.
set -euo pipefail
size=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/empty"
echo "a plain file" > "$tmp/file"

# build folder given | what it is
cases=$(cat <<'TABLE'
missing | a folder that does not exist
empty   | a folder without a configured build
file    | a plain file
TABLE
)

failures=0
fail() { echo "FAIL [$1]: $2" >&2; failures=$((failures + 1)); }

while IFS='|' read -r build what; do
  build=$(sed 's/ *$//' <<< "$build") what=$(sed 's/^ *//' <<< "$what")
  status=0
  bash "$size" "$tmp/$build" > "$tmp/out" 2> "$tmp/err" < /dev/null || status=$?
  [ "$status" = 1 ] || fail "$what" "status $status, expected 1"
  [ ! -s "$tmp/out" ] || fail "$what" "standard output should be empty, is: $(cat "$tmp/out")"
  [ "$(cat "$tmp/err")" = "size.sh: no build in $tmp/$build: build first (bash scripts/build.sh)" ] ||
    fail "$what" "standard error: $(cat "$tmp/err")"
done <<< "$cases"

status=0
bash "$size" "$tmp/empty" "$tmp/file" > "$tmp/out" 2> "$tmp/err" < /dev/null || status=$?
[ "$status" = 2 ] && [ ! -s "$tmp/out" ] && [ "$(cat "$tmp/err")" = "usage: bash tools/showcost/size.sh [BUILD]" ] ||
  fail "two folders" "status $status, standard error: $(cat "$tmp/err")"

[ "$failures" -eq 0 ] && echo "all cases hold"
exit $((failures > 0))
