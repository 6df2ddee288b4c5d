#!/usr/bin/env bash
# The test and run scripts' own decisions, with stand-ins for Wine's programs: which Windows
# build a machine gets and why, a Wine step that fails stopping the run with its own words,
# and the caller's shell left as it was.
#   bash tests/scripts/wine_env_test.sh CASE   (CASE: one of the functions below)
# The cases source "$root/scripts/wine-env.sh", in subshells of their own.
# shellcheck disable=SC1091
# shellcheck source-path=SCRIPTDIR source=cases.sh
source "$(dirname "$0")/cases.sh"
# shellcheck source=stand_ins.sh
source "$(dirname "$0")/stand_ins.sh"

# A 32-bit loader that the kernel cannot execute, as the shell reports it.
stand_in_loader() {
  local answer=$1 status=$2
  cat >"$work/wine" <<EOF
#!/bin/sh
echo "$answer" >&2
exit $status
EOF
  chmod +x "$work/wine"
}

choice() { # prints what kelmora_choose_windows_build printed, then the build it chose
  (
    unset KELMORA_WINDOWS_BUILD
    [ $# -gt 0 ] && export KELMORA_WINDOWS_BUILD=$1
    export KELMORA_WINE32_LOADER=$work/wine
    source "$root/scripts/wine-env.sh"
    kelmora_choose_windows_build 2>&1 || echo "status $?"
    echo "chosen ${KELMORA_WINDOWS_BUILD:-}"
  )
}

ChoosesWin64WhereThe32BitLoaderCannotRun() {
  stand_in_loader "$work/wine: cannot execute binary file: Exec format error" 126
  local out
  out=$(choice)
  expect_lines "message" "$(grep -v '^chosen' <<<"$out")" 1
  expect_contains "message" "$out" "Windows build: win64 (this machine runs no 32-bit x86 program: $work/wine: cannot execute binary file: Exec format error)"
  expect_contains "choice" "$out" "chosen win64"
}

ChoosesWin32WhereThe32BitLoaderRuns() {
  cat >"$work/wine" <<'EOF'
#!/bin/sh
[ "$1" = --version ] && echo "wine-8.0 (Debian 8.0~repack-4)"
EOF
  chmod +x "$work/wine"
  local out
  out=$(choice)
  expect_contains "message" "$out" "Windows build: win32 (this machine runs 32-bit x86 programs: $work/wine --version answers wine-8.0 (Debian 8.0~repack-4))"
  expect_contains "choice" "$out" "chosen win32"
}

ChoosesWin64WithoutThe32BitLoader() {
  rm -f "$work/wine"
  local out
  out=$(choice)
  expect_contains "message" "$out" "Windows build: win64 (Wine's 32-bit loader $work/wine is not installed)"
  expect_contains "choice" "$out" "chosen win64"
}

TakesTheBuildAskedFor() {
  stand_in_loader "$work/wine: cannot execute binary file: Exec format error" 126
  local out
  out=$(choice win32)
  expect_contains "win32 asked" "$out" "Windows build: win32 (asked for by KELMORA_WINDOWS_BUILD)"
  expect_contains "win32 asked" "$out" "chosen win32"
  out=$(choice win64)
  expect_contains "win64 asked" "$out" "chosen win64"
  out=$(choice win16)
  expect_contains "unknown" "$out" "KELMORA_WINDOWS_BUILD=win16: neither win32 nor win64"
  expect_contains "unknown" "$out" "status 1"
}

# Displays from :100 up, the low numbers being a user's own servers': a number that Xvfb
# says is taken (another server got it between the look at its files and the start) is passed
# over for the next; any other failure of Xvfb stops the start with its own words. The
# stand-in refuses its first XVFB_REFUSALS starts (the numbers free at the time may be any).
TheXvfbDisplayIsTheFirstFreeOneFrom100() {
  mkdir -p "$work/bin" "$work/taken" "$work/broken"
  cat >"$work/bin/Xvfb" <<'XVFB'
#!/bin/bash
echo "${1#:}" >>"$XVFB_TRIED"
if [ "$(wc -l <"$XVFB_TRIED")" -le "$XVFB_REFUSALS" ]; then
  echo "(EE) Fatal server error:" >&2
  echo "(EE) $XVFB_SAYS for display ${1#:}" >&2
  exit 1
fi
echo "${1#:}" >&3
exec sleep 600
XVFB
  chmod +x "$work/bin/Xvfb"
  local out tried display
  out=$(
    export PATH="$work/bin:$PATH" XVFB_TRIED=$work/taken/tried XVFB_REFUSALS=2 XVFB_SAYS="Server is already active"
    source "$root/scripts/wine-env.sh"
    kelmora_start_xvfb "$work/taken" 2>&1 && echo started
  )
  expect_contains "taken" "$out" "started"
  tried=$(cat "$work/taken/tried")
  display=$(cat "$work/taken/display" 2>/dev/null)
  [ "$(head -n1 <<<"$tried")" -ge 100 ] || fail "tried a low display first: $tried"
  [ ":$(tail -n1 <<<"$tried")" = "$display" ] || fail "ended on $display after trying: $tried"
  expect_lines "taken: tried" "$tried" 3
  sort -n -c <<<"$tried" 2>/dev/null || fail "tried the numbers out of order: $tried"
  (
    source "$root/scripts/wine-env.sh"
    kelmora_stop_xvfb "$work/taken"
  )

  out=$(
    export PATH="$work/bin:$PATH" XVFB_TRIED=$work/broken/tried XVFB_REFUSALS=1000 XVFB_SAYS="no screens found"
    source "$root/scripts/wine-env.sh"
    kelmora_start_xvfb "$work/broken" 2>&1 || echo "status $?"
  )
  expect_contains "broken" "$out" "error: Xvfb did not start on :"
  expect_contains "broken" "$out" "(EE) no screens found for display"
  expect_contains "broken" "$out" "status 1"
  expect_lines "broken: tried" "$(cat "$work/broken/tried")" 1
}

# A real display keeps what its clients left on it when the last of them goes: a server that
# started afresh then dropped a client connecting meanwhile (the window manager, as a check of
# the display ended), and wiped the root window's properties (the manager's own among them).
ADisplayKeepsItsStateWhenItsLastClientLeaves() {
  local out i
  out=$(
    source "$root/scripts/wine-env.sh"
    kelmora_start_xvfb "$work" 2>&1 || exit 1
    export DISPLAY
    DISPLAY=$(cat "$work/display")
    for i in 1 2 3 4 5; do
      xprop -root -f KELMORA_MARK 8s -set KELMORA_MARK "left $i" 2>&1
      xprop -root KELMORA_MARK 2>&1
    done
    kelmora_stop_xvfb "$work"
  )
  for i in 1 2 3 4 5; do
    expect_contains "after client $i left" "$out" "KELMORA_MARK(STRING) = \"left $i\""
  done
}

# A wineboot that fails: the start of the test desktops stops with what was being done and
# Wine's own words, names no other cause (the fonts, a missing file), starts no display, and
# leaves the caller's variables and EXIT trap as they were.
ABrokenWinebootStopsTheStartWithItsOwnWords() {
  wine_stand_ins broken-wineboot
  local out
  out=$(
    export PATH="$work/bin:$PATH" WINEDEBUG=warn+all LANG=el_GR.UTF-8
    unset LC_ALL WINEARCH WINEDLLOVERRIDES WINELOADER
    trap 'echo "caller trap ran"' EXIT
    source "$root/scripts/wine-env.sh"
    before_path=$PATH
    KELMORA_WINDOWS_BUILD=win64 wine_env_start 2 2>&1
    echo "status $?"
    [ "$PATH" = "$before_path" ] && echo "PATH kept"
    echo "WINEDEBUG=$WINEDEBUG LANG=$LANG LC_ALL=${LC_ALL-unset} WINEARCH=${WINEARCH-unset}"
    echo "WINEDLLOVERRIDES=${WINEDLLOVERRIDES-unset} WINELOADER=${WINELOADER-unset} WINEPREFIX=${WINEPREFIX-unset}"
    echo "KELMORA_DESKTOPS=${KELMORA_DESKTOPS-unset}"
    trap -p EXIT
  )
  expect_contains "wineboot" "$out" "error: making the Wine prefix"
  expect_contains "wineboot" "$out" "'wineboot -i' failed with exit status 3. It said:"
  expect_contains "wineboot" "$out" "wine: could not load kernel32.dll, status c0000135"
  expect_contains "wineboot" "$out" "nothing was run under Wine"
  expect_contains "wineboot" "$out" "status 1"
  grep -qi "font\|No such file" <<<"$out" && fail "a cause that was not the cause: $out"
  [ -e "$work/called" ] && grep -q "Xvfb\|wine " "$work/called" && fail "went on after wineboot: $(cat "$work/called")"
  expect_contains "PATH" "$out" "PATH kept"
  expect_contains "variables" "$out" "WINEDEBUG=warn+all LANG=el_GR.UTF-8 LC_ALL=unset WINEARCH=unset"
  expect_contains "variables" "$out" "WINEDLLOVERRIDES=unset WINELOADER=unset WINEPREFIX=unset"
  expect_contains "desktops" "$out" "KELMORA_DESKTOPS=unset"
  expect_contains "trap" "$out" "trap -- 'echo \"caller trap ran\"' EXIT"
  expect_contains "trap" "$out" "caller trap ran"
  local desktops
  desktops=$(sed -n 's|^error: making the Wine prefix \(.*\)/template: .*|\1|p' <<<"$out")
  [ -n "$desktops" ] && [ ! -e "$desktops" ] || fail "the desktops' folder ${desktops:-(not named)} was left behind"
}

# Every variable of the shell but bash's own and the scripts' state, as declare -p shows it.
shell_variables() {
  local name
  for name in $(compgen -v); do
    case $name in
      BASH* | FUNCNAME | LINENO | RANDOM | SRANDOM | SECONDS | EPOCH* | PIPESTATUS | _ | name) ;;
      kelmora_* | _kelmora_*) ;;
      *) declare -p "$name" ;;
    esac
  done
}

