#!/usr/bin/env bash
# Longitudinal strength from the outside, with no display: the example ship
# on the example conditions, its files, and the faults it reports.
# Usage: strength.sh PROGRAM SOURCE_DIR OUTPUT_DIR [gui|nogui]
set -u
program=$1
source_dir=$2
out=$3
kind=${4:-gui}
rm -rf "$out"
mkdir -p "$out"
cd "$out" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the program with nothing in its environment; sets rc.
bare() {
  local stdout=$1 stderr=$2
  shift 2
  env -i "$program" "$@" >"$stdout" 2>"$stderr"
  rc=$?
}

cp -r "$source_dir/examples" ornek
printf 'ONCEKI SONUC\r\n' >ornek/Tarvelonda.OUT

# The README's command, from the ship's folder's parent.
bare one.out one.err --strength ornek/GEMI.toml ornek/Tarvelonda.TSK
[[ $rc == 0 ]] || fail "example: exit status $rc: $(cat one.err)"
[[ -s one.err ]] && fail "example: wrote to standard error: $(cat one.err)"
grep -q "^TAMAM .* UYGUN .*Tarvelonda.TSK$" one.out || fail "example: line '$(cat one.out)'"
[[ -f ornek/Tarvelonda.MUK ]] || fail "example: no report"
grep -q "^ SINIR DURUMU: UYGUN" ornek/Tarvelonda.MUK || fail "example: not within the allowables"
[[ $(cat ornek/Tarvelonda.OUT) == $'ONCEKI SONUC\r' ]] || fail "example: the result file changed"
[[ -e ornek/Tarvelonda.MUK.csv ]] && fail "example: a CSV without --csv"
[[ $(tr -d '\r' <ornek/Tarvelonda.MUK | grep -c .) -gt 30 ]] || fail "example: report too short"
grep -q $'\r$' ornek/Tarvelonda.MUK || fail "example: report lines without CR LF"

# Both conditions in batch, with their curves: the second exceeds.
bare batch.out batch.err --strength ornek/GEMI.toml --batch --csv ornek
[[ $rc == 0 ]] || fail "batch: exit status $rc"
[[ $(wc -l <batch.out) == 2 ]] || fail "batch: $(wc -l <batch.out) lines"
grep -q "^TAMAM .* ASILDI .*Orta_Ambarlar_Agir.TSK$" batch.out || fail "batch: no exceedance"
grep -q "^UYARI: .*Orta_Ambarlar_Agir.TSK:24: .* SINIRI ASILDI" batch.err ||
  fail "batch: no warning: $(cat batch.err)"
head -n 1 ornek/Orta_Ambarlar_Agir.MUK.csv | grep -q "^X_M,AGIRLIK_T_M,SEPHIYE_T_M,KESME_T,MOMENT_TM,KESME_YUZDE,MOMENT_YUZDE"$'\r$' ||
  fail "batch: CSV header"

# The summary: the batch's columns, then the strength's.
bare sum.out sum.err --strength ornek/GEMI.toml --batch --summary ozet.csv ornek
[[ $rc == 0 ]] || fail "summary: exit status $rc: $(cat sum.err)"
head -n 1 ozet.csv | grep -q "^GOREV_DOSYASI,DURUM,TOPLAM_YUK_T,.*,UYARI_SAYISI,KIC_DRAFT_M,BAS_DRAFT_M,DEPLASMAN_T,LCB_M,EN_BUYUK_KESME_T,EN_BUYUK_KESME_X_M,EN_BUYUK_MOMENT_TM,EN_BUYUK_MOMENT_X_M,EN_BUYUK_KESME_YUZDE,EN_BUYUK_MOMENT_YUZDE,SINIR_DURUMU,BASLIK,MESAJ"$'\r$' ||
  fail "summary: header '$(head -n 1 ozet.csv)'"
