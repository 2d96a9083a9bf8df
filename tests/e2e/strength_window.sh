#!/usr/bin/env bash
# The strength windows in a real X server (Xvfb) with a window manager:
# the example condition's window after its report is written, the values
# under the pointer read off its strip by OCR, Ctrl+S, closing it by hand;
# then two conditions compared in one window.
# Usage: strength_window.sh PROGRAM SOURCE_DIR OUTPUT_DIR
set -u
program=$1
source_dir=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
command -v tesseract >/dev/null || { echo "missing tesseract (scripts/test installs it)"; exit 1; }

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_window_manager || exit 1
focus_command=windowactivate

# Moves the pointer to ($2, $3) of window $1, keeps the window's picture
# as $out/$4.png and its readout strip as $out/$4_strip.png.
strip_image() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.5
  timeout 10 import -window "$1" "$out/$4.png"
  convert "$out/$4.png" -crop "900x20+0+0" +repage -colorspace gray -resize 400% \
    -threshold 55% "$out/$4_strip.png"
}
# The same, printing the strip's line read by OCR.
strip_text() {
  strip_image "$@"
  timeout 20 tesseract "$out/$4_strip.png" - --psm 7 2>/dev/null | tr -s ' ' | head -n 1
}

dir=$out/ornek
cp -r "$source_dir/examples" "$dir"
start "$dir" --strength GEMI.toml Tarvelonda.TSK
if id=$(wait_window '^TARVELONDA - BOYUNA MUKAVEMET \(SAKIN SU\)'); then
  sleep 0.5  # mapped and framed by the window manager
  # Written before the window shows.
  grep -q "^ SINIR DURUMU: UYGUN" "$dir/Tarvelonda.MUK" || fail "window: no report before it"
  grep -q "^TAMAM .* UYGUN .*Tarvelonda.TSK$" "$dir/stdout" || fail "window: status line '$(cat "$dir/stdout")'"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # Left of the plots nothing is read; in the middle x, SF and BM with
  # their shares of the allowables (x = 58 m or so at half the width; OCR
  # may misread a digit).
  strip_image "$id" 10 $((HEIGHT / 2)) strength_outside
  blank=$(convert "$out/strength_outside_strip.png" -format '%[fx:mean]' info:)
  [[ $blank == 1 ]] || fail "readout off the plots: the strip is not empty ($blank)"
  text=$(strip_text "$id" $((WIDTH / 2)) $((HEIGHT / 2)) strength_window)
  echo "strength readout: $text"
  [[ $text =~ X\ ?=\ ?[0-9]{2}\.[0-9]{3}\ ?m.*KESME\ -?[0-9]+\.[0-9].*%[0-9]+\.[0-9].*MOMENT\ -?[0-9]+\.[0-9].*%[0-9]+\.[0-9] ]] ||
    fail "readout under the pointer: '$text'"
  # Ctrl+S proposes the picture beside the task.
  timeout 10 xdotool windowactivate --sync "$id" 2>/dev/null
  xdotool key ctrl+s
  answer '^RESMI KAYDET$' "" strength_save
  for _ in $(seq 100); do [[ -s $dir/Tarvelonda_mukavemet.png ]] && break; sleep 0.05; done
  [[ $(head -c 8 "$dir/Tarvelonda_mukavemet.png" 2>/dev/null | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] ||
    fail "Ctrl+S did not save Tarvelonda_mukavemet.png beside the task"
  timeout 10 import -window root "$out/strength_screen.png"
  timeout 10 xdotool windowactivate --sync "$id" 2>/dev/null
  xdotool key alt+F4
  finish 0 "strength window closed"
else
  fail "no strength window: $(cat "$dir/stderr")"
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=
fi

# Two conditions on one scale, each read under the pointer by its file.
start "$dir" --compare --strength GEMI.toml Tarvelonda.TSK Orta_Ambarlar_Agir.TSK
if id=$(wait_window '^TARVELONDA - BOYUNA MUKAVEMET KARSILASTIRMASI'); then
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  text=$(strip_text "$id" $((WIDTH / 2)) $((HEIGHT / 2)) strength_compare)
  echo "comparison readout: $text"
  # (OCR may read the underscores and dots as blanks, or add one.)
  [[ $text =~ Tarvelonda.{0,3}TSK:\ ?KESME.*Orta.Ambarlar.Agir.{0,3}TSK:\ ?KESME ]] ||
    fail "comparison readout: '$text'"
  timeout 10 xdotool windowactivate --sync "$id" 2>/dev/null
  xdotool key alt+F4
  finish 0 "strength comparison closed"
else
  fail "no strength comparison window: $(cat "$dir/stderr")"
fi

if ((failures > 0)); then
  echo "$failures strength window check(s) failed; screenshots in $out"
  exit 1
fi
echo "strength windows: all passed"
