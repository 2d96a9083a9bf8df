#!/usr/bin/env bash
# Replays the seed corpus, then fuzzes for a while. Any crash, leak,
# sanitizer report or input slower than 10 s fails the run. Every input the
# run finds is kept in the seed corpus as a regression case: a failing one
# under its artifact name, and the new inputs that reach code the corpus did
# not (merged, so only those that add coverage). Commit what appears there.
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

keep_findings() {
  for found in "$work"/artifacts/*; do
    [[ -f $found ]] && cp "$found" "$seeds/regression-$(basename "$found")"
  done
  "$fuzzer" -merge=1 -timeout=10 -rss_limit_mb=2048 "$seeds" "$work/corpus" \
    >"$work/merge.log" 2>&1 || true
}

if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" \
  >"$work/fuzz.log" 2>&1; then
  tail -60 "$work/fuzz.log"
  keep_findings
  echo "fuzzer found a fault; the input is now in $seeds"
  exit 1
fi
keep_findings
grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added" \
  "$work/fuzz.log" || true
echo "fuzzing: no fault found"
