#!/usr/bin/env bash
# The windowed program on Windows, under Wine on Xvfb, driven by key
# presses as a person would: the example to its end (with the value under
# the pointer and Ctrl+S), a step prompt's titles, the strength window,
# the error box of a task with a fault, and generated tasks whose result
# files must be byte for byte those of the Linux build. Screenshots stay in the output folder.
# Usage: gui_e2e.sh WINDOWS_BUILD_DIR SOURCE_DIR OUTPUT_DIR COMPARE_DIR [COUNT]
# COMPARE_DIR is batch_compare.sh's output: its tasks/ and the Linux
# build's results in linux/.
set -u
win_build=$(realpath "$1")
source_dir=$(realpath "$2")
out=$3
compare=$(realpath "$4")
count=${5:-50}
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
# shellcheck source=tests/windows/wine_desktop.sh
source "$source_dir/tests/windows/wine_desktop.sh"

# Answers every prompt and box with Enter until the program ends.
drive_to_end() {
  local id
  for _ in $(seq 400); do
    kill -0 "$program_pid" 2>/dev/null || return 0
    id=$(xdotool search --onlyvisible --name '^(AGIRLIK BILGILER| |DEVAM BOLUMU|PROGRAM SONU|TARVELONDA - HATA)$' 2>/dev/null | head -n 1)
    if [[ -n $id ]]; then
      timeout 10 xdotool windowactivate --sync "$id" 2>/dev/null
      sleep 0.05
      xdotool key Return
      for _ in $(seq 100); do
        xdotool getwindowname "$id" >/dev/null 2>&1 || break
        sleep 0.05
      done
    else
      sleep 0.05
    fi
  done
}

# Whether the picture has the curve's colour (the graph's dark red unless
# another is given).
shows_curve() {
  local red
  red=$(convert "$1" -fuzz 12% -fill black -opaque "${2:-rgb(128,0,0)}" -fill white +opaque black \
    -format '%[fx:mean]' info: 2>/dev/null)
  awk -v m="${red:-1}" 'BEGIN { exit !(m < 1) }'
}

# Moves the pointer to the fraction $2/$3 of the width and half the height
# of window $1, keeps the window's picture as $out/$4.png and prints the
# first line of its readout strip ($5 pixels wide, $6 high), read by OCR.
pointer_readout() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --window "$1" $((WIDTH * $2 / $3)) $((HEIGHT / 2))
  sleep 0.5
  import -window "$1" "$out/$4.png"
  convert "$out/$4.png" -crop "$5x$6+0+0" +repage -resize 400% -colorspace gray "$out/$4_readout.png"
  tesseract "$out/$4_readout.png" - 2>/dev/null | tr -s ' ' | head -n 1
}

# 1. The example: both windows, the readout while the graph waits, Ctrl+S.
dir=$out/example
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/"
start "$dir"
if form1=$(wait_window '^Form1$'); then
  form1_width_96=$(xdotool getwindowgeometry --shell "$form1" | sed -n 's/^WIDTH=//p')
fi
answer '^AGIRLIK BILGILER$' "" first_prompt
answer '^ $' "" input_check
if graph_id=$(wait_window "KESITTE AMBAR/TANK YUKU DAGILIMI") && wait_window '^DEVAM BOLUMU$' >/dev/null; then
  # The middle of the window is the middle of the ship: station 21 of 41,
  # at 60 m, with the example's value there (Tarvelonda.OUT).
  readout=$(pointer_readout "$graph_id" 1 2 graph_pointer 500 16)
  [[ $readout == *"KESIT 21"*"60.000"*"110.55"* ]] || fail "readout under the pointer: '$readout'"
  # A click makes the graph window the active one, as a user's would.
  xdotool click 1
  sleep 0.3
  xdotool key ctrl+s
  answer '^RESMI KAYDET$' "" save_dialog
  for _ in $(seq 300); do [[ -s $dir/Tarvelonda.png ]] && break; sleep 0.1; done
  sleep 0.5
  [[ $(head -c 4 "$dir/Tarvelonda.png" 2>/dev/null | tail -c 3) == PNG ]] || fail "Ctrl+S: no PNG"
  shows_curve "$dir/Tarvelonda.png" || fail "Ctrl+S: the PNG does not show the curve"
  # Back to the prompt with a click, as a user would.
  xdotool mousemove --window "$(wait_window '^DEVAM BOLUMU$')" 20 20 click 1
  sleep 0.3
