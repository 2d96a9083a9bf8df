#include "run/batch.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/error.h"
#include "run/run.h"
#include "screens/recording_screens.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

const std::string kData = TARVELONDA_TEST_DATA;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of a batch's error stream that report failures (its warnings
// left out).
std::vector<std::string> Failures(const std::string& err) {
  std::vector<std::string> failures;
  for (const std::string& line : Lines(err)) {
    if (line.starts_with("HATA")) failures.push_back(line);
  }
  return failures;
}

// The bytes an interactive run writes when the user presses Enter at every
// prompt, for the task at `task`.
std::string InteractiveResult(const std::filesystem::path& task) {
  ScratchDir dir;
  std::filesystem::copy_file(task, "Tarvelonda.TSK");
  RecordingScreens screens({"", "", "", ""});
  EXPECT_EQ(RunProgram(screens), 0);
  return ReadBytes("Tarvelonda.OUT");
}

TEST(BatchLine, ColumnsAndFailure) {
  TaskFigures r;
  r.calculated = true;
  r.total = 5235.004;
  r.stations = 41;
  r.curveCentre = 58.7646;
  r.passes = 3;
  EXPECT_EQ(BatchLine("/gemi/kalkis.tsk", &r),
            "TAMAM      5235.00    41      58.765       3 /gemi/kalkis.tsk");
  EXPECT_EQ(BatchLine("/gemi/a b.tsk", nullptr),
            "HATA             -     -           -       - /gemi/a b.tsk");
  EXPECT_EQ(BatchColumnNames(),
            "DURUM TOPLAM_YUK(t) KESIT_SAYISI AGIRLIK_MERKEZI(m) DUZELTME_GECISI GOREV_DOSYASI");
}

// A mix of good and bad tasks, as files and folders: each good one writes
// the interactive run's bytes, each gets its line in the order given, the
// failures go to the error stream, and a task that fails while reading
// leaves its older result file alone.
class BatchMix : public ::testing::TestWithParam<int> {};

TEST_P(BatchMix, RunsEveryTaskAndReportsInOrder) {
  const std::string example = InteractiveResult(kData + "/../../examples/Tarvelonda.TSK");
  const std::string golden = InteractiveResult(kData + "/golden.TSK");

  ScratchDir dir;
  std::filesystem::create_directories("gemi/ornek");
  std::filesystem::copy_file(kData + "/../../examples/Tarvelonda.TSK", "gemi/ornek/Tarvelonda.TSK");
  std::filesystem::copy_file(kData + "/golden.TSK", "kalkis.tsk");
  std::filesystem::copy_file(kData + "/golden.TSK", "varis");
  Form bad;
  bad.range = "0,ABC,5";
  WriteBytes("bozuk.TSK", FormText(bad));
  WriteBytes("bozuk.OUT", "ESKI SONUC\r\n");
  WriteBytes("sifir.tsk", FormText(0, 40, 5, {{0, 40, 80, "A", 0}, {10, 10, 5, "B", 0}}));
  std::filesystem::create_directory("bos");

  std::ostringstream out, err;
  const int status = RunBatch(
      {"gemi/ornek", "kalkis.tsk", "bozuk.TSK", "varis", "sifir.tsk", "bos", "gemi/ornek/"}, out,
      err, GetParam());
  EXPECT_EQ(status, 1);

  EXPECT_EQ(ReadBytes("gemi/ornek/Tarvelonda.OUT"), example);
  EXPECT_EQ(ReadBytes("kalkis.OUT"), golden);
  EXPECT_EQ(ReadBytes("varis.OUT"), golden);
  EXPECT_EQ(ReadBytes("bozuk.OUT"), "ESKI SONUC\r\n");
  EXPECT_FALSE(std::filesystem::exists("bos/Tarvelonda.OUT"));
  // The calculation failed after the input section was written.
  EXPECT_TRUE(ReadBytes("sifir.OUT").ends_with("TOPLAM YUK =     85.00\r\n\r\n"));

  const std::filesystem::path here = dir.path();
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 7u) << out.str();
  const std::string ornek = (here / "gemi" / "ornek" / "Tarvelonda.TSK").string();
  EXPECT_EQ(lines[0], "TAMAM     10175.00    41      61.901       3 " + ornek);
  const std::string kalkis = (here / "kalkis.tsk").string();
  const std::string varis = (here / "varis").string();
  ASSERT_TRUE(lines[1].starts_with("TAMAM") && lines[1].ends_with(" " + kalkis)) << lines[1];
  EXPECT_EQ(lines[2],
            "HATA             -     -           -       - " + (here / "bozuk.TSK").string());
  EXPECT_EQ(lines[3], lines[1].substr(0, lines[1].size() - kalkis.size()) + varis);
  EXPECT_TRUE(lines[4].starts_with("HATA "));
  EXPECT_TRUE(lines[5].starts_with("HATA "));
  EXPECT_EQ(lines[6], lines[0]);

  const std::vector<std::string> errors = Failures(err.str());
  ASSERT_EQ(errors.size(), 3u) << err.str();
  // The message names the task already: it is not named twice.
  EXPECT_EQ(errors[0],
            "HATA: GOREV DOSYASI '" + (here / "bozuk.TSK").string() +
                "', SATIR 24: HESAP ARALIGI BITISI ICIN SAYI BEKLENIYORDU, 'ABC' BULUNDU");
  EXPECT_TRUE(errors[1].starts_with("HATA: " + (here / "sifir.tsk").string() +
                                    ": YUK 2 (GOREV DOSYASI SATIR 39)"))
      << errors[1];
  EXPECT_EQ(errors[2],
            "HATA: KLASOR '" + (here / "bos").string() + "' ICINDE GOREV DOSYASI (*.TSK) YOK");
}

