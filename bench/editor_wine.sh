#!/usr/bin/env bash
# The Windows editor's window on a full-size task (2000 stations, 2000
# loads), under Wine on Xvfb, as a person feels it: how long the window
# stops answering after each edit (window_probe.exe, beside it under Wine,
# times an empty message sent every few milliseconds), and the time from
# Enter on an edit, then Ctrl+S at once, to the file written.
# Usage: editor_wine.sh WINDOWS_BUILD_DIR [EDITS [SCREENSHOT]]
set -euo pipefail
win_build=$(realpath "$1")
edits=${2:-5}
shot=${3:+$(realpath "$3")}
source_dir=$(realpath "$(dirname "$0")/..")
out=$(mktemp -d)
export WINEPREFIX=$win_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
program=$out/wine-tarvelonda
printf '#!/bin/bash\nexec wine "%s" "$@"\n' "$win_build/tarvelonda.exe" >"$program"
chmod +x "$program"
# shellcheck source=tests/e2e/xvfb.sh
source "$source_dir/tests/e2e/xvfb.sh"
probe_pid=
trap 'set +e; [[ -n $probe_pid ]] && kill "$probe_pid" 2>/dev/null; cleanup; wineserver -k 2>/dev/null; rm -rf "$out"' EXIT
start_window_manager || exit 1
x86_64-w64-mingw32-g++-posix -O2 -static -o "$out/window_probe.exe" \
  "$source_dir/bench/window_probe.cc"

# Load k over [s, s + 1 + k mod 12] with s stepping through the range, of
# 1 + k mod 50 t: boxes of every width and height over each other.
{
  for i in $(seq 13); do printf 'BASLIK\r\n'; done
  printf 'TAM BOY GOREV\r\n'
  for i in $(seq 15 23); do printf 'ACIKLAMA\r\n'; done
  printf '0,200,2000\r\n'
  for i in $(seq 25 28); do printf 'ACIKLAMA\r\n'; done
  printf '2000\r\n'
  for i in $(seq 30 37); do printf 'TABLO\r\n'; done
  awk 'BEGIN { for (k = 1; k <= 2000; k++) {
    s = (k * 37) % 187; printf "%d,%d,%d,YUK %d\r\n", s, s + 1 + k % 12, 1 + k % 50, k } }'
} >"$out/tam.tsk"

start "$out" --edit tam.tsk
editor=$(wait_window '^tam\.tsk - TARVELONDA DUZENLEYICI$') || { echo "no editor window"; exit 1; }
timeout 10 xdotool windowactivate --sync "$editor" 2>/dev/null
sleep 3
(cd "$out" && exec wine window_probe.exe 'TARVELONDA DUZENLEYICI' $((edits * 2 + 20)) >probe.txt) &
probe_pid=$!
for _ in $(seq 300); do grep -q ready "$out/probe.txt" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$out/probe.txt" || { echo "the probe did not find the window"; exit 1; }

# The table has the keys on load 1's start; its weight is three cells to
# the right. Each edit types a weight and Enter, a second apart.
xdotool key --delay 50 Right Right Right
for i in $(seq "$edits"); do
  xdotool type --delay 20 "1$i"
  xdotool key Return Up
  sleep 1
done

# Enter, then Ctrl+S at once, until the file is written.
saves=()
for i in $(seq "$edits"); do
  before=$(cksum <"$out/tam.tsk")
  xdotool type --delay 20 "2$i"
  start_ns=$(date +%s%N)
  xdotool key Return ctrl+s
  for _ in $(seq 1000); do
    [[ $(cksum <"$out/tam.tsk") != "$before" ]] && break
    sleep 0.005
  done
  saves+=($((($(date +%s%N) - start_ns) / 1000000)))
  xdotool key Up
  sleep 1
done
[[ -n $shot ]] && import -window "$editor" "$shot"

# Edits as fast as typed, then Ctrl+S and Ctrl+W at once (a preview is
# still being painted): the time from the last Enter until the window is
# gone, and until the program has ended.
for i in $(seq "$edits"); do
  xdotool type --delay 20 "3$i"
  xdotool key Return Up
done
start_ns=$(date +%s%N)
xdotool key ctrl+s ctrl+w
gone=
for _ in $(seq 2000); do
  xdotool getwindowname "$editor" >/dev/null 2>&1 || { gone=$((($(date +%s%N) - start_ns) / 1000000)); break; }
  sleep 0.005
done
ended=
for _ in $(seq 2000); do
  kill -0 "$program_pid" 2>/dev/null || { ended=$((($(date +%s%N) - start_ns) / 1000000)); break; }
  sleep 0.005
done
wait "$probe_pid" || true
probe_pid=
echo "window's blocks over 15 ms ($edits edits a second apart, $edits with Ctrl+S, $edits quick):"
grep -v ready "$out/probe.txt"
echo "Enter, Ctrl+S to the file written (ms): ${saves[*]}"
echo "quick edits, Ctrl+S, Ctrl+W: window gone after ${gone:-over 10000} ms, program ended after ${ended:-over 10000} ms"
[[ -n $gone && -n $ended ]]