else
  fail "example: no graph window and pause"
fi
answer '^DEVAM BOLUMU$' "" graph
answer '^PROGRAM SONU$' "" closing
finish 0 "example"
cmp -s "$dir/Tarvelonda.OUT" "$source_dir/tests/data/example.OUT" ||
  fail "example: Tarvelonda.OUT differs from the Linux build's"

# 2. Stepping through a task of three loads: the titles the Linux program
# shows.
dir=$out/steps
mkdir -p "$dir"
{
  for i in $(seq 13); do printf 'BASLIK\r\n'; done
  printf 'UC YUK\r\n'
  for i in $(seq 15 23); do printf 'ACIKLAMA\r\n'; done
  printf '0,40,5\r\n'
  for i in $(seq 25 28); do printf 'ACIKLAMA\r\n'; done
  printf '3\r\n'
  for i in $(seq 30 37); do printf 'TABLO\r\n'; done
  printf '5,12.25,30,TANK 3\r\n0,40,80,"AMBAR 1, ALT"\r\n20,30,12.5,GUVERTE\r\n'
} >"$dir/Tarvelonda.TSK"
start "$dir"
answer '^AGIRLIK BILGILER$' E
expected=("AGIRLIK NO: 1 - (    5.000,  12.250)m -   30.0 ton - TANK 3"
  "AGIRLIK NO: 2 - (    0.000,  40.000)m -   80.0 ton - AMBAR 1, ALT"
  "AGIRLIK NO: 3 - (   20.000,  30.000)m -   12.5 ton - GUVERTE")
for i in 0 1 2; do
  if id=$(wait_window "^AGIRLIK NO:"); then
    [[ $(xdotool getwindowname "$id") == "${expected[$i]}" ]] ||
      fail "step $((i + 1)): title '$(xdotool getwindowname "$id")'"
    if ((i == 1)); then answer "^AGIRLIK NO:" "" step_prompt; else answer "^AGIRLIK NO:" ""; fi
  else
    fail "no step prompt $((i + 1))"
  fi
done
drive_to_end
finish 0 "steps"

# 3. A task with a fault: the error box, and status 1.
dir=$out/fault
mkdir -p "$dir"
sed '24s/.*/0,ABC,5\r/' "$source_dir/tests/data/golden.TSK" >"$dir/Tarvelonda.TSK"
start "$dir"
answer '^TARVELONDA - HATA$' "" error_box
finish 1 "fault"
[[ -e $dir/Tarvelonda.OUT ]] && fail "fault: a result file was written"

# 4. Two conditions compared: the window, the intensities under the
# pointer, closing it; and the picture written without a window.
dir=$out/compare
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/kalkis.tsk"
sed 's/^22.0,  40.0,  1650.0/22.0,  40.0,   900.0/' "$source_dir/examples/Tarvelonda.TSK" >"$dir/varis.tsk"
start "$dir" --compare kalkis.tsk varis.tsk
if compare_id=$(wait_window 'KOSULLARI KARSILASTIRMASI$'); then
  sleep 0.5
  readout=$(pointer_readout "$compare_id" 1 3 comparison 700 18)
  # A third of the way along: in hold 5, where departure has 104.99 t/m
  # and arrival (900 t instead of 1650 t there) 63.32 t/m.
  [[ $readout == *"ARA DEGER"*"kalkis.tsk: 104.99"*"63.32"* ]] ||
    fail "comparison readout under the pointer: '$readout'"
  xdotool windowactivate --sync "$compare_id" 2>/dev/null
  xdotool key alt+F4
  finish 0 "comparison window"
else
  fail "no comparison window"
  finish 0 "comparison window"
fi
(cd "$dir" && wine "$win_build/tarvelonda.com" --compare kalkis.tsk varis.tsk --out karsilastirma.png \
  >/dev/null 2>"$dir/compare.err") || fail "--compare --out png: $(cat "$dir/compare.err")"
[[ $(head -c 4 "$dir/karsilastirma.png" 2>/dev/null | tail -c 3) == PNG ]] || fail "--compare --out png: no PNG"
shows_curve "$dir/karsilastirma.png" 'rgb(0,0,200)' || fail "--compare --out png: no curve in it"

