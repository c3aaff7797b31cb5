#!/bin/bash
# Writes a long mixed Japanese corpus (UTF-8, one line a sentence) for the
# text-analysis benchmark: the text of the Japanese manual pages installed on
# this machine (kanji, kana, Latin words, numbers, option names and signs, as
# a screen reader meets them), without roff markup.
#
#   bench/analysis_corpus.sh > corpus.txt
set -euo pipefail
for page in /usr/share/man/ja/man*/*.gz; do
  zcat "$page"
done | sed -e '/^\.\\"/d' -e 's/^\.[A-Za-z]\{1,2\}[[:space:]]*//' -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' \
             -e 's/\\(em/—/g' -e 's/\\[&e]//g' -e 's/^[[:space:]]*//' |
  grep -P '[\p{Hiragana}\p{Katakana}\p{Han}]' | awk 'length($0) > 4'
