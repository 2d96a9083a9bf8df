/*
 * Tests of --check and of the reader's trace behind it. Each task text starts from BaseForm and is
 * changed field by field (With, Twenty) or line by line (Edited), then turned into bytes by
 * FormText. The first test writes the text into a scratch folder, runs RunCheck plainly and with
 * `strict`, and compares its lines after putting "T" in place of the task's path. The other tests
 * call ParseTaskText or ParseTaskStream with a ReadTrace and gather TaskFindings, or LikelyCauses
 * when reading throws Error. They check the split recorded on each finding, that findings do not
 * change with how the bytes are fed in through Trickle, and that a reused trace ends up equal to a
 * fresh one.
 */
#include "run/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "base/error.h"
#include "check/findings.h"
#include "task/task_file.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

// The form every row starts from: a range of 100 m with 11 stations (10 m
// apart) and two holds that balance exactly.
Form BaseForm() {
  // Only the range, the load count and the two load lines are set; other fields keep what a
  // default Form holds. With 11 stations over 0–100 m the spacing is (100 − 0) / (11 − 1) = 10 m,
  // and two 500 t holds centred at 25 m and 75 m put the loads' own centre at 50 m.
  Form form;
  form.range = "0,100,11";
  form.loadCount = "2";
  form.loads = {"0,50,500,AMBAR 1", "50,100,500,AMBAR 2"};
  return form;
}

