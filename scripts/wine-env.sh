# shellcheck shell=bash source-path=SCRIPTDIR
# Sourced by the test, benchmark and run scripts: the choice of the Windows build, the Wine
# prefixes, Xvfb displays and wineservers these scripts start, and the stopping of exactly
# those. A prefix, display or server that the caller brought along is used as it is or not at
# all, never changed; the shell's variables and EXIT trap are put back as they were.
#
# What each start makes, where its process id is kept, and what ends it (D: a folder, P: a
# prefix, ID: a desktop's folder under KELMORA_DESKTOPS):
#   start                     makes                         pid in         ended by
#   kelmora_start_xvfb D      an Xvfb display               D/xvfb.pid     kelmora_stop_xvfb D
#   kelmora_start_window_     openbox on D's display        D/wm.pid       kelmora_stop_window_
#     manager D                                                              manager D
#   any Wine command in P     P's wineserver, and Wine's    (the server    kelmora_stop_wineserver
#                             processes in P                 of P)          P, which ends them all
#   wine_env_start [N]        the desktops, each a prefix,  ID/xvfb.pid,   wine_env_stop, which
#                             a server, a display (and      ID/wm.pid      runs at exit when not
#                             openbox)                                      called before
#   kelmora_run_display D     the run command's Xvfb        D/xvfb.pid     kelmora_run_end D
#   kelmora_run_program EXE   the program, wine EXE         kelmora_run_   its own end, or kelmora_
#                                                            program_pid    run_end_program
# The displays, window managers and the run's Wine processes run in sessions of their own
# (setsid): a Ctrl+C at the terminal reaches the script alone, which ends them. Always in this
# order: Wine's processes and wineserver, the window manager, the display, so that no Wine
# process sees its display vanish ("X connection to :N broken").
#
# The jobs, one file each under scripts/lib/:
#   at-exit.sh        kelmora_at_exit: one list of what to end when the shell exits
#   wait.sh           kelmora_wait_until: a bounded wait that names what did not happen
#   windows-build.sh  kelmora_choose_windows_build, kelmora_windows_build_dir,
#                     kelmora_configure_windows_build
#   shell-state.sh    the caller's variables, saved and put back
#   wine-steps.sh     Wine's settings, a Wine step that stops the rest, a wineserver's end
#   displays.sh       Xvfb displays and window managers, each in a session of its own
#   prefixes.sh       the prefixes the scripts make (kelmora_prefix_setup) and their copies
#   run-env.sh        the run command's prefix, display, program and ending
#   desktops.sh       the test desktops: wine_env_start, wine_env_stop

kelmora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/at-exit.sh
source "$kelmora_root/scripts/lib/at-exit.sh"
# shellcheck source=lib/wait.sh
source "$kelmora_root/scripts/lib/wait.sh"
# shellcheck source=lib/windows-build.sh
source "$kelmora_root/scripts/lib/windows-build.sh"
# shellcheck source=lib/shell-state.sh
source "$kelmora_root/scripts/lib/shell-state.sh"
# shellcheck source=lib/wine-steps.sh
source "$kelmora_root/scripts/lib/wine-steps.sh"
# shellcheck source=lib/displays.sh
source "$kelmora_root/scripts/lib/displays.sh"
# shellcheck source=lib/prefixes.sh
source "$kelmora_root/scripts/lib/prefixes.sh"
# shellcheck source=lib/run-env.sh
source "$kelmora_root/scripts/lib/run-env.sh"
# shellcheck source=lib/desktops.sh
source "$kelmora_root/scripts/lib/desktops.sh"
