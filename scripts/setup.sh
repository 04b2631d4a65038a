#!/usr/bin/env bash
# Installs the Debian packages that are missing (lists in scripts/packages/).
# Usage: bash scripts/setup.sh run    building and running the programs (packages/run.txt)
#        bash scripts/setup.sh test   all of that plus the tests and benchmarks (every list)
# apt runs without questions; its output (both streams) goes to a log that is shown only when it
# fails. Installing needs root: run as another user, it lists what is missing and stops.
set -euo pipefail
# Named by its absolute path in the hints, so the command they give works from any folder.
self=$(printf %q "$(realpath "$0")")
cd "$(dirname "$0")/.."
case "${1:-}" in
  run) lists=(scripts/packages/run.txt) ;;
  test) lists=(scripts/packages/*.txt) ;;
  *) echo "usage: bash $self run|test" >&2; exit 2 ;;
esac
pkgs=$(sed 's/#.*//' "${lists[@]}" | tr -s ' \t\n' '\n' | sed '/^$/d' | sort -u)
missing=()
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these packages are missing: ${missing[*]}" >&2
  echo "setup: installing them needs root: run 'sudo bash $self $1'" \
       "(or this command as root), then this command again" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Without apt-utils, debconf cannot preconfigure and only warns that it waits; nothing is
# asked either way, so the preconfigure step is left out there.
conf=()
if ! command -v apt-extracttemplates > /dev/null; then
  echo '#clear DPkg::Pre-Install-Pkgs;' > "$tmp/apt.conf"
  conf=(-c "$tmp/apt.conf")
fi
if ! { apt-get "${conf[@]}" update -qq &&
       apt-get "${conf[@]}" install -y -qq --no-install-recommends "${missing[@]}"; } \
     > "$tmp/apt.log" 2>&1; then
  cat "$tmp/apt.log" >&2
  echo "setup: apt-get failed (its output is above)" >&2
  exit 1
fi
echo "Installed ${#missing[@]} packages and what they depend on."
