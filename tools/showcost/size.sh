#!/usr/bin/env bash
# Prints, as Markdown, the size of the built vorta with its margin under the 4,000,000 bytes
# that xgraft reads, the built-in assets, Xvorta and xgraft, and the figures of xgraft's table.
# Usage: bash tools/showcost/size.sh [BUILD]   (default: build; a normal build, not a sanitizer one)
set -euo pipefail
[ $# -le 1 ] || { echo "usage: bash tools/showcost/size.sh [BUILD]" >&2; exit 2; }
cd "$(dirname "$0")/../.."
build="${1:-build}"
limit=4000000
# Without a configured build, cmake's own error would not say what to do.
[ -f "$build/CMakeCache.txt" ] ||
  { echo "size.sh: no build in $build: build first (bash scripts/build.sh)" >&2; exit 1; }
# The table is made from vorta and Xvorta: bring all three up to date first.
cmake --build "$build" --target xgraft >/dev/null
vorta="$build/runtime/vorta" xvorta="$build/xgraft/Xvorta" xgraft="$build/xgraft/xgraft"
for f in "$vorta" "$xvorta" "$xgraft" "$build/tools/sagmake/sagmake"; do
  [ -f "$f" ] || { echo "size.sh: $f is missing: build first" >&2; exit 1; }
done

size() { stat -c %s "$1"; }
# 1234567 -> 1,234,567
commas() { printf "%s" "$1" | rev | sed 's/[0-9]\{3\}/&,/g; s/,$//' | rev; }

v=$(size "$vorta")
assets=$(cat "$build"/assets_gen/*.bin | wc -c)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The build's own table run again into a scratch file: its counts are the table's figures.
table=$("$build/tools/sagmake/sagmake" "$vorta" "$xvorta" "$tmp/kakk.cpp" "$limit")
read -r out_bytes copies literals literal_bytes table_bytes < <(
  sed -n 's/^sagmake: \([0-9]*\) bytes from \([0-9]*\) copy and \([0-9]*\) literal records (\([0-9]*\) literal bytes), table \([0-9]*\) bytes$/\1 \2 \3 \4 \5/p' <<<"$table")

echo "| program | bytes |"
echo "|---|---|"
echo "| \`vorta\` | $(commas "$v") ($(commas $((limit - v))) under $(commas $limit), $(awk "BEGIN{printf \"%.1f\", 100*($limit-$v)/$limit}") % margin) |"
echo "| built-in assets in it | $(commas "$assets") |"
echo "| \`Xvorta\` | $(commas "$(size "$xvorta")") |"
echo "| \`xgraft\` | $(commas "$(size "$xgraft")") |"
echo
echo "\`xgraft\`'s table: $(commas "$out_bytes") bytes of \`Xvorta\` from $(commas "$copies") copy and $(commas "$literals") literal records ($(commas "$literal_bytes") literal bytes, $(awk "BEGIN{printf \"%.1f\", 100*$literal_bytes/$out_bytes}") %), table $(commas "$table_bytes") bytes."
