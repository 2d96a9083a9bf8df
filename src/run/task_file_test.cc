/*
 * Tests that the task-file reader pulls values from the fixed lines of the form and refuses bad
 * input with messages naming the file, the line and what was found. Most tests build a `Form`,
 * render it with `FormText` and parse the text under the name "T.TSK". `ParseError` turns a thrown
 * Error into its message, so a test can compare whole messages. Other tests read real files in a
 * scratch directory. `MadeUpStream` feeds `ParseTaskStream` text too long or endless to hold,
 * which shows how far the reader goes into a stream.
 */
#include "run/task_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/error.h"
#include "task_writer.h"

namespace tarvelonda {
namespace {

TaskData Parse(const Form& form) { return ParseTaskText(FormText(form), "T.TSK"); }

// The message of the Error that parsing throws, or "" if none.
std::string ParseError(const std::string& text) {
  // Any exception other than Error escapes and fails the calling test.
  try {
    ParseTaskText(text, "T.TSK");
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(ReadTaskFile, ReadsTheValueLines) {
  Form form;
  form.range = "-1.5, 120.25 , 41";
  form.loadCount = "2";
  form.loads = {"0,40,80,AMBAR 1", "  12.5 ,20,40,  HOLD 1  "};
  const TaskData t = Parse(form);
  EXPECT_EQ(t.title, "ORNEK GEMI");
  EXPECT_EQ(t.rangeStart, -1.5);
  EXPECT_EQ(t.rangeEnd, 120.25);
  EXPECT_EQ(t.stationCount, 41);
  ASSERT_EQ(t.loadCount, 2);
  ASSERT_EQ(t.loads.size(), 2u);
  EXPECT_EQ(t.loads[1].start, 12.5);
  EXPECT_EQ(t.loads[1].end, 20);
  EXPECT_EQ(t.loads[1].weight, 40);
  EXPECT_EQ(t.loads[1].description, "HOLD 1");  // trailing blanks dropped
  EXPECT_EQ(t.loads[1].line, 39);
}

TEST(ReadTaskFile, LineEndsAndLastLine) {
  // Six files in all: each of CR LF, LF and a lone CR, with and without a line end after the last
  // line.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    for (bool finalEnd : {true, false}) {
      Form form;
      form.lineEnd = end;
      form.finalLineEnd = finalEnd;
      const TaskData t = Parse(form);
      ASSERT_EQ(t.loads.size(), 1u);
      EXPECT_EQ(t.loads[0].description, "AMBAR 1");
      EXPECT_EQ(t.loads[0].weight, 80);
    }
  }
}

TEST(ReadTaskFile, NumbersInEveryPlainForm) {
  Form form;
  form.range = "+0.5,1.5E2,2.0";
  form.loads = {"-.5,5.,1e-3,X"};
  const TaskData t = Parse(form);
  EXPECT_EQ(t.rangeStart, 0.5);
  EXPECT_EQ(t.rangeEnd, 150);
  // "2.0" is taken as a station count because it has no fraction, even though it is written with a
  // period.
  EXPECT_EQ(t.stationCount, 2);
  EXPECT_EQ(t.loads[0].start, -0.5);
  EXPECT_EQ(t.loads[0].end, 5);
  EXPECT_EQ(t.loads[0].weight, 0.001);
}

// More stations than the tables hold are cut to the capacity; the trace
// keeps the count as written, its first 40 bytes when longer.
TEST(ReadTaskFile, StationCountAboveCapacityIsCut) {
  // The last case is 67 characters long: "100000." and 60 zeros. It is quoted as its first 40
  // characters, which are "100000." and 33 zeros, followed by "...".
  const std::string zeros(60, '0');
  const struct {
    std::string count;
    int read;
    std::string cut;
  } cases[] = {
      {"2000", 2000, ""},
      {"2001", 2000, "2001"},
      {"1e300", 2000, "1e300"},
      {"99999999999999999999", 2000, "99999999999999999999"},
      {"100000." + zeros, 2000, "100000." + zeros.substr(0, 33) + "..."},
  };
  for (const auto& c : cases) {
    Form form;
    form.range = "0,40," + c.count;
    ReadTrace trace;
    EXPECT_EQ(ParseTaskText(FormText(form), "T.TSK", &trace).stationCount, c.read) << c.count;
    EXPECT_EQ(trace.stationsCut, c.cut) << c.count;
  }
}

// The load count's bounds: 0 and 2000 are read, -1 and 2001 refused.
TEST(ReadTaskFile, LoadCountBounds) {
  const struct {
    int count;
    bool read;
  } cases[] = {{-1, false}, {0, true}, {1, true}, {2000, true}, {2001, false}};
  for (const auto& c : cases) {
    Form form;
    form.loadCount = std::to_string(c.count);
    form.loads.clear();
    // One more load line is written than the count asks for. The surplus line must be left unread.
    // The coordinates repeat every 40 loads.
    for (int i = 0; i < std::max(c.count, 0) + 1; ++i) {
      form.loads.push_back(std::to_string(i % 40) + "," + std::to_string(i % 40 + 1) + ",1,Y" +
                           std::to_string(i + 1));
    }
    if (!c.read) {
      EXPECT_NE(ParseError(FormText(form)).find("SATIR 29: YUK SAYISI 0 ILE 2000 ARASINDA"),
                std::string::npos)
          << c.count;
      continue;
    }
    const TaskData t = Parse(form);
    EXPECT_EQ(t.loadCount, c.count);
    ASSERT_EQ(t.loads.size(), static_cast<size_t>(c.count));
    if (c.count > 0) {
      EXPECT_EQ(t.loads.back().description, "Y" + std::to_string(c.count));
    }
  }
}

TEST(ReadTaskFile, NoLoadsNeedsNothingAfterLine37) {
  Form form;
  form.loadCount = "0";
  form.loads = {};
  form.finalLineEnd = false;
  const TaskData t = Parse(form);
  EXPECT_EQ(t.loadCount, 0);
  EXPECT_TRUE(t.loads.empty());
}

TEST(ReadTaskFile, TwoFieldTitleShiftsEveryLaterLine) {
  // The rest of the title line counts as the first skipped line, so line
  // 23 holds the range and line 28 the load count.
  Form shifted;
  shifted.title = "GEMI,IKINCI ALAN";
  std::string s = FormText(shifted);
  // Put the values one line early and filler where they used to be.
  auto replaceLine = [](std::string& t, int line, const std::string& with) {
    size_t pos = 0;
    // Walks line by line to the start of the given line. The form here uses CR LF line ends.
    for (int i = 1; i < line; ++i) pos = t.find("\r\n", pos) + 2;
    size_t end = t.find("\r\n", pos);
    t.replace(pos, end - pos, with);
  };
  replaceLine(s, 23, "0,10,11");
  replaceLine(s, 24, "FILLER");
  replaceLine(s, 28, "1");
  replaceLine(s, 29, "FILLER");
  // The title line has a second field. Its rest counts as the first skipped line, so the skipped
  // lines run from 14 to 22. The range then stands on 23, the count on 28 and the loads from 37.
  replaceLine(s, 37, "1,2,3,ERKEN");
  const TaskData t = ParseTaskText(s, "T.TSK");
  EXPECT_EQ(t.title, "GEMI");
  EXPECT_EQ(t.rangeEnd, 10);
  EXPECT_EQ(t.stationCount, 11);
  ASSERT_EQ(t.loads.size(), 1u);
  EXPECT_EQ(t.loads[0].description, "ERKEN");
  EXPECT_EQ(t.loads[0].line, 37);
}

TEST(ReadTaskFile, FieldsFlowAcrossLoadLines) {
  Form form;
  form.loadCount = "3";
  // Surplus fields feed the next load; a short line takes from the next.
  form.loads = {"0,10,5,A,20,30", "6,B", "40,50", "7", "C"};
  const TaskData t = Parse(form);
  ASSERT_EQ(t.loads.size(), 3u);
  EXPECT_EQ(t.loads[0].description, "A");
  EXPECT_EQ(t.loads[1].start, 20);
  EXPECT_EQ(t.loads[1].weight, 6);
  EXPECT_EQ(t.loads[1].description, "B");
  EXPECT_EQ(t.loads[1].line, 38);
  EXPECT_EQ(t.loads[2].start, 40);
  EXPECT_EQ(t.loads[2].weight, 7);
  EXPECT_EQ(t.loads[2].description, "C");
}

TEST(ReadTaskFile, QuotedDescriptions) {
  Form form;
  form.loadCount = "3";
  // The second description keeps the blanks inside its quotes and drops the text after the closing
  // quote. The third shows that 8-bit bytes are passed through unchanged.
  form.loads = {"0,1,2,\"AMBAR 1, ALT\"", "0,1,2,  \"  ICI BOSLUK  \" SONRASI ATILIR",
                "0,1,2,\xDD\xFE\xF0\xFD \xC7"};
  const TaskData t = Parse(form);
  EXPECT_EQ(t.loads[0].description, "AMBAR 1, ALT");
  EXPECT_EQ(t.loads[1].description, "  ICI BOSLUK  ");
  EXPECT_EQ(t.loads[2].description, "\xDD\xFE\xF0\xFD \xC7");  // 8-bit bytes pass through
}

TEST(ReadTaskFile, ErrorsNameTheFileTheLineAndWhatWasFound) {
  struct Case {
    Form form;
    const char* message;
  };
  auto with = [](auto change) {
    Form f;
    change(f);
    return f;
  };
  const Case cases[] = {
      {with([](Form& f) { f.range = "ABC,40,5"; }),
       "GOREV DOSYASI 'T.TSK', SATIR 24: HESAP ARALIGI BASLANGICI ICIN SAYI BEKLENIYORDU, "
       "'ABC' BULUNDU"},
      {with([](Form& f) { f.range = "0,12,\"5,5\""; }),
       "GOREV DOSYASI 'T.TSK', SATIR 24: KESIT SAYISI EN AZ 2 OLAN BIR TAM SAYI OLMALI, "
       "'5,5' BULUNDU"},
      {with([](Form& f) { f.range = "0,40,2.5"; }),
       "GOREV DOSYASI 'T.TSK', SATIR 24: KESIT SAYISI EN AZ 2 OLAN BIR TAM SAYI OLMALI, "
       "'2.5' BULUNDU"},
      {with([](Form& f) { f.loadCount = "2001"; }),
       "GOREV DOSYASI 'T.TSK', SATIR 29: YUK SAYISI 0 ILE 2000 ARASINDA BIR TAM SAYI OLMALI, "
       "'2001' BULUNDU"},
      {with([](Form& f) { f.loads = {"0,40,\"80,AMBAR 1"}; }),
       "GOREV DOSYASI 'T.TSK', SATIR 38: TIRNAK KAPATILMAMIS (YUK 1 AGIRLIGI)"},
      {with([](Form& f) { f.loads = {"0,40,80"}; }),
       "GOREV DOSYASI 'T.TSK', SATIR 39: DOSYA BEKLENENDEN ONCE BITTI (YUK 1 ACIKLAMASI "
       "BEKLENIYORDU)"},
      {with([](Form& f) { f.loadCount = "2"; }),
       "GOREV DOSYASI 'T.TSK', SATIR 39: DOSYA BEKLENENDEN ONCE BITTI (YUK 2 BASLANGIC "
       "KOORDINATI BEKLENIYORDU)"},
      {with([](Form& f) {
         // The first weight is already at the top of the double range. Adding the second one makes
         // the total infinite, and the error names load 2 on its line, 39.
         f.loads = {"1e308,1e308,1e308,A"};
         f.loads.push_back("0,1,1e308,B");
         f.loadCount = "2";
       }),
       "GOREV DOSYASI 'T.TSK', SATIR 39: YUKLERIN TOPLAM AGIRLIGI SAYI SINIRINI ASIYOR (YUK 2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseError(FormText(c.form)), c.message);
  EXPECT_EQ(ParseError(""),
            "GOREV DOSYASI 'T.TSK', SATIR 1: DOSYA BEKLENENDEN ONCE BITTI "
            "(BASLIK SATIRLARI)");
}

TEST(ReadTaskFile, MissingFileNamesThePath) {
  ScratchDir dir;
  const auto path = dir.path() / "Tarvelonda.TSK";
  try {
    ReadTaskFile(path);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "GOREV DOSYASI '" + path.string() + "' BULUNAMADI");
  }
  WriteBytes(path, FormText(Form{}));
  EXPECT_EQ(ReadTaskFile(path).loads.size(), 1u);
}

TEST(ReadTaskFile, OnlyAnOrdinaryFileIsRead) {
  ScratchDir dir;
  // A directory, a named pipe, character devices and a symlink to a device must all be refused by
  // kind. A message is expected for each of them.
  std::filesystem::create_directory("klasor.TSK");
  std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {dir.path() / "klasor.TSK", "BIR KLASOR"}};
#ifndef _WIN32
  // A pipe with no writer would block the open for ever; a device would
  // feed the reader without end.
  ASSERT_EQ(mkfifo("boru.TSK", 0600), 0);
  cases.push_back({dir.path() / "boru.TSK", "BIR ADLANDIRILMIS BORU (FIFO)"});
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    if (std::filesystem::exists(device)) cases.push_back({device, "BIR KARAKTER AYGITI"});
  }
  // The symlink is expected to be reported as the device it points to, not as a link.
  std::filesystem::create_symlink("/dev/zero", "sifir.TSK");
  cases.push_back({dir.path() / "sifir.TSK", "BIR KARAKTER AYGITI"});
#endif
  for (const auto& [path, kind] : cases) {
    try {
      ReadTaskFile(path);
      ADD_FAILURE() << path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "GOREV DOSYASI '" + path.string() + "' " + kind + "; SIRADAN BIR DOSYA OLMALI");
    }
  }
}

