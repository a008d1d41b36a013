// Returns: adding forms, the ReFILE marks of added copies, the interview flag
// search and attachments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fixture.h"
#include "platform/headless.h"

namespace qbl {
namespace {

using testing::configOf;

namespace fs = std::filesystem;

// Builds each form the engine asks for. T5 is swapped for a form whose copies begin with a
// starting value, so a test can tell whether a new copy got it; the other names keep the plain
// fixture form.
std::unique_ptr<FormBase> regForms(Taxpayer& t, std::string_view name) {
  if (name == "T5") return testing::makeStartingValueForm(t, name);
  return testing::makeFixtureForm(t, name);
}

// One engine over a headless platform, started and marked as initialised. The platform is declared
// before the engine because members are built in that order and the engine's configuration is made
// from it.
struct RegEngine {
  HeadlessPlatform platform;
  Engine e{configOf(QBL_TEST_DATA_DIR, platform, regForms)};
  RegEngine() {
    e.startUp();
    e.initDone = true;
  }
  // Expects a form the return holds, since the result of the lookup is used unchecked. A form that
  // is switched off still counts its first copy, so the lowest count seen in these tests is 1.
  int copies(const char* form, int ret = 0) { return e.tp(ret).form(form)->copyCount(); }
  bool used(const char* form, int ret = 0) {
    const formlist& l = e.tp(ret).formList;
    return l.getFormUsed(l.find(form));
  }
  // Sets the flag directly instead of going through addForm, so no copy is added and no ReFILE
  // mark is made. Tests use it to prepare the "already in use" state.
  void switchOn(const char* form, int ret = 0) {
    formlist& l = e.tp(ret).formList;
    l.setFormUsed(l.find(form), true);
  }
};

// ---- addForm

TEST(RegistryAddForm, AddsACopyOrSwitchesTheFormOnByKindAndUse) {
  // Copies start at 1. T4 while off stays at 1 and only its flag turns on; T4 while on goes to 2.
  // WS gets its second copy even though its flag reads false before and after.
  const struct {
    const char* form;
    bool inUseBefore;
    int copiesAfter;
    bool inUseAfter;
  } cases[] = {
      {"T4", false, 1, true},      // optional, off: switched on, no copy
      {"T4", true, 2, true},       // optional, on: a copy
      {"ON428", false, 1, true},   // provincial, off: switched on
      {"WS", false, 2, false},     // default: always a copy, flag untouched
      {"T2203", true, 2, true},    // single-copy mark is not consulted
      {"T1A", true, 2, true},
  };
  for (const auto& c : cases) {
    // A fresh engine for each row keeps copies and flags of one case out of the next.
    RegEngine r;
    if (c.inUseBefore) r.switchOn(c.form);
    r.e.tp(0).addForm(c.form);
    EXPECT_EQ(r.copies(c.form), c.copiesAfter) << c.form << (c.inUseBefore ? " on" : " off");
    EXPECT_EQ(r.used(c.form), c.inUseAfter) << c.form;
    EXPECT_EQ(r.copies(c.form, 1), 1) << "the other return is untouched: " << c.form;
    EXPECT_FALSE(r.used(c.form, 1)) << c.form;
  }
}

// The lookup is exact: "t4" differs from "T4" in case alone and still finds nothing. Such a name
// is passed over silently, with no alert and no rebuild of the form list.
TEST(RegistryAddForm, ANameNotInTheFormListDoesNothing) {
  for (const char* name : {"T5008", "NOT-A-FORM", "t4", ""}) {
    RegEngine r;
    const int before = r.platform.formListChangedCalls;
    r.e.tp(0).addForm(name);
    EXPECT_EQ(r.platform.formListChangedCalls, before) << name;
    EXPECT_TRUE(r.platform.alerts.empty()) << name;
  }
  // T5008 exists as a form of the return but is absent from the form list, and the list decides:
  // its one copy stays alone.
  RegEngine r;
  r.e.tp(0).addForm("T5008");
  EXPECT_EQ(r.copies("T5008"), 1);
}

TEST(RegistryAddForm, ANewCopyGetsLinksStartingValuesAndItsOutsideSources) {
  RegEngine r;
  // Starting value and a field computed from it on the new copy.
  r.switchOn("T5");
  // T5 was switched on beforehand, so this call adds copy 1 rather than just setting the flag.
  r.e.tp(0).addForm("T5");
  ASSERT_EQ(r.copies("T5"), 2);
  const FormData* second = r.e.tp(0).form("T5")->copy(1);
  EXPECT_DOUBLE_EQ(second->field("base")->numValue, 11635);
  // The derived field is twice the base, 2 x 11635 = 23270. It is right only if the rules of the
  // new copy ran after its starting value was stored.
  EXPECT_DOUBLE_EQ(second->field("derived")->numValue, 23270);

  // Links of the new slip copy reach the return line.
  r.e.tp(0).addForm("T4");
  // The first call switched T4 on, this one adds the second copy.
  r.e.tp(0).addForm("T4");
  ASSERT_EQ(r.copies("T4"), 2);
  r.e.setFieldValue("40000", "box14", "T4", 0);
  r.e.setFieldValue("2500.50", "box14", "T4", 1);
  // 40000 from copy 0 plus 2500.50 from copy 1. A missing link on the new copy would leave 40000.
  EXPECT_DOUBLE_EQ(r.e.getNum("line101", "T1"), 42500.50);

  // A provincial copy added later reads net income at once.
  r.e.setFieldValue("1200", "line130", "T1");
  r.e.tp(0).addForm("ON428");
  r.e.tp(0).addForm("ON428");
  ASSERT_EQ(r.copies("ON428"), 2);
  // 42500.50 from the slips plus 1200 on line130. Both were stored before this copy existed, so
  // nothing but the adding itself can have computed its line1.
  EXPECT_DOUBLE_EQ(r.e.getNum("line1", "ON428", 1), 43700.50);
}

TEST(RegistryAddForm, ACopyAddedToTheSpouseReturnIsComputedThereWhileTheTaxpayerIsShown) {
  RegEngine r;
  r.e.setFieldValue("800", "line130", "T1", 0, 0);
  r.e.setFieldValue("300", "line130", "T1", 0, 1);
  r.switchOn("ON428", 1);
  r.e.tp(1).addForm("ON428");
  ASSERT_EQ(r.copies("ON428", 1), 2);
  // The last two arguments are copy 1 and return 1. The two returns hold different amounts so that
  // a computation against the wrong one shows up as 800 instead of 300.
  EXPECT_DOUBLE_EQ(r.e.getNum("line1", "ON428", 1, 1), 300);
  EXPECT_EQ(r.copies("ON428", 0), 1);
}

TEST(RegistryAddForm, OnlyTheShownReturnRebuildsTheFormList) {
  RegEngine r;
  int before = r.platform.formListChangedCalls;
  r.e.tp(1).addForm("T4");
  EXPECT_EQ(r.platform.formListChangedCalls, before);
  r.e.tp(0).addForm("T4");
  EXPECT_EQ(r.platform.formListChangedCalls, before + 1);
  r.e.currTaxpayer = 1;
  // Read again after the shown return changes, so that the count below covers addForm alone.
  before = r.platform.formListChangedCalls;
  r.e.tp(1).addForm("T4");
  EXPECT_EQ(r.platform.formListChangedCalls, before + 1);
}

// A return's own filing decides add4ReFile, and its partner's filing decides spouse_add4ReFile.
// The partner counts only when taxpayerNumber is 2: a partner filed by EFILE gives false with 1
// and true with 2.
TEST(RegistryAddForm, MarksCopiesAddedToFiledReturnsForReFile) {
  enum Filing { None, EFile, ReFileField };
  const struct {
    Filing own;
    Filing partner;
    int taxpayerNumber;
    bool add4;
    bool spouseAdd4;
  } cases[] = {
      {None, None, 1, false, false},        {EFile, None, 1, true, false},
      {ReFileField, None, 1, true, false},  {None, EFile, 1, false, false},  // single: no partner
      {None, EFile, 2, false, true},        {None, ReFileField, 2, false, true},
      {EFile, ReFileField, 2, true, true},  {None, None, 2, false, false},
  };
  // Either sign makes a return count as filed: a stored EFILE reply, or an X in the ReFile field
  // of its ID form.
  auto file = [](RegEngine& r, int ret, Filing how) {
    if (how == EFile) r.e.tp(ret).EFileXML = "<reply/>";
    if (how == ReFileField) r.e.setFieldValue("X", "ReFile", "ID", 0, ret);
  };
  // Both returns take the role of the one being changed, which shows that own and partner go by
  // the return addForm is called on, not by index 0 and 1.
  for (int ret = 0; ret < 2; ++ret)
    for (const bool adding : {false, true})  // switching on marks copy 0; adding marks the new copy
      for (const auto& c : cases) {
        RegEngine r;
        r.e.taxpayerNumber = c.taxpayerNumber;
        file(r, ret, c.own);
        file(r, 1 - ret, c.partner);
        // With the flag already on, addForm creates copy 1; otherwise it only switches the form
        // on, and copy 0 is the one to carry the mark.
        if (adding) r.switchOn("T4", ret);
        r.e.tp(ret).addForm("T4");
        const FormData* copy = r.e.tp(ret).form("T4")->copy(adding ? 1 : 0);
        ASSERT_NE(copy, nullptr);
        const std::string what = "return " + std::to_string(ret) + (adding ? " adding" : " switching on") +
                                 " own " + std::to_string(c.own) + " partner " + std::to_string(c.partner) +
                                 " number " + std::to_string(c.taxpayerNumber);
        EXPECT_EQ(copy->add4ReFile, c.add4) << what;
        EXPECT_EQ(copy->spouse_add4ReFile, c.spouseAdd4) << what;
        if (adding) {
          // Copy 0 was there before the adding and must not be reported as new.
          EXPECT_FALSE(r.e.tp(ret).form("T4")->copy(0)->add4ReFile) << what;
        }
      }
}

// ---- interview flags by name

TEST(RegistryInterviewFlags, FindsThreeLevelsBelowTheRootAndNoDeeper) {
  // The root is level 0 and is not itself a match. Employement is level 1, T4_slips level 2 and
  // T4_union_dues level 3; T4_deep at level 4 is out of reach.
  RegEngine r;
  InterviewFlags& root = r.e.tp(0).interviewFlagsTree;
  InterviewFlags* top = root.child("Employement");
  ASSERT_NE(top, nullptr);
  InterviewFlags& two = top->addChild("T4_slips");
  InterviewFlags& three = two.addChild("T4_union_dues");
  three.addChild("T4_deep");
  // The same name deeper under an earlier branch does not hide a shallower match later.
  root.child("spouse_together")->addChild("x").addChild("y").addChild("Rental_detail");
  // This one sits at level 2, while its namesake under spouse_together sits at level 4. The search
  // must pass over that branch and go on to this one.
  InterviewFlags& rentalDetail = root.child("Rental")->addChild("Rental_detail");

  const struct {
    const char* name;
    const InterviewFlags* found;
  } cases[] = {
      {"Employement", top},     {"T4_slips", &two},           {"T4_union_dues", &three},
      {"T4_deep", nullptr},     {"Rental_detail", &rentalDetail}, {"no_such_flag", nullptr},
      {"", nullptr},
  };
  // Compares addresses, not names, so finding the wrong one of two flags with the same name fails.
  for (const auto& c : cases) EXPECT_EQ(r.e.tp(0).interviewFlags(c.name), c.found) << c.name;
  // Each return has its own tree.
  EXPECT_EQ(r.e.tp(1).interviewFlags("T4_slips"), nullptr);
}

// ---- attachments

class RegistryAttachments : public ::testing::Test {
 protected:
  // Process id and test name keep runs in parallel apart, and leftovers of an earlier run under
  // the same name are removed first.
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("qbl_attach_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base / "attachments");
    fs::create_directories(base / "src");
    folder = (base / "attachments").string();
  }
  void TearDown() override { fs::remove_all(base); }
  std::string source(const std::string& name, const std::string& content) {
    const fs::path p = base / "src" / name;
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the path is handed out.
    std::ofstream(p) << content;
    return p.string();
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> names(const Taxpayer& t) const {
    std::vector<std::string> out;
    for (const auto& a : t.attachments) out.push_back(a.fileName);
    return out;
  }

  RegEngine r;
  fs::path base;
  std::string folder;
};

TEST_F(RegistryAttachments, ATakenNameGetsTheNextFreeNumberBeforeItsExtension) {
  const std::string pdf = source("a.pdf", "receipt");
  const std::string notes = source("notes", "memo");
  const std::string tgz = source("backup.tar.gz", "archive");
  Taxpayer& t = r.e.tp(0);
  for (int i = 0; i < 3; ++i) t.add_attachment(pdf, folder);
  for (int i = 0; i < 2; ++i) t.add_attachment(notes, folder);
  for (int i = 0; i < 2; ++i) t.add_attachment(tgz, folder);

  // The number goes before the last dot only, hence "backup.tar-1.gz". A name without a dot still
  // gets one after the number: "notes-1.".
  const std::vector<std::string> expected = {"a.pdf", "a-1.pdf", "a-2.pdf", "notes", "notes-1.",
                                             "backup.tar.gz", "backup.tar-1.gz"};
  EXPECT_EQ(names(t), expected);
  for (const auto& n : expected) EXPECT_TRUE(fs::exists(fs::path(folder) / n)) << n;
  EXPECT_EQ(read(fs::path(folder) / "a-2.pdf"), "receipt");
  EXPECT_EQ(read(fs::path(folder) / "notes-1."), "memo");
  EXPECT_EQ(t.attachments[1].origFileName, pdf);
  const std::regex stamp(R"(\d\d-\d\d-\d\d \d\d:\d\d:\d\d)");
  for (const auto& a : t.attachments) EXPECT_TRUE(std::regex_match(a.modified, stamp)) << a.modified;
  EXPECT_TRUE(r.e.tp(1).attachments.empty());
}

// The return has no attachments recorded here, so the files in the folder alone make a name taken:
// a.pdf and a-1.pdf exist, which leaves a-2.pdf.
TEST_F(RegistryAttachments, AFreeNumberSkipsNamesAlreadyInTheFolder) {
  std::ofstream(fs::path(folder) / "a.pdf") << "old";
  std::ofstream(fs::path(folder) / "a-1.pdf") << "older";
  r.e.tp(0).add_attachment(source("a.pdf", "new"), folder);
  EXPECT_EQ(names(r.e.tp(0)), std::vector<std::string>{"a-2.pdf"});
  EXPECT_EQ(read(fs::path(folder) / "a.pdf"), "old");
  EXPECT_EQ(read(fs::path(folder) / "a-2.pdf"), "new");
}

TEST_F(RegistryAttachments, ADanglingLinkInTheFolderTakesItsName) {
  const fs::path outside = base / "outside.pdf";
  // An existence test that follows links reports this name as free, yet writing to it would create
  // outside.pdf beyond the folder. The link itself has to count as taken.
  fs::create_symlink(outside, fs::path(folder) / "a.pdf");  // dangling
  r.e.tp(0).add_attachment(source("a.pdf", "receipt"), folder);
  EXPECT_EQ(names(r.e.tp(0)), std::vector<std::string>{"a-1.pdf"});
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_EQ(read(fs::path(folder) / "a-1.pdf"), "receipt");
}

// The copy is the client's like the return: the owner's alone (0600) under
// the usual umask, whatever the source's mode.
TEST_F(RegistryAttachments, TheCopyIsTheOwnersAloneWhateverTheSourcesMode) {
  // Under this mask an ordinarily created file would get 0644, so 0600 below cannot come from the
  // mask. The old mask is put back before the assertions, as it belongs to the whole process.
  const mode_t old = ::umask(022);
  const std::string pdf = source("a.pdf", "receipt");
  fs::permissions(pdf, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);  // 0644
  r.e.tp(0).add_attachment(pdf, folder);
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat((fs::path(folder) / "a.pdf").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permission bits along with setuid, setgid and
  // sticky.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(read(fs::path(folder) / "a.pdf"), "receipt");
}

// The record is kept although nothing could be copied, so an entry in attachments does not prove
// that its file exists.
TEST_F(RegistryAttachments, AnUnreadableSourceIsRecordedWithoutAFile) {
  const std::string missing = (base / "src" / "gone.pdf").string();
  r.e.tp(0).add_attachment(missing, folder);
  ASSERT_EQ(r.e.tp(0).attachments.size(), 1u);
  EXPECT_EQ(r.e.tp(0).attachments[0].fileName, "gone.pdf");
  EXPECT_EQ(r.e.tp(0).attachments[0].origFileName, missing);
  EXPECT_FALSE(fs::exists(fs::path(folder) / "gone.pdf"));
}

TEST_F(RegistryAttachments, APathThatNamesNoFileRecordsNothingAndWritesNothing) {
  // "x/.." would make the target the attachment folder's parent.
  for (const std::string& path : {(base / "src" / "..").string(), (base / "src" / ".").string(),
                                  (base / "src").string() + "/", std::string("..")}) {
    // The last parts of these paths are "..", "." or empty, none of which can serve as a file
    // name.
    r.e.tp(0).add_attachment(path, folder);
    EXPECT_TRUE(r.e.tp(0).attachments.empty()) << path;
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(RegistryAttachments, DeletingANameListedTwiceRemovesOnlyTheFirstRecord) {
  Taxpayer& t = r.e.tp(0);
  // Records are set directly, with no files behind them. The two a.pdf entries differ in their
  // original path, which tells below which one is left.
  t.attachments = {{"a.pdf", "17-04-30 10:00:00", "/first/a.pdf"},
                   {"b.pdf", "17-04-30 10:01:00", "/b.pdf"},
                   {"a.pdf", "17-04-30 10:02:00", "/second/a.pdf"}};
  t.delete_attachment("a.pdf");
  ASSERT_EQ(t.attachments.size(), 2u);
  EXPECT_EQ(t.attachments[0].fileName, "b.pdf");
  EXPECT_EQ(t.attachments[1].origFileName, "/second/a.pdf");
  // An unknown name leaves the list as it is.
  t.delete_attachment("c.pdf");
  EXPECT_EQ(t.attachments.size(), 2u);
}

TEST(Registry, ResetEfileResultsEmptiesEveryReply) {
  RegEngine r;
  Taxpayer& t = r.e.tp(1);
  // The same fields are listed again below; a reply field added to Taxpayer belongs in both lists,
  // or its reset goes untested.
  for (std::string* s : {&t.T1013XML, &t.T1013TimeStamp, &t.AFRXML, &t.AFRTimeStamp, &t.EFileXML,
                         &t.EFileTimeStamp, &t.T1135XML, &t.T1135TimeStamp, &t.PADXML, &t.PADTimeStamp,
                         &t.ENOAXML, &t.ENOATimeStamp, &t.ReFileXML, &t.ReFileTimeStamp})
    *s = "x";
  EXPECT_TRUE(t.isFiled());
  t.reset_efileResults();
  for (const std::string* s : {&t.T1013XML, &t.T1013TimeStamp, &t.AFRXML, &t.AFRTimeStamp, &t.EFileXML,
                               &t.EFileTimeStamp, &t.T1135XML, &t.T1135TimeStamp, &t.PADXML, &t.PADTimeStamp,
                               &t.ENOAXML, &t.ENOATimeStamp, &t.ReFileXML, &t.ReFileTimeStamp})
    EXPECT_TRUE(s->empty());
  EXPECT_FALSE(t.isFiled());
}

}  // namespace
}  // namespace qbl
