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
    kelmora_process_ended "$pid" || echo "$pid"
  done <"$work/running"
}

# fuzzer_stand_in DIR NAME ok|crash: a fuzz target DIR/NAME_fuzzer that runs its inputs well,
# or one that fails on an input and writes it where libFuzzer writes such inputs
# (-artifact_prefix), as crash-5f3a holding "the input of NAME".
fuzzer_stand_in() {
  mkdir -p "$1"
  cat >"$1/$2_fuzzer" <<EOF
#!/bin/bash
for a in "\$@"; do
  case \$a in -artifact_prefix=*) prefix=\${a#-artifact_prefix=} ;; esac
done
if [ "$3" = crash ]; then
  echo "==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000011" >&2
  printf '%s' "the input of $2" >"\${prefix}crash-5f3a"
  echo "artifact_prefix='\$prefix'; Test unit written to \${prefix}crash-5f3a" >&2
  exit 1
fi
echo "stat::number_of_executed_units: 42"
EOF
  chmod +x "$1/$2_fuzzer"
}
