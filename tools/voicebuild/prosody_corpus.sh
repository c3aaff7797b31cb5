#!/bin/bash
# The sentences that the voices' duration and pitch models are fitted and
# checked on, with Open JTalk's full-context labels, shared by the three
# voice builders (pelorin-voicebuild --sentences) and the voice comparison.
#
#   prosody_corpus.sh OUTPUT_FOLDER VOICE.htsvoice
#
# Writes into OUTPUT_FOLDER:
#   fit.txt, validation.txt, compare.txt   1200, 200 and 100 sentences
#   fit.lab, validation.lab, compare.lab    their labels: for each sentence a
#                                           line "# sentence", its label lines
#                                           and an empty line
#   packages.txt                            the package and version they come from
#
# The sentences are those of the Japanese manual pages (manpages-ja, fetched
# with apt-get download: nothing is installed), picked by
# prosody_sentences.py.  Of its candidates each set keeps the first whose
# breath groups all have at most 24 morae: the male HTS voice stretches every
# phoneme of a longer breath group to two to four times its length (it was
# trained on short sentences), so its renderings of them show no speech to
# learn from or compare with.  The labels depend on Open JTalk's front end
# and dictionary only, not on the voice, which Open JTalk needs to run at
# all: it renders each sentence at 2 kHz without global variance into
# /dev/null, the cheapest rendering that still writes the labels.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:?usage: prosody_corpus.sh OUTPUT_FOLDER VOICE.htsvoice}
voice=${2:?usage: prosody_corpus.sh OUTPUT_FOLDER VOICE.htsvoice}
dictionary=${OPEN_JTALK_DIC:-/var/lib/mecab/dic/open-jtalk/naist-jdic}
jobs=${PELORIN_JOBS:-2}
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

download() {
  # As root, apt hands the download to its own user, who cannot write here.
  local sandbox=()
  [ "$(id -u)" -ne 0 ] || sandbox=(-o APT::Sandbox::User=root)
  (cd "$work" && apt-get download -q "${sandbox[@]}" manpages-ja >/dev/null)
}
if ! download; then
  # A machine that never updated its package lists cannot find it yet.
  [ "$(id -u)" -eq 0 ] || { echo "prosody_corpus: apt-get download failed (run apt-get update)" >&2; exit 1; }
  apt-get update -q >/dev/null
  download
fi
deb=$(echo "$work"/manpages-ja_*.deb)
dpkg-deb --showformat='${Package} ${Version}\n' -W "$deb" > "$out/packages.txt"
dpkg-deb -x "$deb" "$work/unpacked"
python3 "$here/prosody_sentences.py" "$work/unpacked" "$out"

# Keeps the first N sentences of a set whose breath groups (label field
# /I: "accent phrases-morae@...") have at most this many morae.
max_group_morae=24
declare -A wanted=([fit]=1200 [validation]=200 [compare]=100)
for set in fit validation compare; do
  # Each sentence in a file of its own (000001.txt, ...); Open JTalk writes
  # its trace beside it, whose "[Output label]" section holds the labels,
  # one "start end label" line each.  xargs starts open_jtalk itself, with
  # no shell around it: labelling is most of this script's time.
  labels=$work/labels
  rm -rf "$labels"
  mkdir "$labels"
  awk -v dir="$labels" '{ f = sprintf("%s/%06d.txt", dir, NR); print > f; close(f) }' "$out/$set.txt"
  count=$(wc -l < "$out/$set.txt")
  seq -f '%06g' 1 "$count" | xargs -P "$jobs" -I{} \
    open_jtalk -x "$dictionary" -m "$voice" -s 2000 -p 10 -jm 0 -jf 0 -ow /dev/null -ot "$labels/{}.trace" "$labels/{}.txt"
  # For each sentence a line "# sentence", its label lines and an empty line.
  seq -f "$labels/%06g.trace" 1 "$count" | awk -v sentences="$out/$set.txt" '
    {
      trace = $0
      if ((getline text < sentences) <= 0) { print "prosody_corpus: more traces than sentences" > "/dev/stderr"; exit 1 }
      printf "# %s\n", text
      found = 0; on = 0
      while ((getline row < trace) > 0) {
        if (row ~ /^\[Output label\]/) { on = 1; continue }
        fields = split(row, f, " ")
        if (on && fields == 0) break
        if (on && fields == 3) { print f[3]; found = 1 }
      }
      close(trace)
      if (!found) { printf "prosody_corpus: no labels for line %d of %s\n", NR, sentences > "/dev/stderr"; exit 1 }
      printf "\n"
    }' | awk -v limit="$max_group_morae" -v wanted="${wanted[$set]}" -v text="$work/$set.txt" '
    function flush() {
      if (block != "" && longest <= limit && kept < wanted) { printf "%s\n\n", block; print sentence > text; ++kept }
      block = ""; longest = 0
    }
    /^# / { flush(); block = $0; sentence = substr($0, 3); next }
    NF == 0 { next }
    {
      block = block "\n" $0
      if (match($0, /\/I:[0-9]+-[0-9]+@/)) {
        field = substr($0, RSTART + 3, RLENGTH - 4); sub(/^[0-9]+-/, "", field)
        if (field + 0 > longest) longest = field + 0
      }
    }
    END {
      flush()
      if (kept < wanted) { printf "prosody_corpus: %d sentences, %d wanted\n", kept, wanted > "/dev/stderr"; exit 1 }
    }' > "$out/$set.lab"
  mv "$work/$set.txt" "$out/$set.txt"
done

printf 'prosody corpus: %s; %d sentences to fit, %d to validate, %d to compare\n' \
  "$(cat "$out/packages.txt")" "$(wc -l < "$out/fit.txt")" "$(wc -l < "$out/validation.txt")" \
  "$(wc -l < "$out/compare.txt")"