// The form's text with its lines changed by `edit`.
std::string Edited(const Form& form, const std::function<void(std::vector<std::string>&)>& edit) {
  // A trailing '\r' is dropped from each line, so `edit` sees bare lines indexed from 0: line N of
  // the file is l[N-1].
  std::vector<std::string> lines;
  std::istringstream in(FormText(form));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  edit(lines);
  std::string text;
  // Every line, the last one included, is ended with "\r\n", whatever line end the form used.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The text of BaseForm after `change` edits its fields, for slips that stay inside one field;
// Edited is for slips that add or remove whole lines.
std::string With(const std::function<void(Form&)>& change) {
  Form form = BaseForm();
  change(form);
  return FormText(form);
}

// A table of twenty loads of 40 t, 5 m each (the range's stations are 1 m
// apart), with its lines changed by `change`.
std::string Twenty(const std::function<void(std::vector<std::string>&)>& change) {
  // 101 stations over 100 m give a spacing of (100 − 0) / (101 − 1) = 1 m, so no 5 m load is
  // shorter than the spacing.
  Form form = BaseForm();
  form.range = "0,100,101";
  form.loadCount = "20";
  form.loads.clear();
  for (int i = 0; i < 20; ++i) {
    // Load i spans 5i to 5i+5, so the twenty loads cover 0–100 m with no gap; i = 3 is 15–20 m,
    // the row the tab and nan cases replace.
    form.loads.push_back(std::to_string(5 * i) + "," + std::to_string(5 * i + 5) + ",40,AMBAR " +
                         std::to_string(i + 1));
  }
  change(form.loads);
  return FormText(form);
}

// The slips a user makes in the form, each with the exact lines --check
// gives for it ("T" standing for the task's path): warnings for those that
// read, the fault and its likely cause for those that do not.
TEST(RunCheck, EverySlipOnItsLine) {
  const std::string kCentre24 = "T:24: UYARI: EGRININ AGIRLIK MERKEZI (";
  const struct {
    const char* name;
    std::string text;
    int status;
    // Expected lines in output order. When reading succeeds, findings are stable-sorted by line,
    // so a fault with no line (0) comes first. When reading fails, the fault comes first and its
    // causes follow unsorted, which is why T:28 can come before T:24.
    std::vector<std::string> lines;
  } cases[] = {
      {"a good task", With([](Form&) {}), 0, {}},
      {"start and end the wrong way round",
       With([](Form& f) { f.loads[1] = "76,58,500,AMBAR 3"; }),
       0,
       {kCentre24 + "36.301 m) YUKLERIN KENDI AGIRLIK MERKEZINDEN (46.000 m) 9.699 m UZAKTA, "
                    "HESAP BOYUNUN %0.1'INDEN (0.100 m) FAZLA; 2000 KESITE KADAR HICBIR KESIT "
                    "SAYISI FARKI SINIR ICINE ALMIYOR",
        "T:39: UYARI: YUK 2: BITIM (58.000 m) BASLANGICTAN (76.000 m) ONCE; YUK HICBIR KESITE "
        "DUSMEZ VE 500.00 t AGIRLIGI BUTUN BOYA YAYILIR (KOORDINATLAR YER DEGISTIRMIS OLABILIR)"}},
      {"a load partly outside the range",
       With([](Form& f) { f.loads[1] = "90,110,500,AMBAR 2"; }),
       0,
       {kCentre24 + "56.342 m) YUKLERIN KENDI AGIRLIK MERKEZINDEN (62.500 m) 6.158 m UZAKTA, "
                    "HESAP BOYUNUN %0.1'INDEN (0.100 m) FAZLA; 2000 KESITE KADAR HICBIR KESIT "
                    "SAYISI FARKI SINIR ICINE ALMIYOR",
        "T:39: UYARI: YUK 2 (90.000 - 110.000 m) HESAP ARALIGININ (0.000 - 100.000 m) KISMEN "
        "DISINDA; 250.00 t ARALIK DISINDA KALIR VE BUTUN BOYA YAYILIR"}},
      {"a load wholly outside the range",
       With([](Form& f) { f.loads[1] = "120,130,500,AMBAR 2"; }),
       0,
       {kCentre24 + "36.301 m) YUKLERIN KENDI AGIRLIK MERKEZINDEN (75.000 m) 38.699 m UZAKTA, "
                    "HESAP BOYUNUN %0.1'INDEN (0.100 m) FAZLA; 2000 KESITE KADAR HICBIR KESIT "
                    "SAYISI FARKI SINIR ICINE ALMIYOR",
        "T:39: UYARI: YUK 2 (120.000 - 130.000 m) HESAP ARALIGININ (0.000 - 100.000 m) TAMAMEN "
        "DISINDA; 500.00 t AGIRLIGI BUTUN BOYA YAYILIR"}},
      {"the range the wrong way round",
       With([](Form& f) { f.range = "100,0,11"; }),
       1,
       {"T: HATA: YUKLER DENGELENEMIYOR: DUZELTME 2. GECISTE SONUCA YAKLASMIYOR (TOPLAM YUK = "
        "1000.00 t, INTEGRAL = 0.00 t)",
        "T:24: UYARI: HESAP ARALIGI BITISI (0.000 m) BASLANGICINDAN (100.000 m) ONCE"}},
      {"a load added without raising the count",
       With([](Form& f) { f.loads.push_back("20,30,40,EK YUK"); }),
       0,
       {"T:29: UYARI: YUK SAYISI 2, AMA SATIR 40'DEN BASLAYARAK 1 SATIR DAHA YUK GIBI "
        "GORUNUYOR; BU SATIRLAR OKUNMADI"}},
      {"a load shorter than the station spacing",
       With([](Form& f) {
         // A third load of 5 m, shorter than the 10 m spacing, read because the count is raised to
         // 3. Own centre: (25·500 + 75·500 + 22.5·40) / 1040 = 50900 / 1040 ≈ 48.942 m.
         f.loadCount = "3";
         f.loads.push_back("20,25,40,KISA");
       }),
       0,
       {kCentre24 + "47.869 m) YUKLERIN KENDI AGIRLIK MERKEZINDEN (48.942 m) 1.074 m UZAKTA, "
                    "HESAP BOYUNUN %0.1'INDEN (0.100 m) FAZLA; KESIT SAYISI 17 OLURSA FARK SINIR "
                    "ICINDE KALIR",
        "T:40: UYARI: YUK 3 (20.000 - 25.000 m) KESIT ARALIGINDAN (10.000 m) KISA; KESITLER ONU "
        "KACIRABILIR, O ZAMAN AGIRLIGI BUTUN BOYA YAYILIR"}},
      {"a load entered twice",
       With([](Form& f) { f.loads[1] = f.loads[0]; }),
       0,
       {"T:39: UYARI: YUK 2 YUK 1 ILE AYNI (BASLANGIC, BITIM, AGIRLIK VE ACIKLAMA); IKI KEZ "
        "GIRILMIS OLABILIR"}},
      {"a load entered twice, its start once written -0",
       With([](Form& f) { f.loads[1] = "-0,50,500,AMBAR 1"; }),
       0,
       {"T:39: UYARI: YUK 2 YUK 1 ILE AYNI (BASLANGIC, BITIM, AGIRLIK VE ACIKLAMA); IKI KEZ "
        "GIRILMIS OLABILIR"}},
      {"a decimal comma on the range line",
       With([](Form& f) { f.range = "0.0, 99,5, 11"; }),
       1,
       {"T:28: HATA: YUK SAYISI 0 ILE 2000 ARASINDA BIR TAM SAYI OLMALI, 'ACIKLAMA 28' BULUNDU",
        "T:24: NOT: '99,5' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA OLMALI: 99.5"}},
      {"a decimal comma in a weight",
       With([](Form& f) { f.loads[0] = "0.0,   50.0,   49,5, AMBAR 1"; }),
       1,
       {"T:38: HATA: YUK 2 BASLANGIC KOORDINATI ICIN SAYI BEKLENIYORDU, 'AMBAR 1' BULUNDU",
        "T:38: NOT: '49,5' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA OLMALI: 49.5"}},
      {"a decimal comma in a weight, fields without blanks",
       With([](Form& f) { f.loads[0] = "0,50,49,5,AMBAR 1"; }),
       1,
       {"T:38: HATA: YUK 2 BASLANGIC KOORDINATI ICIN SAYI BEKLENIYORDU, 'AMBAR 1' BULUNDU",
        "T:38: NOT: '49,5' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA OLMALI: 49.5"}},
      {"a comma in the title",
       With([](Form& f) { f.title = "M/V ORNEK, SEFER 1"; }),
       1,
       {"T:23: HATA: HESAP ARALIGI BASLANGICI ICIN SAYI BEKLENIYORDU, 'ACIKLAMA 23' BULUNDU",
        "T:14: NOT: BASLIKTA TIRNAKSIZ VIRGUL VAR; BASLIK TEK ALANDIR, VIRGULDEN SONRASI BIR "
        "SATIR SAYILIR VE SONRAKI DEGERLER KAYAR. BASLIGI CIFT TIRNAK ICINE ALIN"}},
      {"a comma in the last description",
       With([](Form& f) { f.loads[1] = "50,100,500,AMBAR 2, ARKA"; }),
       0,
       {"T:39: UYARI: BU SATIRDA 5 ALAN VAR, FORMDA 4; ACIKLAMADA VIRGUL VARSA ACIKLAMA CIFT "
        "TIRNAK ICINE ALINMALI, YOKSA FAZLASI OKUNMAZ YA DA SONRAKI YUKE KAYAR"}},
      {"a comma in a description",
       With([](Form& f) { f.loads[0] = "0,50,500,AMBAR 1, IS"; }),
       1,
       {"T:38: HATA: YUK 2 BASLANGIC KOORDINATI ICIN SAYI BEKLENIYORDU, 'IS' BULUNDU",
        "T:38: NOT: ACIKLAMADA TIRNAKSIZ VIRGUL VAR (BU SATIRDA 5 ALAN VAR, FORMDA 4); SONRAKI "
        "DEGERLER KAYAR. ACIKLAMAYI CIFT TIRNAK ICINE ALIN"}},
      {"a header line deleted",
       Edited(BaseForm(), [](std::vector<std::string>& l) { l.erase(l.begin() + 4); }),
       1,
       {"T:24: HATA: HESAP ARALIGI BASLANGICI ICIN SAYI BEKLENIYORDU, 'ACIKLAMA 25' BULUNDU",
        "T:23: NOT: HESAP ARALIGI SATIRI GIBI GORUNUYOR, FORMDA SATIR 24'DE OLMALI: DAHA ONCE 1 "
        "SATIR SILINMIS OLABILIR"}},
      {"an explanation line added",
       Edited(BaseForm(),
              [](std::vector<std::string>& l) { l.insert(l.begin() + 16, "YENI ACIKLAMA"); }),
       1,
       {"T:24: HATA: HESAP ARALIGI BASLANGICI ICIN SAYI BEKLENIYORDU, 'ACIKLAMA 23' BULUNDU",
        "T:25: NOT: HESAP ARALIGI SATIRI GIBI GORUNUYOR, FORMDA SATIR 24'DE OLMALI: DAHA ONCE 1 "
        "SATIR EKLENMIS OLABILIR"}},
      {"a blank line in the load table",
       With([](Form& f) { f.loads.insert(f.loads.begin() + 1, ""); }),
       1,
       {"T:39: HATA: YUK 2 BASLANGIC KOORDINATI ICIN SAYI BEKLENIYORDU, '' BULUNDU",
        "T:39: NOT: YUK TABLOSUNDA BOS SATIR; HER SATIRDA BIR YUK OLMALI"}},
      {"semicolons for commas",
       With([](Form& f) { f.range = "0;100;11"; }),
       1,
       {"T:24: HATA: HESAP ARALIGI BASLANGICI ICIN SAYI BEKLENIYORDU, '0;100;11' BULUNDU",
        "T:24: NOT: ALANLAR NOKTALI VIRGULLE (;) AYRILMIS; AYIRICI VIRGUL (,) OLMALI"}},
      {"a load count above the table's",
       With([](Form& f) { f.loadCount = "3"; }),
       1,
       {"T:40: HATA: DOSYA BEKLENENDEN ONCE BITTI (YUK 3 BASLANGIC KOORDINATI BEKLENIYORDU)",
        "T:29: NOT: YUK SAYISI 3, AMA TABLODA 2 YUK SATIRI VAR"}},
      {"a field missing on the range line",
       With([](Form& f) { f.range = "0,100"; }),
       1,
       {"T:25: HATA: KESIT SAYISI EN AZ 2 OLAN BIR TAM SAYI OLMALI, 'ACIKLAMA 25' BULUNDU",
        "T:24: NOT: BU SATIRDA 2 ALAN VAR, FORMDA 3; EKSIK ALANLAR SONRAKI SATIRDAN OKUNUR"}},
      {"a decimal comma in a weight with no description",
       With([](Form& f) { f.loads[0] = "0.0, 50.0, 500,5"; }),
       0,
       {"T:38: UYARI: YUK 1: '500,5' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA "
        "OLMALI: 500.5 (OKUNAN: 0.000 - 50.000 m, 500.00 t, ACIKLAMA '5')"}},
      {"a thousands point and a decimal comma in a weight with no description",
       With([](Form& f) { f.loads[1] = "50.0, 100.0, 1.000,0"; }),
       0,
       {"T:39: UYARI: YUK 2: '1.000,0' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA "
        "OLMALI, BINLIK AYIRICI OLMAMALI: 1000.0 (OKUNAN: 50.000 - 100.000 m, 1.00 t, ACIKLAMA "
        "'0')"}},
      {"a decimal comma in the last weight",
       With([](Form& f) { f.loads[1] = "50.0, 100.0, 500,5, AMBAR 2"; }),
       0,
       {"T:39: UYARI: YUK 2: '500,5' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA "
        "OLMALI: 500.5 (OKUNAN: 50.000 - 100.000 m, 500.00 t, ACIKLAMA '5')"}},
      {"a decimal comma in the station count",
       With([](Form& f) { f.range = "0.0, 100.0, 11,5"; }),
       1,
       {"T:28: HATA: YUK SAYISI 0 ILE 2000 ARASINDA BIR TAM SAYI OLMALI, 'ACIKLAMA 28' BULUNDU",
        "T:24: NOT: '11,5' ONDALIK VIRGUL GIBI GORUNUYOR; KESIT SAYISI ONDALIKLI OLAMAZ, TAM "
        "SAYI OLMALI"}},
      {"decimal commas throughout the range line",
       With([](Form& f) { f.range = "0,0, 100,0, 11"; }),
       1,
       {"T:28: HATA: YUK SAYISI 0 ILE 2000 ARASINDA BIR TAM SAYI OLMALI, 'ACIKLAMA 28' BULUNDU",
        "T:24: NOT: '0,0', '100,0' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA "
        "OLMALI: 0.0, 100.0"}},
      {"decimal commas in every number of the table",
       Edited(BaseForm(),
              [](std::vector<std::string>& l) {
                l[37] = "0,0,   50,0,  500,0, AMBAR 1";
                l[38] = "50,0, 100,0,  500,0, AMBAR 2";
              }),
       1,
       {"T:38: HATA: YUK 2 AGIRLIGI ICIN SAYI BEKLENIYORDU, 'AMBAR 1' BULUNDU",
        "T:38: NOT: '0,0', '50,0', '500,0' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA "
        "OLMALI: 0.0, 50.0, 500.0; ALTINDAKI 1 YUK SATIRINDA DA ONDALIK VIRGUL GIBI GORUNUYOR"}},
      {"a thousands point and a decimal comma in a weight",
       With([](Form& f) { f.loads[0] = "0.0,  50.0,  1.000,0, AMBAR 1"; }),
       1,
       {"T:38: HATA: YUK 2 BASLANGIC KOORDINATI ICIN SAYI BEKLENIYORDU, 'AMBAR 1' BULUNDU",
        "T:38: NOT: '1.000,0' ONDALIK VIRGUL GIBI GORUNUYOR; ONDALIK AYIRICI NOKTA OLMALI, "
        "BINLIK AYIRICI OLMAMALI: 1000.0"}},
      {"a point and a comma in a description are no decimal comma",
       With([](Form& f) { f.loads[0] = "0.0, 50.0, 500.0, TANK NO.1, IS"; }),
       1,
       {"T:38: HATA: YUK 2 BASLANGIC KOORDINATI ICIN SAYI BEKLENIYORDU, 'IS' BULUNDU",
        "T:38: NOT: ACIKLAMADA TIRNAKSIZ VIRGUL VAR (BU SATIRDA 5 ALAN VAR, FORMDA 4); SONRAKI "
        "DEGERLER KAYAR. ACIKLAMAYI CIFT TIRNAK ICINE ALIN"}},
      {"a station count above the tables' capacity",
       With([](Form& f) { f.range = "0,100,100000"; }),
       0,
       {"T:24: UYARI: KESIT SAYISI (100000) TABLOLARIN ALABILECEGI 2000'DEN FAZLA; HESAP 2000 "
        "KESITLE YAPILIR"}},
      {"a station count beyond a whole number's digits",
       With([](Form& f) { f.range = "0,100,99999999999999999999"; }),
       0,
       {"T:24: UYARI: KESIT SAYISI (99999999999999999999) TABLOLARIN ALABILECEGI 2000'DEN "
        "FAZLA; HESAP 2000 KESITLE YAPILIR"}},
      {"tabs for commas in a table of twenty",
       Twenty([](std::vector<std::string>& l) { l[3] = "15\t20\t40\tAMBAR 4"; }),
       1,
       {"T:41: HATA: YUK 4 BASLANGIC KOORDINATI ICIN SAYI BEKLENIYORDU, '15\t20\t40\tAMBAR 4' "
        "BULUNDU",
        "T:41: NOT: ALANLAR SEKMEYLE (TAB) AYRILMIS; AYIRICI VIRGUL (,) OLMALI"}},
      {"not a number in a table of twenty",
       Twenty([](std::vector<std::string>& l) { l[3] = "15,20,nan,AMBAR 4"; }),
       1,
       {"T:41: HATA: YUK 4 AGIRLIGI ICIN SAYI BEKLENIYORDU, 'nan' BULUNDU",
        "T:41: NOT: AGIRLIK ('nan') OKUNABILEN BIR SAYI DEGIL; SATIRIN OBUR ALANLARI YERINDE, "
        "YALNIZ BU DEGER DUZELTILMELI"}},
      {"not a number in the last load",
       With([](Form& f) { f.loads[1] = "50,100,nan,AMBAR 2"; }),
       1,
       {"T:39: HATA: YUK 2 AGIRLIGI ICIN SAYI BEKLENIYORDU, 'nan' BULUNDU",
        "T:39: NOT: AGIRLIK ('nan') OKUNABILEN BIR SAYI DEGIL; SATIRIN OBUR ALANLARI YERINDE, "
        "YALNIZ BU DEGER DUZELTILMELI"}},
      {"an unclosed quote in the last description",
       With([](Form& f) { f.loads[1] = "50,100,500,\"AMBAR 2"; }),
       1,
       {"T:39: HATA: TIRNAK KAPATILMAMIS (YUK 2 ACIKLAMASI)"}},
      {"a semicolon in the title and a load count above the table's",
       With([](Form& f) {
         // The expected lines are the same as for the raised count alone, so the semicolon in the
         // title adds no finding of its own.
         f.title = "M/V ORNEK; SEFER 1";
         f.loadCount = "3";
       }),
       1,
       {"T:40: HATA: DOSYA BEKLENENDEN ONCE BITTI (YUK 3 BASLANGIC KOORDINATI BEKLENIYORDU)",
        "T:29: NOT: YUK SAYISI 3, AMA TABLODA 2 YUK SATIRI VAR"}},
      {"a load exactly one station spacing long",
       With([](Form& f) {
         // 20–30 m is exactly the 10 m spacing, so only the centre warning is expected and no
         // shortness warning. Own centre: (12500 + 37500 + 25·40) / 1040 ≈ 49.038 m.
         f.loadCount = "3";
         f.loads.push_back("20,30,40,TAM ARALIK");
       }),
       0,
       {kCentre24 + "48.224 m) YUKLERIN KENDI AGIRLIK MERKEZINDEN (49.038 m) 0.815 m UZAKTA, "
                    "HESAP BOYUNUN %0.1'INDEN (0.100 m) FAZLA; KESIT SAYISI 18 OLURSA FARK SINIR "
                    "ICINDE KALIR"}},
      {"port and starboard tanks alike but for their descriptions",
       With([](Form& f) {
         // Alike in start, end and weight but not in description, these two loads are not reported
         // as entered twice. Own centre: (12500 + 37500 + 1000 + 1000) / 1080 ≈ 48.148 m.
         f.loadCount = "4";
         f.loads.push_back("20,30,40,ISKELE TANK");
         f.loads.push_back("20,30,40,SANCAK TANK");
       }),
       0,
       {kCentre24 + "46.558 m) YUKLERIN KENDI AGIRLIK MERKEZINDEN (48.148 m) 1.590 m UZAKTA, "
                    "HESAP BOYUNUN %0.1'INDEN (0.100 m) FAZLA; KESIT SAYISI 18 OLURSA FARK SINIR "
                    "ICINDE KALIR"}},
  };
  // Each case gets a fresh scratch folder; the relative name "T.tsk" lands in it, which the path
  // check below relies on.
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteBytes("T.tsk", c.text);
    std::ostringstream out;
    EXPECT_EQ(RunCheck({"T.tsk"}, out, false), c.status) << c.name;
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    // RunCheck writes the task's full path, so every line must start with it; the rest of the line
    // is compared behind "T".
    const std::string path = (dir.path() / "T.tsk").string();
    for (std::string line; std::getline(in, line);) {
      ASSERT_TRUE(line.starts_with(path)) << c.name << ": " << line;
      lines.push_back("T" + line.substr(path.size()));
    }
    EXPECT_EQ(lines, c.lines) << c.name;
    // --strict fails on a warning as on a fault.
    const bool warned = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find(": UYARI: ") != std::string::npos;
    });
    std::ostringstream strict;
    EXPECT_EQ(RunCheck({"T.tsk"}, strict, true), warned ? 1 : c.status) << c.name;
    // Nothing is written.
    EXPECT_FALSE(std::filesystem::exists("T.OUT")) << c.name;
  }
}

