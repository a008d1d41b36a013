// The print commands' checks and preparation: the review gate, the barcode
// decision, the layout of the copy, and the style sheets of the print view.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "fixture.h"
#include "platform/headless.h"
#include "print/printcommands.h"

namespace qbl {
namespace {

namespace fs = std::filesystem;
using print::PrintRequest;
using print::StyleVariant;

// Form "ID" with the date of entry into Canada and the ReFILE mark.
class PrintID : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"entry_month", FT_MONTH, "Date of entry into Canada: month", "", 1},
      {"entry_day", FT_DAY, "Date of entry into Canada: day", "", 1},
      {"ReFile", FT_TEXT},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  static void declareLinks(FormBase&) {}
};

// Refuses the input being edited when told to, as the editor does on a bad entry.
class PrintPlatform : public HeadlessPlatform {
 public:
  // Null until the fixture has built its engine, which is why forceBlur tests it first.
  Engine* engine = nullptr;
  bool refuseInput = false;
  // forceBlur returns nothing, so a refusal reaches the print code only through the engine's
  // validationError flag. The base version runs first, and the flag is set after it so that the
  // refusal stands.
  void forceBlur() override {
    HeadlessPlatform::forceBlur();
    if (refuseInput && engine) engine->validationError = true;
  }
};

// Googletest builds a new fixture for each TEST_F, so no engine state passes between tests. Rows
// looped over inside one test do share the engine and platform, and therefore have to reset
// whatever they check. The platform is declared before the engine, so it outlives it.
struct PrintEngine : ::testing::Test {
  PrintPlatform platform;
  std::unique_ptr<Engine> e;
  PrintEngine() {
    EngineConfig config;
    config.dataDir = QBL_TEST_DATA_DIR;
    config.platform = &platform;
    // ID is replaced because the print checks read its entry date and ReFILE mark; other forms
    // come from the shared fixture.
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "ID") return std::make_unique<testing::TestForm<PrintID>>(t, std::string(name));
      return testing::makeFixtureForm(t, name);
    };
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    // This can only be set once the engine exists. A forceBlur during start-up would find a null
    // pointer and refuse nothing.
    platform.engine = e.get();
  }
  void show(const std::string& form, int copy = 0) {
    e->currForm = form;
    e->currFormIndex = copy;
  }
  // Acts on the return of the current taxpayer, so with two returns it has to be called once for
  // each, after switching currTaxpayer.
  void reviewed(bool done, bool completed) {
    e->current().returnReviewed = done;
    e->current().barcodeReviewDone = completed;
  }
  // Empty strings clear what an earlier row left behind. Setting the date also withdraws the
  // review, so call reviewed() afterwards.
  void entryDate(const char* month, const char* day) {
    e->setFieldValue(month, "entry_month", "ID");
    e->setFieldValue(day, "entry_day", "ID");
  }
  // Runs the whole preparation for the copy shown, with a gate that counts its calls and gives a
  // fixed answer in place of the review question. An empty result means that printing was stopped.
  std::optional<PrintRequest> printShown(bool gateAnswer = true) {
    return print::preparePrint(*e, PrintRequest::Shown, [&] {
      ++gateCalls;
      return gateAnswer;
    });
  }
  // Adds up over all printShown calls of a test; reset it before the call whose gate is to be
  // counted.
  int gateCalls = 0;
};

// ---- layouts

struct LayoutCase {
  const char* form;
  const char* province;
  // Counts from 0, while the layout suffix of GST370 counts from 1: copy 1 prints with GST370-2.
  int copy;
  const char* layout;
};