grep -q "Orta_Ambarlar_Agir.TSK,TAMAM,.*,ASILDI," ozet.csv || fail "summary: no exceedance: $(cat ozet.csv)"
grep -q "Tarvelonda.TSK,TAMAM,.*,UYGUN," ozet.csv || fail "summary: example not within: $(cat ozet.csv)"

# The condition's picture and curves at --out, with no display.
rm -f ornek/*.MUK ornek/*.MUK.csv
pictures="kosul.svg kosul.csv"
[[ $kind == gui ]] && pictures+=" kosul.PNG kosul.pdf"
for file in $pictures; do
  bare out.out out.err --strength ornek/GEMI.toml ornek/Tarvelonda.TSK --out "$file"
  [[ $rc == 0 ]] || fail "--out $file: exit status $rc: $(cat out.err)"
  [[ -s $file ]] || fail "--out $file: not written"
  [[ -f ornek/Tarvelonda.MUK ]] || fail "--out $file: no report beside the task"
done
grep -q ">BOYUNA MUKAVEMET (SAKIN SU)  -  M/V ORNEK  -  Tarvelonda.TSK" kosul.svg ||
  fail "--out svg: no title"
grep -q ">DENIZ SINIRI<" kosul.svg || fail "--out svg: no allowables"
head -n 1 kosul.csv | grep -q "^X_M,AGIRLIK_T_M,SEPHIYE_T_M,KESME_T,MOMENT_TM" || fail "--out csv: header"
if [[ $kind == gui ]]; then
  [[ $(head -c 8 kosul.PNG | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "--out png: not a PNG"
  [[ $(head -c 5 kosul.pdf) == %PDF- ]] || fail "--out pdf: not a PDF"
else
  # Refused before any work, as --compare refuses it.
  bare png.out png.err --strength ornek/GEMI.toml ornek/Tarvelonda.TSK --out kosul.png
  [[ $rc == 2 ]] || fail "--out png without windows: exit status $rc"
fi
# The output guard: the picture may not take the place of the run's CSV.
bare clash.out clash.err --strength ornek/GEMI.toml --csv ornek/Tarvelonda.TSK --out ornek/Tarvelonda.MUK.csv
[[ $rc == 1 ]] || fail "--out over the run's CSV: exit status $rc"
grep -q "^HATA: " clash.err || fail "--out over the run's CSV: no message"

# Nor may any output take the place of a file the run reads: the ship's
# file, its tables or its lightship.
for input in ornek/gemi/bonjean.csv ornek/gemi/sinirlar.csv; do
  before=$(cksum <"$input")
  bare clash.out clash.err --strength ornek/GEMI.toml ornek/Tarvelonda.TSK --out "$input"
  [[ $rc == 1 ]] || fail "--out over $input: exit status $rc"
  grep -q "GIRDI DOSYASI" clash.err || fail "--out over $input: $(cat clash.err)"
  bare clash.out clash.err --compare --strength ornek/GEMI.toml ornek/Tarvelonda.TSK \
    ornek/Orta_Ambarlar_Agir.TSK --out "$input"
  [[ $rc == 1 ]] || fail "compare --out over $input: exit status $rc"
  bare clash.out clash.err --strength ornek/GEMI.toml --batch --summary "$input" ornek/Tarvelonda.TSK
  [[ $rc == 1 ]] || fail "--summary over $input: exit status $rc"
  [[ $(cksum <"$input") == "$before" ]] || fail "$input was replaced"
done

# The conditions compared on one scale: the picture and the data.
bare cmp.out cmp.err --compare --strength ornek/GEMI.toml ornek/Tarvelonda.TSK ornek/Orta_Ambarlar_Agir.TSK --out karsilastirma.svg
[[ $rc == 0 ]] || fail "compare: exit status $rc: $(cat cmp.err)"
grep -q ">BOYUNA MUKAVEMET KARSILASTIRMASI (SAKIN SU)  -  M/V ORNEK  -  2 YUKLEME KOSULU<" karsilastirma.svg ||
  fail "compare: no title"
grep -q "Orta_Ambarlar_Agir.TSK:24: .*SINIRI ASILDI" cmp.err || fail "compare: no warning: $(cat cmp.err)"
bare cmp.out cmp.err --compare --strength ornek/GEMI.toml ornek --out karsilastirma.csv
[[ $rc == 0 ]] || fail "compare csv: exit status $rc: $(cat cmp.err)"
[[ $(cut -d, -f1 karsilastirma.csv | sort -u | grep -c TSK) == 2 ]] || fail "compare csv: not both conditions"
# Without --out the comparison is a window: without a display, a fault.
bare cmp.out cmp.err --compare --strength ornek/GEMI.toml ornek
if [[ $kind == gui ]]; then
  [[ $rc == 1 ]] || fail "compare without --out or display: exit status $rc"
  grep -q "^HATA: EKRAN YOK" cmp.err || fail "compare without --out or display: '$(cat cmp.err)'"
else
  [[ $rc == 2 ]] || fail "compare without --out, no windows: exit status $rc"
fi

# --check with the ship: the exceedances on the task's range line, as
# warnings; with --strict, as faults. Nothing is written.
rm -f ornek/*.MUK ornek/*.MUK.csv
bare check.out check.err --check --strength ornek/GEMI.toml ornek
[[ $rc == 0 ]] || fail "check: exit status $rc: $(cat check.err)"
grep -q "^/.*Orta_Ambarlar_Agir.TSK:24: UYARI: EGILME MOMENTI DENIZ SINIRI ASILDI .*sinirlar.csv SATIR" check.out ||
  fail "check: no exceedance: $(cat check.out)"
grep -q "Tarvelonda.TSK:.*SINIRI ASILDI" check.out && fail "check: the example condition exceeds"
bare strict.out strict.err --check --strict --strength ornek/GEMI.toml ornek
[[ $rc == 1 ]] || fail "check --strict: exit status $rc"
grep -q "Orta_Ambarlar_Agir.TSK:24: HATA: EGILME MOMENTI DENIZ SINIRI ASILDI" strict.out ||
  fail "check --strict: no fault: $(cat strict.out)"
compgen -G "ornek/*.MUK*" >/dev/null && fail "check: wrote a report"

# A fault in the ship's files: nothing is written, status 1.
rm -f ornek/*.MUK ornek/*.MUK.csv
sed -i '3s/^0.0,0.50,/0.0,0.5O,/' ornek/gemi/bonjean.csv
bare bad.out bad.err --strength ornek/GEMI.toml ornek/Tarvelonda.TSK
[[ $rc == 1 ]] || fail "bad Bonjean table: exit status $rc"
grep -q "^HATA: BONJEAN DOSYASI '.*bonjean.csv', SATIR 3: SUTUN 2 (DRAFT_M): '0.5O' SAYI DEGIL" bad.err ||
  fail "bad Bonjean table: message '$(cat bad.err)'"
compgen -G "ornek/*.MUK" >/dev/null && fail "bad Bonjean table: a report was written"
bare badcheck.out badcheck.err --check --strength ornek/GEMI.toml ornek/Tarvelonda.TSK
[[ $rc == 1 ]] || fail "bad Bonjean table, check: exit status $rc"
grep -q "^/.*gemi/bonjean.csv:3: HATA: SUTUN 2 (DRAFT_M): '0.5O' SAYI DEGIL" badcheck.out ||
  fail "bad Bonjean table, check: '$(cat badcheck.out)'"

# Command-line faults.
for args in "--strength" "--strength ornek/GEMI.toml --edit ornek/Tarvelonda.TSK"; do
  # shellcheck disable=SC2086
  bare cl.out cl.err $args
  [[ $rc == 2 ]] || fail "'$args': exit status $rc, expected 2"
  grep -q "^HATA: " cl.err || fail "'$args': no error message"
done

[[ $failures == 0 ]] && echo "strength: all passed"
exit $((failures > 0))
