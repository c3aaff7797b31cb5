# Shared by the scripts in this folder; sourced, not run.
#
# PELORIN_ROOT   the repository (the folder above scripts/)
# PELORIN_JOBS   parallel compile jobs (default 2: the machines have two cores)

PELORIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PELORIN_JOBS=${PELORIN_JOBS:-2}

# The build folders and how each is configured.
declare -A PELORIN_BUILD_DIR=(
  [native]=$PELORIN_ROOT/build
  [asan]=$PELORIN_ROOT/build-asan
  [win]=$PELORIN_ROOT/build-win
  [win32]=$PELORIN_ROOT/build-win32
)
declare -A PELORIN_BUILD_ARGS=(
  [native]=""
  [asan]="-DPELORIN_SANITIZE=ON"
  [win]="-DCMAKE_TOOLCHAIN_FILE=$PELORIN_ROOT/cmake/mingw-x86_64.cmake"
  [win32]="-DCMAKE_TOOLCHAIN_FILE=$PELORIN_ROOT/cmake/mingw-i686.cmake -DPELORIN_BUILD_TESTS=OFF"
)

log() { printf '==> %s\n' "$*"; }

# Configures (first time) and builds one of the build folders above.
pelorin_build() {
  local kind=$1 dir=${PELORIN_BUILD_DIR[$1]}
  if [ ! -f "$dir/build.ninja" ]; then
    # shellcheck disable=SC2086  # the arguments are words on purpose
    cmake -S "$PELORIN_ROOT" -B "$dir" -G Ninja ${PELORIN_BUILD_ARGS[$kind]} || return
  fi
  cmake --build "$dir" -- -j"$PELORIN_JOBS"
}

# Runs a command as one timed step: `step NAME command...`.  The step's
# outcome and duration are kept for `print_steps`; the return code is the
# command's.
STEP_NAMES=()
STEP_RESULTS=()
STEP_SECONDS=()
step() {
  local name=$1 start=$SECONDS rc=0
  shift
  log "$name"
  "$@" || rc=$?
  STEP_NAMES+=("$name")
  STEP_SECONDS+=($((SECONDS - start)))
  if [ $rc -eq 0 ]; then STEP_RESULTS+=(ok); else STEP_RESULTS+=("FAILED ($rc)"); fi
  return $rc
}

# Records a step that did not run because an earlier one failed.
skip_step() {
  STEP_NAMES+=("$1")
  STEP_SECONDS+=(0)
  STEP_RESULTS+=("skipped: $2")
}

# Prints the table of steps; returns 1 if any step failed or was skipped.
print_steps() {
  local i failed=0
  printf '\n%-40s %8s  %s\n' step seconds result
  for i in "${!STEP_NAMES[@]}"; do
    printf '%-40s %8s  %s\n' "${STEP_NAMES[$i]}" "${STEP_SECONDS[$i]}" "${STEP_RESULTS[$i]}"
    [ "${STEP_RESULTS[$i]}" = ok ] || failed=1
  done
  return $failed
}