// ID has no layout of its own and borrows the T1 ones, so ID with BC gives T1-BC. An unlisted or
// empty province falls back to the plain form name. T1135A works the other way round from GST370:
// its first copy has the special layout T1135A-1, and the later ones share the plain one. For T4
// the copy makes no difference.
const LayoutCase kLayouts[] = {
    {"T1", "ON", 0, "T1-ON"},
    {"T1", "QC", 0, "T1-QC"},
    {"T1", "YT", 0, "T1-YT"},
    {"T1", "AB", 0, "T1"},
    {"T1", "MB", 0, "T1"},
    {"T1", "", 0, "T1"},
    {"ID", "BC", 0, "T1-BC"},
    {"ID", "NU", 0, "T1"},
    {"S1", "QC", 0, "S1-QC"},
    {"S1", "ON", 0, "S1"},
    {"S13", "QC", 0, "S13-QC"},
    {"WS", "QC", 0, "WS-QC"},
    {"WS", "AB", 0, "WS"},
    {"S3", "QC", 0, "S3"},
    {"S5A", "ON", 0, "S5A-ON"},
    {"S5A", "YT", 0, "S5A-YT"},
    {"S5A", "BC", 0, "S5A"},
    {"S6", "NU", 0, "S6-NU"},
    {"S6", "AB", 0, "S6-AB"},
    {"S6", "ON", 0, "S6"},
    {"SUM", "MB", 0, "SUM-MB"},
    {"SUM", "", 0, "SUM"},
    {"GST370", "ON", 1, "GST370-2"},
    {"T1013", "ON", 0, "T1013"},
    {"T1135A", "ON", 0, "T1135A-1"},
    {"T1135A", "ON", 1, "T1135A"},
    {"T1135A", "ON", 2, "T1135A"},
    {"T4", "ON", 3, "T4"},
    {"ON428", "ON", 0, "ON428"},
};

// The province comes from the engine, not from an argument. No copies are added first, so the name
// has to follow from the index alone.
TEST_F(PrintEngine, PrintLayoutNameByFormProvinceAndCopy) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(std::string(c.form) + " " + c.province + " #" + std::to_string(c.copy));
    e->currProvince = c.province;
    EXPECT_EQ(print::printLayoutName(*e, c.form, c.copy), c.layout);
  }
}

TEST_F(PrintEngine, PrintLayoutOfT183NeedsBothTheFilingReplyAndTheReFileMark) {
  struct Case {
    const char* reply;
    const char* reFile;
    const char* layout;
  };
  // All four combinations of reply and mark; only the last, with both present, gives the refiling
  // layout.
  const Case cases[] = {
      {"", "", "T183"},
      {"<reply/>", "", "T183"},
      {"", "2018-03-01", "T183"},
      {"<reply/>", "2018-03-01", "T183-R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reply) + "|" + c.reFile);
    e->current().EFileXML = c.reply;
    // Written in every row, even when empty, because the rows share one engine and an earlier
    // value would remain.
    e->setFieldValue(c.reFile, "ReFile", "ID");
    EXPECT_EQ(print::printLayoutName(*e, "T183", 0), c.layout);
  }
  // The spouse's reply does not count for the return shown.
  e->addSpouseReturn();
  // The last table row left a reply on this return. It has to go, so that the spouse's is the only
  // reply there is.
  e->tp(0).EFileXML.clear();
  e->tp(1).EFileXML = "<reply/>";
  // The last two arguments are the copy and the taxpayer. The mark goes on the return shown, so
  // the missing reply alone decides the result.
  e->setFieldValue("2018-03-01", "ReFile", "ID", 0, 0);
  e->currTaxpayer = 0;
  EXPECT_EQ(print::printLayoutName(*e, "T183", 0), "T183");
}

// ---- style variants

TEST(PrintStyle, VariantComparesTheWebKitVersionAsText) {
  struct Case {
    const char* userAgent;
    StyleVariant variant;
  };
  // In the QtWebEngine row, 537.36 sorts below 537.73.11 because 3 comes before 7, so it stays
  // with Safari5, whereas 600.1.4 is already decided by its first character.
  const Case cases[] = {
      {"Mozilla/5.0 (Macintosh) AppleWebKit/533.17.8 (KHTML, like Gecko)", StyleVariant::Safari4},
      {"Mozilla/5.0 (Macintosh) AppleWebKit/533.16 (KHTML, like Gecko)", StyleVariant::Safari4},
      {"Mozilla/5.0 (Macintosh) AppleWebKit/533.17.9 (KHTML, like Gecko)", StyleVariant::Safari5},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/6.4.2 "
       "Chrome/102.0.5005.177 Safari/537.36",
       StyleVariant::Safari5},
      {"Mozilla/5.0 (Macintosh) AppleWebKit/537.73.11 (KHTML, like Gecko)", StyleVariant::Safari5},
      {"Mozilla/5.0 (Macintosh) AppleWebKit/537.73.12 (KHTML, like Gecko)", StyleVariant::Safari6},
      {"Mozilla/5.0 (Macintosh) AppleWebKit/600.1.4 (KHTML, like Gecko)", StyleVariant::Safari6},
      // Text, not numbers: "1000" sorts before "533".
      {"Mozilla/5.0 AppleWebKit/1000.1 (KHTML)", StyleVariant::Safari4},
      // The version runs to the end when no blank follows.
      {"AppleWebKit/605.1.15", StyleVariant::Safari6},
      {"Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101 Firefox/115.0", StyleVariant::Safari5},
      {"", StyleVariant::Safari5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userAgent);
    EXPECT_EQ(print::styleVariantFor(c.userAgent), c.variant);
  }
}

