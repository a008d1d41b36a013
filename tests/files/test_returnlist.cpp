// The return list of a folder and its cache ".filelist".
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "files/returnlist.h"
#include "platform/headless.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;

// A couple's file, Avery with Jordan as the spouse. It is kept under last year's extension and
// enters the current-year list only because fillFolder copies it as Tremblay.X17.
const std::string kFixture = std::string(QBL_TEST_DATA_DIR) + "/../files/data/Tremblay.X16";

// Sam's own return: a dependant child in Quebec with a ReFILE mark, a T1013
// reply and an attachment.
const char* kSam =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<file decimalSep=\".\" groupSep=\",\"><return><efileResults>"
    "<T1013XML timeStamp=\"2018-03-15 09:00:00\">reply</T1013XML></efileResults>"
    "<attachments><attachment fileName=\"a.pdf\" modified=\"18-01-01 10:00:00\" origFileName=\"/tmp/a.pdf\"/>"
    "</attachments><interviewFlag/><interviewPage/>"
    "<form name=\"ID\"><formData index=\"1\"><field name=\"SIN\" type=\"0\">345-678-908</field>"
    "<field name=\"first_name\" type=\"0\">Sam</field><field name=\"last_name\" type=\"0\">Tremblay</field>"
    "<field name=\"dec31_province\" type=\"0\">QC</field><field name=\"ReFile\" type=\"0\">Ready</field>"
    "<field name=\"DOB_year\" type=\"0\">2005</field><field name=\"parent1_SIN\" type=\"0\">123-456-782</field>"
    "</formData></form>"
    "<form name=\"T183\"><formData index=\"1\"><field name=\"doc_control_num\" type=\"0\">ABC123</field>"
    "</formData></form>"
    "<form name=\"T1\"><formData index=\"1\"><field name=\"line236\" type=\"1\">3,000.00</field></formData></form>"
    "<form name=\"S1\"><formData index=\"1\"><field name=\"line318_dependent\" type=\"1\">1,234.00</field>"
    "</formData></form></return></file>";

// Read in binary so that the cache's "\r\n" line ends compare byte for byte. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives each test a started engine and a scratch folder of its own. The platform is declared
// before the engine, which is handed a pointer to it, so the engine is destroyed first.
struct ListTest : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  fs::path dir;

  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("qbl_list_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the next load reads it. An existing file is replaced, not added to.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  // Only Tremblay.X17 and Sam.x17 belong in the current year's list. The others each have a
  // different reason to be passed over: a leading dot, another extension, last year's extension,
  // no extension, and being a folder.
  void fillFolder() {
    fs::copy_file(kFixture, dir / "Tremblay.X17");
    write("Sam.x17", kSam);
    write(".hidden.X17", kSam);
    write("notes.txt", "not a return");
    write("Old.X16", kSam);
    write("Broken", "<file>");
    fs::create_directories(dir / "attachments");
  }
  std::string cache() { return readAll(dir / ".filelist"); }
};

TEST_F(ListTest, AnEmptyFolderGivesAnEmptyListAndCache) {
  ReturnList list = ReturnList::currentYear(*e);
  list.load(dir.string());
  EXPECT_TRUE(list.rows().empty());
  // Checked on its own because cache() would also return "" if no cache had been written.
  ASSERT_TRUE(fs::exists(dir / ".filelist"));
  EXPECT_EQ(cache(), "");
  EXPECT_EQ(platform.statuses, (std::vector<std::string>{"Loading return list...", ""}));
}

TEST_F(ListTest, ListsTheYearsReturnFilesOnly) {
  fillFolder();
  ReturnList list = ReturnList::currentYear(*e);
  list.load(dir.string());
  // Files of another kind are passed over without a parse alert.
  EXPECT_TRUE(platform.alerts.empty());
  // Two files make three rows: Sam's one, then the couple's two, taxpayer before spouse. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(list.rows().size(), 3u);
  const ReturnAttr& sam = list.rows()[0];
  const ReturnAttr& avery = list.rows()[1];
  const ReturnAttr& jordan = list.rows()[2];

  // The whole row is compared, so a field left unset here, such as DOB_month, must also be empty
  // in the list. The T1013 stamp 2018-03-15 09:00:00 is expected as the short date 18/03/15.
  ReturnAttr want;
  want.SIN = "345-678-908";
  want.firstName = "Sam";
  want.lastName = "Tremblay";
  want.fileName = "Sam.x17";
  want.modified = fileModifiedText((dir / "Sam.x17").string());
  want.T1013 = "18/03/15";
  want.ReFile = "Ready";
  want.DCN = "ABC123";
  want.attachment = "@";
  want.size = std::to_string(fs::file_size(dir / "Sam.x17"));
  want.DOB_year = "2005";
  want.netIncome = "3,000.00";
  want.line318_dependent = "1,234.00";
  want.line5848_dependent = "0";  // a Quebec return
  want.parent1_SIN = "123-456-782";
  EXPECT_EQ(sam, want);

  EXPECT_EQ(avery.fileName, "Tremblay.X17");
  EXPECT_EQ(avery.joint, "1");
  EXPECT_EQ(avery.SIN, "123-456-782");
  EXPECT_EQ(avery.Efile, "17/04/20");
  EXPECT_EQ(avery.ReFile, "");
  EXPECT_EQ(avery.attachment, "");
  EXPECT_EQ(avery.DOB_month, "06");
  EXPECT_EQ(avery.netIncome, "58,000.00");
  EXPECT_EQ(avery.taxableIncome, "58,000.00");
  EXPECT_EQ(avery.line5848_dependent, "");  // Ontario's form, no amount stored
  EXPECT_EQ(jordan.joint, "2");
  EXPECT_EQ(jordan.firstName, "Jordan");
  EXPECT_EQ(jordan.Efile, "");
  EXPECT_EQ(jordan.netIncome, "20,000.00");
  // Both rows of a couple describe the same file, so its size and time are repeated on the
  // spouse's row.
  EXPECT_EQ(jordan.size, avery.size);
  EXPECT_EQ(jordan.modified, avery.modified);

  EXPECT_EQ(cache(), sam.cacheLine() + "\r\n" + avery.cacheLine() + "\r\n" + jordan.cacheLine() + "\r\n");
}

