#!/bin/bash
# Reading accuracy of the pelorin command on a corpus of the reading
# evaluation (default: the 300 manual-page sentences of ../shared/eval/reading),
# scored against MeCab/UniDic by that folder's score.py.
#
#   bench/reading_eval.sh [CORPUS.txt] [K]     K: also list the K worst sentences
#
# Writes CORPUS-name.pelorin (sentence<TAB>symbol string) into build/eval/,
# and a copy with the nasal g written as g (CORPUS-name.nasal-as-g.pelorin).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
eval_dir=${PELORIN_EVAL:-$root/../shared/eval/reading}
corpus=${1:-$eval_dir/dev_man.txt}
worst=${2:-0}
ref=${corpus%.txt}.ref
out=$root/build/eval/$(basename "${corpus%.txt}").pelorin
mkdir -p "$(dirname "$out")"
: > "$out"
failures=0
while IFS= read -r sentence; do
  [ -n "$sentence" ] || continue
  if symbols=$("$root/build/bin/pelorin" sym --data "$root/build/data" "$sentence" 2>/dev/null); then
    printf '%s\t%s\n' "$sentence" "$symbols" >> "$out"
  else
    failures=$((failures + 1))
    printf '%s\t\n' "$sentence" >> "$out"
  fi
done < "$corpus"
echo "sentences without a symbol string: $failures"
echo "as written (the scorer reads the nasal g, ｶﾟ ｷﾟ ..., as k):"
python3 "$eval_dir/score.py" "$ref" "$out" "$worst"
# The nasal g is how /g/ sounds inside a word; the reference writes it ガ.
# Scored again with it written ｶﾞ, so that only real reading errors count.
nasal=${out%.pelorin}.nasal-as-g.pelorin
sed 's/\([ｶｷｸｹｺ]\)ﾟ/\1ﾞ/g' "$out" > "$nasal"
echo "with the nasal g scored as g:"
python3 "$eval_dir/score.py" "$ref" "$nasal" "$worst"
