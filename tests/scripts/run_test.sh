#!/usr/bin/env bash
# The run command (scripts/run.sh) as a user meets it at the terminal: its usage, and real
# runs of a real program on a display of the command's own, ended by the user's key in the
# program and by Ctrl+C at the terminal. The real runs need the Windows build, which the test
# command builds before any test.
#   bash tests/scripts/run_test.sh CASE   (CASE: one of the functions below)
# shellcheck source-path=SCRIPTDIR source=cases.sh
source "$(dirname "$0")/cases.sh"

TheUsageIsWholeAndEndsWithASentence() {
  local out status=0
  out=$(bash "$root/scripts/run.sh" 2>&1) || status=$?
  [ "$status" = 2 ] || fail "exit status $status, not 2"
  expect_contains "first line" "$(head -n1 <<<"$out")" "bash scripts/run.sh PROGRAM [ARGUMENTS...]"
  [[ $(tail -n1 <<<"$out") == *. ]] || fail "the usage ends mid-sentence: ...$(tail -n2 <<<"$out")"
  grep -q '^#\|^set ' <<<"$out" && fail "the usage runs into the script: $out"
}

runner=
# A run the case did not see to its end: the command and everything it started (one process
# group), ended as a user's interrupt ends it, so that its own clean-up runs; then, whatever
# was left, the wineserver of the scratch prefix.
end_run() {
  if [ -n "$runner" ] && ! kelmora_process_ended "$runner"; then
    kill -- -"$runner" 2>/dev/null
    kelmora_wait_until 30 "the run command ended after SIGTERM" kelmora_process_ended "$runner" ||
      kill -KILL -- -"$runner" 2>/dev/null
  fi
  if [ -d "$work/prefix" ]; then
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
    WINEPREFIX=$work/prefix wineserver -w 2>/dev/null
  fi
  true
}
kelmora_at_exit end_run

terminal=
display=
said_display() {
  display=$(sed -n 's/^veru runs on the Xvfb display \(:[0-9]*\) .*/\1/p' "$terminal")
  [ -n "$display" ]
}
window=
shows_picture() {
  window=$(DISPLAY=$display xdotool search --onlyvisible --name 'picture\.bmp' 2>/dev/null | head -n1)
  [ -n "$window" ]
}
# xvfb_of DISPLAY: the process id of the Xvfb that serves the display.
xvfb_of() {
  local p
  for p in $(pgrep -x Xvfb); do
    [[ "$(tr '\0' ' ' 2>/dev/null <"/proc/$p/cmdline")" == "Xvfb $1 "* ]] && echo "$p"
  done
}

# run_and_end ENDING STATUS: the viewer on a small picture, in the case's scratch prefix and
# home, without a DISPLAY: the command starts its own Xvfb (above the user's numbers) and the
# viewer shows the picture there. ENDING ends it: "Esc" typed on that display, or "Ctrl+C" at
# the terminal (SIGINT to the command's whole process group, as a terminal sends it). The
# command ends with STATUS, its Wine processes and its display gone (the Xvfb process and its
# socket), and no Wine process saying the display went under it.
run_and_end() {
  local ending=$1 expected=$2 status xvfb p
  terminal=$work/terminal-${ending//[^A-Za-z]/}
  display='' window=''
  # A session of its own, as a terminal's foreground job: the command and what it starts in
  # its process group get the terminal's signals. SIGINT is at its default there, as an
  # interactive shell leaves it (a shell without job control starts a background command
  # with SIGINT ignored, which no trap can undo).
  setsid env --default-signal=INT -u DISPLAY -u WINEPREFIX HOME="$work/home" KELMORA_WINEPREFIX="$work/prefix" \
    bash "$root/scripts/run.sh" veru "$work/picture.bmp" >"$terminal" 2>&1 </dev/null &
  runner=$!
  # The first run makes a fresh prefix.
  kelmora_wait_until --while "$runner" 240 "the command says which display it runs on" said_display
  [ -n "$display" ] || { fail "$ending: no display was started: $(cat "$terminal")"; return; }
  [ "${display#:}" -ge 100 ] || fail "$ending: the run took $display, a number a user's own X server expects"
  kelmora_wait_until 60 "the viewer shows picture.bmp on $display" shows_picture ||
    { fail "$ending: the viewer showed no window: $(cat "$terminal")"; return; }
  xvfb=$(xvfb_of "$display")
  [ -n "$xvfb" ] || fail "$ending: no Xvfb process serves $display"
  case $ending in
    Esc) DISPLAY=$display xdotool windowfocus --sync "$window" key Escape ;;
    Ctrl+C) kill -INT -- -"$runner" ;;
  esac
  kelmora_wait_until 60 "the command ended after $ending" kelmora_process_ended "$runner" ||
    { fail "$ending did not end the run: $(cat "$terminal")"; return; }
  status=0
  wait "$runner" || status=$?
  runner=
  [ "$status" = "$expected" ] || fail "$ending: the command ended with status $status, not $expected: $(cat "$terminal")"
  expect_contains "$ending: terminal" "$(cat "$terminal")" "File: $work/picture.bmp"
  grep -qi 'X connection to .* broken\|X IO error' "$terminal" &&
    fail "$ending: a broken connection on the terminal: $(cat "$terminal")"
  [ -e "/tmp/.X11-unix/X${display#:}" ] && fail "$ending: the display $display is still there"
  [ -z "$xvfb" ] || kelmora_process_ended "$xvfb" || fail "$ending: the Xvfb of $display (process $xvfb) still runs"
  for p in $(pgrep wineserver); do
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qx "WINEPREFIX=$work/prefix" &&
      fail "$ending: the wineserver of the run's prefix is still there (process $p)"
  done
  echo "--- the terminal, ended by $ending:"
  cat "$terminal"
}

# A run ended by the user's key in the program, then one ended by Ctrl+C at the terminal.
ARunOnItsOwnDisplayEndsWithoutABrokenConnection() {
  mkdir -p "$work/home"
  convert -size 64x48 gradient:red-blue -type TrueColor "BMP3:$work/picture.bmp"
  run_and_end Esc 0
  run_and_end Ctrl+C 130
}

run_case "$@"