// The findings of a task as --check gives them, without the calculation.
std::vector<Finding> ReadingFindings(const std::string& text) {
  // CheckTask's reading step without EvaluateTask. ParseTaskText fills `trace` as it reads; a task
  // that reads is judged with the trace, and an Error is turned into its likely causes from what
  // the trace holds.
  ReadTrace trace;
  try {
    return TaskFindings(ParseTaskText(text, "T.TSK", &trace), trace);
  } catch (const Error& e) {
    return LikelyCauses(e, trace);
  }
}

// How a line came apart is data on its finding, for a tool that marks the
// line: here each finding's line and split, where the split is not as the
// form intends.
TEST(RunCheck, HowALineCameApartIsOnTheFinding) {
  using Lines = std::vector<std::pair<int, Split>>;
  // `split` lists a (line, Split) pair for each finding whose split is not kAsIntended, in the
  // order the findings come.
  const struct {
    const char* name;
    std::string text;
    Lines split;
  } cases[] = {
      {"a good task", With([](Form&) {}), {}},
      {"a reversed load", With([](Form& f) { f.loads[1] = "76,58,500,AMBAR 3"; }), {}},
      {"a decimal comma before a description of digits",
       With([](Form& f) { f.loads[0] = "0.0, 50.0, 500,5"; }),
       {{38, Split::kDecimalComma}}},
      {"a decimal comma in the last weight",
       With([](Form& f) { f.loads[1] = "50.0, 100.0, 500,5, AMBAR 2"; }),
       {{39, Split::kDecimalComma}}},
      {"a quoted decimal comma",
       With([](Form& f) { f.loads[1] = "50,100,\"500,5\",AMBAR 2"; }),
       {{39, Split::kDecimalComma}}},
      {"a decimal comma in the station count",
       With([](Form& f) { f.range = "0.0, 100.0, 11,5"; }),
       {{24, Split::kDecimalComma}}},
      {"a comma in the last description",
       With([](Form& f) { f.loads[1] = "50,100,500,AMBAR 2, ARKA"; }),
       {{39, Split::kMoreFields}}},
      {"a comma in a description",
       With([](Form& f) { f.loads[0] = "0,50,500,AMBAR 1, IS"; }),
       {{38, Split::kMoreFields}}},
      {"a comma in the title",
       With([](Form& f) { f.title = "M/V ORNEK, SEFER 1"; }),
       {{14, Split::kMoreFields}}},
      {"a field missing", With([](Form& f) { f.range = "0,100"; }), {{24, Split::kFewerFields}}},
      {"semicolons", With([](Form& f) { f.range = "0;100;11"; }), {{24, Split::kSemicolons}}},
      {"semicolons in a load",
       With([](Form& f) { f.loads[0] = "0;50;500;AMBAR 1"; }),
       {{38, Split::kSemicolons}}},
      {"tabs", With([](Form& f) { f.loads[1] = "50\t100\t500\tAMBAR 2"; }), {{39, Split::kTabs}}},
      {"not a number", With([](Form& f) { f.loads[1] = "50,100,nan,AMBAR 2"; }), {}},
  };
  // Findings split as intended are left out, so cases that warn without a changed split, such as
  // the reversed load or nan, expect an empty list.
  for (const auto& c : cases) {
    Lines split;
    for (const Finding& f : ReadingFindings(c.text)) {
      if (f.split != Split::kAsIntended) split.emplace_back(f.line, f.split);
    }
    EXPECT_EQ(split, c.split) << c.name;
  }
}

