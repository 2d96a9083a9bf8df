#!/usr/bin/env bash
# The Windows build under Wine against the Linux build: the unit tests, and
# batch runs over the example, the golden task and generated tasks, whose
# result files must be byte for byte the same; messages must name Windows
# paths; task files with LF and CR LF line ends must both read.
# Usage: batch_compare.sh WINDOWS_BUILD_DIR LINUX_PROGRAM SOURCE_DIR OUTPUT_DIR [COUNT]
set -u
win_build=$(realpath "$1")
linux=$(realpath "$2")
source_dir=$(realpath "$3")
out=$4
count=${5:-300}
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
export WINEPREFIX=$win_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Wine writes CR LF to a pipe, as Windows programs do.
wine_run() { wine "$@" 2>&1 | tr -d '\r'; }

echo "unit tests under Wine"
if ! wine "$win_build/tarvelonda_tests.exe" --gtest_brief=1 >"$out/unit.log" 2>&1; then
  tr -d '\r' <"$out/unit.log" | tail -40
  fail "unit tests under Wine"
else
  tr -d '\r' <"$out/unit.log" | tail -n 2
fi

mkdir -p "$out/tasks"
awk -v DIR="$out/tasks" -v COUNT="$count" -f "$source_dir/tests/windows/make_tasks.awk"
cp "$source_dir/examples/Tarvelonda.TSK" "$out/tasks/ornek_crlf.tsk"
tr -d '\r' <"$source_dir/examples/Tarvelonda.TSK" >"$out/tasks/ornek_lf.tsk"
cp "$source_dir/tests/data/golden.TSK" "$out/tasks/golden.tsk"
sed '24s/.*/0,ABC,5\r/' "$source_dir/tests/data/golden.TSK" >"$out/tasks/bozuk.tsk"
cp -r "$out/tasks" "$out/linux"
cp -r "$out/tasks" "$out/windows"
names=$(cd "$out/tasks" && ls)

echo "batch: $(echo "$names" | wc -l) tasks on Linux and under Wine"
# shellcheck disable=SC2086
(cd "$out/linux" && "$linux" --batch $names >../linux.out 2>../linux.err)
# shellcheck disable=SC2086
(cd "$out/windows" && wine "$win_build/tarvelonda.com" --batch $names >../windows.raw 2>../windows.err)
tr -d '\r' <"$out/windows.raw" >"$out/windows.out"

same=0
for name in $names; do
  result=${name%.*}.OUT
  if [[ -e $out/linux/$result && -e $out/windows/$result ]]; then
    if cmp -s "$out/linux/$result" "$out/windows/$result"; then
      same=$((same + 1))
    else
      fail "$result differs between Linux and Windows"
    fi
  elif [[ -e $out/linux/$result || -e $out/windows/$result ]]; then
    fail "$result written by one build only"
  fi
done
echo "result files byte for byte the same: $same"
# The summary lines agree but for the paths.
cut -d' ' -f1-5 <(tr -s ' ' <"$out/linux.out") >"$out/linux.fields"
cut -d' ' -f1-5 <(tr -s ' ' <"$out/windows.out") >"$out/windows.fields"
cmp -s "$out/linux.fields" "$out/windows.fields" || fail "batch summaries differ"
ok=$(grep -c '^TAMAM' "$out/linux.out")
echo "tasks that ran to the end: $ok, that failed: $(grep -c '^HATA' "$out/linux.out")"
((ok > count / 2)) || fail "too few generated tasks ran to the end ($ok)"
grep -q "^TAMAM .* [A-Z]:\\\\.*\\\\ornek_lf.tsk$" "$out/windows.out" || fail "LF task: $(grep ornek_lf "$out/windows.out")"
grep -q "^TAMAM     10175.00    41      61.901       3 [A-Z]:\\\\.*\\\\ornek_crlf.tsk$" "$out/windows.out" ||
  fail "CR LF task: $(grep ornek_crlf "$out/windows.out")"
