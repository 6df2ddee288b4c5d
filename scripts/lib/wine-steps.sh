# shellcheck shell=bash disable=SC2154 # kelmora_root: set by scripts/wine-env.sh, which sources this
# Wine's settings for every Wine command of the scripts, a Wine step whose failure stops the
# rest, and the end of a prefix's wineserver.

# Debian's Wine loaders: its "wine" runs the 32-bit one wherever wine32 is installed, even
# where the kernel cannot execute it, so a 64-bit run names the 64-bit one itself.
kelmora_wine64_loader=/usr/lib/wine/wine64

kelmora_wine_settings() {
  kelmora_save_shell
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [ "${KELMORA_WINDOWS_BUILD:-win32}" = win64 ]; then
    export WINEARCH=win64 WINELOADER=$kelmora_wine64_loader
    # wineboot, winepath and regedit start Wine by the name "wine-stable": in this folder
    # both names lead to the 64-bit loader.
    case ":$PATH:" in
      *":$kelmora_root/scripts/wine64:"*) ;;
      *) export PATH="$kelmora_root/scripts/wine64:$PATH" ;;
    esac
  else
    export WINEARCH=win32
  fi
}

# kelmora_wine_step WHAT COMMAND...: a Wine command whose failure makes the rest meaningless.
# On failure it prints what was being done, the command's exit status and Wine's own words.
kelmora_wine_step() {
  local what=$1 log rc=0
  shift
  # A file, not a pipe: a wineserver that the command starts keeps its output open for as
  # long as it runs.
  log=$(mktemp /tmp/kelmora-wine-step.XXXXXX)
  "$@" >"$log" 2>&1 </dev/null || rc=$?
  if [ "$rc" != 0 ]; then
    echo "error: $what: '$*' failed with exit status $rc$([ -s "$log" ] && echo '. It said:')" >&2
    tail -n 20 "$log" | sed 's/^/  /' >&2
  fi
  rm -f "$log"
  return "$rc"
}

# kelmora_stop_wineserver PREFIX: ends the prefix's wineserver, and with it every Wine process
# of the prefix, and waits until it is gone, so that nothing of it still writes into the
# prefix when it is removed, nor draws on a display that is about to go.
kelmora_stop_wineserver() {
  WINEPREFIX=$1 wineserver -k 2>/dev/null || true
  WINEPREFIX=$1 wineserver -w 2>/dev/null || true
}