INSTANTIATE_TEST_SUITE_P(Threads, BatchMix, ::testing::Values(1, 4));

// A folder of conditions runs every task file in it, by name.
TEST(RunBatch, AFolderRunsEveryTaskFileInIt) {
  ScratchDir dir;
  std::filesystem::create_directories("kosullar/eski");
  for (const char* name : {"kosullar/varis.tsk", "kosullar/Balast.TSK", "kosullar/kalkis.Tsk",
                           "kosullar/eski/arsiv.tsk"}) {
    std::filesystem::copy_file(kData + "/golden.TSK", name);
  }
  WriteBytes("kosullar/notlar.txt", "BIR NOT");
  std::filesystem::create_directory("kosullar/klasor.tsk");
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"kosullar"}, out, err, 2), 0) << err.str();
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 3u) << out.str();
  const std::filesystem::path here = dir.path() / "kosullar";
  EXPECT_TRUE(lines[0].ends_with(" " + (here / "Balast.TSK").string())) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" " + (here / "kalkis.Tsk").string())) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(" " + (here / "varis.tsk").string())) << lines[2];
  EXPECT_TRUE(std::filesystem::exists("kosullar/kalkis.OUT"));
  EXPECT_FALSE(std::filesystem::exists("kosullar/eski/arsiv.OUT"));
}

// Writes a picture's file, or fails as told.
class FakePictures : public PictureWriter {
 public:
  explicit FakePictures(bool fail) : fail_(fail) {}
  const char* extension() const override { return "png"; }
  void Write(const Drawing&, const PictureText&, const std::filesystem::path& path) override {
    if (fail_) throw Error("RESIM '" + path.string() + "' YAZILAMADI: DISKTE YER YOK");
    WriteBytes(path, "RESIM");
  }

 private:
  bool fail_;
};