// A stream buffer that hands out its text `piece` bytes at a time.
class Trickle : public std::streambuf {
 public:
  // The buffer owns its text; at_ counts the bytes handed out so far.
  Trickle(std::string text, size_t piece) : text_(std::move(text)), piece_(piece) {}

 protected:
  // Each call exposes the next piece_ bytes, or fewer at the end, as the get area inside text_,
  // and returns the first of them. For example, 10 bytes with piece 7 come as 7, then 3, then eof.
  int_type underflow() override {
    if (at_ == text_.size()) return traits_type::eof();
    const size_t n = std::min(piece_, text_.size() - at_);
    setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + n);
    at_ += n;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  size_t piece_;
  size_t at_ = 0;
};

// The findings, the likely causes of a fault among them, as text.
std::string FindingsText(const std::string& text, std::streambuf* in) {
  ReadTrace trace;
  std::vector<Finding> found;
  try {
    found = TaskFindings(in ? ParseTaskStream(*in, "T.TSK", std::nullopt, &trace)
                            : ParseTaskText(text, "T.TSK", &trace),
                         trace);
  } catch (const Error& e) {
    found = LikelyCauses(e, trace);
  }
  std::string all;
  for (const Finding& f : found) {
    all += FindingLine("T", f) + " (" + std::to_string(static_cast<int>(f.split)) + ")\n";
  }
  return all;
}

