# shellcheck shell=bash
# One list of what to end when the shell exits, for every script that starts something:
#   kelmora_at_exit COMMAND         COMMAND runs at exit, before those registered earlier (the
#                                   last thing started is the first ended), and before the EXIT
#                                   trap the shell had, which is kept and runs last
#   kelmora_at_exit_cancel COMMAND  COMMAND is off the list (its owner ended it by hand); with
#                                   the list empty, the shell's own EXIT trap is back as it was
# A subshell starts with an empty list: it never ends what its parent started.

# Sourced again (by a second library), the list is kept.
if [ -z "${_kelmora_at_exit_shell+set}" ]; then
  _kelmora_at_exit_list=()
  _kelmora_at_exit_shell=
  _kelmora_at_exit_caller=
  _kelmora_at_exit_running=
fi

kelmora_at_exit() {
  local command=$1
  if [ "$_kelmora_at_exit_shell" != "$BASHPID" ] || [ ${#_kelmora_at_exit_list[@]} -eq 0 ]; then
    _kelmora_at_exit_list=()
    _kelmora_at_exit_shell=$BASHPID
    # The trap as "trap -p" shows it: trap -- 'COMMAND' EXIT.
    local line
    line=$(trap -p EXIT)
    _kelmora_at_exit_caller=
    if [ -n "$line" ]; then
      eval "set -- $line"
      _kelmora_at_exit_caller=$3
    fi
    # A subshell shows its parent's trap, which does not run in it.
    [ "$_kelmora_at_exit_caller" = _kelmora_at_exit_run ] && _kelmora_at_exit_caller=
    trap _kelmora_at_exit_run EXIT
  fi
  _kelmora_at_exit_list+=("$command")
}

kelmora_at_exit_cancel() {
  [ "$_kelmora_at_exit_shell" = "$BASHPID" ] || return 0
  local kept=() command
  for command in "${_kelmora_at_exit_list[@]}"; do
    [ "$command" = "$1" ] || kept+=("$command")
  done
  _kelmora_at_exit_list=("${kept[@]}")
  if [ ${#kept[@]} -eq 0 ] && [ -z "$_kelmora_at_exit_running" ] &&
    [ "$(trap -p EXIT)" = "trap -- '_kelmora_at_exit_run' EXIT" ]; then
    if [ -n "$_kelmora_at_exit_caller" ]; then
      trap -- "$_kelmora_at_exit_caller" EXIT
    else
      trap - EXIT
    fi
  fi
}

_kelmora_at_exit_run() {
  local status=$? command
  _kelmora_at_exit_running=1
  if [ "$_kelmora_at_exit_shell" = "$BASHPID" ]; then
    while [ ${#_kelmora_at_exit_list[@]} -gt 0 ]; do
      command=${_kelmora_at_exit_list[-1]}
      unset '_kelmora_at_exit_list[-1]'
      # One ending that fails does not keep the others from running.
      eval "$command" || true
    done
  fi
  [ -n "$_kelmora_at_exit_caller" ] || return 0
  # The caller's trap sees in $? the status the shell exits with, as it would have (a failing
  # "(exit N)" would end the trap here under set -e, the left side of || does not).
  if [ "$status" = 0 ]; then
    eval "$_kelmora_at_exit_caller"
  else
    _kelmora_at_exit_status "$status" || eval "$_kelmora_at_exit_caller"
  fi
}

_kelmora_at_exit_status() { return "$1"; }