// A picture never replaces the task it was drawn from; a picture that
// cannot be written leaves the task done (its report is complete) and the
// batch failed.
TEST(RunBatch, PicturesNeverReplaceTheTaskAndTheirFailuresCount) {
  ScratchDir dir;
  const std::string task = ReadBytes(kData + "/golden.TSK");
  WriteBytes("kalkis.png", task);
  WriteBytes("varis.tsk", task);
  std::ostringstream out, err;
  FakePictures writer(false);
  EXPECT_EQ(RunBatch({"kalkis.png", "varis.tsk"}, out, err, 1, &writer), 1);
  EXPECT_EQ(ReadBytes("kalkis.png"), task);
  EXPECT_EQ(ReadBytes("varis.png"), "RESIM");
  std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("TAMAM ")) << lines[0];
  EXPECT_EQ(Failures(err.str()),
            std::vector<std::string>{"HATA: RESIM '" + (dir.path() / "kalkis.png").string() +
                                     "' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI ('" +
                                     (dir.path() / "kalkis.png").string() + "')"});

  std::ostringstream out2, err2;
  FakePictures failing(true);
  EXPECT_EQ(RunBatch({"varis.tsk"}, out2, err2, 1, &failing), 1);
  EXPECT_TRUE(out2.str().starts_with("TAMAM ")) << out2.str();
  EXPECT_EQ(Failures(err2.str()),
            std::vector<std::string>{"HATA: " + (dir.path() / "varis.tsk").string() + ": RESIM '" +
                                     (dir.path() / "varis.png").string() +
                                     "' YAZILAMADI: DISKTE YER YOK"});
}

// A station table or a summary that cannot be written (a folder in the
// way, a folder that is not there) leaves the task done, its result
// complete, and fails the batch with a message naming the file.
TEST(RunBatch, CsvFilesThatCannotBeWrittenFailTheBatch) {
  const struct {
    const char* name;
    bool stationCsv;
    const char* summary;
    const char* message;
    const char* reason;  // further on in the message
  } cases[] = {
      {"a station table where a folder stands", true, "", "kalkis.tsk: CSV DOSYASI '",
       "kalkis.csv' YAZILAMADI: BU AD BIR KLASOR"},
      {"a summary in a folder that is not there", false, "yok/ozet.csv",
       "HATA: OZET DOSYASI 'yok/ozet.csv' OLUSTURULAMADI: ", ""},
      {"a summary where a folder stands", false, "kalkis.csv",
       "HATA: OZET DOSYASI 'kalkis.csv' YAZILAMADI: BU AD BIR KLASOR", ""},
  };
  const std::string expected = InteractiveResult(kData + "/golden.TSK");
  for (const auto& c : cases) {
    ScratchDir dir;
    std::filesystem::copy_file(kData + "/golden.TSK", "kalkis.tsk");
    std::filesystem::create_directory("kalkis.csv");
    std::ostringstream out, err;
    BatchOptions options;
    options.threads = 1;
    options.stationCsv = c.stationCsv;
    options.summary = c.summary;
    EXPECT_EQ(RunBatch({"kalkis.tsk"}, out, err, options), 1) << c.name;
    EXPECT_TRUE(out.str().starts_with("TAMAM ")) << c.name << ": " << out.str();
    EXPECT_EQ(ReadBytes("kalkis.OUT"), expected) << c.name;
    const std::vector<std::string> failures = Failures(err.str());
    ASSERT_EQ(failures.size(), 1u) << c.name << "\n" << err.str();
    EXPECT_NE(failures[0].find(c.message), std::string::npos) << c.name << ": " << failures[0];
    EXPECT_NE(failures[0].find(c.reason), std::string::npos) << c.name << ": " << failures[0];
  }
}

