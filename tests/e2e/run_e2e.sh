#!/usr/bin/env bash
# End-to-end tests: the built program in a real X server (Xvfb), driven by
# key presses as a person would, in a scratch folder. Screenshots of both
# windows and of a prompt are kept in the output folder.
# Usage: run_e2e.sh PROGRAM SOURCE_DIR OUTPUT_DIR
set -u
program=$1
source_dir=$2
out=$3
rm -rf "$out"
mkdir -p "$out"

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/xvfb.sh"

# A full run on the example, stepping through every load.
dir=$out/full
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/"
start "$dir"
answer '^AGIRLIK BILGILER$' E prompt
loads=$(sed -n 29p "$dir/Tarvelonda.TSK" | tr -d '\r ')
for i in $(seq "$loads"); do
  if ((i == 15)); then
    # The load whose description holds a comma, as the prompt title shows it.
    id=$(wait_window "^AGIRLIK NO:15") && title=$(xdotool getwindowname "$id")
    expected="AGIRLIK NO:15 - (   40.000,  94.000)m -  330.0 ton - YAN TANKLAR NO.2, NO.4 IS/SK (BALAST)"
    [[ ${title:-} == "$expected" ]] || fail "step prompt title: '${title:-}'"
  fi
  answer "^AGIRLIK NO:" ""
done
answer '^ $' H input_check