# 4b. The example ship's strength: its report first, then its window, the
# SF and BM with their shares under the pointer, closing it.
dir=$out/strength
mkdir -p "$dir"
cp -r "$source_dir/examples/." "$dir/"
start "$dir" --strength GEMI.toml Tarvelonda.TSK
if strength_id=$(wait_window '^TARVELONDA - BOYUNA MUKAVEMET \(SAKIN SU\)'); then
  sleep 0.5
  [[ -s $dir/Tarvelonda.MUK ]] || fail "strength window: no report before it"
  readout=$(pointer_readout "$strength_id" 1 2 strength 900 20)
  [[ $readout =~ X\ ?=\ ?[0-9]{2}\.[0-9]{3}\ ?m.*KESME.*%.*MOMENT.*% ]] ||
    fail "strength readout under the pointer: '$readout'"
  xdotool windowactivate --sync "$strength_id" 2>/dev/null
  xdotool key alt+F4
  finish 0 "strength window"
else
  fail "no strength window"
  finish 0 "strength window"
fi

# 5. At 144 dots per inch (150 %): the windows grow with the DPI, the
# prompt stays on the screen.
restart_wine 144
dir=$out/dpi144
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/"
start "$dir"
if form1=$(wait_window '^Form1$') && prompt=$(wait_window '^AGIRLIK BILGILER$'); then
  sleep 0.5
  import -window root "$out/dpi144.png"
  width=$(xdotool getwindowgeometry --shell "$form1" | sed -n 's/^WIDTH=//p')
  awk -v w="$width" -v v="${form1_width_96:-0}" 'BEGIN { exit !(v > 0 && w / v > 1.47 && w / v < 1.53) }' ||
    fail "144 dpi: Form1 is $width pixels wide, at 96 dpi ${form1_width_96:-?}"
  eval "$(xdotool getwindowgeometry --shell "$prompt")"
  ((X >= 0 && Y >= 0 && X + WIDTH <= screen_width && Y + HEIGHT <= screen_height)) ||
    fail "144 dpi: the prompt at $X,$Y (${WIDTH}x$HEIGHT) leaves the screen"
else
  fail "144 dpi: no windows"
fi
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
program_pid=
restart_wine 96

# 6. Generated tasks through the windows, every prompt answered with Enter.
dir=$out/generated
mkdir -p "$dir"
same=0
# Runs one task to its end; prints its exit status.
run_generated() {
  start "$dir" "$1"
  drive_to_end
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid"
  echo $?
  program_pid=
}

for name in $(cd "$compare/tasks" && ls | head -n "$count"); do
  cp "$compare/tasks/$name" "$dir/"
  expected=$(grep -q "^TAMAM .* [^ ]*$name\$" "$compare/linux.out" && echo 0 || echo 1)
  rm -f "$dir/${name%.*}.OUT"
  rc=$(run_generated "$name")
  if [[ $rc != 0 ]] && ! grep -q "HATA" "$dir/stderr"; then
    # A failure the program did not tell of: Wine itself failed to start
    # or run it (seen on a loaded machine, also with the exit status 1 a
    # task with a fault has). Once more, and say so.
    echo "  $name: exit status $rc without a message from the program; run again." \
      "Wine said: $(tr -d '\r' <"$dir/stderr" | head -n 3)"
    rc=$(run_generated "$name")
  fi
  cp "$dir/stderr" "$dir/${name%.*}.stderr"
  [[ $rc == "$expected" ]] ||
    fail "$name: exit status $rc, expected $expected: $(tr -d '\r' <"$dir/stderr" | head -n 3)"
  [[ $rc == 0 ]] || grep -q "HATA" "$dir/stderr" || fail "$name: failed without the program's message"
  result=${name%.*}.OUT
  if [[ -e $compare/linux/$result || -e $dir/$result ]]; then
    if cmp -s "$compare/linux/$result" "$dir/$result"; then
      same=$((same + 1))
    else
      fail "$result differs from the Linux build's" \
        "$([[ -e $dir/$result ]] || echo "(not written)") stderr: $(tr -d '\r' <"$dir/stderr" | head -n 3)"
    fi
  fi
done
echo "windowed runs under Wine, result files the same as on Linux: $same"

if ((failures > 0)); then
  echo "$failures Windows window check(s) failed; screenshots in $out"
  exit 1
fi
echo "Windows windows: all checks passed; screenshots in $out"