// ---- style sheets

struct TempDir {
  fs::path path;
  // The process id keeps parallel test runs apart and the counter keeps apart the folders within
  // one run. An older process may have had the same id, so leftovers are removed before the folder
  // is made.
  TempDir() {
    static int serial = 0;
    path = fs::temp_directory_path() / ("qbl-print-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  // Also runs when a failed ASSERT leaves the test early, so no folder stays behind.
  ~TempDir() { fs::remove_all(path); }
  // Creates the missing parent folders first. The stream is a temporary that closes at the end of
  // the statement, so the file is complete when this returns.
  void write(const std::string& name, const std::string& text) const {
    fs::create_directories((path / name).parent_path());
    std::ofstream(path / name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so comparing with non-empty text also proves that the
  // file exists.
  std::string read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool has(const std::string& name) const { return fs::exists(path / name); }
};

// A shipped print folder with all six variants and the sheets it came with.
void shipVariants(const TempDir& shipped) {
  for (const char* sheet : {"PRINT", "STYLE"}) {
    for (const char* v : {"Safari4", "Safari5", "Safari6"})
      shipped.write(std::string("Print/CSS/") + sheet + "-" + v + ".css", std::string(sheet) + " for " + v + "\n");
    // The plain sheets get a text found in none of the variants, so a write into the shipped
    // folder would show up at once.
    shipped.write(std::string("Print/CSS/") + sheet + ".css", "shipped default\n");
  }
}

TEST(PrintStyle, SheetsLandInTheUserFolderAndTheShippedFolderIsUntouched) {
  TempDir shipped, user;
  shipVariants(shipped);
  // Print does not exist yet under the user folder; prepareStyleSheets has to create it together
  // with its CSS subfolder.
  const std::string shippedDir = (shipped.path / "Print").string(), userDir = (user.path / "Print").string();
  struct Case {
    StyleVariant variant;
    const char* name;
  };
  // The three runs share one user folder, so the second and third have to replace sheets that are
  // already there. Going from Safari6 back to Safari4 shows that an older variant overwrites a
  // newer one as well.
  for (const Case& c : {Case{StyleVariant::Safari6, "Safari6"}, Case{StyleVariant::Safari4, "Safari4"},
                        Case{StyleVariant::Safari5, "Safari5"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(print::prepareStyleSheets(shippedDir, userDir, c.variant));
    EXPECT_EQ(user.read("Print/CSS/PRINT.css"), std::string("PRINT for ") + c.name + "\n");
    EXPECT_EQ(user.read("Print/CSS/STYLE.css"), std::string("STYLE for ") + c.name + "\n");
    EXPECT_EQ(shipped.read("Print/CSS/PRINT.css"), "shipped default\n");
    EXPECT_EQ(shipped.read("Print/CSS/STYLE.css"), "shipped default\n");
  }
  // Nothing but the two sheets is left in the user folder (no temporary files).
  EXPECT_EQ(std::distance(fs::directory_iterator(user.path / "Print/CSS"), fs::directory_iterator{}), 2);
}

// The print folder takes printed returns: under the usual umask (022) the
// folders made for it are the user's alone.
TEST(PrintStyle, TheUserPrintFolderIsTheUsersAlone) {
  // The umask belongs to the whole process, so the destructor puts the old value back on every way
  // out of the test, including a failed ASSERT.
  struct Umask022 {
    mode_t old = ::umask(022);
    ~Umask022() { ::umask(old); }
  } mask;
  TempDir shipped, user;
  shipVariants(shipped);
  const fs::path print = user.path / "QuellbridgeLite 2017" / "Print";
  ASSERT_TRUE(print::prepareStyleSheets((shipped.path / "Print").string(), print.string(), StyleVariant::Safari6));
  // All three levels are missing beforehand. Made with the usual mode 0777, they would end up as
  // 0755 under this umask, so 0700 has to be asked for, and for the parent folder too, not just
  // the last one.
  for (const fs::path& folder : {print.parent_path(), print, print / "CSS"}) {
    SCOPED_TRACE(folder.string());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits but keeps setuid, setgid and sticky, so none of those may
    // be set either.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
  }
}

TEST(PrintStyle, MissingVariantChangesNothing) {
  // Taking away either sheet has to stop the whole operation. With STYLE missing and PRINT
  // present, copying one sheet before looking for the other would leave a mixed pair.
  for (const char* missing : {"Print/CSS/PRINT-Safari6.css", "Print/CSS/STYLE-Safari6.css"}) {
    SCOPED_TRACE(missing);
    TempDir shipped, user;
    shipVariants(shipped);
    fs::remove(shipped.path / missing);
    const std::string shippedDir = (shipped.path / "Print").string();

    // A user folder not made yet stays unmade.
    EXPECT_FALSE(print::prepareStyleSheets(shippedDir, (user.path / "Fresh").string(), StyleVariant::Safari6));
    EXPECT_FALSE(user.has("Fresh"));

    // Sheets chosen earlier stay as they were.
    ASSERT_TRUE(print::prepareStyleSheets(shippedDir, (user.path / "Print").string(), StyleVariant::Safari4));
    EXPECT_FALSE(print::prepareStyleSheets(shippedDir, (user.path / "Print").string(), StyleVariant::Safari6));
    EXPECT_EQ(user.read("Print/CSS/PRINT.css"), "PRINT for Safari4\n");
    EXPECT_EQ(user.read("Print/CSS/STYLE.css"), "STYLE for Safari4\n");
  }
}

TEST(PrintStyle, RefusesToWriteIntoTheShippedFolder) {
  TempDir shipped;
  shipVariants(shipped);
  const std::string dir = (shipped.path / "Print").string();
  EXPECT_FALSE(print::prepareStyleSheets(dir, dir, StyleVariant::Safari5));
  // The same folder under another spelling: comparing the two path strings would miss it, so the
  // check has to compare the folders themselves.
  EXPECT_FALSE(print::prepareStyleSheets(dir, dir + "/.", StyleVariant::Safari5));
  EXPECT_EQ(shipped.read("Print/CSS/PRINT.css"), "shipped default\n");
  EXPECT_EQ(shipped.read("Print/CSS/STYLE.css"), "shipped default\n");
}

// ---- the review gate

TEST_F(PrintEngine, PrintGateAsksOnlyWhenTheReviewIsMissingOrOpen) {
  // The missing review is looked at first: with reviewed false, the same question comes whether or
  // not completed is set. The open-review question appears only when reviewed is true. Answer 1
  // lets the print go on and 0 stops it.
  struct Case {
    bool reviewed;
    bool completed;
    int answer;  // queued answer; -1: none expected
    const char* question;
    bool result;
  };
  const Case cases[] = {
      {true, true, -1, nullptr, true},
      {false, true, 1, print::kPrintNotReviewed, true},
      {false, false, 0, print::kPrintNotReviewed, false},
      {true, false, 1, print::kPrintReviewOpen, true},
      {true, false, 0, print::kPrintReviewOpen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reviewed) + std::to_string(c.completed) + " answer " + std::to_string(c.answer));
    platform.alerts.clear();
    reviewed(c.reviewed, c.completed);
    // Rows without a question queue nothing, so an unexpected question would get the platform's
    // default answer and also show up in the alert list.
    if (c.answer >= 0) platform.answer(c.answer);
    EXPECT_EQ(print::askPrintWithoutBarcode(*e), c.result);
    if (c.question) {
      ASSERT_EQ(platform.alerts.size(), 1u);
      EXPECT_EQ(platform.alerts[0], c.question);
      EXPECT_EQ(platform.alertButtons[0], AlertButtons::YesNo);
    } else {
      EXPECT_TRUE(platform.alerts.empty());
    }
    // Nothing left over means that the question really used the queued answer, and that the next
    // row starts with an empty script.
    EXPECT_EQ(platform.pendingAnswers(), 0u);
  }
}

// ---- print the copy shown

TEST_F(PrintEngine, PrintShownIdPrintsTheProvincesT1) {
  reviewed(true, true);
  for (const auto& [prov, layout] : {std::pair{"ON", "T1-ON"}, std::pair{"AB", "T1"}}) {
    SCOPED_TRACE(prov);
    e->currProvince = prov;
    show("ID");
    const auto r = printShown();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->currPrintForm, "T1");
    EXPECT_EQ(e->currPrintForm, "T1");
    EXPECT_EQ(r->layoutName, layout);
    EXPECT_EQ(r->copyIndex, 0);
    EXPECT_TRUE(r->resetPageCount);
    // Joined with ||, so the check fails if any one of the four flags is set.
    EXPECT_FALSE(r->inPrint || r->printForCRA || r->printForAll || r->inPrintT1013);
    EXPECT_TRUE(r->copies.empty());
  }
}

// Barcodes need three things together: the review done, the review completed, and no full entry
// date. Month and day count only as a pair, so month 3 without a day still prints barcodes, while
// 3 and 15 do not. The gate answers yes in every row, so the print goes ahead and only the
// barcodes differ.
TEST_F(PrintEngine, PrintShownT1BarcodesOnlyForAReviewedReturnWithoutEntryDate) {
  struct Case {
    const char* name;
    bool reviewed, completed;
    const char* month;
    const char* day;
    bool withBarcodes;
  };
  const Case cases[] = {
      {"reviewed and completed", true, true, "", "", true},
      {"newcomer after a completed review", true, true, "3", "15", false},
      {"entry month alone", true, true, "3", "", true},
      {"entry day alone", true, true, "", "15", true},
      {"not reviewed, printed anyway", false, true, "", "", false},
      {"review left open, printed anyway", true, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Entering the date un-reviews the return: the review comes after it.
    entryDate(c.month, c.day);
    reviewed(c.reviewed, c.completed);
    show("T1");
    const auto r = printShown();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->withBarcodes, c.withBarcodes);
    // For the T1 the two flags are opposites: without barcodes, the old barcode texts have to be
    // cleared.
    EXPECT_EQ(r->barcodesCleared, !c.withBarcodes);
  }
}

TEST_F(PrintEngine, PrintShownStopsWithoutPreparingAnything) {
  // A recognisable earlier value, so that a stopped print which still changed currPrintForm would
  // be noticed.
  e->currPrintForm = "S1";
  struct Case {
    const char* name;
    const char* form;
    bool refuseInput;
    bool gateAnswer;
    const char* alert;
  };
  const Case cases[] = {
      {"input refused", "T4", true, true, nullptr},
      {"print without barcode declined", "T4", false, false, nullptr},
      {"blank form", "BLANK", false, true, print::kPrintBlankForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.alerts.clear();
    // The rows share one engine, and nothing here resets validationError after the first. The
    // second row still expects to reach the gate, so a flag left from an earlier refusal must not
    // stop a later print.
    platform.refuseInput = c.refuseInput;
    gateCalls = 0;
    show(c.form);
    EXPECT_FALSE(printShown(c.gateAnswer));
    // A refused input stops before the review is asked about.
    EXPECT_EQ(gateCalls, c.refuseInput ? 0 : 1);
    if (c.alert) {
      ASSERT_EQ(platform.alerts.size(), 1u);
      EXPECT_EQ(platform.alerts[0], c.alert);
    } else {
      EXPECT_TRUE(platform.alerts.empty());
    }
    EXPECT_EQ(e->currPrintForm, "S1");
  }
}

// The return is neither reviewed nor completed and the gate would answer no, so a request can come
// back only if the gate is not consulted at all.
TEST_F(PrintEngine, PrintShownT1013AndT183SkipTheReviewGate) {
  reviewed(false, false);
  // T1013 has a review mark of its own, and without it the print would stop for that other reason.
  e->current().T1013Reviewed = true;
  for (const char* form : {"T1013", "T183"}) {
    SCOPED_TRACE(form);
    gateCalls = 0;
    show(form);
    const auto r = printShown(false);
    ASSERT_TRUE(r);
    EXPECT_EQ(gateCalls, 0);
    EXPECT_EQ(r->layoutName, form);
    EXPECT_FALSE(r->barcodesCleared);
  }
  // Every other form asks.
  show("T4");
  EXPECT_FALSE(printShown(false));
  // The counter was last reset for T183, which left it at 0, so this single call belongs to T4.
  EXPECT_EQ(gateCalls, 1);
}

TEST_F(PrintEngine, PrintShownT1013NeedsItsOwnReview) {
  show("T1013");
  // Set to another form first, to show that the refused print leaves it alone and the accepted one
  // changes it to T1013.
  e->currPrintForm = "T4";
  e->current().T1013Reviewed = false;
  EXPECT_FALSE(printShown());
  EXPECT_EQ(e->currPrintForm, "T4");

  e->current().T1013Reviewed = true;
  const auto r = printShown();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->inPrintT1013);
  // Nothing in this test marks the return itself as reviewed, so these barcodes depend on the
  // T1013 review alone.
  EXPECT_TRUE(r->withBarcodes);
  EXPECT_EQ(e->currPrintForm, "T1013");
}

TEST_F(PrintEngine, PrintShownT1135ACopies) {
  reviewed(true, true);
  for (const auto& [copy, layout] : {std::pair{0, "T1135A-1"}, std::pair{1, "T1135A"}}) {
    show("T1135A", copy);
    const auto r = printShown();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->copyIndex, copy);
    // The first copy takes the layout ending in -1 and the second the plain one, as in the layout
    // table.
    EXPECT_EQ(r->layoutName, layout);
    // Other forms leave the barcode texts alone.
    EXPECT_FALSE(r->withBarcodes || r->barcodesCleared || r->resetPageCount);
  }
}

// Both returns are reviewed and only the spouse's has an entry date, so the barcode decision can
// differ only if it is read from the return shown.
TEST_F(PrintEngine, PrintShownOfTheSpouseReadsTheSpousesReturn) {
  e->addSpouseReturn();
  // The last two arguments are copy 0 and taxpayer 1, so the date goes to the spouse while
  // taxpayer 0 is still current.
  e->setFieldValue("7", "entry_month", "ID", 0, 1);
  e->setFieldValue("3", "entry_day", "ID", 0, 1);
  reviewed(true, true);
  e->currTaxpayer = 1;
  // Repeated after the switch, because the first call marked the return of taxpayer 0. Both follow
  // the date entries, which would withdraw the review.
  reviewed(true, true);
  show("ID");
  auto r = printShown();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->taxpayer, 1);
  EXPECT_FALSE(r->withBarcodes);

  e->currTaxpayer = 0;
  // ID is still the form shown; the change of taxpayer alone brings the barcodes back.
  r = printShown();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->taxpayer, 0);
  EXPECT_TRUE(r->withBarcodes);
}

TEST_F(PrintEngine, PrintNotReadyStopsEveryCommand) {
  e->PrintIsReady = false;
  show("T4");
  for (PrintRequest::Kind kind : {PrintRequest::Shown, PrintRequest::ForCRA, PrintRequest::All}) {
    platform.alerts.clear();
    // The gate would say yes and T4 is not blank, so the readiness check is what stops all three
    // kinds.
    EXPECT_FALSE(print::preparePrint(*e, kind, [] { return true; }));
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts[0], print::kPrintNotReady);
  }
}

