#!/usr/bin/env bash
# The test command (scripts/test.sh) says what happened: its last lines give one verdict per
# stage with its counts, then the Wine crashes and the 32-bit-only tests not run, and it
# fails when a stage failed or could not run. It runs here on a copy of the scripts, with
# stand-ins for the package check, the build, git, clang-format, ctest, the fuzz targets,
# Wine, Xvfb and openbox.
#   bash tests/scripts/test_command_test.sh CASE   (CASE: one of the functions below)
# shellcheck source-path=SCRIPTDIR source=cases.sh
source "$(dirname "$0")/cases.sh"
# shellcheck source=stand_ins.sh
source "$(dirname "$0")/stand_ins.sh"

# tool_stand_ins: in $work/bin, the tools the command runs besides Wine's. What they answer is
# set by the case: STAND_IN_BUILD_STATUS (cmake --build), STAND_IN_UNFORMATTED (files that
# clang-format objects to), STAND_IN_NATIVE and STAND_IN_WINDOWS ("FAILED TOTAL" for ctest's
# summary), STAND_IN_WINE_CRASH (a line the Windows tests leave in KELMORA_WINE_CRASHES).
tool_stand_ins() {
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
  printf '#!/bin/sh\n[ "$1" != --build ] || exit "${STAND_IN_BUILD_STATUS:-0}"\n' >"$work/bin/cmake"
  printf '#!/bin/sh\nprintf "%%s\\n" a.cpp b.h c.cpp\n' >"$work/bin/git"
  cat >"$work/bin/clang-format" <<'EOF'
#!/bin/sh
for f in $STAND_IN_UNFORMATTED; do
  echo "$f:3:1: warning: code should be clang-formatted [-Wclang-format-violations]" >&2
done
EOF
  printf '#!/bin/sh\necho 2\n' >"$work/bin/nproc"
  cat >"$work/bin/ctest" <<'EOF'
#!/bin/bash
dir= list=0
while [ $# -gt 0 ]; do
  case $1 in --test-dir) dir=$2; shift ;; -N) list=1 ;; esac
  shift
done
if [ "$list" = 1 ]; then
  printf '%s\n' "Test project $dir" "  Test #4: Abi.StructureLayouts" "" "Total Tests: 1"
  exit 0
fi
counts=$STAND_IN_NATIVE
if [ "${dir##*/}" != native ]; then
  counts=$STAND_IN_WINDOWS
  [ -z "${STAND_IN_WINE_CRASH:-}" ] || echo "$STAND_IN_WINE_CRASH" >>"$KELMORA_WINE_CRASHES"
fi
read -r failed total <<<"$counts"
echo "$(((total - failed) * 100 / total))% tests passed, $failed tests failed out of $total"
[ "$failed" = 0 ] || exit 8
EOF
  chmod +x "$work/bin"/*
}

# command_row NAME WINEBOOT STATUS EXPECTED [VARIABLE=VALUE...]: the command run in a copy of
# the scripts, with two fuzz targets (the second fails when STAND_IN_FUZZ=crash) and Wine's
# stand-ins (WINEBOOT: works or broken-wineboot); it must end with the lines EXPECTED and exit
# with a status that is zero or not as STATUS says.
command_row() {
  local name=$1 wineboot=$2 expected_status=$3 expected=$4 out status=0 fuzz=ok
  shift 4
  local row=$work/$name
  mkdir -p "$row/repo/build/fuzz/fuzz"
  cp -r "$root/scripts" "$row/repo/"
  (
    work=$row
    tool_stand_ins
    wine_stand_ins "$wineboot"
  )
  # A 64-bit run puts the scripts' own Wine wrappers first in PATH: in the copy they lead to
  # the stand-in as well.
  ln -sf "$row/bin/wine" "$row/repo/scripts/wine64/wine"
  ln -sf "$row/bin/wine" "$row/repo/scripts/wine64/wine-stable"
  for assignment in "$@"; do [ "$assignment" = STAND_IN_FUZZ=crash ] && fuzz=crash; done
  fuzzer_stand_in "$row/repo/build/fuzz/fuzz" sound ok
  fuzzer_stand_in "$row/repo/build/fuzz/fuzz" wave "$fuzz"
  out=$(env -u WINEPREFIX -u DISPLAY -u KELMORA_DESKTOPS PATH="$row/bin:$PATH" FUZZ_SECONDS=1 "$@" \
        bash "$row/repo/scripts/test.sh" 2>&1) || status=$?
  if [ "$expected_status" = zero ] && [ "$status" != 0 ]; then
    fail "$name: exit status $status, expected 0"
  elif [ "$expected_status" = nonzero ] && [ "$status" = 0 ]; then
    fail "$name: exit status 0, expected a failure"
  fi
  [ "$(tail -n "$(wc -l <<<"$expected")" <<<"$out")" = "$expected" ] ||
    fail "$name: expected the last lines:"$'\n'"$expected"$'\n'"got:"$'\n'"$(tail -n 15 <<<"$out")"
  [ -z "$(still_running)" ] || fail "$name: stand-in displays left running: $(still_running)"
}

TheLastLinesSayWhatEachStageDid() {
  command_row every-stage-fails broken-wineboot nonzero "\
format check: failed, 2 of 3 files formatted
native tests: failed, 1 of 2 passed
fuzzing: failed, 1 of 2 targets passed
Windows tests: not run, the Windows desktops did not start (above: what Wine said)" \
    KELMORA_WINDOWS_BUILD=win32 STAND_IN_UNFORMATTED=b.h STAND_IN_NATIVE="1 2" STAND_IN_FUZZ=crash
  command_row every-stage-passes-on-64-bits works zero "\
format check: passed, 3 of 3 files formatted
native tests: passed, 2 of 2
fuzzing: passed, 2 of 2 targets
Windows tests: passed, 5 of 5
Wine crashes after a passed test: 1
  Suite.Case (in ntdll)
not run on this machine (32-bit only): 1
  Abi.StructureLayouts" \
    KELMORA_WINDOWS_BUILD=win64 STAND_IN_NATIVE="0 2" STAND_IN_WINDOWS="0 5" \
    STAND_IN_WINE_CRASH="Suite.Case (in ntdll)"
  command_row the-windows-tests-fail works nonzero "\
format check: passed, 3 of 3 files formatted
native tests: passed, 2 of 2
fuzzing: passed, 2 of 2 targets
Windows tests: failed, 528 of 531 passed
Wine crashes after a passed test: 0" \
    KELMORA_WINDOWS_BUILD=win32 STAND_IN_NATIVE="0 2" STAND_IN_WINDOWS="3 531"
  command_row the-build-fails works nonzero "\
format check: passed, 3 of 3 files formatted
native tests: not run, the build failed (above: what failed)
fuzzing: not run, the build failed (above: what failed)
Windows tests: not run, the build failed (above: what failed)" \
    KELMORA_WINDOWS_BUILD=win32 STAND_IN_BUILD_STATUS=1
}

run_case "$@"
