#!/usr/bin/env bash
# Batch mode's speed: 200 copies of the largest task (2000 loads, 2000
# stations) through one `tarvelonda --batch`, set beside the in-process
# time of the same work for one such task (BM_BatchTaskFull: reading with
# the trace, the findings, the calculation, the result file); what the
# findings and the trace cost beside the calculation; then the whole
# process, start to exit, on the example task. The machine may be shared:
# every figure is the best of its runs.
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
csv=$("$bench" --benchmark_filter='BM_BatchTaskFull|BM_ComputeDistributionFull|BM_ReadFull' \
  --benchmark_repetitions=10 --benchmark_format=csv 2>/dev/null)
best_of() { awk -F, -v name="\"$1\"" '$1 == name && (min == "" || $3 < min) { min = $3 } END { print min }' <<<"$csv"; }
compute=$(best_of BM_ComputeDistributionFull)
in_process=$(best_of BM_BatchTaskFull)
read_alone=$(best_of BM_ReadFull/0)
read_found=$(best_of BM_ReadFull/1)
findings=$(awk -v a="$read_found" -v b="$read_alone" -v c="$compute" \
  'BEGIN { printf "%.3f ms, %.1f%% of the calculation", a - b, 100 * (a - b) / c }')

# The example task, start to exit, median of 21 runs.
mkdir "$work/ornek"
cp "$example" "$work/ornek/Tarvelonda.TSK"
times=()
for i in $(seq 21); do
  start=$(now)
  "$program" --batch "$work/ornek" >/dev/null 2>&1
  times+=($((($(now) - start) / 1000)))
done
example_us=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 11p)

echo "batch, $copies tasks of 2000 loads x 2000 stations on $(nproc) cores: best of 3 runs $((best / 1000000)) ms"
echo "  per task:                      $per_task ms"
echo "  in process, one task:          $in_process ms (BM_BatchTaskFull, best of 10; calculation alone $compute ms)"
echo "  findings and trace:            $findings (BM_ReadFull/1 - BM_ReadFull/0)"
echo "example task, whole --batch process: median $(awk -v us="$example_us" 'BEGIN { printf "%.1f", us / 1000 }') ms"
