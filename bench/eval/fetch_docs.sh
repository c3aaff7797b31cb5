#!/bin/bash
# Downloads and unpacks the Japanese documentation packages that the reading
# and accent measurements draw on, into build/eval/src/<package>/ (not
# installed: `apt-get download` + `dpkg-deb -x`; needs `apt-get update` once).
#
#   bench/eval/fetch_docs.sh            prints the unpacked folders, one a line
#
# manpages-ja is the source of the shared dev_man set; the others feed
# dev_docs (bench/eval/README.md). The Japanese Debian FAQ and Debian
# Reference are held out for an independent check and must never be added here.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
src=$root/build/eval/src
packages=(manpages-ja manpages-ja-dev gimp-help-ja developers-reference-ja aptitude-doc-ja maint-guide-ja
          debian-edu-doc-ja)
mkdir -p "$src"
for p in "${packages[@]}"; do
  if [ ! -d "$src/$p" ]; then
    (cd "$src" && apt-get download "$p" >/dev/null 2>&1) || { echo "fetch_docs: cannot download $p" >&2; exit 1; }
    deb=$(ls "$src/${p}"_*.deb | head -1)
    mkdir -p "$src/$p.part" && dpkg-deb -x "$deb" "$src/$p.part" && mv "$src/$p.part" "$src/$p"
    rm -f "$deb"
  fi
  echo "$src/$p"
done