# The caller's shell before a start of the desktops and after their stop (with stand-ins for
# Wine, Xvfb and openbox): every variable as it was (its value, its export, its absence), the
# caller's EXIT trap back, the desktops' folder gone and no display or window manager left.
TheStopPutsBackEveryVariableAndTheExitTrap() {
  wine_stand_ins
  local out
  out=$(
    export PATH="$work/bin:$PATH" WINEDEBUG=warn+all KELMORA_RESOURCE_SPEC=/the/callers/spec
    export -n LANG
    LANG=el_GR.UTF-8
    unset KELMORA_WINDOWS_BUILD KELMORA_DESKTOPS KELMORA_WINE_CRASHES WINEPREFIX DISPLAY LC_ALL \
      WINEARCH WINEDLLOVERRIDES WINELOADER
    trap 'echo "caller trap ran"' EXIT
    source "$root/scripts/wine-env.sh"
    shell_variables >"$work/before"
    if ! wine_env_start 2 >"$work/start.log" 2>&1; then
      echo "the start failed: $(cat "$work/start.log")"
      exit
    fi
    echo "started: $(cd "$KELMORA_DESKTOPS" && echo *) on $WINEPREFIX"
    echo "$KELMORA_DESKTOPS" >"$work/desktops"
    wine_env_stop
    shell_variables >"$work/after"
    trap -p EXIT
  )
  expect_contains "start" "$out" "started: d0 d0.env d1 d1.env resources.json shared shared.env w0 w0.env w1 w1.env wine-crashes.txt on $(cat "$work/desktops" 2>/dev/null)/shared/prefix"
  diff "$work/before" "$work/after" >"$work/differences" ||
    fail "the variables before the start and after the stop differ: $(cat "$work/differences")"
  expect_contains "trap" "$out" "trap -- 'echo \"caller trap ran\"' EXIT"
  expect_contains "trap" "$out" "caller trap ran"
  [ ! -e "$(cat "$work/desktops")" ] || fail "the desktops' folder is still there: $(cat "$work/desktops")"
  [ -z "$(still_running)" ] || fail "displays or window managers still running: $(still_running)"
}

