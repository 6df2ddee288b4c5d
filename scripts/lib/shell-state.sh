# shellcheck shell=bash
# The caller's shell as it was: what kelmora_wine_settings and wine_env_start set, saved before
# the first change and put back by kelmora_restore_shell.

_kelmora_shell_vars=(WINEPREFIX DISPLAY LANG LC_ALL WINEARCH WINEDEBUG WINEDLLOVERRIDES WINELOADER PATH)
if [ -z "${_kelmora_shell_saved+set}" ]; then
  _kelmora_shell_saved=
  _kelmora_shell_values=()
fi

# Keeps each of those variables as "declare -p" shows it; once, until the restore.
kelmora_save_shell() {
  [ -n "$_kelmora_shell_saved" ] && return 0
  _kelmora_shell_saved=1
  _kelmora_shell_values=()
  local v
  for v in "${_kelmora_shell_vars[@]}"; do
    if [ -n "${!v+set}" ]; then
      _kelmora_shell_values+=("$(declare -p "$v")")
    else
      _kelmora_shell_values+=("unset $v")
    fi
  done
}

kelmora_restore_shell() {
  [ -n "$_kelmora_shell_saved" ] || return 0
  local line
  for line in "${_kelmora_shell_values[@]}"; do
    # declare -g: a declare inside a function would make the variable local to it.
    eval "${line/#declare /declare -g }"
  done
  _kelmora_shell_saved=
}
