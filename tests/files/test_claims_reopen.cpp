// The claims one person of a couple makes, forms in use with nothing typed
// in them and the copies' limit: what the preparer left is what the next
// Open shows, to every field.
#include "editor/navigation.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

class ClaimsReopen : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::string path = dir.file("r.X17");

  // Saved, then opened in a run of its own: every form in use the same.
  void expectSameAfterOpen(Program& p) {
    const auto before = picture(*p, true);
    ASSERT_TRUE(files::writeXML(*p, path));
    Program q;
    ASSERT_TRUE(files::openReturnFile(*q, path).ok);
    EXPECT_EQ(differences(before, picture(*q, true)), "");
  }

  static void resident(Program& p, const std::string& province, int ret = 0) {
    p.type("ID", "DOB_year", ret == 0 ? "1975" : "1976", 0, ret);
    p.type("ID", "dec31_province", province, 0, ret);
  }
  // A couple living in the province, the spouse's return added as the
  // navigation pane adds it.
  static void couple(Program& p, const std::string& province) {
    resident(p, province);
    p.type("ID", "married", "X");
    joinSpouseReturn(*p, maritalStatusCode(*p));
    resident(p, province, 1);
    p->currTaxpayer = 0;
  }
};

// The person earns 100,000 on a T4, the spouse 15,000 of business income:
// the family's net income leaves no working income tax benefit, and only one
// of a couple claims it. Opening must not tick the spouse's claim again.
TEST_F(ClaimsReopen, AnOntarioCoupleKeepsItsWorkingIncomeBenefitClaim) {
  Program p;
  couple(p, "ON");
  p.copies("T4", 1);
  p.type("T4", "box14", "100000");
  p->currTaxpayer = 1;
  p.copies("T2125", 1, 1);
  p.type("T2125", "part1", "X", 0, 1);
  p.type("T2125", "line_A", "15000", 0, 1);
  p->currTaxpayer = 0;
  ASSERT_EQ(p.disp("S6", "line391_yes", 0, 1), "");
  ASSERT_EQ(p.disp("T1", "line453", 0, 1), "");
  ASSERT_EQ(p.disp("T1", "line485", 0, 1), "1,472.47");
  expectSameAfterOpen(p);
}

// A claim the form starts with, set to 0 by the preparer or given to the
// other person of a couple: 0 it stays.
struct Claim {
  const char* province;
  const char* form;
  const char* field;
  const char* start;
};
constexpr Claim kClaims[] = {
    {"NT", "NT479", "line7", "350.00"},
    {"MB", "MB479", "line7", "195.00"},
    {"BC", "BC479", "line6033", "75.00"},
};

TEST_F(ClaimsReopen, AClaimSetToZeroStaysZero) {
  for (const Claim& c : kClaims) {
    SCOPED_TRACE(c.form);
    {
      Program p;
      resident(p, c.province);
      ASSERT_EQ(p.disp(c.form, c.field), c.start);
      p.type(c.form, c.field, "0");
      expectSameAfterOpen(p);
    }
    {
      Program p;
      couple(p, c.province);
      ASSERT_EQ(p.disp(c.form, c.field, 0, 0), c.start);
      ASSERT_EQ(p->getNum(c.field, c.form, 0, 1), 0);
      expectSameAfterOpen(p);
    }
  }
}

// The pension split form switched on and left empty is in use after an open.
TEST_F(ClaimsReopen, AFormSwitchedOnWithNothingTypedStaysOn) {
  Program p;
  resident(p, "ON");
  ASSERT_EQ(addFormCopy(*p, "T1032"), FormAdded::SwitchedOn);
  ASSERT_TRUE(p->formUsed("T1032"));
  expectSameAfterOpen(p);
}

TEST_F(ClaimsReopen, AddingAFormOrACopyIsAChangeToSave) {
  Program p;
  files::WorkBook book(*p);
  ASSERT_TRUE(book.newTaxFile());
  ASSERT_TRUE(p->saved);
  EXPECT_EQ(addFormCopy(*p, "T4"), FormAdded::SwitchedOn);
  EXPECT_FALSE(p->saved);
  ASSERT_TRUE(book.saveTaxFileLocal(path));
  EXPECT_EQ(addFormCopy(*p, "T4"), FormAdded::CopyAdded);
  EXPECT_FALSE(p->saved);
}

// The editor refuses the copy past the limit the reader keeps to, so a
// return never holds more copies than its file gives back.
TEST_F(ClaimsReopen, TheCopyPastTheLimitIsRefused) {
  const std::string t = readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  std::string text = t.substr(0, t.find("<file ")) +
                     "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/>"
                     "<interviewPage/><form name=\"T4\">";
  for (int i = 1; i <= kMaxMultiCopies; ++i)
    text += "<formData index=\"" + std::to_string(i) + "\"><field name=\"box14\" type=\"0\">505.00</field></formData>";
  writeAll(path, text + "</form></return></file>");

  Program p;
  files::WorkBook book(*p);
  ASSERT_TRUE(book.openTaxFile(path));
  ASSERT_EQ(p->tp(0).form("T4")->copyCount(), 1000);
  ASSERT_EQ(p.disp("T1", "line101"), "505,000.00");
  EXPECT_EQ(addFormCopy(*p, "T4"), FormAdded::Refused);
  EXPECT_EQ(p.platform.alerts, std::vector<std::string>{"T4 can't have more than 1000 copies."});
  EXPECT_EQ(p->tp(0).form("T4")->copyCount(), 1000);
  EXPECT_TRUE(p->saved);
  EXPECT_EQ(addFormCopy(*p, "T1"), FormAdded::Refused);
  EXPECT_EQ(p.platform.alerts.back(), "T1 can't have more than one copy.");
}

}  // namespace
}  // namespace qbl::filestest