// A stream of `lead` bytes of `filler`, then `text`, then `tail` bytes of
// `filler` (without end when `tail` is negative), made up as it is read and
// never held.
class MadeUpStream : public std::streambuf {
 public:
  // `chunk_` holds 64 KiB of the filler, and every lead and tail byte is served from it. The 64
  // MiB lead in a later test is served as 1024 chunks.
  MadeUpStream(long long lead, std::string text, long long tail, char filler = ' ')
      : lead_(lead), text_(std::move(text)), tail_(tail), chunk_(65536, filler) {}
  // Counts the calls that serve bytes after the text. A test reads this count to show that nothing
  // past the form was asked for.
  long long tailChunksRead = 0;

 protected:
  int_type underflow() override {
    if (lead_ > 0) return Serve(lead_);
    if (!textServed_) {
      textServed_ = true;
      if (!text_.empty()) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
        return traits_type::to_int_type(text_[0]);
      }
    }
    // A tail of zero ends the stream right after the text. A negative tail refills the whole chunk
    // on every call and never ends.
    if (tail_ == 0) return traits_type::eof();
    ++tailChunksRead;
    if (tail_ < 0) {
      setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
      return traits_type::to_int_type(chunk_[0]);
    }
    return Serve(tail_);
  }

 private:
  // Serves at most one chunk and reduces `left` by the number of bytes served. At zero, the caller
  // moves on to the next part of the stream.
  int_type Serve(long long& left) {
    const long long n = std::min(left, static_cast<long long>(chunk_.size()));
    left -= n;
    setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
    return traits_type::to_int_type(chunk_[0]);
  }
  long long lead_;
  std::string text_;
  long long tail_;
  std::string chunk_;
  bool textServed_ = false;
};

