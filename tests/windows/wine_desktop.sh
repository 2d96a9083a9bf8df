# shellcheck shell=bash
# The Windows program under Wine on a desktop of its own (Xvfb with
# openbox), for the scripts that drive its windows by key presses: sourced
# after they set `win_build` (the Windows build folder, whose Wine prefix
# is used), `source_dir` and `out`. Sets `program` (the windowed
# tarvelonda.exe under Wine) and gives xvfb.sh's helpers.
export WINEPREFIX=$win_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Starts Wine's server afresh with the screen at $1 dots per inch, and
# keeps it running: no program starts while an idle server is quitting.
# The first call also ends any Wine process left from an earlier run, on a
# display gone since.
restart_wine() {
  wineserver -k 2>/dev/null
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
  wineserver -p </dev/null >/dev/null 2>&1
}
restart_wine 96
program=$out/wine-tarvelonda
printf '#!/bin/bash\nexec wine "%s" "$@"\n' "$win_build/tarvelonda.exe" >"$program"
chmod +x "$program"
# shellcheck source=tests/e2e/xvfb.sh
source "$source_dir/tests/e2e/xvfb.sh"
trap 'cleanup; wineserver -k 2>/dev/null' EXIT
# A window manager, as on a desktop: without one Wine waits up to two
# seconds for every window it hides, and no window has a title bar.
command -v tesseract >/dev/null || { echo "missing tesseract (scripts/test installs it)"; exit 1; }
command -v openbox >/dev/null || { echo "missing openbox (scripts/test installs it)"; exit 1; }
start_window_manager || exit 1

# Wine gives the keys to the window Windows thinks active, which a bare X
# input focus does not change: windows are made active through the window
# manager.
focus_command=windowactivate
