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
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cp "$task" "$work/Tarvelonda.TSK"

times=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  (cd "$work" && exec "$program" >/dev/null 2>&1) &
  pid=$!
  # At most ten seconds: a program that shows no prompt fails the bench.
  deadline=$((start + 10000000000))
  until xdotool search --onlyvisible --name '^AGIRLIK BILGILER$' >/dev/null 2>&1; do
    if (($(date +%s%N) > deadline)) || ! kill -0 "$pid" 2>/dev/null; then
      echo "run $i: no prompt appeared within 10 s" >&2
      kill "$pid" 2>/dev/null
      exit 1
    fi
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
