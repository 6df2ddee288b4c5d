# shellcheck shell=bash
# The X side: Xvfb displays, and the openbox window manager on them. Each runs in a session of
# its own, out of the terminal's process group: a Ctrl+C at the terminal reaches the script
# alone, which ends them after Wine's processes, instead of the display going first and every
# Wine process still on it saying so ("X connection to :N broken").

# kelmora_spawn PIDFILE LOG COMMAND...: COMMAND in the background, in a session of its own,
# reading nothing, writing to LOG; PIDFILE gets its process id.
kelmora_spawn() {
  local pidfile=$1 log=$2
  shift 2
  # A subshell has no job control, even in an interactive shell: its child leads no process
  # group, so setsid makes the session without forking, and $! is the command's own id.
  (
    setsid "$@" </dev/null >"$log" 2>&1 &
    echo $! >"$pidfile"
  )
}

# kelmora_end_process PIDFILE: ends the process whose id the file holds, if any, waits until it
# is gone, and removes the file.
kelmora_end_process() {
  [ -f "$1" ] || return 0
  local pid
  pid=$(cat "$1")
  rm -f "$1"
  kill "$pid" 2>/dev/null || return 0
  kelmora_wait_until 10 "process $pid ended" kelmora_process_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
}

# kelmora_start_xvfb DIR: starts an Xvfb on the first free display from :100 up and waits
# until it accepts clients; DIR/display gets ":N" and DIR/xvfb.pid its process id. The low
# numbers are left to the user's own X servers, which expect :0 and the like to be theirs. A
# number whose lock file or socket is there is passed over (a server started with -displayfd,
# as these are, makes no lock file); one that another server takes meanwhile is refused by
# Xvfb itself, and the next is tried.
kelmora_start_xvfb() {
  local dir=$1 n pid rc
  for ((n = 100; n < 1000; n++)); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    : >"$dir/displayfd"
    # -noreset: by default an X server starts afresh whenever its last client leaves, and drops
    # a client that connects meanwhile; a check of the display (xprop) that ends before the
    # window manager has connected made openbox fail to open its display (1 start in 40).
    kelmora_spawn "$dir/xvfb.pid" "$dir/xvfb.log" \
      Xvfb ":$n" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/displayfd"
    pid=$(cat "$dir/xvfb.pid")
    # Xvfb writes its display number once it is ready for clients.
    rc=0
    kelmora_wait_until --while "$pid" 30 "Xvfb answers on :$n" grep -q '^[0-9][0-9]*$' "$dir/displayfd" || rc=$?
    if [ "$rc" = 2 ]; then
      rm -f "$dir/xvfb.pid"
      if grep -q 'already active\|Cannot establish any listening sockets' "$dir/xvfb.log"; then
        continue
      fi
      echo "error: Xvfb did not start on :$n. It said:" >&2
      tail -n 10 "$dir/xvfb.log" | sed 's/^/  /' >&2
      return 1
    elif [ "$rc" != 0 ]; then
      echo "error: Xvfb did not answer on :$n. It said:" >&2
      tail -n 10 "$dir/xvfb.log" | sed 's/^/  /' >&2
      kelmora_stop_xvfb "$dir"
      return 1
    fi
    echo ":$(head -n1 "$dir/displayfd")" >"$dir/display"
    return 0
  done
  echo "error: Xvfb found no free display from :100 to :999" >&2
  return 1
}

kelmora_stop_xvfb() { kelmora_end_process "$1/xvfb.pid"; }

# A manager that has taken the screen names its window on the root.
_kelmora_managed() { DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# kelmora_start_window_manager DIR: starts openbox on the display of DIR (kelmora_start_xvfb)
# and waits until it manages the screen; DIR/wm.pid gets its process id. It reads the
# system's settings only, never the user's own (XDG_CONFIG_HOME of its own, empty).
kelmora_start_window_manager() {
  local dir=$1 display
  display=$(cat "$dir/display")
  mkdir -p "$dir/wm-config"
  DISPLAY=$display XDG_CONFIG_HOME="$dir/wm-config" \
    kelmora_spawn "$dir/wm.pid" "$dir/wm.log" openbox --sm-disable
  if ! kelmora_wait_until --while "$(cat "$dir/wm.pid")" 30 "openbox manages $display" _kelmora_managed "$display"; then
    echo "error: the window manager (openbox) did not start on $display. It said:" >&2
    tail -n 10 "$dir/wm.log" | sed 's/^/  /' >&2
    return 1
  fi
}

kelmora_stop_window_manager() { kelmora_end_process "$1/wm.pid"; }