TEST(ReadTaskFile, ReadingStopsAfterTheLastLoad) {
  MadeUpStream endless(0, FormText(Form{}), -1, 'x');
  EXPECT_EQ(ParseTaskStream(endless, "T.TSK").loads.size(), 1u);
  // Zero tail chunks means parsing stopped right after the last field of load 1 and never read the
  // endless filler.
  EXPECT_EQ(endless.tailChunksRead, 0);
}

TEST(ReadTaskFile, SkippedLinesOfAnyLengthArePassedOver) {
  // 64 MiB of blanks in front of the first header line: far more than a
  // value line may hold, and never held.
  MadeUpStream longFirstLine(64LL << 20, FormText(Form{}), 0);
  EXPECT_EQ(ParseTaskStream(longFirstLine, "T.TSK").loads[0].description, "AMBAR 1");
}

TEST(ReadTaskFile, AValueLineOverOneMebibyteIsRefused) {
  Form form;
  // "0,40,80," is 8 bytes long, so this load line holds exactly 1 MiB and is read. The next line
  // is 8 bytes longer and is refused.
  form.loads = {"0,40,80," + std::string((1 << 20) - 8, 'A')};
  EXPECT_EQ(Parse(form).loads[0].description.size(), size_t{(1 << 20) - 8});
  form.loads = {"0,40,80," + std::string(1 << 20, 'A')};
  EXPECT_EQ(ParseError(FormText(form)),
            "GOREV DOSYASI 'T.TSK', SATIR 38: SATIR 1 MiB'TAN UZUN; DEGER SATIRLARI BU KADAR UZUN "
            "OLAMAZ");
}