// What the reader saw, and so what is found, does not depend on how the
// file's bytes arrive: a line or a line end split between two reads is
// seen whole.
TEST(RunCheck, FindingsDoNotDependOnHowTheBytesArrive) {
  // A form with bare CR line ends and one extra load line, so one-byte pieces also cut between a
  // lone line end and the next line.
  Form lone = BaseForm();
  lone.lineEnd = "\r";
  lone.loads.push_back("20,30,40,EK YUK");
  const std::string texts[] = {
      With([](Form& f) { f.loads[0] = "0.0, 50.0, 500,5"; }),
      With([](Form& f) { f.loads[1] = "50,100,500,AMBAR 2, ARKA"; }),
      With([](Form& f) { f.loads[1] = f.loads[0]; }),
      With([](Form& f) { f.title = "M/V ORNEK, SEFER 1"; }),
      With([](Form& f) { f.loads[1] = "50\t100\t500\tAMBAR 2"; }),
      With([](Form& f) { f.loads.push_back("20,30,40,EK YUK"); }),
      With([](Form& f) { f.loads[0] = "0,50,500," + std::string(300, '7'); }),
      With([](Form& f) { f.range = "0.0, 99,5, 11"; }),
      FormText(lone),
  };
  for (const std::string& text : texts) {
    const std::string whole = FindingsText(text, nullptr);
    // A non-empty result keeps the comparisons below from passing on two empty outputs.
    EXPECT_NE(whole, "") << text;
    // Pieces of 1, 2 and 7 bytes cut lines, and CRLF pairs, at many different places.
    for (size_t piece : {1, 2, 7}) {
      Trickle in(text, piece);
      EXPECT_EQ(FindingsText(text, &in), whole) << piece << " bytes at a time:\n" << text;
    }
  }
}

