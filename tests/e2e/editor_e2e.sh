#!/usr/bin/env bash
# The task editor in a real X server, driven by key presses: the example
# opened, a weight changed, saved with Ctrl+S (only that field's bytes
# change), run with F5 through the usual prompts, and the result file
# compared with a batch run of the saved file. A slip typed into the table
# is marked (see the screenshot). Screenshots stay in the output folder.
# Usage: editor_e2e.sh PROGRAM SOURCE_DIR OUTPUT_DIR
set -u
program=$(realpath "$1")
source_dir=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
openbox --sm-disable >"$out/openbox.log" 2>&1 &
sleep 1

dir=$out/edit
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/kalkis.tsk"
start "$dir" --edit kalkis.tsk
if editor=$(wait_window ' - TARVELONDA DUZENLEYICI$'); then
  xdotool windowactivate --sync "$editor" 2>/dev/null
  sleep 0.5
  import -window "$editor" "$out/editor.png"
  # The table has the keys: load 1's weight is four cells to the right.
  xdotool key --delay 50 Right Right Right F2 ctrl+a
  xdotool type --delay 20 "47,5"
  xdotool key Return
  sleep 0.3
  xdotool key ctrl+s
  for _ in $(seq 100); do
    grep -q "47.5" "$dir/kalkis.tsk" && break
    sleep 0.05
  done
  diff <(tr -d '\r' <"$source_dir/examples/Tarvelonda.TSK") <(tr -d '\r' <"$dir/kalkis.tsk") \
    >"$out/saved.diff"
  expected_diff=$'38c38\n< 0.0,    6.0,    45.0, KIC PIK TANKI (TATLI SU)\n---\n> 0.0,    6.0,    47.5, KIC PIK TANKI (TATLI SU)'
  [[ $(cat "$out/saved.diff") == "$expected_diff" ]] || fail "saved: $(cat "$out/saved.diff")"
  cmp -s <(tr -d '\n' <"$dir/kalkis.tsk" | tr -d '\r') \
    <(tr -d '\n' <"$source_dir/examples/Tarvelonda.TSK" | tr -d '\r' | sed 's/45\.0, KIC/47.5, KIC/') ||
    fail "saved: bytes other than the weight changed"
  [[ $(grep -c $'\r$' "$dir/kalkis.tsk") == $(grep -c '' "$dir/kalkis.tsk") ]] ||
    fail "saved: the CR LF line ends were not kept"

  # F5: the usual run with its prompts, on the saved file.
  xdotool key F5
  answer_whole_run
  for _ in $(seq 100); do [[ -s $dir/kalkis.OUT ]] && break; sleep 0.05; done
  mkdir -p "$out/batch"
  cp "$dir/kalkis.tsk" "$out/batch/"
  (cd "$out/batch" && "$program" --batch kalkis.tsk >/dev/null 2>&1)
  cmp -s "$dir/kalkis.OUT" "$out/batch/kalkis.OUT" ||
    fail "F5: the result file differs from the batch run's of the saved file"

  # Shift+F5: the result file without prompts, as batch mode writes it.
  editor=$(wait_window ' - TARVELONDA DUZENLEYICI$') && xdotool windowactivate --sync "$editor" 2>/dev/null
  sleep 0.3
  rm -f "$dir/kalkis.OUT"
  xdotool key shift+F5
  for _ in $(seq 100); do [[ -s $dir/kalkis.OUT ]] && break; sleep 0.05; done
  cmp -s "$dir/kalkis.OUT" "$out/batch/kalkis.OUT" ||
    fail "Shift+F5: the result file differs from the batch run's"

  # A slip: load 2 made to end before it starts. Marked, listed, unsaved.
  xdotool key --delay 50 Down Left Left F2 ctrl+a
  xdotool type --delay 20 "1"
  xdotool key Return
  sleep 1
  import -window "$editor" "$out/editor_slip.png"
  [[ $(xdotool getwindowname "$editor") == "*kalkis.tsk - TARVELONDA DUZENLEYICI" ]] ||
    fail "a change does not show in the title: '$(xdotool getwindowname "$editor")'"
  # Closing asks about the unsaved change; Discard keeps the file.
  xdotool key ctrl+w
  if box=$(wait_window '^KAYDEDILMEMIS DEGISIKLIKLER$'); then
    import -window root "$out/close_question.png"
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key alt+m
  else
    fail "closing with a change asked nothing"
  fi
  finish 0 "editor"
  grep -q "^6.0,   12.0,   120.0" "$dir/kalkis.tsk" || fail "the discarded change was saved"
else
  fail "no editor window"
fi

# A file the reader refuses is not opened; the message names the line.
dir=$out/refused
mkdir -p "$dir"
sed '24s/.*/0,ABC,5\r/' "$source_dir/tests/data/golden.TSK" >"$dir/bozuk.tsk"
(cd "$dir" && timeout 30 "$program" --edit bozuk.tsk >"$dir/stdout" 2>"$dir/stderr")
rc=$?
[[ $rc == 1 ]] || fail "refused file: exit status $rc"
grep -q "SATIR 24" "$dir/stderr" || fail "refused file: '$(cat "$dir/stderr")'"

if ((failures > 0)); then
  echo "$failures editor check(s) failed; screenshots in $out"
  exit 1
fi
echo "editor: all checks passed; screenshots in $out"