TEST(ReadTaskFile, AReadThatStopsShortIsAnError) {
  Form form;
  form.finalLineEnd = false;
  const std::string text = FormText(form);
  MadeUpStream whole(0, text, 0);
  EXPECT_EQ(ParseTaskStream(whole, "T.TSK", text.size()).loads[0].description, "AMBAR 1");
  // The file said it held more than could be read.
  MadeUpStream cut(0, text.substr(0, text.size() - 2), 0);
  try {
    ParseTaskStream(cut, "T.TSK", text.size());
    FAIL() << "a shortened description was taken";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "GOREV DOSYASI 'T.TSK', SATIR 38: DOSYA EKSIK OKUNDU (" +
                                         std::to_string(text.size() - 2) + " / " +
                                         std::to_string(text.size()) + " BAYT)");
  }
}

TEST(ReadTaskFile, AFailedReadIsAnError) {
  // On Linux reading a process's own memory from offset 0 fails with EIO,
  // although the file looks ordinary.
  const std::filesystem::path mem = "/proc/self/mem";
  // The test is skipped where the path does not exist or is not a regular file.
  if (!std::filesystem::is_regular_file(mem)) GTEST_SKIP() << "no /proc/self/mem";
  try {
    ReadTaskFile(mem);
    FAIL() << "the read error went unnoticed";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("GOREV DOSYASI '/proc/self/mem' OKUNAMADI", 0), 0u)
        << e.what();
  }
}

TEST(ReadTaskFile, TitleMayHoldAnyByteTabsAreBlanksAroundFields) {
  Form form;
  // The title holds a NUL byte and is expected to come back whole. The tabs around the load fields
  // are trimmed, but the tab inside the description is kept.
  form.title = std::string("GEMI\0ADI", 8);
  form.loads = {"\t0\t,40,\t80 ,\tAMBAR\t1\t"};
  const TaskData t = Parse(form);
  EXPECT_EQ(t.title, std::string("GEMI\0ADI", 8));
  EXPECT_EQ(t.loads[0].start, 0);
  EXPECT_EQ(t.loads[0].weight, 80);
  EXPECT_EQ(t.loads[0].description, "AMBAR\t1");
}

}  // namespace
}  // namespace tarvelonda