// The trace holds each line without its line end, a long one only as far
// as its width, however the bytes arrive.
TEST(ReadTrace, HoldsTheFirstBytesOfEachLine) {
  const std::string longLine = "0,50,500," + std::string(300, 'A');
  const std::string text = With([&](Form& f) { f.loads[0] = longLine; });
  // A piece of text.size() delivers the whole file in one read, as a reference for the smaller
  // pieces.
  for (size_t piece : {size_t{1}, size_t{7}, text.size()}) {
    Trickle in(text, piece);
    ReadTrace trace;
    ParseTaskStream(in, "T.TSK", std::nullopt, &trace);
    // The form has 39 lines, load 2 being the last; lineBegins and lineEnds are indexed from 0, so
    // line n is at index n − 1.
    ASSERT_EQ(trace.lineEnds.size(), 39u) << piece;
    const auto line = [&](int n) {
      return trace.text.substr(trace.lineBegins[n - 1],
                               trace.lineEnds[n - 1] - trace.lineBegins[n - 1]);
    };
    EXPECT_EQ(line(24), "0,100,11") << piece;
    EXPECT_EQ(line(38), longLine.substr(0, ReadTrace::kTraceWidth)) << piece;
    EXPECT_EQ(line(39), "50,100,500,AMBAR 2") << piece;
  }
}