cmp -s "$out/windows/ornek_lf.OUT" "$source_dir/tests/data/example.OUT" || fail "LF task: report differs"
# Messages name the Windows path of the file and the line.
tr -d '\r' <"$out/windows.err" | grep -q "^HATA: GOREV DOSYASI '[A-Z]:\\\\.*\\\\bozuk.tsk', SATIR 24: HESAP ARALIGI BITISI ICIN SAYI BEKLENIYORDU, 'ABC' BULUNDU$" ||
  fail "error message: $(tr -d '\r' <"$out/windows.err" | grep bozuk)"

# A folder with Turkish letters, as a user name on Windows has them: the
# command line read as UTF-16, the path made from wide text, and UTF-8 in
# the summary. Wine reads its Unix command line in the locale's encoding.
mkdir -p "$out/windows/Şükrü"
cp "$source_dir/examples/Tarvelonda.TSK" "$out/windows/Şükrü/kalkış.tsk"
(cd "$out/windows" && LANG=C.UTF-8 wine "$win_build/tarvelonda.com" --batch --graph svg --csv \
  "Şükrü/kalkış.tsk" >../turkish.raw 2>../turkish.err)
tr -d '\r' <"$out/turkish.raw" >"$out/turkish.out"
grep -q "^TAMAM     10175.00    41      61.901       3 [A-Z]:\\\\.*\\\\Şükrü\\\\kalkış.tsk$" "$out/turkish.out" ||
  fail "Turkish path: '$(cat "$out/turkish.out")' '$(tr -d '\r' <"$out/turkish.err")'"
cmp -s "$out/windows/Şükrü/kalkış.OUT" "$source_dir/tests/data/example.OUT" || fail "Turkish path: report differs"
grep -q ">Q (t/m)</text>" "$out/windows/Şükrü/kalkış.svg" || fail "Turkish path: no SVG graph"
[[ -s "$out/windows/Şükrü/kalkış.csv" ]] || fail "Turkish path: no station table"
# The comparison names the files as the batch does: UTF-8 in the legend
# and the table of its picture, not read again in the 8-bit code page.
cp "$source_dir/tests/data/golden.TSK" "$out/windows/Şükrü/varış.tsk"
(cd "$out/windows/Şükrü" && LANG=C.UTF-8 wine "$win_build/tarvelonda.com" --compare kalkış.tsk varış.tsk \
  --out karşılaştırma.svg >/dev/null 2>../../compare_tr.err) ||
  fail "Turkish comparison: $(tr -d '\r' <"$out/compare_tr.err")"
for name in kalkış.tsk varış.tsk; do
  grep -q ">$name  -  " "$out/windows/Şükrü/karşılaştırma.svg" || fail "Turkish comparison: $name not in the legend"
  grep -q ">$name</text>" "$out/windows/Şükrü/karşılaştırma.svg" || fail "Turkish comparison: $name not in the table"
done
(cd "$out/windows" && LANG=C.UTF-8 wine "$win_build/tarvelonda.com" --check "Şükrü" >../check.raw 2>&1)
tr -d '\r' <"$out/check.raw" | grep -q "Şükrü\\\\kalkış.tsk:24: UYARI: EGRININ AGIRLIK MERKEZI" ||
  fail "--check under Wine: '$(tr -d '\r' <"$out/check.raw")'"

# The strength picture painted with GDI+, with no window: a PNG.
mkdir -p "$out/windows/ship"
cp -r "$source_dir/examples/." "$out/windows/ship/"
(cd "$out/windows/ship" && wine "$win_build/tarvelonda.com" --strength GEMI.toml Tarvelonda.TSK \
  --out kosul.png >../strength_png.raw 2>&1) ||
  fail "--strength --out png under Wine: '$(tr -d '\r' <"$out/windows/strength_png.raw")'"
[[ $(head -c 8 "$out/windows/ship/kosul.png" 2>/dev/null | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] ||
  fail "--strength --out png under Wine: no PNG"

if ((failures > 0)); then
  echo "$failures Windows check(s) failed; files in $out"
  exit 1
fi
echo "windows: all checks passed"
