#!/usr/bin/env bash
# The task editor of the Windows build (tarvelonda.exe --edit), under Wine
# on Xvfb, driven by key presses as a person would: the example opened, a
# weight typed with a decimal comma and saved with Ctrl+S (only that
# field's bytes change), F5 and Shift+F5 giving the result file of the
# Linux build's batch run, rows pasted, deleted and duplicated, a slip
# marked on its cell and listed, undo and redo, the close question, a new
# task named by its first save, a change on disk, and Save As of unchanged
# tasks of every line end and text writing the same bytes. Screenshots stay in the output
# folder. Every wait is bounded; a window that does not come ends the
# script at once, naming the step.
# Usage: editor_e2e.sh WINDOWS_BUILD_DIR SOURCE_DIR OUTPUT_DIR LINUX_TARVELONDA
set -u
win_build=$(realpath "$1")
source_dir=$(realpath "$2")
out=$3
linux_program=$(realpath "$4")
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
# shellcheck source=tests/windows/wine_desktop.sh
source "$source_dir/tests/windows/wine_desktop.sh"

editor_caption=' - TARVELONDA DUZENLEYICI'
# The colours of a slip's cell: an error and a warning.
error_colour='255,200,200'
warning_colour='255,235,180'

step_name=
step() {
  step_name=$1
  echo "== $step_name"
}
check() { fail "$step_name: $*"; }
# A window that does not come: nothing after it can be checked.
abort() {
  echo "FAIL: $step_name: $* (program's messages: $(tr -d '\r' <"$dir/stderr" 2>/dev/null | head -n 5))"
  echo "screenshots in $out"
  exit 1
}

# Waits for the editor's window captioned exactly $1 (a file name, with
# "*" in front while unsaved), makes it the active one and prints its id.
editor_window() {
  local id pattern
  pattern="^$(sed 's/[].*[^$\\]/\\&/g' <<<"$1")$editor_caption\$"
  id=$(wait_window "$pattern") || return 1
  timeout 10 xdotool windowactivate --sync "$id" 2>/dev/null
  sleep 0.3
  echo "$id"
}

