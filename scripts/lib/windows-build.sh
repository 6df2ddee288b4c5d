# shellcheck shell=bash disable=SC2154 # kelmora_root: set by scripts/wine-env.sh, which sources this
# The Windows build that this machine tests and runs (win32 or win64), its folder and its
# configuration.

# Debian's 32-bit Wine loader, whose start tells whether this machine runs 32-bit programs.
kelmora_wine32_loader=${KELMORA_WINE32_LOADER:-/usr/lib/wine/wine}

# kelmora_choose_windows_build: sets KELMORA_WINDOWS_BUILD to the Windows build that this
# machine tests and runs, win32 or win64, and prints on one line which and why. The 32-bit
# build is the deliverable and is chosen wherever its programs can run, that is wherever
# Wine's 32-bit loader starts. A KELMORA_WINDOWS_BUILD set before is taken as asked.
kelmora_choose_windows_build() {
  local answer
  case ${KELMORA_WINDOWS_BUILD:-} in
    win32 | win64)
      echo "Windows build: $KELMORA_WINDOWS_BUILD (asked for by KELMORA_WINDOWS_BUILD)"
      export KELMORA_WINDOWS_BUILD
      return 0
      ;;
    "") ;;
    *)
      echo "KELMORA_WINDOWS_BUILD=$KELMORA_WINDOWS_BUILD: neither win32 nor win64" >&2
      return 1
      ;;
  esac
  if [ ! -e "$kelmora_wine32_loader" ]; then
    KELMORA_WINDOWS_BUILD=win64
    echo "Windows build: win64 (Wine's 32-bit loader $kelmora_wine32_loader is not installed)"
  elif answer=$("$kelmora_wine32_loader" --version 2>&1 </dev/null); then
    KELMORA_WINDOWS_BUILD=win32
    echo "Windows build: win32 (this machine runs 32-bit x86 programs: $kelmora_wine32_loader --version answers ${answer%%$'\n'*})"
  else
    KELMORA_WINDOWS_BUILD=win64
    # The shell's own words from the loader's path on ("...: cannot execute binary file: Exec
    # format error"), or the first line the loader printed.
    answer=${answer##*"$kelmora_wine32_loader": }
    answer=${answer%%$'\n'*}
    echo "Windows build: win64 (this machine runs no 32-bit x86 program: $kelmora_wine32_loader: ${answer:-no answer})"
  fi
  export KELMORA_WINDOWS_BUILD
}

# kelmora_windows_build_dir: the build folder of the chosen Windows build.
kelmora_windows_build_dir() {
  echo "$kelmora_root/build/${KELMORA_WINDOWS_BUILD:?run kelmora_choose_windows_build first}"
}

# kelmora_configure_windows_build [win32|win64]: configures that Windows build (by default
# the chosen one) with the scripts' options, on every call: a folder configured before, by
# hand or by an older script, keeps the options of its cache otherwise (a KELMORA_WERROR=OFF
# would stay off unseen), and cmake on a configured folder takes a moment.
kelmora_configure_windows_build() {
  local which=${1:-${KELMORA_WINDOWS_BUILD:?run kelmora_choose_windows_build first}}
  cmake -S "$kelmora_root" -B "$kelmora_root/build/$which" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$kelmora_root/cmake/toolchain-mingw${which#win}.cmake" -DKELMORA_WERROR=ON >/dev/null
}