// A trace read into again, as a batch does task after task, holds what
// the last read saw and nothing of the reads before.
TEST(ReadTrace, ReadIntoAgainHoldsOnlyTheLastRead) {
  // Texts that set different parts of the trace, ending with a good task, so anything an earlier
  // read left behind in the reused trace would show as a difference.
  const std::string texts[] = {
      With([](Form& f) { f.range = "0,100,3000"; }),
      With([](Form& f) { f.loads.push_back("20,30,40,EK YUK"); }),
      With([](Form& f) { f.loads[0] = "0,50,500,5"; }),
      With([](Form& f) { f.loadCount = "3"; }),
      With([](Form&) {}),
  };
  ReadTrace reused;
  for (const std::string& text : texts) {
    ReadTrace fresh;
    // Both traces read the same text; an Error is swallowed because some texts fail, and the
    // traces are compared field by field afterwards.
    for (ReadTrace* trace : {&reused, &fresh}) {
      try {
        ParseTaskText(text, "T.TSK", trace);
      } catch (const Error&) {
      }
    }
    EXPECT_EQ(reused.text, fresh.text);
    EXPECT_EQ(reused.lineBegins, fresh.lineBegins);
    EXPECT_EQ(reused.lineEnds, fresh.lineEnds);
    EXPECT_EQ(reused.loadAlone, fresh.loadAlone);
    EXPECT_EQ(reused.stationsCut, fresh.stationsCut);
    EXPECT_EQ(
        std::vector<int>({reused.titleLine, reused.rangeLine, reused.countLine, reused.glanceFrom}),
        std::vector<int>({fresh.titleLine, fresh.rangeLine, fresh.countLine, fresh.glanceFrom}));
  }
}

// Warnings count as faults only when asked.
TEST(RunCheck, StrictCountsWarnings) {
  // A load entered twice gives only a warning, so the outcome depends on `strict` alone.
  ScratchDir dir;
  WriteBytes("T.tsk", With([](Form& f) { f.loads[1] = f.loads[0]; }));
  std::ostringstream out;
  // The same stream takes both outputs; only the two statuses are checked.
  EXPECT_EQ(RunCheck({"T.tsk"}, out, false), 0);
  EXPECT_EQ(RunCheck({"T.tsk"}, out, true), 1);
}

}  // namespace
}  // namespace tarvelonda
