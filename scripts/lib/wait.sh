# shellcheck shell=bash
# kelmora_wait_until [--while PID] SECONDS WHAT COMMAND...: runs COMMAND every twentieth of a
# second until it succeeds. At the deadline it says on stderr what did not happen ("waited 30 s,
# and still not: WHAT") and returns 1. With --while, it gives up at once when the process PID
# has ended, and returns 2 without a word: what that process said is its owner's to tell.
kelmora_wait_until() {
  local alive=
  if [ "$1" = --while ]; then
    alive=$2
    shift 2
  fi
  local seconds=$1 what=$2
  shift 2
  local end=$((SECONDS + seconds))
  until "$@"; do
    if [ -n "$alive" ] && kelmora_process_ended "$alive"; then
      return 2
    fi
    if [ "$SECONDS" -ge "$end" ]; then
      echo "waited $seconds s, and still not: $what" >&2
      return 1
    fi
    sleep 0.05
  done
}

# kelmora_process_ended PID: whether the process has ended, a condition for kelmora_wait_until.
# One that ended is a zombie until its parent reaps it, and an orphan's parent is init, which
# may take seconds: a zombie has ended all the same.
kelmora_process_ended() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}
