#!/bin/bash
# Counts how often each UniDic word occurs in the Japanese text of the Debian
# packages listed in corpus-packages, for dicbuild --frequency.
#
#   word_frequency.sh OUTPUT_FOLDER
#
# Writes into OUTPUT_FOLDER:
#   word-frequency.tsv   lemma id, base spelling, base reading, count (frequency.h),
#                        and the Latin words of the text under the lemma id "latin"
#   corpus-packages.txt  the packages and versions the counts come from
#
# The packages are fetched with apt-get download (nothing is installed), their
# text taken out by corpus_text.py and cut into words by MeCab with UniDic
# (Debian: mecab, unidic-mecab).  The counts are the same for the same
# package versions.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:?usage: word_frequency.sh OUTPUT_FOLDER}
unidic=${UNIDIC_MECAB:-/var/lib/mecab/dic/unidic}
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debs" "$work/unpacked"

mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$here/corpus-packages")
# Text the readings are checked on must never be counted: the two packages
# held out for independent checks, and the manual pages the reading
# evaluation draws its sentences from.
for package in "${packages[@]}"; do
  case $package in
    debian-faq-ja | debian-reference-ja | manpages-ja | manpages-ja-dev)
      echo "word_frequency: $package is held out of the corpus" >&2
      exit 1
      ;;
  esac
done
download() {
  # As root, apt hands the download to its own user, who cannot write here.
  local sandbox=()
  [ "$(id -u)" -ne 0 ] || sandbox=(-o APT::Sandbox::User=root)
  (cd "$work/debs" && apt-get download -q "${sandbox[@]}" "${packages[@]}" >/dev/null)
}
if ! download; then
  # A machine that never updated its package lists cannot find them yet.
  [ "$(id -u)" -eq 0 ] || { echo "word_frequency: apt-get download failed (run apt-get update)" >&2; exit 1; }
  apt-get update -q >/dev/null
  download
fi

: > "$out/corpus-packages.txt"
for deb in "$work"/debs/*.deb; do
  name=$(dpkg-deb -f "$deb" Package)
  dpkg-deb --showformat='${Package} ${Version}\n' -W "$deb" >> "$out/corpus-packages.txt"
  dpkg-deb -x "$deb" "$work/unpacked/$name"
done

python3 "$here/corpus_text.py" "$work"/unpacked/* > "$work/corpus.txt"

# One line per word: lemma id, base spelling, base reading (unknown words and
# the sentence ends print nothing of use and are left out).  Then the words
# written in Latin letters as they stand in the text (Wi-Fi, Linux), under the
# lemma id "latin": letters with single hyphens, not touching digits (the "st"
# of "1st" is no word).
{
  mecab -d "$unidic" -O '' -F '%f[28]\t%f[10]\t%f[23]\n' -U '' -B '' -E '' < "$work/corpus.txt" \
    | awk -F '\t' 'NF == 3 && $1 != "" { count[$0]++ } END { for (w in count) print w "\t" count[w] }'
  grep -oP '(?<![0-9A-Za-z-])[A-Za-z]+(?:-[A-Za-z]+)*(?![0-9A-Za-z-])' "$work/corpus.txt" \
    | awk '{ count[$0]++ } END { for (w in count) print "latin\t" w "\t*\t" count[w] }'
} | LC_ALL=C sort > "$out/word-frequency.tsv"

printf 'word frequency: %d packages, %d lines of text, %d words (%d distinct), %d Latin words (%d distinct)\n' \
  "$(wc -l < "$out/corpus-packages.txt")" "$(wc -l < "$work/corpus.txt")" \
  "$(awk -F '\t' '$1 != "latin" { n += $4 } END { print n + 0 }' "$out/word-frequency.tsv")" \
  "$(awk -F '\t' '$1 != "latin"' "$out/word-frequency.tsv" | wc -l)" \
  "$(awk -F '\t' '$1 == "latin" { n += $4 } END { print n + 0 }' "$out/word-frequency.tsv")" \
  "$(awk -F '\t' '$1 == "latin"' "$out/word-frequency.tsv" | wc -l)"
