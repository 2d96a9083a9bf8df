#!/usr/bin/env bash
# The task editor on tasks of 100, 500 and 2000 loads in a real X server:
# a weight typed into the table, Enter, Ctrl+S, and the time from Enter
# until the file holds the new weight, printed for the log. The check fails
# only when the file is not written right within 20 s; how fast it must be
# is the benchmark's business (BM_EditorKeystrokeToResult).
# Usage: editor_speed_e2e.sh PROGRAM OUTPUT_DIR
set -u
program=$(realpath "$1")
out=$2
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_window_manager || exit 1

# A task of $2 loads in the file $1, each spanning the whole range.
write_task() {
  {
    for _ in $(seq 13); do printf 'BASLIK\r\n'; done
    printf 'HIZ DENEMESI\r\n'
    for _ in $(seq 9); do printf 'ACIKLAMA\r\n'; done
    printf '0,200,2000\r\n'
    for _ in $(seq 4); do printf 'ACIKLAMA\r\n'; done
    printf '%s\r\n' "$2"
    for _ in $(seq 8); do printf 'TABLO\r\n'; done
    for k in $(seq "$2"); do printf '0,200,%s,AMBAR %s\r\n' "$k" "$k"; done
  } >"$1"
}

now_ms() { date +%s%3N; }

for loads in 100 500 2000; do
  dir=$out/yuk$loads
  mkdir -p "$dir"
  write_task "$dir/gorev.tsk" "$loads"
  sed '38s/^0,200,1,/0,200,4321.5,/' "$dir/gorev.tsk" >"$dir/expected.tsk"
  start "$dir" --edit gorev.tsk
  if ! editor=$(wait_window ' - TARVELONDA DUZENLEYICI$'); then
    fail "$loads loads: no editor window"
    continue
  fi
  xdotool windowactivate --sync "$editor" 2>/dev/null
  sleep 0.5
  # The table has the keys: load 1's weight is three cells to the right.
  xdotool key --delay 50 Right Right Right F2 ctrl+a
  xdotool type --delay 20 "4321.5"
  began=$(now_ms)
  xdotool key Return ctrl+s
  written=
  while (($(now_ms) - began < 20000)); do
    if cmp -s "$dir/gorev.tsk" "$dir/expected.tsk"; then
      written=$(now_ms)
      break
    fi
    sleep 0.005
  done
  if [[ -n $written ]]; then
    echo "$loads loads: $((written - began)) ms from Enter to the file written"
  else
    fail "$loads loads: the file was not written right within 20 s"
    diff <(tr -d '\r' <"$dir/expected.tsk") <(tr -d '\r' <"$dir/gorev.tsk") | head -5
  fi
  import -window "$editor" "$out/editor_$loads.png"
  xdotool key ctrl+w
  finish 0 "$loads loads"
done

if ((failures > 0)); then
  echo "$failures editor speed check(s) failed; screenshots in $out"
  exit 1
fi
echo "editor speed: all checks passed; screenshots in $out"
