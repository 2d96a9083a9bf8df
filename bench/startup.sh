#!/usr/bin/env bash
# Time from starting the program to its first prompt on screen, under Xvfb.
# Usage: startup.sh PROGRAM TASK_FILE [RUNS]
set -euo pipefail
program=$(realpath "$1")
task=$(realpath "$2")
runs=${3:-15}
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cp "$task" "$work/Tarvelonda.TSK"

times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  (cd "$work" && exec "$program" >/dev/null 2>&1) &
  pid=$!
  until xdotool search --onlyvisible --name '^AGIRLIK BILGILER$' >/dev/null 2>&1; do
    sleep 0.002
  done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  times+=($(((end - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to first prompt, $runs runs (ms): ${sorted[*]}"
echo "median: ${sorted[$((runs / 2))]} ms"