// ---- print for the CRA, print all

TEST_F(PrintEngine, PrintListCommandsSetTheirFlagsAndAlwaysAsk) {
  struct Case {
    PrintRequest::Kind kind;
    bool forCRA, forAll;
  };
  // The two kinds set opposite flags, so a mix-up between them fails in both rows.
  for (const Case& c : {Case{PrintRequest::ForCRA, true, false}, Case{PrintRequest::All, false, true}}) {
    SCOPED_TRACE(c.kind);
    // T1013 shown: the list commands still ask.
    show("T1013");
    gateCalls = 0;
    // The comma operator counts the call and then answers no, which stops the command.
    EXPECT_FALSE(print::preparePrint(*e, c.kind, [&] { return ++gateCalls, false; }));
    EXPECT_EQ(gateCalls, 1);

    // "BLANK" shown does not matter to a list.
    show("BLANK");
    platform.alerts.clear();
    const auto r = print::preparePrint(*e, c.kind, [] { return true; });
    ASSERT_TRUE(r);
    EXPECT_TRUE(platform.alerts.empty());
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_TRUE(r->inPrint);
    EXPECT_EQ(r->printForCRA, c.forCRA);
    EXPECT_EQ(r->printForAll, c.forAll);
    // Stays off although T1013 was the form shown earlier in this row: the flag belongs to
    // printing that form by itself.
    EXPECT_FALSE(r->inPrintT1013);
  }
}

TEST_F(PrintEngine, PrintDefaultGateIsTheReviewQuestion) {
  reviewed(false, false);
  show("T4");
  platform.answer(0);
  // The empty braces pass no gate at all. preparePrint then falls back to the review question, and
  // the queued 0 declines it.
  EXPECT_FALSE(print::preparePrint(*e, PrintRequest::Shown, {}));
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0], print::kPrintNotReviewed);
}

}  // namespace
}  // namespace qbl