TEST_F(ListTest, AnUnchangedFolderIsListedFromTheCache) {
  fillFolder();
  ReturnList list = ReturnList::currentYear(*e);
  list.load(dir.string());
  // Counts files, not rows, and only those of the latest load: the couple's file counts once here,
  // and the second load below gives 0.
  EXPECT_EQ(list.parsedFiles(), 2);
  const std::string first = cache();
  list.load(dir.string());
  EXPECT_EQ(list.parsedFiles(), 0);
  EXPECT_EQ(cache(), first);
  EXPECT_EQ(list.cachedRows(), list.rows());

  // A saved file is parsed again; a deleted one leaves the list.
  write("Sam.x17", std::string(kSam).replace(std::string(kSam).find(">Sam<"), 5, ">Samuel<"));
  fs::remove(dir / "Tremblay.X17");
  list.load(dir.string());
  // Only Sam's file is parsed. Putting ">Samuel<" for ">Sam<" makes it three bytes longer, so its
  // size differs from the cached one even if both writes fall within the same second.
  EXPECT_EQ(list.parsedFiles(), 1);
  ASSERT_EQ(list.rows().size(), 1u);
  EXPECT_EQ(list.rows()[0].firstName, "Samuel");
}

TEST_F(ListTest, ADamagedCacheIsReadUpToTheDamage) {
  fillFolder();
  ReturnList list = ReturnList::currentYear(*e);
  list.load(dir.string());
  const std::vector<ReturnAttr> rows = list.rows();
  struct Case {
    std::string text;
    int parsed;
  };
  const Case cases[] = {
      // a short line ends the cache: Tremblay's rows after it are parsed again
      {rows[0].cacheLine() + "\r\nA|B|C\r\n" + rows[1].cacheLine() + "\r\n" + rows[2].cacheLine() + "\r\n", 1},
      // the spouse's row lost at the end: the couple's file is parsed again
      {rows[0].cacheLine() + "\r\n" + rows[1].cacheLine() + "\r\n", 1},
      // a spouse's row without its taxpayer's row is not listed alone
      {rows[0].cacheLine() + "\r\n" + rows[2].cacheLine() + "\r\n", 1},
      // empty lines are skipped
      {"\r\n" + rows[0].cacheLine() + "\r\n\r\n" + rows[1].cacheLine() + "\r\n" + rows[2].cacheLine(), 0},
  };
  // Each load must end with the same three rows, whatever the cache held; only the number of files
  // parsed to get there differs. The cache is rewritten for every case, so none depends on the one
  // before.
  for (const Case& c : cases) {
    write(".filelist", c.text);
    list.load(dir.string());
    EXPECT_EQ(list.parsedFiles(), c.parsed) << c.text;
    EXPECT_EQ(list.rows(), rows) << c.text;
  }
}

TEST_F(ListTest, ReadsACacheWrittenInUtf16) {
  fillFolder();
  ReturnList list = ReturnList::currentYear(*e);
  list.load(dir.string());
  // The little-endian byte order mark. Adding a zero byte after each character makes valid UTF-16
  // only while the cache is plain ASCII, as a multi-byte UTF-8 character would be split into
  // separate code units.
  std::string utf16 = "\xFF\xFE";
  for (char c : cache()) {
    utf16 += c;
    utf16 += '\0';
  }
  write(".filelist", utf16);
  list.load(dir.string());
  EXPECT_EQ(list.parsedFiles(), 0);
  EXPECT_EQ(list.rows().size(), 3u);
}