# What the scripts end at exit: the last registered first, then the EXIT trap the caller had,
# which still sees the status the shell exits with; all of it taken back, the caller's trap is
# back as it was; a subshell's exit ends nothing of its parent's.
TheExitTrapKeepsTheCallersCommand() {
  local out
  out=$(
    trap 'echo "caller sees $?"' EXIT
    source "$root/scripts/wine-env.sh"
    kelmora_at_exit 'echo first'
    kelmora_at_exit 'echo second; false'
    (kelmora_at_exit 'echo subshell')
    exit 3
  )
  [ "$out" = $'subshell\nsecond\nfirst\ncaller sees 3' ] ||
    fail "at exit: expected subshell, second, first, caller sees 3, got: $out"
  out=$(
    trap - EXIT
    source "$root/scripts/wine-env.sh"
    kelmora_at_exit 'echo ours'
    kelmora_at_exit_cancel 'echo ours'
    trap -p EXIT
  )
  [ -z "$out" ] || fail "taken back: the caller had no EXIT trap, now: $out"
  out=$(
    trap 'echo caller' EXIT
    source "$root/scripts/wine-env.sh"
    kelmora_at_exit 'echo ours'
    kelmora_at_exit 'echo theirs'
    kelmora_at_exit_cancel 'echo ours'
    echo "after one: $(trap -p EXIT)"
    kelmora_at_exit_cancel 'echo theirs'
    trap -p EXIT
  )
  [ "$out" = $'after one: trap -- \'_kelmora_at_exit_run\' EXIT\ntrap -- \'echo caller\' EXIT\ncaller' ] ||
    fail "taken back: expected the list's trap while one remains, then the caller's, got: $out"
}

run_case "$@"
