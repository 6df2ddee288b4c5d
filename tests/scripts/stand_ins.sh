# shellcheck shell=bash
# Stand-ins, in $work/bin, for Wine's programs, Xvfb, openbox and xprop: each does what the
# scripts wait for and no more, and writes its call to $work/called. A stand-in display or
# window manager writes its process id to $work/running and runs until it is ended.
#   wine_stand_ins [broken-wineboot]   (broken: wineboot fails with Wine's own words)
wine_stand_ins() {
  [ -d "${work:?}" ] || return 1
  mkdir -p "$work/bin"
  local called=$work/called running=$work/running
  if [ "${1:-}" = broken-wineboot ]; then
    cat >"$work/bin/wineboot" <<'EOF'
#!/bin/sh
echo "wine: could not load kernel32.dll, status c0000135" >&2
exit 3
EOF
  else
    cat >"$work/bin/wineboot" <<EOF
#!/bin/sh
echo "wineboot \$*" >>"$called"
mkdir -p "\$WINEPREFIX/drive_c/windows/Fonts" "\$WINEPREFIX/drive_c/users/tester"
printf '%s\n' 'WINE REGISTRY Version 2' '"Managed"="N"' >"\$WINEPREFIX/user.reg"
EOF
  fi
  # The keep-alive of a desktop says it is up in the file it was given (Z:\path\to\file).
  cat >"$work/bin/wine" <<EOF
#!/bin/sh
echo "wine \$*" >>"$called"
case \$1 in
  *wine_keepalive.exe) : >"\$(printf '%s' "\${2#Z:}" | tr '\\\\' /)" ;;
esac
EOF
  cat >"$work/bin/Xvfb" <<EOF
#!/bin/sh
echo "Xvfb \$*" >>"$called"
echo \$\$ >>"$running"
echo "\${1#:}" >&3
exec sleep 600
EOF
  cat >"$work/bin/openbox" <<EOF
#!/bin/sh
echo "openbox \$*" >>"$called"
echo \$\$ >>"$running"
exec sleep 600
EOF
  printf '#!/bin/sh\necho "wineserver $*" >>"%s"\n' "$called" >"$work/bin/wineserver"
  printf '#!/bin/sh\necho "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x200001"\n' >"$work/bin/xprop"
  chmod +x "$work/bin"/*
}

# still_running: the stand-in displays and window managers that were not ended.
still_running() {
  local pid
  [ -f "$work/running" ] || return 0
  while read -r pid; do
    kill -0 "$pid" 2>/dev/null && echo "$pid"
  done <"$work/running"
}
