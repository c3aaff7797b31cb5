#!/bin/bash
# Compares each built voice with the HTS voice it was recorded from, on 20
# sentences that are not in the recording script: mel-cepstral distortion
# and F0 RMSE after alignment, and the real-time factor of Pelorin's
# synthesis beside Open JTalk's.  Needs the native build and build/data
# (scripts/build-data).
#
#   bench/voice_compare.sh [KIND...]      (default: 0 1 2)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

BUILD=${PELORIN_BUILD_DIR[native]}
VOICES=${PELORIN_VOICES:-$PELORIN_ROOT/../shared/voices}
declare -A VOICE=([0]=tohoku-f01-neutral.htsvoice [1]=nitech_jp_atr503_m001.htsvoice [2]=mei_normal.htsvoice)

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(0 1 2)
status=0
for kind in "${kinds[@]}"; do
  log "speaker kind $kind"
  "$BUILD/bin/pelorin-voice-compare" "$BUILD/data" "$kind" "$VOICES/${VOICE[$kind]}" || status=1
done
exit $status
