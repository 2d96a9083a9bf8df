#!/usr/bin/env bash
# Batch mode's speed: 200 copies of the largest task (2000 loads, 2000
# stations) through one `tarvelonda --batch`, set beside the in-process
# time of reading, calculating and writing one such task; then the whole
# process, start to exit, on the example task.
# Usage: batch.sh PROGRAM BENCH_PROGRAM EXAMPLE_TASK [COPIES]
set -euo pipefail
program=$(realpath "$1")
bench=$(realpath "$2")
example=$(realpath "$3")
copies=${4:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The task of BM_ComputeDistributionFull: load k from 0 to 200 m weighing
# k t, 2000 stations over 0 to 200 m.
{
  for i in $(seq 13); do printf 'BASLIK\r\n'; done
  printf 'KARSILASTIRMA GOREVI\r\n'
  for i in $(seq 15 23); do printf 'ACIKLAMA\r\n'; done
  printf '0,200,2000\r\n'
  for i in $(seq 25 28); do printf 'ACIKLAMA\r\n'; done
  printf '2000\r\n'
  for i in $(seq 30 37); do printf 'TABLO\r\n'; done
  for k in $(seq 2000); do printf '0,200,%d,AMBAR %d\r\n' "$k" "$k"; done
} >"$work/full.tsk"
for i in $(seq -w "$copies"); do cp "$work/full.tsk" "$work/full_$i.tsk"; done
rm "$work/full.tsk"

now() { date +%s%N; }
best=
for run in 1 2 3; do
  start=$(now)
  "$program" --batch "$work"/full_*.tsk >/dev/null
  elapsed=$(($(now) - start))
  if [[ -z $best ]] || ((elapsed < best)); then best=$elapsed; fi
done
per_task=$(awk -v ns="$best" -v n="$copies" 'BEGIN { printf "%.3f", ns / n / 1e6 }')

# The in-process figures, from the same machine and the same build.
csv=$("$bench" --benchmark_filter='BM_ReadAndWriteFull|BM_ComputeDistributionFull' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
median() { awk -F, -v name="\"$1_median\"" '$1 == name { print $3 }' <<<"$csv"; }
compute=$(median BM_ComputeDistributionFull)
readwrite=$(median BM_ReadAndWriteFull)
in_process=$(awk -v a="$compute" -v b="$readwrite" 'BEGIN { printf "%.3f", a + b }')

# The example task, start to exit, median of 21 runs.
mkdir "$work/ornek"
cp "$example" "$work/ornek/Tarvelonda.TSK"
times=()
for i in $(seq 21); do
  start=$(now)
  "$program" --batch "$work/ornek" >/dev/null
  times+=($((($(now) - start) / 1000)))
done
example_us=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 11p)

echo "batch, $copies tasks of 2000 loads x 2000 stations on $(nproc) cores: best of 3 runs $((best / 1000000)) ms"
echo "  per task:                      $per_task ms"
echo "  in process, one task:          $in_process ms (calculate $compute ms + read and write $readwrite ms, medians)"
echo "example task, whole --batch process: median $(awk -v us="$example_us" 'BEGIN { printf "%.1f", us / 1000 }') ms"