TEST(CacheText, Utf16BothByteOrdersAndUtf8Mark) {
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  // The literal is split after the mark because "\xFE" followed directly by "A" would be read as
  // one longer hex escape.
  EXPECT_EQ(cacheTextToUtf8(std::string("\xFF\xFE"
                                        "A\0\xE9\0",
                                        6)),
            "A\xC3\xA9");
  EXPECT_EQ(cacheTextToUtf8(std::string("\xFE\xFF\0A\0\xE9", 6)), "A\xC3\xA9");
  EXPECT_EQ(cacheTextToUtf8("\xEF\xBB\xBFSam"), "Sam");
  EXPECT_EQ(cacheTextToUtf8("Sam"), "Sam");
}

// Old.X16 holds the same text as Sam.x17, so it is the extension, not the content, that puts a
// file in one list or the other.
TEST_F(ListTest, ThePriorYearListTakesLastYearsFiles) {
  fillFolder();
  ReturnList prior = ReturnList::priorYear(*e);
  prior.load(dir.string());
  ASSERT_EQ(prior.rows().size(), 1u);
  EXPECT_EQ(prior.rows()[0].fileName, "Old.X16");
  EXPECT_EQ(platform.statuses.front(), "Loading prior year return list...");
}

TEST_F(ListTest, TheTimeStampUsesTheCalendarYear) {
  write("Late.X17", kSam);
  std::tm tm{};
  // 31 December 2018 is a Monday and belongs to ISO week 1 of 2019, so a stamp made with the
  // week-based year would read 19-12-31.
  tm.tm_year = 2018 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 31;
  tm.tm_hour = 12;
  // A negative value lets mktime work out whether daylight saving time applies, so that noon stays
  // noon in the local time zone.
  tm.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  fs::last_write_time(dir / "Late.X17", std::chrono::file_clock::from_sys(when));
  EXPECT_EQ(fileModifiedText((dir / "Late.X17").string()), "18-12-31 12:00:00");
}

// Twenty-five fields take 24 bars, with empty fields kept between them. One more bar makes 26
// fields and cutting off the last one leaves 24; both are refused, which is how a damaged cache
// line is noticed.
TEST(ReturnAttrLine, TwentyFiveFieldsExactly) {
  ReturnAttr r;
  r.SIN = "123-456-782";
  r.parent2_SIN = "234-567-899";
  const std::string line = r.cacheLine();
  EXPECT_EQ(line, "123-456-782||||||||||||||||||||||||234-567-899");
  EXPECT_EQ(ReturnAttr::fromCacheLine(line), r);
  EXPECT_FALSE(ReturnAttr::fromCacheLine(line + "|"));
  EXPECT_FALSE(ReturnAttr::fromCacheLine(line.substr(0, line.rfind('|'))));
  EXPECT_FALSE(ReturnAttr::fromCacheLine(""));
}

// What counts is the whole text after the last dot: J.Smith.X17 matches, while X170 does not,
// although it begins with X17.
TEST(FileExtension, LetterCaseIgnored) {
  EXPECT_TRUE(hasExtension("Smith.x17", "X17"));
  EXPECT_TRUE(hasExtension("J.Smith.X17", "X17"));
  EXPECT_FALSE(hasExtension("Smith", "X17"));
  EXPECT_FALSE(hasExtension("Smith.X16", "X17"));
  EXPECT_FALSE(hasExtension("Smith.X170", "X17"));
}

TEST(DialogRows, SearchAndCells) {
  ReturnAttr a, b, c;
  a.SIN = "123-456-789", a.lastName = "Smith", a.fileName = "Smith.X17", a.ReFile = "Ready";
  b.SIN = "999-123-000", b.lastName = "SMITHERS";
  c.SIN = "555-555-555", c.lastName = "Jones", c.DCN = "ab12";
  // Joins the first three digits of each matching row's SIN in the order a, b, c, so "123999"
  // means that a and b matched and c did not.
  auto found = [&](const ReturnSearch& s) {
    std::string out;
    for (const ReturnAttr* r : {&a, &b, &c})
      if (matchesSearch(*r, s)) out += r->SIN.substr(0, 3);
    return out;
  };
  EXPECT_EQ(found({.SIN = "123"}), "123999");
  // The dash typed in the search does not count: "4-56" finds 123-456-789, where it does not occur
  // as written.
  EXPECT_EQ(found({.SIN = "4-56"}), "123");
  EXPECT_EQ(found({.lastName = "smi"}), "123999");
  // Every criterion given must match: the SIN part alone finds a and b, and the last name then
  // leaves only b. An empty search, below, finds all three.
  EXPECT_EQ(found({.SIN = "123", .lastName = "smithers"}), "999");
  EXPECT_EQ(found({.DCN = "B1"}), "555");
  EXPECT_EQ(found({}), "123999555");
  EXPECT_EQ(returnListCell(a, "ReFILE"), "Ready");
  EXPECT_EQ(returnListCell(a, "ReFile"), "Ready");
  EXPECT_EQ(returnListCell(a, "File Name"), "Smith.X17");
  EXPECT_EQ(returnListCell(a, "Size"), "");
}

}  // namespace
}  // namespace qbl
