# shellcheck shell=bash
# The Wine prefixes the scripts own: made, given Wine's fonts and the settings of their use, and
# copied.

# Debian's fonts-wine: Wine's own fonts (Marlett's window buttons, Tahoma, the MS Sans Serif
# bitmaps of every code page), which a new prefix does not see until they are in its Fonts.
kelmora_wine_fonts=/usr/share/wine/fonts

# kelmora_prefix_setup [test]: makes the prefix named by WINEPREFIX, which must be one these
# scripts own, and gives it Wine's fonts, Greek included; "test" adds what unattended test
# runs need. Ends with the prefix's wineserver gone, so the prefix can be copied. Fails, with
# what was being done and Wine's own words, when Wine cannot make or set the prefix.
kelmora_prefix_setup() {
  local purpose=${1:-}
  kelmora_wine_step "making the Wine prefix $WINEPREFIX" wineboot -i || return 1
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -d "$fonts" ]; then
    echo "error: wineboot ended well but made no folder windows/Fonts in $WINEPREFIX" >&2
    return 1
  fi
  if [ -d "$kelmora_wine_fonts" ]; then
    # All but Tahoma: Wine's Tahoma has no Greek letters, and as the font of window captions
    # and message boxes it would turn the programs' Greek there into boxes; without it they
    # fall back to a face that has them.
    find "$kelmora_wine_fonts" -maxdepth 1 -type f ! -iname 'tahoma*' -exec cp {} "$fonts"/ \;
  else
    echo "warning: Wine's fonts ($kelmora_wine_fonts, package fonts-wine) are not installed" >&2
  fi
  local reg="$WINEPREFIX/kelmora-setup.reg"
  # Every request for "MS Sans Serif" gets Liberation Sans (Arial's metrics): the forms' Greek
  # ones, and the RXSystem dialogs' in the system's character set (their template's) and in the
  # ANSI one (their measuring font's). The face's Greek bitmaps draw several letters with one
  # picture (accented and plain vowels, delta and zeta, phi and psi), which misspells every
  # caption; Liberation Sans draws each letter apart within a few pixels of the bitmaps'
  # widths, so captions keep their boxes. Wine takes a substitute only for what no face of the
  # name can answer, and under a Greek system code page its Greek bitmaps are that face,
  # answering every request: the face is not loaded at all.
  cat >"$reg" <<'EOF'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Sans Serif"="Liberation Sans"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"MS Sans Serif"=-
"Small Fonts Greek"="smalleg.fon"
"Courier Greek"="coureg.fon"
EOF
  if [ "$purpose" = test ]; then
    # Wine links the profile's Desktop, Documents and the like to the user's home: a test's
    # files there would reach the home and every other prefix. Folders of the prefix's own.
    local link
    while IFS= read -r -d '' link; do
      rm -f "$link" && mkdir "$link"
    done < <(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l -print0)
    # Xvfb runs no window manager: unmanaged windows hide at once instead of Wine waiting two
    # seconds for a manager to withdraw them. A crash prints its backtrace and ends the
    # process instead of waiting in a dialog for a click that never comes.
    cat >>"$reg" <<'EOF'

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
  fi
  # Z: is the root of the Unix file system in every prefix.
  local reg_path="Z:${reg//\//\\}"
  if ! kelmora_wine_step "setting the fonts of the Wine prefix $WINEPREFIX" wine regedit /S "$reg_path"; then
    rm -f "$reg"
    return 1
  fi
  rm -f "$reg"
  kelmora_wine_step "waiting for the wineserver of $WINEPREFIX to end" wineserver -w
}

# kelmora_copy_prefix FROM TO: a prefix copied; the programs and libraries, which nothing
# writes to, are shared as hard links, everything else (registry, settings) is copied.
kelmora_copy_prefix() {
  local from=$1 to=$2
  cp -al "$from" "$to"
  (cd "$from" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
      -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' \
      -o -iname '*.tlb' -o -iname '*.fon' -o -iname '*.ttf' -o -iname '*.nls' \) -print0) |
    while IFS= read -r -d '' f; do cp -p --remove-destination "$from/$f" "$to/$f"; done
}
