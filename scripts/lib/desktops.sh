# shellcheck shell=bash
# The test desktops: throwaway prefixes, each with its own wineserver and Xvfb display (and
# on a managed one, openbox), handed out to ctest; wine_env_start and wine_env_stop.

# _kelmora_desktop_start ENV ID plain|managed: the desktop ID in the folder ENV. ENV/ID/ holds
# prefix/, the display and the pid files of its Xvfb (and window manager); ENV/ID.env sets
# WINEPREFIX and DISPLAY for whoever runs on ID. A managed desktop has the openbox window
# manager on its display, and its prefix leaves the windows to it (Wine's default), as on a
# user's desktop.
_kelmora_desktop_start() {
  local env=$1 id=$2 kind=$3
  local dir="$env/$id"
  mkdir -p "$dir"
  kelmora_copy_prefix "$env/template" "$dir/prefix"
  kelmora_start_xvfb "$dir" || return 1
  if [ "$kind" = managed ]; then
    # The template turns management off for the desktops without a manager; the server is
    # not running yet, so its registry file can be edited as text.
    sed -i '/^"Managed"="N"$/d' "$dir/prefix/user.reg"
    kelmora_start_window_manager "$dir" || return 1
  fi
  (
    export WINEPREFIX="$dir/prefix" DISPLAY
    DISPLAY=$(cat "$dir/display")
    # A persistent server makes each test start in a tenth of a second instead of seconds.
    kelmora_wine_step "starting the wineserver of the desktop $id" wineserver -p || exit 1
    local keepalive pid rc=0
    keepalive="$(kelmora_windows_build_dir)/tests/wine_keepalive.exe"
    if [ -f "$keepalive" ]; then
      # It lives until the wineserver ends.
      wine "$keepalive" "Z:${dir//\//\\}\\desktop-up" </dev/null >"$dir/keepalive.log" 2>&1 &
      pid=$!
      kelmora_wait_until --while "$pid" 60 "the desktop $id is up" test -e "$dir/desktop-up" || rc=$?
      if [ "$rc" = 2 ]; then
        # A keep-alive that ended has failed, and what it said is all there is to tell.
        echo "error: starting the desktop $id: '$keepalive' ended before the desktop was up. It said:" >&2
        tail -n 20 "$dir/keepalive.log" | sed 's/^/  /' >&2
        exit 1
      elif [ "$rc" != 0 ]; then
        echo "error: the desktop $id did not start" >&2
        exit 1
      fi
    fi
    printf 'WINEPREFIX=%q\nDISPLAY=%q\n' "$WINEPREFIX" "$DISPLAY" >"$env/$id.env"
  )
}

# wine_env_start [N]: N desktops (at least one), each a throwaway prefix with its own
# wineserver and Xvfb display, so that windows on one never meet windows on another, nor a
# test's Windows directory, registry or a: drive another's. KELMORA_DESKTOPS names the
# folder of them all and KELMORA_RESOURCE_SPEC the file that hands them to ctest as
# "desktop" resources; besides them, one or two desktops managed by a window manager
# ("managed_desktop" resources, w0 and w1) for the tests that need one. The shell
# (WINEPREFIX and DISPLAY) runs on the first desktop when there is one; with more, on one
# more prefix that ctest never hands out: the window-less tests share it, and so never meet
# a test that has a desktop to itself. The prefixes are of the chosen
# Windows build (kelmora_choose_windows_build; win32 when none was chosen). wine_env_stop,
# which also runs at exit, puts back every variable and the EXIT trap as they were before.
wine_env_start() {
  local count=${1:-1}
  [ "$count" -ge 1 ] || count=1
  kelmora_save_shell
  KELMORA_WINDOWS_BUILD=${KELMORA_WINDOWS_BUILD:-win32}
  kelmora_wine_settings
  # The programs must show Greek right whatever the system code page.
  export LANG=C LC_ALL=C
  KELMORA_DESKTOPS=$(mktemp -d /tmp/kelmora-wine.XXXXXX)
  export KELMORA_DESKTOPS
  kelmora_at_exit wine_env_stop
  if ! (
    export WINEPREFIX="$KELMORA_DESKTOPS/template"
    unset DISPLAY
    kelmora_prefix_setup test
  ); then
    echo "error: the Wine prefix of the tests could not be made; nothing was run under Wine" >&2
    wine_env_stop
    return 1
  fi
  # The tests that need a window manager are few: two managed desktops serve them side by
  # side with the rest.
  local managed=1 shell=d0
  [ "$count" -gt 1 ] && managed=2 shell=shared
  local i pids=()
  for ((i = 0; i < count; i++)); do
    _kelmora_desktop_start "$KELMORA_DESKTOPS" "d$i" plain &
    pids+=($!)
  done
  for ((i = 0; i < managed; i++)); do
    _kelmora_desktop_start "$KELMORA_DESKTOPS" "w$i" managed &
    pids+=($!)
  done
  if [ "$shell" = shared ]; then
    _kelmora_desktop_start "$KELMORA_DESKTOPS" shared plain &
    pids+=($!)
  fi
  local failed=0 p
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  rm -rf "$KELMORA_DESKTOPS/template"
  if [ "$failed" = 1 ]; then
    echo "error: the Wine desktops did not start (above: what each one that failed said)" >&2
    wine_env_stop
    return 1
  fi
  _kelmora_resources "$count" "$managed" >"$KELMORA_DESKTOPS/resources.json"
  export KELMORA_RESOURCE_SPEC="$KELMORA_DESKTOPS/resources.json"
  # A test that Wine crashed after it had passed is named here by the test wrapper.
  export KELMORA_WINE_CRASHES="$KELMORA_DESKTOPS/wine-crashes.txt"
  : >"$KELMORA_WINE_CRASHES"
  eval "$(sed 's/^/export /' "$KELMORA_DESKTOPS/$shell.env")"
}

# _kelmora_resources COUNT MANAGED: ctest's resource file for d0.. and w0..
_kelmora_resources() {
  local i
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktop": ['
  for ((i = 0; i < $1; i++)); do
    printf '%s{"id": "d%d", "slots": 1}' "$([ "$i" -gt 0 ] && echo ', ')" "$i"
  done
  printf '], "managed_desktop": ['
  for ((i = 0; i < $2; i++)); do
    printf '%s{"id": "w%d", "slots": 1}' "$([ "$i" -gt 0 ] && echo ', ')" "$i"
  done
  printf ']}]}\n'
}

wine_env_stop() {
  kelmora_at_exit_cancel wine_env_stop
  local env=${KELMORA_DESKTOPS:-}
  if [ -n "$env" ] && [ -d "$env" ]; then
    local dir
    for dir in "$env"/*/; do
      dir=${dir%/}
      # Wine's processes first: they are on the display.
      if [ -d "$dir/prefix" ]; then kelmora_stop_wineserver "$dir/prefix"; fi
      if [ "$dir" = "$env/template" ]; then kelmora_stop_wineserver "$dir"; fi
      kelmora_stop_window_manager "$dir"
      kelmora_stop_xvfb "$dir"
    done
    rm -rf "$env"
  fi
  kelmora_restore_shell
  return 0
}
