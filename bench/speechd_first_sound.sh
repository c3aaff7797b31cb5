#!/bin/bash
# Time to first sound of sd_pelorin beside speech-dispatcher's espeak-ng
# module (bench/speechd_first_sound.cpp), on the project's test sink.  Needs
# the native build (sd_pelorin, speechd_first_sound) and build/data.
#
#   bench/speechd_first_sound.sh [--rounds N]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

BUILD=${PELORIN_BUILD_DIR[native]}
"$PELORIN_ROOT/scripts/start-sound-server" >/dev/null
exec "$BUILD/bin/speechd_first_sound" --data "$BUILD/data" "$@"
