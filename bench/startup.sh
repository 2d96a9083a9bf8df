#!/usr/bin/env bash
# Time from starting the program to its first prompt on screen, under Xvfb.
# Usage: startup.sh PROGRAM TASK_FILE [RUNS]
set -euo pipefail
program=$(realpath "$1")
task=$(realpath "$2")
runs=${3:-15}
work=$(mktemp -d)
# The same Xvfb of our own as the end-to-end tests.
out=$work
# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/../tests/e2e/xvfb.sh"
trap 'cleanup; rm -rf "$work"' EXIT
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