// No output of a batch replaces a task file, whether the task is in the
// run or not, nor another output of the same batch: each kind of output
// against each clash. The refused file keeps its bytes, the message names
// it, and the batch ends with status 1.
TEST(RunBatch, NoOutputReplacesATaskOrAnotherOutput) {
  const std::string task = ReadBytes(kData + "/golden.TSK");
  const std::string bad = task.substr(0, task.size() / 2);  // a task the reader refuses
  struct Row {
    const char* clash;
    std::vector<std::pair<std::string, std::string>> files;  // made first
    std::vector<std::filesystem::path> targets;
    bool csv = false, picture = false;
    std::string summary;
    std::string kept;     // the file that must keep its bytes
    std::string refusal;  // the refused output and why
  };
  const Row rows[] = {
      // The result file (always .OUT, so never a .TSK name).
      {"result: task in the run",
       {{"k.tsk", task}, {"k.OUT", task}},
       {"k.tsk", "k.OUT"},
       false,
       false,
       "",
       "k.OUT",
       "SONUC DOSYASI '@/k.OUT' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI ('k.OUT')"},
      {"result: task not in the run",
       {{"k.tsk", task}, {"k.OUT", task}},
       {"k.tsk"},
       false,
       false,
       "",
       "k.OUT",
       "SONUC DOSYASI '@/k.OUT' YAZILMADI: BU DOSYA BIR GOREV DOSYASI"},
      {"result: twice in one run",
       {{"k.tsk", task}, {"k.dat", task}},
       {"k.tsk", "k.dat"},
       false,
       false,
       "",
       "",
       "SONUC DOSYASI '@/k.OUT' YAZILMADI: AYNI CALISMADA '@/k.tsk' ICIN SONUC DOSYASI OLARAK "
       "YAZILIYOR"},
      // The station table.
      {"station CSV: task in the run, one the reader refuses",
       {{"gemi.csv", task}, {"bozuk.csv", bad}},
       {"gemi.csv", "bozuk.tsk"},
       true,
       false,
       "",
       "gemi.csv",
       "CSV DOSYASI '@/gemi.csv' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI ('@/gemi.csv')"},
      {"station CSV: task not in the run",
       {{"gemi.tsk", task}, {"gemi.csv", task}},
       {"gemi.tsk"},
       true,
       false,
       "",
       "gemi.csv",
       "CSV DOSYASI '@/gemi.csv' YAZILMADI: BU DOSYA BIR GOREV DOSYASI"},
      // The picture.
      {"picture: task not in the run",
       {{"kalkis.tsk", task}, {"kalkis.png", task}},
       {"kalkis.tsk"},
       false,
       true,
       "",
       "kalkis.png",
       "RESIM '@/kalkis.png' YAZILMADI: BU DOSYA BIR GOREV DOSYASI"},
      // The summary, named last: it gives way to every other output.
      {"summary: task in the run",
       {{"kalkis.tsk", task}, {"varis.tsk", task}},
       {"kalkis.tsk", "varis.tsk"},
       false,
       false,
       "varis.tsk",
       "varis.tsk",
       "OZET DOSYASI 'varis.tsk' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI ('@/varis.tsk')"},
      {"summary: a bad task in the run, not a .TSK name",
       {{"varis.tsk", task}, {"eski.csv", bad}},
       {"varis.tsk", "eski.csv"},
       false,
       false,
       "eski.csv",
       "eski.csv",
       "OZET DOSYASI 'eski.csv' YAZILMADI: BU DOSYA GOREV DOSYASININ KENDISI ('@/eski.csv')"},
      {"summary: task not in the run (the summary's name forgotten)",
       {{"kalkis.tsk", task}, {"varis.tsk", task}},
       {"varis.tsk"},
       false,
       false,
       "kalkis.tsk",
       "kalkis.tsk",
       "OZET DOSYASI 'kalkis.tsk' YAZILMADI: ADI GOREV DOSYASI UZANTISI (.TSK) TASIYOR"},
      {"summary: a task not in the run under another extension",
       {{"k1.tsk", task}, {"gorev4.csv", task}},
       {"k1.tsk"},
       false,
       false,
       "gorev4.csv",
       "gorev4.csv",
       "OZET DOSYASI 'gorev4.csv' YAZILMADI: BU DOSYA BIR GOREV DOSYASI"},
      {"summary: a .TSK name in any case, not there yet",
       {{"k1.tsk", task}},
       {"k1.tsk"},
       false,
       false,
       "ozet.tSk",
       "",
       "OZET DOSYASI 'ozet.tSk' YAZILMADI: ADI GOREV DOSYASI UZANTISI (.TSK) TASIYOR"},
      {"summary: the station table of the same run",
       {{"k1.tsk", task}},
       {"k1.tsk"},
       true,
       false,
       "k1.csv",
       "",
       "OZET DOSYASI 'k1.csv' YAZILMADI: AYNI CALISMADA '@/k1.tsk' ICIN CSV DOSYASI OLARAK "
       "YAZILIYOR"},
      {"summary: the picture of the same run",
       {{"k1.tsk", task}},
       {"k1.tsk"},
       false,
       true,
       "k1.png",
       "",
       "OZET DOSYASI 'k1.png' YAZILMADI: AYNI CALISMADA '@/k1.tsk' ICIN RESIM OLARAK YAZILIYOR"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.clash);
    ScratchDir dir;
    for (const auto& [name, bytes] : row.files) WriteBytes(name, bytes);
    const std::string kept = row.kept.empty() ? "" : ReadBytes(row.kept);
    FakePictures pictures(false);
    std::ostringstream out, err;
    BatchOptions options{1, row.picture ? &pictures : nullptr, row.csv, row.summary};
    EXPECT_EQ(RunBatch(row.targets, out, err, options), 1);
    if (!row.kept.empty()) {
      EXPECT_EQ(ReadBytes(row.kept), kept);
    }
    // "@/" is the scratch folder, with the system's separator.
    std::string refusal = row.refusal;
    for (size_t at; (at = refusal.find("@/")) != std::string::npos;) {
      refusal.replace(at, 2, (dir.path() / "").string());
    }
    EXPECT_NE(err.str().find(refusal), std::string::npos) << err.str();
  }
  // The other outputs of the refused ones are written: the station table
  // before the summary that would have replaced it.
  ScratchDir dir;
  WriteBytes("k1.tsk", task);
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"k1.tsk"}, out, err, BatchOptions{1, nullptr, true, "k1.csv"}), 1);
  EXPECT_TRUE(ReadBytes("k1.csv").starts_with("KESIT,X_M,Q_T_M\r\n"));
}

