#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need (lists in scripts/packages/).
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=$(grep -hv '^\s*#' scripts/packages/*.txt | tr -s ' \n' '\n' | sort -u)
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi
