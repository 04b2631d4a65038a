#!/usr/bin/env bash
# Runs a copy of setup.sh (given as the argument) in a small tree of its own, with two package
# lists and stand-ins for dpkg-query (what is installed), id (who runs it) and apt-get (which
# records its arguments, writes to both streams, and fails when asked to), and checks its
# status, its messages and what it asked apt-get to install. It runs from another folder than
# the tree's, so the command its hint gives must name the script by a path that works there.
set -euo pipefail
setup=$(realpath "$1")
tmp=$(realpath "$(mktemp -d)")
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/tree/scripts/packages" "$tmp/bin"
cp "$setup" "$tmp/tree/scripts/setup.sh"
printf '# building\npkg-a pkg-b  # two on a line\n\n' > "$tmp/tree/scripts/packages/run.txt"
printf 'pkg-c\npkg-a\n' > "$tmp/tree/scripts/packages/tests.txt"

cat > "$tmp/bin/dpkg-query" <<'STUB'
#!/bin/sh
for pkg; do :; done
for p in $STUB_INSTALLED; do
  [ "$p" = "$pkg" ] && { printf 'install ok installed'; exit 0; }
done
exit 1
STUB
cat > "$tmp/bin/id" <<'STUB'
#!/bin/sh
[ "$1" = -u ] && echo "$STUB_UID"
STUB
cat > "$tmp/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >> "$STUB_CALLS"
case "$*" in *install*) step=install ;; *) step=update ;; esac
echo "out: $step"
echo "err: $step" >&2
[ "$STUB_APT:$step" = fail:install ] && exit 100
exit 0
STUB
chmod +x "$tmp/bin/"*

# list | installed | uid | apt-get | status | standard output holds | standard error holds | apt-get
# installs. Output patterns are fixed strings separated by ';', "none" for no output at all;
# "-" when apt-get must not run; SETUP stands for the absolute path of the copy that runs.
cases=$(cat <<'TABLE'
test  | pkg-a pkg-b pkg-c | 1000 | ok   | 0 | none  | none                                   | -
test  | pkg-a | 1000 | ok   | 1 | none  | missing: pkg-b pkg-c;needs root;'sudo bash SETUP test' | -
run   |       | 1000 | ok   | 1 | none  | missing: pkg-a pkg-b;'sudo bash SETUP run'     | -
test  | pkg-b | 0    | ok   | 0 | Installing: pkg-a pkg-c | none                                  | pkg-a pkg-c
run   |       | 0    | ok   | 0 | Installing: pkg-a pkg-b | none                                  | pkg-a pkg-b
test  |       | 0    | fail | 1 | Installing: | out: update;err: update;out: install;err: install;apt-get failed | pkg-a pkg-b pkg-c
bogus | pkg-a | 0    | ok   | 2 | none  | usage: bash SETUP run                                   | -
TABLE
)

failures=0
fail() { echo "FAIL [$1]: $2" >&2; failures=$((failures + 1)); }
holds() { # NAME WHAT TEXT PATTERNS
  local p
  if [ "$4" = none ]; then
    [ -z "$3" ] || fail "$1" "$2 should be empty, is: $3"
    return 0
  fi
  IFS=';' read -r -a pats <<< "$4"
  for p in "${pats[@]}"; do
    grep -qF -- "$p" <<< "$3" || fail "$1" "$2 lacks '$p': $3"
  done
}
trim() { sed 's/^ *//; s/ *$//' <<< "$1"; }

while IFS='|' read -r list installed uid apt want_status want_out want_err want_install; do
  list=$(trim "$list") installed=$(trim "$installed") uid=$(trim "$uid") apt=$(trim "$apt")
  want_status=$(trim "$want_status") want_out=$(trim "$want_out") want_err=$(trim "$want_err")
  want_install=$(trim "$want_install") want_err=${want_err//SETUP/$tmp/tree/scripts/setup.sh}
  name="$list, installed '$installed', uid $uid, apt-get $apt"
  calls="$tmp/calls"; : > "$calls"
  status=0
  (cd "$tmp/bin" && STUB_INSTALLED="$installed" STUB_UID="$uid" STUB_APT="$apt" STUB_CALLS="$calls" \
    PATH="$tmp/bin:$PATH" bash ../tree/scripts/setup.sh "$list") \
    > "$tmp/out" 2> "$tmp/err" < /dev/null || status=$?
  [ "$status" = "$want_status" ] || fail "$name" "status $status, expected $want_status"
  holds "$name" "standard output" "$(cat "$tmp/out")" "$want_out"
  holds "$name" "standard error" "$(cat "$tmp/err")" "$want_err"
  if [ "$want_install" = - ]; then
    [ ! -s "$calls" ] || fail "$name" "apt-get ran: $(cat "$calls")"
  else
    grep -q -- " install .*--no-install-recommends $want_install\$" "$calls" ||
      fail "$name" "apt-get calls: $(cat "$calls")"
  fi
done <<< "$cases"

[ "$failures" -eq 0 ] && echo "all cases hold"
exit $((failures > 0))
