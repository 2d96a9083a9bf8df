#!/usr/bin/env bash
# Instructions executed from starting the program to its first prompt on
# screen, under Xvfb and callgrind: a figure that does not move with the
# machine's load, for comparing two builds on a shared machine. Also names
# the shares of the largest parts: the dynamic loader, the toolkit's start,
# the font list, the prompt's buttons and the rest.
# Usage: startup_instructions.sh PROGRAM TASK_FILE
set -euo pipefail
program=$(realpath "$1")
task=$(realpath "$2")
for tool in valgrind callgrind_control callgrind_annotate; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool (apt-get install valgrind)"
    exit 1
  fi
done
work=$(mktemp -d)
out=$work
# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"
trap 'cleanup; rm -rf "$work"' EXIT
cp "$task" "$work/Tarvelonda.TSK"

(cd "$work" && exec valgrind --tool=callgrind --callgrind-out-file="$work/profile.%p" \
  "$program" >"$work/valgrind.log" 2>&1) &
program_pid=$!
# Under callgrind the program runs some fifty times slower: a minute at most.
for _ in $(seq 1200); do
  xdotool search --onlyvisible --name '^AGIRLIK BILGILER$' >/dev/null 2>&1 && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.05
done
if ! xdotool search --onlyvisible --name '^AGIRLIK BILGILER$' >/dev/null 2>&1; then
  echo "no prompt appeared within a minute: $(tail -n 5 "$work/valgrind.log")"
  exit 1
fi
# The counts up to now, written as a part of their own; what follows (the
# cursor blinking) is not counted.
callgrind_control --dump=prompt "$program_pid" >/dev/null 2>&1
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
profile=$(ls "$work"/profile.*.1)
total=$(sed -n 's/^summary: //p' "$profile")
echo "instructions to first prompt: $total"
annotated=$(callgrind_annotate --inclusive=yes --threshold=100 "$profile" 2>/dev/null)
share() {
  local count
  count=$(grep -m 1 -F "$2" <<<"$annotated" | awk '{gsub(",", "", $1); print $1}')
  printf '  %-34s %12s  %3d%%\n' "$1" "${count:-0}" $((${count:-0} * 100 / total))
}
share "dynamic loader" "rtld.c:_dl_start "
share "toolkit start (QApplication)" ":QApplication::QApplication("
share "font list (fontconfig)" ":QFontconfigDatabase::populateFontDatabase()"
share "prompt's buttons and their icons" ":QDialogButtonBox::QDialogButtonBox("
share "translations" ":QTranslator::load("
share "task read" "::ReadTaskFile("
share "findings" "::TaskFindings("
