#!/usr/bin/env bash
# Replays the seed corpus, then fuzzes for a while. Any crash, leak,
# sanitizer report or input slower than 10 s fails the run; what it found
# is left in the work folder, to be added to the seed corpus as a
# regression case once fixed.
# Usage: run_fuzzer.sh FUZZER SEED_CORPUS WORK_DIR SECONDS
set -euo pipefail
fuzzer=$1
seeds=$2
work=$3
seconds=$4
mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

echo "replaying $(ls "$seeds" | wc -l) seed inputs"
"$fuzzer" -runs=0 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" "$seeds" \
  >"$work/replay.log" 2>&1 || { tail -40 "$work/replay.log"; exit 1; }

"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" \
  >"$work/fuzz.log" 2>&1 || { tail -60 "$work/fuzz.log"; echo "fuzzer found a fault"; exit 1; }
grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added" \
  "$work/fuzz.log" || true
echo "fuzzing: no fault found"