// The outputs of an earlier run are no tasks: running again replaces
// them, and a task named twice writes its own files twice.
TEST(RunBatch, AnEarlierRunsOutputsAreReplaced) {
  ScratchDir dir;
  WriteBytes("k.tsk", ReadBytes(kData + "/golden.TSK"));
  FakePictures pictures(false);
  for (int run = 0; run < 2; ++run) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch({"k.tsk", dir.path() / "k.tsk"}, out, err,
                       BatchOptions{1, &pictures, true, "ozet.csv"}),
              0)
        << err.str();
  }
  EXPECT_EQ(ReadBytes("k.OUT"), ReadBytes(kData + "/golden.OUT"));
}

TEST(RunBatch, ParallelAndSingleThreadedRunsAgree) {
  ScratchDir dir;
  // Tasks of different sizes, so that the threads finish out of order.
  std::vector<std::filesystem::path> targets;
  for (int t = 0; t < 24; ++t) {
    std::vector<LoadItem> loads;
    for (int k = 0; k <= (t * 37) % 300; ++k) {
      const double start = (k * 7919 % 1000) / 10.0;
      loads.push_back({start, start + 1 + k % 13, 10.0 + k % 50, "YUK " + std::to_string(k), 0});
    }
    const std::string name = "g" + std::to_string(t) + ".tsk";
    WriteBytes(name, FormText(0, 120, 5 + (t * 53) % 1500, loads));
    targets.push_back(name);
  }
  std::ostringstream out1, err1, out4, err4;
  ASSERT_EQ(RunBatch(targets, out1, err1, 1), 0) << err1.str();
  std::vector<std::string> single;
  for (int t = 0; t < 24; ++t) single.push_back(ReadBytes("g" + std::to_string(t) + ".OUT"));
  ASSERT_EQ(RunBatch(targets, out4, err4, 4), 0) << err4.str();
  for (int t = 0; t < 24; ++t) {
    EXPECT_EQ(ReadBytes("g" + std::to_string(t) + ".OUT"), single[t]) << t;
  }
  EXPECT_EQ(out4.str(), out1.str());
  EXPECT_EQ(Lines(out1.str()).size(), 24u);
}

}  // namespace
}  // namespace tarvelonda