# Waits up to 10 s until the file $1 exists and has stayed the same for a
# moment (a save is written whole, but maybe not at once).
wait_written() {
  local before=
  for _ in $(seq 100); do
    if [[ -f $1 ]]; then
      local now
      now=$(cksum <"$1")
      [[ $now == "$before" ]] && return 0
      before=$now
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s until the file $1 differs from the file $2.
wait_changed() {
  for _ in $(seq 100); do
    cmp -s "$1" "$2" || return 0
    sleep 0.1
  done
  return 1
}

# How many pixels of the colour "R,G,B" the picture $1 has, in its part
# $2 (an ImageMagick geometry; the whole picture if not given).
colour_pixels() {
  convert "$1" ${2:+-crop "$2" +repage} -format %c histogram:info:- 2>/dev/null |
    awk -v c="($3)" '$2 == c { n += $1 } END { print n + 0 }'
}

# The slips' colours in the left half of the window's screenshot $1, where
# the load table is (the findings list is on the right).
marked_pixels() {
  local width height
  read -r width height < <(identify -format '%w %h' "$1")
  echo $(($(colour_pixels "$1" "$((width / 2))x$height+0+0" "$error_colour") +
    $(colour_pixels "$1" "$((width / 2))x$height+0+0" "$warning_colour")))
}

# Answers the system's save dialog of a task with the file $1: the name
# proposed is replaced by the whole Windows path. $2, if given, names a
# screenshot of the dialog.
save_in_dialog() {
  local dialog
  dialog=$(wait_window '^GOREVI FARKLI KAYDET$') || abort "no save dialog"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null
  sleep 0.3
  [[ $# -ge 2 ]] && import -window root "$out/$2.png"
  xdotool key End shift+Home
  xdotool type --delay 10 "$(winepath -w "$1" 2>/dev/null | tr -d '\r')"
  xdotool key Return
}

# Presses the keys $1, $2 ... (all but the last argument) in the editor of
# kalkis.tsk in $dir, saves with Ctrl+S, and runs the saved task with the
# Linux build: its result must be $out/batch/LAST.OUT.
row_edit() {
  local keys=("${@:1:$#-1}") expected=${!#}
  cp "$dir/kalkis.tsk" "$out/before.tsk"
  xdotool key --delay 50 "${keys[@]}"
  editor_window '*kalkis.tsk' >/dev/null || { check "${keys[*]}: no '*' in the caption"; return; }
  # Every modifier up and seen up before Ctrl+S: under load Wine can take
  # a Shift still held for Ctrl+Shift+S, the save-as dialog.
  xdotool keyup shift ctrl alt
  sleep 0.3
  xdotool key ctrl+s
  if ! wait_changed "$dir/kalkis.tsk" "$out/before.tsk" || ! wait_written "$dir/kalkis.tsk"; then
    import -window root "$out/not_saved.png" 2>/dev/null
    check "${keys[*]}: not saved (screen: $out/not_saved.png)"
    return
  fi
  cp "$dir/kalkis.tsk" "$out/batch/saved.tsk"
  (cd "$out/batch" && "$linux_program" --batch saved.tsk >/dev/null 2>&1)
  if ! cmp -s "$out/batch/saved.OUT" "$out/batch/$expected.OUT"; then
    cp "$out/batch/saved.tsk" "$out/batch/$expected.saved.tsk"
    check "${keys[*]}: the saved task's result is not that of $expected.tsk (saved: $expected.saved.tsk)"
  fi
}

# The task of kalkis.tsk in $dir as it is now with loads $2 to $3
# (counted from 1) removed, and its result: $out/batch/$1.tsk and .OUT.
without_loads() {
  local count
  count=$(sed -n '29p' "$dir/kalkis.tsk" | tr -d '\r')
  sed -e "29s/^$count\r\$/$((count - $3 + $2 - 1))\r/" -e "$((37 + $2)),$((37 + $3))d" \
    "$dir/kalkis.tsk" >"$out/batch/$1.tsk"
  (cd "$out/batch" && "$linux_program" --batch "$1.tsk" >/dev/null 2>&1) ||
    check "the Linux batch run failed on $1.tsk"
}

# Ends the editor with Ctrl+W, which must close it without a question.
close_editor() {
  xdotool key ctrl+w
  finish 0 "$step_name: closing"
}

example=$source_dir/examples/Tarvelonda.TSK
# Line 29 holds the count of loads, 20, and line 38 load 1.
[[ $(sed -n '29p' "$example") == $'20\r' &&
  $(sed -n '38p' "$example") == $'0.0,    6.0,    45.0, KIC PIK TANKI (TATLI SU)\r' ]] ||
  { echo "the example's count of loads and load 1 are not on lines 29 and 38 as this script expects"; exit 1; }

# 1. The example (CR LF line ends): opened, a weight typed, saved, run.
dir=$out/example
mkdir -p "$dir"
cp "$example" "$dir/kalkis.tsk"
step "example: opened"
start "$dir" --edit kalkis.tsk
editor=$(editor_window kalkis.tsk) || abort "no editor window 'kalkis.tsk$editor_caption'"
import -window "$editor" "$out/example_opened.png"
# The load table's column titles, read by OCR in the window's left half
# (the fields' labels above it say neither of these words).
read -r width height < <(identify -format '%w %h' "$out/example_opened.png")
convert "$out/example_opened.png" -crop "$((width / 2))x$height+0+0" +repage -resize 300% \
  -colorspace gray "$out/example_table.png"
table=$(tesseract "$out/example_table.png" - 2>/dev/null | tr -s ' \n' ' ')
[[ $table == *UZUNLUK*AGIRLIK* ]] || check "the table's column titles do not read: '${table:0:300}'"
# The example's own warning (the centre of gravity against the stations)
# is marked on its field: the slip below must add to that.
example_marks=$(marked_pixels "$out/example_opened.png")

step "example: load 1's weight typed as 12,5 and saved with Ctrl+S"
# The table has the keys, on load 1's start; its weight is three cells to
# the right, past the end and the length. A typed character starts editing.
xdotool key --delay 50 Right Right Right
xdotool type --delay 30 "12,5"
xdotool key Return
editor_window '*kalkis.tsk' >/dev/null || check "no '*' in the caption after a change"
import -window "$editor" "$out/example_typed.png"
xdotool key ctrl+s
sed '38s/^0\.0,    6\.0,    45\.0,/0.0,    6.0,    12.5,/' "$example" >"$out/example_expected.tsk"
if wait_changed "$dir/kalkis.tsk" "$example" && wait_written "$dir/kalkis.tsk"; then
  cmp "$dir/kalkis.tsk" "$out/example_expected.tsk" ||
    check "the saved file is not the example with the weight 12.5 alone changed" \
      "$(diff <(tr -d '\r' <"$out/example_expected.tsk") <(tr -d '\r' <"$dir/kalkis.tsk") | head -n 6)"
else
  check "the file was not saved"
fi
editor=$(editor_window kalkis.tsk) || abort "the caption keeps its '*' after the save"

step "example: F5 runs the saved task with its prompts"
mkdir -p "$out/batch"
cp "$dir/kalkis.tsk" "$out/batch/once.tsk"
(cd "$out/batch" && "$linux_program" --batch once.tsk >/dev/null 2>&1) ||
  check "the Linux batch run failed on the saved task"
rm -f "$dir/kalkis.OUT"
xdotool key F5
answer '^AGIRLIK BILGILER$' "" f5_first_prompt || abort "no run's prompt"
answer '^ $' "" f5_input_check
answer '^DEVAM BOLUMU$' "" f5_graph
answer '^PROGRAM SONU$' ""
wait_written "$dir/kalkis.OUT" || check "no result file written"
cmp "$dir/kalkis.OUT" "$out/batch/once.OUT" || check "the result file differs from the Linux batch run's"

step "example: Shift+F5 writes the result without prompts"
editor=$(editor_window kalkis.tsk) || abort "the editor did not come back after the run"
rm -f "$dir/kalkis.OUT"
xdotool key shift+F5
wait_written "$dir/kalkis.OUT" || check "no result file written"
cmp "$dir/kalkis.OUT" "$out/batch/once.OUT" || check "the result file differs from the Linux batch run's"
editor=$(editor_window kalkis.tsk) || abort "the editor is gone after Shift+F5"

step "example: rows copied and pasted (Ctrl+C, Ctrl+V), deleted (Delete), duplicated (Ctrl+D)"
# Load 1 twice: the task the Linux build runs for it has load 1's line
# twice and 21 loads. Which of two equal rows a key takes is the editor's
# own; the loads, and so the result, are the same either way.
sed -e '29s/^20\r$/21\r/' -e '38p' "$dir/kalkis.tsk" >"$out/batch/twice.tsk"
(cd "$out/batch" && "$linux_program" --batch twice.tsk >/dev/null 2>&1) ||
  check "the Linux batch run failed on the example with load 1 twice"
xdotool key --delay 50 Up Up
row_edit ctrl+c ctrl+v twice
row_edit Delete once
row_edit ctrl+d twice

step "example: Ctrl+Home and Home lead to the start, where a number typed counts"
# Load 1 is there twice now (lines 38 and 39), both starting at 0.0.
sed -E -e '38s/^0(\.0)?,/5,/' -e '39s/^0(\.0)?,/4,/' "$dir/kalkis.tsk" >"$out/batch/homes.tsk"
(cd "$out/batch" && "$linux_program" --batch homes.tsk >/dev/null 2>&1) ||
  check "the Linux batch run failed on homes.tsk"
row_edit ctrl+Home 5 Return Home 4 Return homes

step "example: a character typed in the computed number column says why it does nothing"
xdotool key --delay 50 Home Left x
import -window "$editor" "$out/computed_typed.png"
read -r width height < <(identify -format '%w %h' "$out/computed_typed.png")
convert "$out/computed_typed.png" -crop "$((width / 2))x30+0+$((height - 30))" +repage -resize 300% \
  -colorspace gray "$out/computed_status.png"
status=$(tesseract "$out/computed_status.png" - 2>/dev/null | tr -s ' \n' ' ')
[[ $status == *HESAPLANIR* ]] || check "the status line does not say the column is computed: '$status'"
editor_window kalkis.tsk >/dev/null || check "a character typed in the number column changed the task"

step "example: Alt+Down gives the keys back to the table, not to the menu bar"
# The cursor is on load 2 (Enter went down); moved down a row and deleted
# there, it is load 2 that goes.
without_loads moved 3 3
row_edit alt+Down Delete moved

step "example: the last rows deleted one by one from Ctrl+End"
count=$(sed -n '29p' "$dir/kalkis.tsk" | tr -d '\r')
without_loads tail "$((count - 1))" "$count"
row_edit ctrl+End Delete Delete tail

step "example: rows selected with Shift and the vertical keys, deleted"
without_loads head 1 3
row_edit ctrl+Home shift+Down shift+Down Delete head
without_loads rest 2 "$(($(sed -n '29p' "$dir/kalkis.tsk" | tr -d '\r')))"
row_edit Down shift+ctrl+End Delete rest
close_editor

# 2. A slip: load 2 ends before it starts. Marked on its row in the table
# and listed; then undo and redo, and the close question on an unsaved
# change.
dir=$out/slip
mkdir -p "$dir"
sed '39s/^6\.0,   12\.0,/12.0,    6.0,/' "$example" >"$dir/ters.tsk"
step "slip: load 2 reversed, marked and listed"
start "$dir" --edit ters.tsk
editor=$(editor_window ters.tsk) || abort "no editor window 'ters.tsk$editor_caption'"
# The marks come with the live result, computed off the window's thread:
# at least a cell's worth more of a slip's colour than the example shows,
# within 10 s.
for _ in $(seq 20); do
  import -window "$editor" "$out/slip.png"
  marks=$(marked_pixels "$out/slip.png")
  ((marks - example_marks >= 300)) && break
  sleep 0.5
done
((marks - example_marks >= 300)) ||
  check "the table shows $marks pixels of a slip's colour, the example $example_marks ($out/slip.png)"
read -r width height < <(identify -format '%w %h' "$out/slip.png")
convert "$out/slip.png" -crop "$((width / 2))x$height+$((width / 2))+0" +repage -resize 300% \
  -colorspace gray "$out/slip_findings.png"
findings=$(tesseract "$out/slip_findings.png" - 2>/dev/null | tr -s ' \n' ' ')
[[ $findings == *BASLANGI?TAN* ]] || check "the findings list does not read as load 2's slip: '$findings'"

step "slip: a change undone with Ctrl+Z and redone with Ctrl+Y"
xdotool type --delay 30 "1"
xdotool key Return
editor=$(editor_window '*ters.tsk') || abort "no '*' in the caption after a change"
xdotool key ctrl+z
editor=$(editor_window ters.tsk) || abort "the caption keeps its '*' after Ctrl+Z"
xdotool key ctrl+y
editor=$(editor_window '*ters.tsk') || abort "no '*' in the caption after Ctrl+Y"

step "slip: Ctrl+W with an unsaved change asks; Esc keeps the window"
xdotool key ctrl+w
if box=$(wait_window '^KAYDEDILMEMIS DEGISIKLIKLER$'); then
  sleep 0.3
  import -window root "$out/close_question.png"
  timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Escape
  for _ in $(seq 100); do xdotool getwindowname "$box" >/dev/null 2>&1 || break; sleep 0.05; done
  xdotool getwindowname "$box" >/dev/null 2>&1 && check "Esc did not close the question"
  editor=$(editor_window '*ters.tsk') || abort "the editor is gone after Esc on the close question"
  step "slip: Ctrl+W, then KAYDETME closes without saving"
  xdotool key ctrl+w
  box=$(wait_window '^KAYDEDILMEMIS DEGISIKLIKLER$') || abort "no close question the second time"
  timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key alt+m
  finish 0 "$step_name"
  cmp -s "$dir/ters.tsk" <(sed '39s/^6\.0,   12\.0,/12.0,    6.0,/' "$example") ||
    check "the change was saved"
else
  check "no close question"
  kill "$program_pid" 2>/dev/null
  wait "$program_pid"
  program_pid=
fi

# 3. A new task, as the Start menu's shortcut starts the editor: named by
# its first save, the empty form written there; then its file changed by
# another program.
dir=$out/new
mkdir -p "$dir"
step "new task: --edit alone, saved with Ctrl+S under a name chosen"
start "$dir" --edit
editor_window '*YENI GOREV' >/dev/null || abort "no editor window '*YENI GOREV$editor_caption'"
xdotool key ctrl+s
save_in_dialog "$dir/yeni.tsk"
if editor_window yeni.tsk >/dev/null && wait_written "$dir/yeni.tsk"; then
  [[ $(head -n 1 "$dir/yeni.tsk") == $'TARVELONDA GOREV DOSYASI\r' ]] ||
    check "yeni.tsk begins '$(head -c 80 "$dir/yeni.tsk" | cat -v)', not the form's heading"
  step "new task: its file changed by another program, the change reported and loaded"
  sleep 1 # a change within the save's own second may pass for the save
  cp "$example" "$dir/yeni.tsk"
  if box=$(wait_window '^DOSYA DISARIDA DEGISTI$'); then
    import -window root "$out/changed_on_disk.png"
    timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key alt+y
    # Loaded: the form is the file's, so Ctrl+W asks nothing.
    editor_window yeni.tsk >/dev/null || check "the caption is not the saved file's after loading"
  else
    check "no question about the change on disk"
  fi
else
  check "not saved as yeni.tsk"
  import -window root "$out/new_task.png"
fi
close_editor
cmp -s "$dir/yeni.tsk" "$example" || check "the file changed on disk was written over"

# 4. Save As of an unchanged task writes its bytes as they were, whatever
# its line ends and texts.
dir=$out/save_as
mkdir -p "$dir"
tr -d '\r' <"$example" >"$dir/lf.tsk"
sed 's/$/\r/' <(tr -d '\r' <"$source_dir/tests/data/golden.TSK") >"$dir/crlf.tsk"
tr -d '\n' <"$example" >"$dir/cr.tsk"
# A quoted title and descriptions with commas in quotes.
sed -e '14s/^.*\r$/"M\/V ORNEK, 120 M"\r/' -e '44s/AMBAR 5\r$/"AMBAR 5, ALT"\r/' \
  -e '45s/CIFT DIP TANKI NO.5 (BALAST)/"CIFT DIP, NO.5"/' "$example" >"$dir/quotes.tsk"
# Code page 1254 (and Latin-1) letters in the title, a description and a
# line the reader skips: "GEMİ ŞÜKRÜ ÇAĞ", "DİP ÖN", "é".
LC_ALL=C sed -e "14s/^M\/V ORNEK/$(printf 'GEM\335 \336\334KR\334 \307A\320')/" \
  -e "45s/CIFT DIP/$(printf 'D\335P \326N \351')/" \
  -e "3s/^BU DOSYA/$(printf 'BU D\326SYA')/" "$example" >"$dir/cp1254.tsk"
head -c -2 "$example" >"$dir/no_final_end.tsk"
cp "$example" "$dir/example.tsk"
for name in example lf crlf cr quotes cp1254 no_final_end; do
  step "Save As of $name.tsk, unchanged"
  start "$dir" --edit "$name.tsk"
  editor_window "$name.tsk" >/dev/null || abort "no editor window '$name.tsk$editor_caption'"
  xdotool key ctrl+shift+s
  if [[ $name == example ]]; then
    save_in_dialog "$dir/${name}_copy.tsk" save_as_dialog
  else
    save_in_dialog "$dir/${name}_copy.tsk"
  fi
  if editor_window "${name}_copy.tsk" >/dev/null && wait_written "$dir/${name}_copy.tsk"; then
    cmp "$dir/$name.tsk" "$dir/${name}_copy.tsk" || check "the copy differs"
  else
    check "not saved as ${name}_copy.tsk"
    import -window root "$out/save_as_$name.png"
  fi
  close_editor
done

step "Save As onto a file that exists, replaced: the editor has the keys again"
start "$dir" --edit example.tsk
editor_window example.tsk >/dev/null || abort "no editor window 'example.tsk$editor_caption'"
xdotool key ctrl+shift+s
save_in_dialog "$dir/example_copy.tsk"
# The dialog's question before replacing the file; its first button, Yes,
# has the keys.
sleep 1
import -window root "$out/save_as_replace.png"
xdotool key Return
# No window activated here: the keys must reach the editor by themselves.
wait_window "^example_copy\.tsk$editor_caption\$" >/dev/null || abort "not saved as example_copy.tsk"
sleep 0.5
xdotool key ctrl+w
finish 0 "$step_name: Ctrl+W after the dialog"

if ((failures > 0)); then
  echo "$failures check(s) of the editor under Wine failed; screenshots in $out"
  exit 1
fi
echo "the editor under Wine: all checks passed; screenshots in $out"
