# shellcheck shell=bash
# The caller's shell as it was: what kelmora_wine_settings and wine_env_start set, saved before
# the first change and put back by kelmora_restore_shell, each variable with its value and
# whether it was exported, or its absence.

_kelmora_shell_vars=(WINEPREFIX DISPLAY LANG LC_ALL WINEARCH WINEDEBUG WINEDLLOVERRIDES WINELOADER PATH
                     KELMORA_WINDOWS_BUILD KELMORA_DESKTOPS KELMORA_RESOURCE_SPEC KELMORA_WINE_CRASHES)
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
  local i
  for i in "${!_kelmora_shell_vars[@]}"; do
    # Unset first: a declare keeps the export that the scripts added to a variable the caller
    # had not exported. declare -g: inside a function, a declare would make it local.
    unset "${_kelmora_shell_vars[i]}"
    eval "${_kelmora_shell_values[i]/#declare /declare -g }"
  done
  _kelmora_shell_saved=
}
