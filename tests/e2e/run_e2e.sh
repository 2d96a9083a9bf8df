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

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool (scripts/test installs it)"
    exit 1
  fi
done

# A display of our own, on a free number chosen by the server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $out/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$out/display")"
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits for a visible window whose title matches the pattern; prints its id.
wait_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Answers the prompt titled like $1 with the text $2 and Enter, then waits
# until the dialog has closed. $3, if given, names a screenshot to take first.
answer() {
  local id
  if ! id=$(wait_window "$1"); then
    fail "no window titled '$1'"
    return 1
  fi
  sleep 0.1
  [[ $# -ge 3 ]] && import -window root "$out/$3.png"
  timeout 10 xdotool windowfocus --sync "$id"
  [[ -n $2 ]] && xdotool type --delay 20 "$2"
  xdotool key Return
  for _ in $(seq 200); do
    xdotool getwindowname "$id" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "prompt '$1' did not close"
  return 1
}

# Starts the program in the folder $1, with the further arguments given.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec "$program" "$@" >"$dir/stdout" 2>"$dir/stderr") &
  program_pid=$!
}

finish() {
  local expected=$1 name=$2 rc
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "$name: the program did not end"
    kill "$program_pid"
  fi
  wait "$program_pid"
  rc=$?
  program_pid=
  [[ $rc == "$expected" ]] || fail "$name: exit status $rc, expected $expected"
}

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

# While the graph's pause waits: the strip along the bottom of the graph
# window reads the value under the pointer, and Ctrl+S saves the picture,
# the save dialog offering a name beside the result file.
graph_id=$(wait_window "KESITTE AMBAR/TANK YUKU DAGILIMI") || fail "no graph window"
wait_window '^DEVAM BOLUMU$' >/dev/null || fail "no graph pause"
if [[ -n ${graph_id:-} ]]; then
  eval "$(xdotool getwindowgeometry --shell "$graph_id")"
  strip_dark() {
    import -window "$graph_id" "$out/$1.png"
    # The left part of the strip: the prompt may cover the rest.
    convert "$out/$1.png" -crop "250x16+0+$((HEIGHT - 18))" -colorspace gray \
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
answer '^AGIRLIK BILGILER$' ""
answer '^ $' ""
answer '^DEVAM BOLUMU$' ""
answer '^PROGRAM SONU$' ""
finish 0 "named task file"
cmp -s "$dir/kosullar/kalkis.OUT" "$source_dir/tests/data/example.OUT" ||
  fail "named task file: kalkis.OUT differs from tests/data/example.OUT"
[[ -e $dir/Tarvelonda.OUT || -e $dir/kosullar/Tarvelonda.OUT ]] &&
  fail "named task file: a Tarvelonda.OUT was written"
[[ -s $dir/stderr ]] && fail "named task file: standard error holds '$(cat "$dir/stderr")'"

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

# A display that cannot be opened: the same, not an abort.
(cd "$dir" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4321 "$program" 2>"$dir/stderr2")
rc=$?
[[ $rc == 1 ]] || fail "unreachable display: exit status $rc"
grep -q "EKRAN ACILAMADI" "$dir/stderr2" || fail "unreachable display: no message"

if ((failures > 0)); then
  echo "$failures end-to-end check(s) failed; screenshots in $out"
  exit 1
fi
echo "end-to-end: all checks passed; screenshots in $out"
