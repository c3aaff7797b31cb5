#!/bin/bash
# Compares each built voice with the HTS voice it was recorded from, on the
# held-out sentences of the prosody corpus (compare.txt, 100 sentences from
# manual pages that no model was fitted or checked on): F0 RMSE in semitones
# and Hz and the correlation of the F0 contours after alignment, the RMSE
# of the phoneme durations, the mel-cepstral distortion, and the real-time
# factor of Pelorin's synthesis beside Open JTalk's.  Needs the native build
# and build/data with its intermediates (scripts/build-data).
#
#   bench/voice_compare.sh [--show FOLDER] [KIND...]      (default: 0 1 2)
#
# --show FOLDER also keeps, for the first three sentences of each kind, both
# renderings (WAV) and a picture of their F0 contours (PNG, drawn by
# bench/plot_f0.py with python3-matplotlib) in FOLDER/kindN.
# PELORIN_COMPARE_SENTENCES names another file of sentences, one a line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

BUILD=${PELORIN_BUILD_DIR[native]}
VOICES=${PELORIN_VOICES:-$PELORIN_ROOT/../shared/voices}
SENTENCES=${PELORIN_COMPARE_SENTENCES:-$BUILD/data-intermediate/voice-sentences/compare.txt}
declare -A VOICE=([0]=tohoku-f01-neutral.htsvoice [1]=nitech_jp_atr503_m001.htsvoice [2]=mei_normal.htsvoice)

show=
if [ "${1:-}" = --show ]; then
  show=${2:?--show needs a folder}
  shift 2
fi
if [ ! -f "$SENTENCES" ]; then
  echo "voice_compare: no held-out sentences at $SENTENCES (run scripts/build-data)" >&2
  exit 1
fi

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(0 1 2)
status=0
for kind in "${kinds[@]}"; do
  log "speaker kind $kind"
  options=()
  [ -z "$show" ] || options=(--show "$show/kind$kind")
  "$BUILD/bin/pelorin-voice-compare" "$BUILD/data" "$kind" "$VOICES/${VOICE[$kind]}" "$SENTENCES" "${options[@]}" \
    || status=1
  if [ -n "$show" ]; then
    /usr/bin/python3 "$PELORIN_ROOT/bench/plot_f0.py" "$show/kind$kind" "kind $kind (${VOICE[$kind]%.htsvoice})" \
      || status=1
  fi
done
exit $status
