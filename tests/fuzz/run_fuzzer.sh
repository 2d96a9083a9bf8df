#!/usr/bin/env bash
# Replays the seed corpus, then fuzzes for a while, printing progress about
# every ten seconds. Any crash, leak, sanitizer report or input slower than
# 10 s fails the run. The inputs the run finds stay in WORK_DIR; a failing
# one is kept there too, with the command that replays it. With --keep the
# new inputs that add coverage are merged into the seed corpus, to be
# committed.
# Usage: run_fuzzer.sh FUZZER SEED_CORPUS WORK_DIR SECONDS [--keep]
set -euo pipefail
fuzzer=$1
seeds=$2
work=$3
seconds=$4
keep=${5:-}
rm -rf "$work/artifacts"
mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
limits=(-timeout=10 -rss_limit_mb=2048)

report_failure() {
  tail -60 "$1"
  for found in "$work"/artifacts/*; do
    [[ -f $found ]] || continue
    echo "failing input: $found"
    echo "replay it with: $fuzzer $found"
    echo "keep it as a regression case: cp $found $seeds/regression-$(basename "$found")"
  done
}

echo "replaying $(ls "$seeds" | wc -l) seed inputs"
if ! "$fuzzer" -runs=0 "${limits[@]}" -artifact_prefix="$work/artifacts/" "$seeds" \
  >"$work/replay.log" 2>&1; then
  report_failure "$work/replay.log"
  exit 1
fi

# libFuzzer's status lines ("#1234 NEW cov: ... exec/s: ...") come at
# irregular moments; show the latest every ten seconds.
"$fuzzer" -max_total_time="$seconds" "${limits[@]}" -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" >"$work/fuzz.log" 2>&1 &
pid=$!
elapsed=0
while kill -0 "$pid" 2>/dev/null; do
  for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  elapsed=$((elapsed + 10))
  if kill -0 "$pid" 2>/dev/null; then
    status=$(grep -E '^#[0-9]+' "$work/fuzz.log" | tail -n 1 || true)
    echo "fuzzing, ${elapsed} s of $seconds: ${status:-starting}"
  fi
done
if ! wait "$pid"; then
  report_failure "$work/fuzz.log"
  echo "fuzzer found a fault"
  exit 1
fi
grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added" \
  "$work/fuzz.log" || true
if [[ $keep == --keep ]]; then
  before=$(ls "$seeds" | wc -l)
  "$fuzzer" -merge=1 "${limits[@]}" "$seeds" "$work/corpus" >"$work/merge.log" 2>&1
  echo "kept $(($(ls "$seeds" | wc -l) - before)) new inputs in $seeds: commit them"
fi
echo "fuzzing: no fault found"
