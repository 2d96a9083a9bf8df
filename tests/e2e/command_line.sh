#!/usr/bin/env bash
# The program from the outside, with no display: help, version, command-line
# errors and batch runs under an empty environment.
# Usage: command_line.sh PROGRAM SOURCE_DIR OUTPUT_DIR gui|nogui
set -u
program=$1
source_dir=$2
out=$3
build_kind=$4
rm -rf "$out"
mkdir -p "$out"
cd "$out" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the program with nothing in its environment: no display, no locale.
# Sets rc; standard output and error go to the named files.
bare() {
  local stdout=$1 stderr=$2
  shift 2
  env -i "$program" "$@" >"$stdout" 2>"$stderr"
  rc=$?
}

bare help.out help.err --help
[[ $rc == 0 ]] || fail "--help: exit status $rc"
grep -q "^KULLANIM: tarvelonda" help.out || fail "--help: no usage line"
[[ -s help.err ]] && fail "--help: wrote to standard error"

bare version.out version.err --version
expected=$(sed -n 's/^project(tarvelonda VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[[ $rc == 0 && $(cat version.out) == "tarvelonda $expected" ]] ||
  fail "--version: status $rc, '$(cat version.out)', expected 'tarvelonda $expected'"

for args in "--renk" "--batch yok.tsk" "yok" "--batch"; do
  # shellcheck disable=SC2086
  bare bad.out bad.err $args
  [[ $rc == 2 ]] || fail "'$args': exit status $rc, expected 2"
  grep -q "^HATA: " bad.err || fail "'$args': no error message"
  [[ -s bad.out ]] && fail "'$args': wrote to standard output"
done

# A batch of good and bad tasks, files and a folder, under an empty
# environment.
mkdir -p ornek kosullar
cp "$source_dir/examples/Tarvelonda.TSK" ornek/
cp "$source_dir/examples/Tarvelonda.TSK" "kosullar/tam yuk.tsk"
cp "$source_dir/tests/data/golden.TSK" kosullar/kalkis.TSK
head -n 30 "$source_dir/examples/Tarvelonda.TSK" >kosullar/kisa.tsk
printf 'ESKI\r\n' >kosullar/kisa.OUT
bare batch.out batch.err --batch ornek "kosullar/tam yuk.tsk" kosullar/kisa.tsk kosullar/kalkis.TSK
[[ $rc == 1 ]] || fail "batch: exit status $rc, expected 1"
cmp -s ornek/Tarvelonda.OUT "$source_dir/tests/data/example.OUT" || fail "batch: folder result differs"
cmp -s "kosullar/tam yuk.OUT" "$source_dir/tests/data/example.OUT" || fail "batch: file result differs"
cmp -s kosullar/kalkis.OUT "$source_dir/tests/data/golden.OUT" || fail "batch: golden result differs"
[[ $(cat kosullar/kisa.OUT) == $'ESKI\r' ]] || fail "batch: the older result of a bad task changed"
mapfile -t lines <batch.out
[[ ${#lines[@]} == 4 ]] || fail "batch: ${#lines[@]} output lines, expected 4"
read -r status total ns cg passes path <<<"${lines[1]}"
[[ "$status $total $ns $cg $passes" == "TAMAM 10175.00 41 61.901 3" ]] ||
  fail "batch: line 2 reads '${lines[1]}'"
[[ $path == "$out/kosullar/tam yuk.tsk" ]] || fail "batch: path '$path'"
[[ ${lines[2]} == "HATA "*" $out/kosullar/kisa.tsk" ]] || fail "batch: line 3 reads '${lines[2]}'"
[[ ${lines[0]} == "TAMAM "* && ${lines[3]} == "TAMAM "* ]] || fail "batch: lines 1 and 4"
grep -q "^HATA: GOREV DOSYASI '$out/kosullar/kisa.tsk', SATIR 31: " batch.err ||
  fail "batch: error line '$(cat batch.err)'"

# Graphs drawn by batch mode beside the result files, with no display at
# all; the build without windows draws SVG only, and says so for the rest.
mkdir -p resim
cp "$source_dir/examples/Tarvelonda.TSK" resim/kalkis.tsk
for format in png svg pdf; do
  bare graph.out graph.err --batch --graph "$format" resim/kalkis.tsk
  if [[ $build_kind == nogui && $format != svg ]]; then
    [[ $rc == 2 ]] || fail "--graph $format without windows: exit status $rc"
    grep -q "^HATA: --graph $format BU TARVELONDADA CIZILEMEZ; CIZILEBILEN BICIMLER: svg$" graph.err ||
      fail "--graph without windows: '$(cat graph.err)'"
    [[ -e resim/kalkis.$format ]] && fail "--graph without windows: a picture was written"
    continue
  fi
  [[ $rc == 0 ]] || fail "--graph $format: exit status $rc: $(cat graph.err)"
  # The example's one warning: its curve's centre of gravity.
  [[ $(grep -c . graph.err) == 1 ]] && grep -q "^UYARI: $out/resim/kalkis.tsk:24: EGRININ AGIRLIK MERKEZI" graph.err ||
    fail "--graph $format: standard error holds '$(cat graph.err)'"
  cmp -s resim/kalkis.OUT "$source_dir/tests/data/example.OUT" || fail "--graph $format: report differs"
  case $format in
    png) magic=$(head -c 4 resim/kalkis.png | tail -c 3) && [[ $magic == PNG ]] ;;
    svg) grep -q "<svg" resim/kalkis.svg && grep -q ">Q (t/m)</text>" resim/kalkis.svg ;;
    pdf) [[ $(head -c 5 resim/kalkis.pdf) == %PDF- ]] ;;
  esac || fail "--graph $format: resim/kalkis.$format is not a $format file"
done

# A task file whose name is the picture's: the picture is refused, the
# task file stays as it was, the report is written, and the batch fails.
if [[ $build_kind == gui ]]; then
  cp "$source_dir/examples/Tarvelonda.TSK" resim/ayni.png
  bare same.out same.err --batch --graph png resim/ayni.png
  [[ $rc == 1 ]] || fail "picture over its task: exit status $rc"
  cmp -s resim/ayni.png "$source_dir/examples/Tarvelonda.TSK" || fail "picture over its task: the task file changed"
  grep -q "^TAMAM " same.out || fail "picture over its task: '$(cat same.out)'"
  grep -q "GOREV DOSYASININ KENDISI" same.err || fail "picture over its task: '$(cat same.err)'"
fi

# A folder the user may not write in (as the example's in /usr/share/doc
# is for an ordinary user): the result file's failure says why. Tried as
# the user nobody when the tests run as root, in a scratch folder under
# /tmp with a copy of the program: the checkout and the build folder may
# lie in a private folder (a home of mode 0700) that nobody cannot enter.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
  elsewhere=$(mktemp -d /tmp/tarvelonda-nobody.XXXXXX)
  chmod 755 "$elsewhere"
  mkdir -p "$elsewhere/salt_okunur"
  cp "$source_dir/examples/Tarvelonda.TSK" "$elsewhere/salt_okunur/"
  chmod 755 "$elsewhere/salt_okunur"
  cp "$program" "$elsewhere/tarvelonda"
  (cd "$elsewhere" && setpriv --reuid=65534 --regid=65534 --clear-groups ./tarvelonda \
    --batch salt_okunur) >nobody.out 2>nobody.err
  rc=$?
  if [[ $rc == 126 || $rc == 127 ]]; then
    echo "note: the user nobody cannot run $program here; permission check left out"
  else
    [[ $rc == 1 ]] || fail "unwritable folder: exit status $rc: $(cat nobody.err)"
    grep -q "SONUC DOSYASI '.*' OLUSTURULAMADI: IZIN YOK$" nobody.err ||
      fail "unwritable folder: '$(cat nobody.err)'"
  fi
  rm -rf "$elsewhere"
fi

# A named pipe and devices as task files end at once with a clear error.
mkfifo boru.TSK
for task in boru.TSK /dev/zero /dev/urandom; do
  timeout 10 env -i "$program" --batch "$task" >device.out 2>device.err
  rc=$?
  [[ $rc == 1 ]] || fail "$task as task file: exit status $rc"
  grep -q "SIRADAN BIR DOSYA OLMALI" device.err || fail "$task as task file: '$(cat device.err)'"
done

# Found by fuzzing: a task that balances only after 706,309 passes.
cp "$source_dir/tests/data/enormous-range.TSK" enormous.TSK
bare enormous.out enormous.err --batch enormous.TSK
[[ $rc == 0 ]] || fail "enormous range: exit status $rc: $(cat enormous.err)"
cmp -s enormous.OUT "$source_dir/tests/data/enormous-range.OUT" || fail "enormous range: report differs"
read -r status total ns cg passes path <enormous.out
[[ "$status $cg $passes" == "TAMAM 40.000 706309" ]] || fail "enormous range: '$(cat enormous.out)'"

# --check reads and calculates, writes nothing, and lists its findings as
# compilers do; in every build.
mkdir -p denetim
cp "$source_dir/examples/Tarvelonda.TSK" denetim/ornek.tsk
sed 's/^58.0,  76.0,  1750.0, AMBAR 3/76.0,  58.0,  1750.0, AMBAR 3/' \
  "$source_dir/examples/Tarvelonda.TSK" >denetim/ters.tsk
sed 's/^0.0, 120.0, 41/0.0, 119,5, 41/' "$source_dir/examples/Tarvelonda.TSK" >denetim/virgul.tsk
bare check1.out check1.err --check denetim/ornek.tsk
[[ $rc == 0 ]] || fail "--check on the example: exit status $rc"
[[ $(cat check1.out) == "$out/denetim/ornek.tsk:24: UYARI: EGRININ AGIRLIK MERKEZI (61.901 m)"* ]] ||
  fail "--check on the example: '$(cat check1.out)'"
bare check2.out check2.err --check --strict denetim/ornek.tsk
[[ $rc == 1 ]] || fail "--check --strict with a warning: exit status $rc"
bare check3.out check3.err --check denetim
[[ $rc == 1 ]] || fail "--check on a folder with a fault: exit status $rc"
grep -q "^$out/denetim/ters.tsk:48: UYARI: YUK 11: BITIM (58.000 m) BASLANGICTAN" check3.out ||
  fail "--check: no reversed load in '$(cat check3.out)'"
grep -q "^$out/denetim/virgul.tsk:28: HATA: " check3.out || fail "--check: no fault at line 28"
grep -q "^$out/denetim/virgul.tsk:24: NOT: '119,5' ONDALIK VIRGUL" check3.out ||
  fail "--check: no note on line 24"
grep -v -E "^[^:]+(:[0-9]+)?: (HATA|UYARI|NOT): .+$" check3.out && fail "--check: lines not in the form"
[[ -s check3.err ]] && fail "--check: standard error holds '$(cat check3.err)'"
ls denetim | grep -q -i -v '\.tsk$' && fail "--check wrote files: $(ls denetim)"
bare check4.out check4.err --check
[[ $rc == 2 ]] || fail "--check without a path: exit status $rc"

# Conditions side by side, written without a display: the picture in
# every format where there are windows, SVG and the data as CSV in every build;
# and the batch's station tables and summary as CSV.
mkdir -p kosul
cp "$source_dir/examples/Tarvelonda.TSK" kosul/kalkis.tsk
sed 's/^58.0,  76.0,  1750.0, AMBAR 3/58.0,  76.0,  1100.0, AMBAR 3/' \
  "$source_dir/examples/Tarvelonda.TSK" >kosul/varis.tsk
# The extension decides the format in any case; a format the build cannot
# write is a command-line error (status 2), found before any work.
for format in png svg pdf csv PNG Svg Pdf CSV; do
  bare compare.out compare.err --compare kosul --out "kosul/karsilastirma.$format"
  lower=${format,,}
  if [[ $build_kind == nogui && $lower != csv && $lower != svg ]]; then
    [[ $rc == 2 ]] || fail "--compare --out $format without windows: exit status $rc"
    grep -q "^HATA: --out ICIN .* BU TARVELONDADA YAZILAMAZ" compare.err ||
      fail "--compare --out $format without windows: '$(cat compare.err)'"
    [[ -s compare.out ]] && fail "--compare --out $format without windows: worked first"
    continue
  fi
  [[ $rc == 0 ]] || fail "--compare --out $format: exit status $rc: $(cat compare.err)"
  [[ -s kosul/karsilastirma.$format ]] || fail "--compare --out $format: nothing written"
done
cmp -s kosul/karsilastirma.Svg kosul/karsilastirma.svg || fail "--compare --out .Svg: not the SVG"
cmp -s kosul/karsilastirma.CSV kosul/karsilastirma.csv || fail "--compare --out .CSV: not the CSV"
rm -f kosul/karsilastirma.{PNG,Svg,Pdf,CSV}
grep -q "<svg" kosul/karsilastirma.svg || fail "--compare: not an SVG"
grep -q ">kalkis.tsk  -  M/V ORNEK" kosul/karsilastirma.svg || fail "--compare: the SVG has no legend"
if [[ $build_kind == gui ]]; then
  [[ $(head -c 4 kosul/karsilastirma.png | tail -c 3) == PNG ]] || fail "--compare: not a PNG"
  [[ $(head -c 5 kosul/karsilastirma.pdf) == %PDF- ]] || fail "--compare: not a PDF"
fi
[[ $(head -n 1 kosul/karsilastirma.csv) == $'GOREV_DOSYASI,KESIT,X_M,Q_T_M\r' ]] ||
  fail "--compare csv header: '$(head -n 1 kosul/karsilastirma.csv)'"
[[ $(grep -c . kosul/karsilastirma.csv) == 83 ]] || fail "--compare csv: $(grep -c . kosul/karsilastirma.csv) lines"
ls kosul | grep -q -i '\.OUT$' && fail "--compare wrote result files"
# A task that fails is listed with its message in the picture and the
# data, and the status says it.
mkdir -p kosul-bozuk
cp kosul/kalkis.tsk kosul-bozuk/
sed '24s/.*/0,ABC,5/' kosul/varis.tsk >kosul-bozuk/varis.tsk
for format in svg csv; do
  bare comparebad.out comparebad.err --compare kosul-bozuk --out "kosul-bozuk/karsilastirma.$format"
  [[ $rc == 1 ]] || fail "--compare with a failed task, $format: exit status $rc"
done
grep -q "1 KOSUL AYNI OLCEKTE, 1 GOREV HESAPLANAMADI" kosul-bozuk/karsilastirma.svg &&
  grep -q ">HATA: GOREV DOSYASI .*varis.tsk.*, SATIR 24: " kosul-bozuk/karsilastirma.svg ||
  fail "--compare: the failed task is not in the picture"
grep -q "^$out/kosul-bozuk/varis.tsk,,,,\"\?GOREV DOSYASI .*SATIR 24: " kosul-bozuk/karsilastirma.csv ||
  fail "--compare: the failed task is not in the data: $(grep varis kosul-bozuk/karsilastirma.csv)"
# When every task fails there is nothing to compare: status 1, each
# failure on standard error, no file written.
mkdir -p kosul-hepsi
sed '24s/.*/0,ABC,5/' kosul/kalkis.tsk >kosul-hepsi/kalkis.tsk
cp kosul-bozuk/varis.tsk kosul-hepsi/
for format in svg csv; do
  bare compareall.out compareall.err --compare kosul-hepsi --out "kosul-hepsi/karsilastirma.$format"
  [[ $rc == 1 ]] || fail "--compare with every task failing, $format: exit status $rc"
  [[ $(grep -c "^HATA: .*kosul-hepsi/.*SATIR 24: " compareall.err) == 2 ]] ||
    fail "--compare with every task failing, $format: '$(cat compareall.err)'"
  [[ -e kosul-hepsi/karsilastirma.$format ]] && fail "--compare with every task failing: $format written"
done
bare batchcsv.out batchcsv.err --batch --csv --summary ozet.csv kosul
[[ $rc == 0 ]] || fail "--csv --summary: exit status $rc: $(cat batchcsv.err)"
[[ $(grep -c . kosul/kalkis.csv) == 42 ]] || fail "--csv: kalkis.csv has $(grep -c . kosul/kalkis.csv) lines"
[[ $(sed -n 2p ozet.csv) == "$out/kosul/kalkis.tsk,TAMAM,10175,41,"* ]] ||
  fail "--summary: '$(sed -n 2p ozet.csv)'"
# The Turkish spreadsheet's dialect: byte-order mark, semicolons, decimal
# commas, in the station tables, the summary and the comparison's data.
bare batchtr.out batchtr.err --batch --csv --summary ozet-tr.csv --csv-dialect excel-tr kosul
[[ $rc == 0 ]] || fail "--csv-dialect excel-tr: exit status $rc: $(cat batchtr.err)"
[[ $(head -n 1 kosul/kalkis.csv) == $'\xEF\xBB\xBFKESIT;X_M;Q_T_M\r' ]] ||
  fail "--csv-dialect excel-tr: station table '$(head -n 1 kosul/kalkis.csv)'"
[[ $(sed -n 2p ozet-tr.csv) == "$out/kosul/kalkis.tsk;TAMAM;10175;41;61,90"* ]] ||
  fail "--csv-dialect excel-tr: summary '$(sed -n 2p ozet-tr.csv)'"
bare comparetr.out comparetr.err --compare kosul --out kosul/karsilastirma-tr.csv --csv-dialect excel-tr
[[ $rc == 0 && $(head -c 3 kosul/karsilastirma-tr.csv) == $'\xEF\xBB\xBF' ]] &&
  grep -q "^$out/kosul/kalkis.tsk;40;117;6,023208937872037"$'\r$' kosul/karsilastirma-tr.csv ||
  fail "--compare --csv-dialect excel-tr: status $rc, '$(tail -n 1 kosul/karsilastirma-tr.csv)'"

# No output replaces a task file, in the run or not, nor another output
# of the same run: refused with status 1, the file kept byte for byte.
mkdir -p koruma
for name in kalkis.tsk varis.tsk k1.tsk gorev4.csv gemi.csv; do
  cp "$source_dir/examples/Tarvelonda.TSK" "koruma/$name"
done
task_kept() { # NAME CASE: the task file koruma/NAME is as it was
  cmp -s "koruma/$1" "$source_dir/examples/Tarvelonda.TSK" || fail "$2: koruma/$1 was replaced"
}
guarded() { # CASE EXPECTED_STATUS MESSAGE ARGS...: one refused run
  local case=$1 status=$2 message=$3
  shift 3
  bare guard.out guard.err "$@"
  [[ $rc == "$status" ]] || fail "$case: exit status $rc, expected $status"
  grep -q "^HATA: .*$message" guard.err || fail "$case: '$(cat guard.err)'"
}
guarded "--summary over a task not in the run" 1 \
  "OZET DOSYASI 'koruma/kalkis.tsk' YAZILMADI: ADI GOREV DOSYASI UZANTISI (.TSK) TASIYOR" \
  --batch --summary koruma/kalkis.tsk koruma/varis.tsk
task_kept kalkis.tsk "--summary kalkis.tsk varis.tsk"
guarded "--summary over a task with another extension" 1 \
  "OZET DOSYASI 'koruma/gorev4.csv' YAZILMADI: BU DOSYA BIR GOREV DOSYASI" \
  --batch --summary koruma/gorev4.csv koruma/k1.tsk
task_kept gorev4.csv "--summary gorev4.csv"
guarded "--summary over the run's station table" 1 \
  "OZET DOSYASI 'koruma/k1.csv' YAZILMADI: AYNI CALISMADA '$out/koruma/k1.tsk' ICIN CSV DOSYASI" \
  --batch --csv --summary koruma/k1.csv koruma/k1.tsk
[[ $(head -n 1 koruma/k1.csv) == $'KESIT,X_M,Q_T_M\r' ]] ||
  fail "--csv --summary k1.csv k1.tsk: k1.csv holds '$(head -n 1 koruma/k1.csv)'"
guarded "station CSV over its own task" 1 \
  "CSV DOSYASI '$out/koruma/gemi.csv' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI" \
  --batch --csv koruma/gemi.csv
task_kept gemi.csv "--csv gemi.csv"
grep -q "^TAMAM " guard.out || fail "station CSV over its own task: the task was not done"
cp "$source_dir/examples/Tarvelonda.TSK" koruma/gemi.tsk
guarded "station CSV over a task not in the run" 1 \
  "CSV DOSYASI '$out/koruma/gemi.csv' YAZILMADI: BU DOSYA BIR GOREV DOSYASI" \
  --batch --csv koruma/gemi.tsk
task_kept gemi.csv "--csv gemi.tsk"
guarded "comparison over a task not in the run" 1 \
  "CSV DOSYASI 'koruma/gorev4.csv' YAZILMADI: BU DOSYA BIR GOREV DOSYASI" \
  --compare koruma/kalkis.tsk koruma/varis.tsk --out koruma/gorev4.csv
task_kept gorev4.csv "--compare --out gorev4.csv"
cp "$source_dir/examples/Tarvelonda.TSK" koruma/eski.svg
guarded "comparison over a task in the run" 1 \
  "RESIM 'koruma/eski.svg' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI" \
  --compare koruma/kalkis.tsk koruma/eski.svg --out koruma/eski.svg
cmp -s koruma/eski.svg "$source_dir/examples/Tarvelonda.TSK" || fail "--out eski.svg: replaced"
guarded "comparison as a .TSK file" 2 "--out ICIN UZANTI" \
  --compare koruma/kalkis.tsk --out koruma/yeni.TSK
[[ -e koruma/yeni.TSK ]] && fail "--out yeni.TSK: written"

# Without an argument the windows build needs a display; the build without
# windows says that it has none.
mkdir -p plain
cp "$source_dir/examples/Tarvelonda.TSK" plain/
(cd plain && env -i "$program" >../plain.out 2>../plain.err)
rc=$?
if [[ $build_kind == nogui ]]; then
  [[ $rc == 2 ]] || fail "no windows: exit status $rc"
  grep -q "PENCERESIZ DERLENDI" plain.err || fail "no windows: message '$(cat plain.err)'"
else
  [[ $rc == 1 ]] || fail "no display: exit status $rc"
  grep -q "EKRAN YOK" plain.err || fail "no display: message '$(cat plain.err)'"
fi
[[ -e plain/Tarvelonda.OUT ]] && fail "no screen: a result file was written"

if ((failures > 0)); then
  echo "$failures command-line check(s) failed"
  exit 1
fi
echo "command line: all checks passed"
