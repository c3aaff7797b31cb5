#!/bin/bash
# SHA-256 of the WAV files that `pelorin wav --symbols` writes for a fixed
# list of phonetic symbol strings: every string with every built speaker
# kind, and one sentence again in all fifteen output formats and at the ends
# of the speed, pitch, volume and emotion ranges.  A change that must leave
# the synthesis output as it was is run before and after, and the two
# listings are compared:
#
#   bench/symbol_wav_hashes.sh > before.txt
#   ... change, rebuild ...
#   bench/symbol_wav_hashes.sh > after.txt && diff before.txt after.txt
#
# Environment: PELORIN_BUILD (default build), PELORIN_DATA (default
# $PELORIN_BUILD/data).  Copy the data folder aside first when it may be
# rebuilt in between: the hashes depend on the voices.  A line is
# "<hash or exit code>  <options>  <symbols>"; a request the command refuses
# shows its exit code in place of the hash, so refusals are compared too.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PELORIN_BUILD:-$root/build}
data=${PELORIN_DATA:-$build/data}
pelorin=$build/bin/pelorin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Strings that together reach every construct of the notation: accents and
# phrase levels, pauses of every kind, prefixes, devoicing, the long vowel
# mark, geminates, nasal g, loanword morae, fixed timings, questions, several
# sentences in one request, and two that are refused.
symbols=(
  "ｺﾝﾆﾁﾜ."
  "ｷｮｳﾉ/ﾃﾝｷﾜ/ﾊﾚ'ﾃﾞｽ."
  "ｱｼﾀﾜ/ｱﾒｶﾞ/ﾌﾙ'ｿｳﾃﾞｽｶ?"
  "ﾎﾝﾄｳﾃﾞｽｶ?3"
  "ｼﾝｶﾝｾﾝﾆ/ﾉﾘｶｴﾃ|ｷｮｰﾄｴ/ｲｷﾏｽ."
  "ﾜﾀｼﾜ/ｶﾞｸｾｲﾃﾞｽ>."
  "ｷ>ｸﾁﾞｮｳﾉ/ｼ>ｶﾌﾟ>ﾝ."
  "ｲｯｼｮﾆ/ｷｯﾌﾟｦ/ｶｯﾀ|ｻｯｻﾄ/ﾊｯﾊｯﾊ."
  "ｶｶﾟﾐﾉ/ｷﾟｮｰﾀﾞｲ."
  "ｳｨﾝﾄﾞｳｽﾞﾉ/ﾌｧｲﾙｦ|ﾃｨｰｼｬﾂﾆ/ｳﾞｧｲｵﾘﾝ/ｸｧﾙﾃｯﾄ."
  "ｱﾉ/3ｲｴﾉ'7/ﾔﾈ'2/ﾜ."
  "S7P3ｺﾝﾊﾞﾝﾜ|S2V8F1ｵﾔｽﾐﾅｻｲ."
  "ﾊｲ|@500ﾜｶﾘﾏｼﾀ|1ｲﾁ|9ﾆ;ｻﾝ."
  "K12ｺﾚﾜ/ﾍﾟﾝﾃﾞｽ."
  "ｱ@100,300ｲ+120,140ｳ."
  "ﾊｲ.ｲｲｴ?ﾜｶﾘﾏｾﾝ."
  "ｷｮｳﾉ/ﾃﾝｷﾜ/ﾊﾚ'ﾃﾞｽ|ｱｼﾀﾜ/ｱﾒｶﾞ/ﾌﾙ'ｿｳﾃﾞｽ|ｺﾝﾆﾁﾜ/ﾐﾅｻﾝ|ｴｷﾉ/ﾏｴﾃﾞ/ﾏｯﾃｲﾏｽ|ｼﾝｶﾝｾﾝﾆ/ﾉﾘｶｴﾃ/ｷｮｰﾄｴ/ｲｷﾏｽ|ｷｮｳﾉ/ﾃﾝｷﾜ/ﾊﾚ'ﾃﾞｽ|ｱｼﾀﾜ/ｱﾒｶﾞ/ﾌﾙ'ｿｳﾃﾞｽ|ｺﾝﾆﾁﾜ/ﾐﾅｻﾝ|ｴｷﾉ/ﾏｴﾃﾞ/ﾏｯﾃｲﾏｽ|ｼﾝｶﾝｾﾝﾆ/ﾉﾘｶｴﾃ/ｷｮｰﾄｴ/ｲｷﾏｽ."
  "."
  "ABC."
)

# One line: the hash of the file written with `options` (or the exit code).
hash_one() {
  local text=$1
  shift
  local out=$work/out.wav
  rm -f "$out"
  if "$pelorin" wav --data "$data" --symbols -o "$out" "$@" "$text" 2>/dev/null; then
    printf '%s  %s  %s\n' "$(sha256sum < "$out" | cut -d' ' -f1)" "$*" "$text"
  else
    printf 'exit %-59s  %s  %s\n' "$?" "$*" "$text"
  fi
}

kinds=()
for header in "$data"/pl*22k.dat "$data"/pl*shn.dat; do
  case $(basename "$header") in
    plf22k.dat) kinds+=(0) ;;
    plm22k.dat) kinds+=(1) ;;
    pl*shn.dat) name=$(basename "$header"); kinds+=("${name:2:${#name}-9}") ;;
  esac
done

for kind in "${kinds[@]}"; do
  for text in "${symbols[@]}"; do hash_one "$text" --kind "$kind"; done
done
sentence=${symbols[1]}
for format in $(seq 0 14); do hash_one "$sentence" --kind 0 --format "$format"; done
for setting in "--speed 0" "--speed 9" "--pitch 0" "--pitch 9" "--volume 0" "--volume 9" \
               "--emotion 1" "--emotion 2" "--emotion 3"; do
  # shellcheck disable=SC2086  # the setting is two words on purpose
  hash_one "$sentence" --kind 0 $setting
  # shellcheck disable=SC2086
  hash_one "${symbols[2]}" --kind 1 $setting
done
