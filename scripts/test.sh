#!/usr/bin/env bash
# Builds everything (the Windows cross builds and the native sanitizer build) and runs every
# test once. Windows tests run under Wine, side by side, each on a desktop nobody else uses:
# throwaway prefixes with their own wineserver and Xvfb display, handed out by ctest. They run
# in the 32-bit build where this machine runs 32-bit programs, else in the 64-bit build
# (KELMORA_WINDOWS_BUILD=win32 or win64 chooses), where the tests about the 32-bit ABI are
# listed as not run. The arguments (e.g. -R Pattern) go to every ctest run and to the choice
# of fuzz targets. The last lines say what happened, one line per stage, e.g.
#   format check: passed, 364 of 364 files formatted
#   native tests: failed, 185 of 187 passed
#   fuzzing: passed, 10 of 10 targets
#   Windows tests: not run, the Windows desktops did not start (above: what Wine said)
# then, when the Windows tests ran, the tests that Wine crashed after they had passed and, on a
# 64-bit run, the 32-bit-only tests not run. Exits non-zero when a stage failed or could not run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
source scripts/wine-env.sh
kelmora_choose_windows_build
windows=$(kelmora_windows_build_dir)
jobs=$(nproc)
logs=$(mktemp -d /tmp/kelmora-test.XXXXXX)
kelmora_at_exit 'rm -rf "$logs"'

status=0
verdicts=()
# verdict passed|failed|none LINE: one of the last lines; a stage that failed or could not run
# fails the command, one that had nothing to run does not.
verdict() {
  verdicts+=("$2")
  [ "$1" != failed ] || status=1
}

# ctest_verdict STAGE LOG STATUS: the stage's line from the summary of the ctest run.
ctest_verdict() {
  local stage=$1 log=$2 rc=$3 failed='' total=''
  read -r failed total < <(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n1) || true
  if [ -n "$total" ] && [ "$failed" = 0 ] && [ "$rc" = 0 ]; then
    verdict passed "$stage: passed, $total of $total"
  elif [ -n "$total" ] && [ "$failed" != 0 ]; then
    verdict failed "$stage: failed, $((total - failed)) of $total passed"
  elif [ -n "$total" ]; then
    verdict failed "$stage: failed, $total of $total passed, but ctest ended with status $rc"
  elif [ "$rc" = 0 ] && grep -q '^No tests were found' "$log"; then
    verdict none "$stage: none run, no test matches the arguments ($args)"
  else
    verdict failed "$stage: failed, ctest ended with status $rc before it counted the tests (above)"
  fi
}

args=$*
built=1
bash scripts/build.sh || built=0

rc=0
bash scripts/format-check.sh 2>&1 | tee "$logs/format" || rc=$?
counts=$(sed -n 's/^format: \([0-9]* of [0-9]*\) C++ sources are formatted$/\1/p' "$logs/format")
if [ -z "$counts" ]; then
  verdict failed "format check: not run (above: why)"
elif [ "$rc" = 0 ]; then
  verdict passed "format check: passed, $counts files formatted"
else
  verdict failed "format check: failed, $counts files formatted"
fi

if [ "$built" = 0 ]; then
  for stage in "native tests" fuzzing "Windows tests"; do
    verdict failed "$stage: not run, the build failed (above: what failed)"
  done
else
  # Native pure-unit tests under the sanitizers.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
  rc=0
  ctest --test-dir build/native --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$logs/native" || rc=$?
  ctest_verdict "native tests" "$logs/native" "$rc"

  # Fuzz targets: all of them side by side, about a minute each, over copies of their corpora.
  rc=0
  bash scripts/fuzz.sh "$@" 2>&1 | tee "$logs/fuzz" || rc=$?
  counts=$(sed -n 's/^fuzz: \([0-9]*\) of \([0-9]*\) targets passed$/\1 \2/p' "$logs/fuzz")
  said=$(sed -n 's/^fuzz: //p' "$logs/fuzz" | tail -n1)
  if [ -n "$counts" ] && [ "$rc" = 0 ]; then
    verdict passed "fuzzing: passed, ${counts#* } of ${counts#* } targets"
  elif [ -n "$counts" ]; then
    verdict failed "fuzzing: failed, ${counts% *} of ${counts#* } targets passed"
  elif [ "$rc" = 0 ]; then
    verdict none "fuzzing: none run, ${said:-no target}"
  else
    verdict failed "fuzzing: not run, ${said:-see above}"
  fi

  if ! wine_env_start "$jobs"; then
    verdict failed "Windows tests: not run, the Windows desktops did not start (above: what Wine said)"
  else
    rc=0
    ctest --test-dir "$windows" --output-on-failure -j "$jobs" --resource-spec-file "$KELMORA_RESOURCE_SPEC" "$@" 2>&1 |
      tee "$logs/windows" || rc=$?
    ctest_verdict "Windows tests" "$logs/windows" "$rc"
    cp "$KELMORA_WINE_CRASHES" "$logs/wine-crashes"
    wine_env_stop
  fi
fi

echo
printf '%s\n' "${verdicts[@]}"
if [ -f "$logs/wine-crashes" ]; then
  echo "Wine crashes after a passed test: $(grep -c . "$logs/wine-crashes" || true)"
  sed 's/^/  /' "$logs/wine-crashes"
  if [ "$KELMORA_WINDOWS_BUILD" != win32 ]; then
    # The 32-bit ABI tests are in the list, disabled; named here so that nobody counts them.
    not_run=$(ctest --test-dir "$windows" -N -L abi32 "$@" | sed -n 's/^ *Test *#[0-9]*: //p')
    echo "not run on this machine (32-bit only): $(grep -c . <<<"$not_run" || true)"
    [ -z "$not_run" ] || sed 's/^/  /' <<<"$not_run"
  fi
fi
exit $status