# While the graph's pause waits: the strip along the top of the graph
# window, which the prompt does not cover, reads the value under the pointer, and Ctrl+S saves the picture,
# the save dialog offering a name beside the result file.
graph_id=$(wait_window "KESITTE AMBAR/TANK YUKU DAGILIMI") || fail "no graph window"
wait_window '^DEVAM BOLUMU$' >/dev/null || fail "no graph pause"
if [[ -n ${graph_id:-} ]]; then
  eval "$(xdotool getwindowgeometry --shell "$graph_id")"
  strip_dark() {
    import -window "$graph_id" "$out/$1.png"
    convert "$out/$1.png" -crop "400x16+0+2" -colorspace gray \
      -threshold 50% -format '%[fx:mean]' info:
  }
  xdotool mousemove 1270 1010
  sleep 0.3
  before=$(strip_dark graph_pointer_outside)
  # Station 21 of 41, at 60 m, stands in the middle of the drawing.
  xdotool mousemove --window "$graph_id" $((WIDTH / 2)) $((HEIGHT / 2))
  sleep 0.3
  after=$(strip_dark graph_pointer_over)
  [[ $before == 1 ]] || fail "readout: the strip is not empty away from the curve ($before)"
  awk -v m="$after" 'BEGIN { exit !(m < 0.99) }' || fail "readout: no value shown under the pointer ($after)"
  timeout 10 xdotool windowfocus --sync "$graph_id"
  xdotool key ctrl+s
  answer '^RESMI KAYDET$' "" save_dialog
  for _ in $(seq 100); do [[ -s $dir/Tarvelonda.png ]] && break; sleep 0.05; done
  [[ $(head -c 8 "$dir/Tarvelonda.png" 2>/dev/null | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] ||
    fail "Ctrl+S did not save Tarvelonda.png beside the result file"
fi
answer '^DEVAM BOLUMU$' "" graph
answer '^PROGRAM SONU$' "" closing
finish 0 "full run"
cmp -s "$dir/Tarvelonda.OUT" "$source_dir/tests/data/example.OUT" ||
  fail "full run: Tarvelonda.OUT differs from tests/data/example.OUT"

# The user says the input is wrong: only the input section is written.
dir=$out/stop
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/"
start "$dir"
answer '^AGIRLIK BILGILER$' ""
answer '^ $' e
finish 0 "stop"
# The input section is the report up to the empty line after the total.
total_line=$(grep -n "TOPLAM YUK =" "$source_dir/tests/data/example.OUT" | cut -d: -f1)
head -n "$((total_line + 1))" "$source_dir/tests/data/example.OUT" >"$dir/expected.OUT"
cmp -s "$dir/expected.OUT" "$dir/Tarvelonda.OUT" ||
  fail "stop: Tarvelonda.OUT is not exactly the input section"

# A task file named on the command line, run from another folder: the
# result is written beside it, named after it. Outside a desktop session
# (no XDG_RUNTIME_DIR) standard error stays empty: Qt's notes stay out.
dir=$out/named
mkdir -p "$dir/kosullar"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/kosullar/kalkis.tsk"
saved_runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
start "$dir" kosullar/kalkis.tsk
export XDG_RUNTIME_DIR=$saved_runtime
answer_whole_run
finish 0 "named task file"
cmp -s "$dir/kosullar/kalkis.OUT" "$source_dir/tests/data/example.OUT" ||
  fail "named task file: kalkis.OUT differs from tests/data/example.OUT"
[[ -e $dir/Tarvelonda.OUT || -e $dir/kosullar/Tarvelonda.OUT ]] &&
  fail "named task file: a Tarvelonda.OUT was written"
[[ -s $dir/stderr ]] && fail "named task file: standard error holds '$(cat "$dir/stderr")'"

# A task with slips: the warnings stand above the input check's drawing,
# and the loads they concern are drawn in red, before the question.
dir=$out/slips
mkdir -p "$dir"
sed 's/^58.0,  76.0,  1750.0, AMBAR 3/76.0,  58.0,  1750.0, AMBAR 3/; s/^116.0, 119.5,   25.0/116.0, 125.0,   25.0/' \
  "$source_dir/examples/Tarvelonda.TSK" >"$dir/Tarvelonda.TSK"
start "$dir"
answer '^AGIRLIK BILGILER$' ""
if form1=$(wait_window '^Form1$') && wait_window '^ $' >/dev/null; then
  sleep 0.3
  import -window "$form1" "$out/input_check_warnings.png"
  red=$(convert "$out/input_check_warnings.png" -fuzz 10% -fill black -opaque red -fill white +opaque black \
    -format '%[fx:mean]' info:)
  awk -v m="$red" 'BEGIN { exit !(m < 1) }' || fail "slips: no load drawn in red ($red)"
else
  fail "slips: no input check question"
fi
answer '^ $' e
finish 0 "slips"

# The task's folder cannot take the result file (here a folder holds its
# name): the program says why and offers a save dialog, in Turkish, that
# starts in the home folder; the run then goes on with the file chosen.
dir=$out/elsewhere
mkdir -p "$dir/Tarvelonda.OUT" "$dir/home"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/"
HOME=$dir/home start "$dir"
answer '^TARVELONDA$' "" result_refused
if id=$(wait_window '^SONUC DOSYASINI KAYDET$'); then
  sleep 0.3
  import -window root "$out/result_dialog.png"
  timeout 10 xdotool windowfocus --sync "$id"
  xdotool type --delay 20 "$dir/home/sonuc.OUT"
  xdotool key Return
else
  fail "no save dialog for the result file"
fi
answer_whole_run
finish 0 "result elsewhere"
cmp -s "$dir/home/sonuc.OUT" "$source_dir/tests/data/example.OUT" ||
  fail "result elsewhere: sonuc.OUT differs from tests/data/example.OUT"

# Two conditions side by side: the comparison window reads every curve's
# value under the pointer.
dir=$out/compare
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/kalkis.tsk"
sed 's/^58.0,  76.0,  1750.0, AMBAR 3/58.0,  76.0,  1100.0, AMBAR 3/' \
  "$source_dir/examples/Tarvelonda.TSK" >"$dir/varis.tsk"
start "$dir" --compare kalkis.tsk varis.tsk
if id=$(wait_window 'KARSILASTIRMASI$'); then
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove --window "$id" $((WIDTH / 3)) $((HEIGHT / 2))
  sleep 0.5
  import -window "$id" "$out/compare.png"
  dark=$(convert "$out/compare.png" -crop "600x16+0+4" -colorspace gray -threshold 50% -format '%[fx:mean]' info:)
  awk -v m="$dark" 'BEGIN { exit !(m < 0.99) }' || fail "compare: no readout under the pointer ($dark)"
else
  fail "no comparison window"
fi
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
program_pid=

# No task file: an error report, exit status 1, no result file.
dir=$out/missing
mkdir -p "$dir"
start "$dir"
answer '^TARVELONDA - HATA$' "" error
finish 1 "missing task file"
[[ -e $dir/Tarvelonda.OUT ]] && fail "missing task file: a result file was created"
grep -q "BULUNAMADI" "$dir/stderr" || fail "missing task file: no report on standard error"

# No display at all: a plain message instead of a crash.
dir=$out/nodisplay
mkdir -p "$dir"
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>"$dir/stderr")
rc=$?
[[ $rc == 1 ]] || fail "no display: exit status $rc"
grep -q "EKRAN YOK" "$dir/stderr" || fail "no display: no message"

# A display that cannot be opened: the same, not an abort. (A number that
# no server here uses.)
n=4321
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
(cd "$dir" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$n timeout 60 "$program" 2>"$dir/stderr2")
rc=$?
[[ $rc == 1 ]] || fail "unreachable display: exit status $rc"
grep -q "EKRAN ACILAMADI" "$dir/stderr2" || fail "unreachable display: no message"

# With a window manager, which may shorten a title bar: the step prompt
# shows the load's title inside as well (see the screenshot); closing a
# window by hand ends the run there, with status 1 and the result file as
# far as it was written.
if command -v openbox >/dev/null; then
  start_window_manager || fail "no window manager"
  dir=$out/wm
  mkdir -p "$dir"
  cp "$source_dir/examples/Tarvelonda.TSK" "$dir/"
  start "$dir"
  answer '^AGIRLIK BILGILER$' E
  answer "^AGIRLIK NO:" ""
  answer "^AGIRLIK NO:" "" step_prompt_wm
  wait_window "^AGIRLIK NO:" >/dev/null || fail "window manager: no third step prompt"
  if form1=$(wait_window '^Form1$'); then
    xdotool windowactivate --sync "$form1" 2>/dev/null
    xdotool key --window "$form1" alt+F4
  else
    fail "window manager: no input check window"
  fi
  finish 1 "window closed by hand"
  grep -q "PENCERE KAPATILDI" "$dir/stderr" || fail "window closed by hand: stderr '$(cat "$dir/stderr")'"
  cmp -s "$out/stop/expected.OUT" "$dir/Tarvelonda.OUT" ||
    fail "window closed by hand: the result file is not the input section"
  kill "$wm_pid" 2>/dev/null
fi

if ((failures > 0)); then
  echo "$failures end-to-end check(s) failed; screenshots in $out"
  exit 1
fi
echo "end-to-end: all checks passed; screenshots in $out"
