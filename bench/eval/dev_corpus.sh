#!/bin/bash
# The development corpus of the accent measurements: all the text (one
# paragraph a line, Latin words and numbers included) of the packages the
# development sets are drawn from — manpages-ja (dev_man), manpages-ja-dev,
# gimp-help-ja, developers-reference-ja, aptitude-doc-ja, maint-guide-ja,
# debian-edu-doc-ja (dev_docs) — and the screen texts of dev_screen.txt.
#
#   bench/eval/dev_corpus.sh            writes build/eval/dev_corpus.txt, prints its name
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$root/build/eval/dev_corpus.txt
mapfile -t folders < <("$here/fetch_docs.sh")
if [ ! -s "$out" ]; then
  { python3 "$here/doc_sentences.py" text "${folders[@]}"; cat "$here/dev_screen.txt"; } > "$out.part"
  mv "$out.part" "$out"
fi
echo "$out"
