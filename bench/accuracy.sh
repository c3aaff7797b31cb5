#!/bin/bash
# The reading and accent accuracy of the built data, beside Open JTalk where
# it applies (bench/README.md tells what each figure measures):
#   1. reading: phoneme error rate and exact sentences on dev_man (shared),
#      dev_docs and dev_screen (bench/eval), ours and Open JTalk's;
#   2. accent of the 5000 most frequent content words against UniDic;
#   3. accent nucleus of 500 two-noun compounds against Open JTalk;
#   4. English words in Japanese text, % read right.
#
#   bench/accuracy.sh            (after building pelorin_cli and sym_lines)
#
# Disagreements and worst sentences go to build/eval/. Open JTalk's outputs
# are kept there too and made again only when their input changes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export PELORIN_EVAL=${PELORIN_EVAL:-$root/../shared/eval/reading}
[ -f "$PELORIN_EVAL/score.py" ] || { echo "accuracy: no shared reading evaluation in $PELORIN_EVAL; set PELORIN_EVAL" >&2; exit 1; }
cd "$root"
for exe in build/bin/pelorin build/bin/sym_lines; do
  [ -x "$exe" ] || { echo "accuracy: $exe is missing; build it with ninja -C build pelorin_cli sym_lines" >&2; exit 1; }
done
git log -1 --format='code: %h %s' 2>/dev/null || true
echo "data: $(readlink -f build/data), pldicsys.dat of $(date -r build/data/pldicsys.dat '+%F %T')"

for corpus in "$PELORIN_EVAL/dev_man.txt" bench/eval/dev_docs.txt bench/eval/dev_screen.txt; do
  name=$(basename "${corpus%.txt}")
  echo "== 1. reading: $name"
  bench/reading_eval.sh "$corpus" 20 > "build/eval/$name.score"
  echo -n "ours (nasal g as g):  "; sed -n '/with the nasal g scored as g/{n;p}' "build/eval/$name.score"
  peer=build/eval/$name.ojt
  if [ ! -s "$peer" ] || [ "$peer" -ot "${corpus%.txt}.ref" ]; then
    python3 "$PELORIN_EVAL/peer_openjtalk.py" "${corpus%.txt}.ref" > "$peer.part" 2>/dev/null
    mv "$peer.part" "$peer"
  fi
  echo -n "Open JTalk:           "; python3 "$PELORIN_EVAL/score.py" "${corpus%.txt}.ref" "$peer"
done
echo "   (the 20 worst sentences of each set: build/eval/<set>.score)"

echo "== 2. accent of single words"
bench/accent_words.py --openjtalk > build/eval/accent_words.report
head -2 build/eval/accent_words.report
echo "== 3. accent of two-noun compounds"
bench/accent_compounds.py > build/eval/accent_compounds.report
head -2 build/eval/accent_compounds.report
echo "== 4. English words"
bench/english_words.py --openjtalk > build/eval/english_words.report
head -2 build/eval/english_words.report
echo "(disagreement classes: build/eval/*.report; every disagreement: build/eval/*.tsv)"
