// An engine brought back to its start-up state (StartState) is the engine
// start-up left: every field's four values, the copies, the forms in use and
// built, the links between fields in their order, the twins left behind and
// the interview trees; a client opened after it computes, files and saves as
// in a program just started. The fuzz targets read input after input so.
#include <regex>
#include <sstream>

#include "editor/navigation.h"
#include "efile/reader.h"
#include "forms/maritalstatus.h"
#include "engine/startstate.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

std::string where(const FieldData* f) {
  if (!f) return "-";
  const FormData& c = *f->parent;
  return std::to_string(c.taxpayer().index) + "/" + c.formName() + "#" + std::to_string(c.copyIndex()) + " " +
         f->fieldName;
}

void links(std::ostringstream& out, const char* what, const LinkMap& m) {
  if (m.empty()) return;
  out << " " << what << "[";
  for (const auto& [key, f] : m) out << key << ">" << where(f) << ",";
  out << "]";
}

void flags(std::ostringstream& out, const InterviewFlags& f) {
  out << f.flagName << (f.flag ? "+" : "") << (f.disabled ? "d" : "") << "(";
  for (const auto& c : f.children) flags(out, *c);
  out << ")";
}

void pages(std::ostringstream& out, const InterviewPages& p) {
  out << p.pageName << ":" << p.formName << (p.showed ? "+" : "") << (p.condition_show ? "c" : "") << "(";
  for (const auto& c : p.children) pages(out, *c);
  out << ")";
}

// Everything of both returns a later edit, open or calculation can see, one
// entry per field, form and return.
std::map<std::string, std::string> wholeState(Engine& e) {
  std::map<std::string, std::string> out;
  std::ostringstream top;
  top << e.taxpayerNumber << " shown " << e.currTaxpayer << " " << e.currForm << "#" << e.currFormIndex << "p"
      << e.currPageIndex << " saved " << e.saved << " marital " << e.maritalStatus << " province '" << e.currProvince
      << "' visited " << e.visitedProvince.count() << " stale " << e.anyStale() << " unsettled "
      << !e.unsettledPlace().empty();
  out["engine"] = top.str();
  for (int r = 0; r < 2; ++r) {
    const Taxpayer& t = e.tp(r);
    const std::string rk = std::to_string(r) + "/";
    std::ostringstream tps;
    tps << t.returnReviewed << t.T1013Reviewed << t.reviewDone << t.barcodeReviewDone << " reviewed "
        << t.reviewedList.size() << " attachments " << t.attachments.size();
    for (const ServiceReply& s : kServiceReplies) tps << " " << s.element << "=" << (t.*s.text) << (t.*s.stamp);
    out[rk + "return"] = tps.str();
    std::ostringstream tree;
    flags(tree, t.interviewFlagsTree);
    pages(tree, t.interviewPages);
    out[rk + "interview"] = tree.str();
    for (int i = 0; i < t.formList.iFormcount(); ++i)
      if (t.formList.getFormUsed(i)) out[rk + "used " + t.formList.getForm(i)] = "Y";
    for (const auto& f : t.allForms) {
      const std::string fk = rk + f->formName;
      std::ostringstream form;
      form << "copies " << f->copyCount() << " inner " << (f->internalField ? "unbuilt" : "built") << " stale "
           << f->stale << " deleted '" << f->delFormData4ReFile << "' '" << f->spouse_delFormData4ReFile << "'"
           << " first " << where(f->calculationForm ? f->calculationForm->fieldDatas.size()
                                                          ? f->calculationForm->fieldDatas.at(0)
                                                          : nullptr
                                                    : nullptr);
      if (const auto* child = dynamic_cast<const FormBaseChild*>(f.get()))
        form << " hidden " << child->hideFormDatas.size();
      out[fk] = form.str();
      for (const auto& shared : f->calculation) {
        std::ostringstream s;
        links(s, "src", shared->srcField);
        links(s, "dest", shared->destField);
        if (!s.str().empty()) out[fk + " shared " + shared->fieldName] = s.str();
      }
      for (int c = 0; c < f->copyCount(); ++c) {
        const FormData& copy = *f->copy(c);
        const std::string ck = fk + "#" + std::to_string(c);
        std::ostringstream cs;
        cs << copy.fieldDatas.size() << " fields, spouse " << (copy.spouseForm != nullptr) << " children";
        for (const FormData* k : copy.childForms) cs << " " << (k != nullptr);
        cs << " refile " << copy.add4ReFile << copy.spouse_add4ReFile << " '" << copy.fields4ReFile << "' '"
           << copy.spouse_fields4ReFile << "'";
        out[ck] = cs.str();
        for (const FieldData* fd : copy.fieldDatas) {
          std::ostringstream v;
          v.precision(17);
          v << "'" << fd->value.str() << "' '" << fd->dispValue.str() << "' " << fd->numValue << " "
            << fd->roundValue << (fd->typedOver ? " typed" : "");
          links(v, "src", fd->calculationLocal.srcField);
          links(v, "dest", fd->calculationLocal.destField);
          if (fd->calculation)
            v << (fd->calculation == f->calculation.find(fd->fieldName) ? " shares" : " own links");
          out[ck + " " + fd->fieldName] = v.str();
        }
      }
    }
  }
  return out;
}

// The return file without T183's number, drawn anew by each open.
std::string fileWithoutDrawnNumbers(Engine& e) {
  static const std::regex drawn("<field name=\"doc_control_num1?\" type=\"[0-9]\">[^<]*</field>");
  return std::regex_replace(files::returnFileText(e).value_or(""), drawn, "");
}

std::string recordText(Engine& e) {
  std::string out;
  for (const efile::RecordLine& l : efile::efileRecord(e)) out += l.code + "\t" + l.value + "\t" + l.flag + "\n";
  return out;
}

// A seed of the return file's fuzz target: clients of every kind.
std::string seed(const std::string& name) {
  return readAll(std::string(QBL_SOURCE_DATA_DIR) + "/../tests/fuzz/corpus/returnfile/" + name);
}

// The start-up state holds one field no two programs share: T183's document
// control number is drawn anew at every start.
void dropDrawnNumbers(std::map<std::string, std::string>& state) {
  for (auto it = state.begin(); it != state.end();)
    it = it->first.find("/T183#") != std::string::npos && it->first.find("doc_control_num") != std::string::npos
             ? state.erase(it)
             : std::next(it);
}

// A single person, a couple, statements with child forms, other separators,
// 1,000 slips, odd names.
const char* const kClients[] = {"single.X17",      "couple.X17",          "nested-children.X17", "separators.X17",
                                "many-copies.X17", "gaps-and-odd-names.X17"};

}  // namespace

TEST(StartState, AfterAnyClientTheReturnsAreAsStartUpLeftThem) {
  Program fresh;
  std::map<std::string, std::string> start = wholeState(*fresh);
  dropDrawnNumbers(start);
  Program p;
  StartState kept(*p);
  for (const char* client : kClients) {
    ASSERT_TRUE(files::loadXMLFromBytes(*p, seed(client), client).ok) << client;
    // What the preparer does next: New, another file, a slip deleted.
    p->newReturn();
    ASSERT_TRUE(files::loadXMLFromBytes(*p, seed("couple.X17"), "couple").ok);
    p->deleForm("T4", 0);
    ASSERT_TRUE(kept.restore()) << client;
    EXPECT_EQ(p->tp(0).form("T4")->copyCount(), 1);
    std::map<std::string, std::string> after = wholeState(*p);
    dropDrawnNumbers(after);
    EXPECT_EQ(differences(start, after), "") << "after " << client;
  }
}

// Entries over results (an amount and a 0) and a 0 typed in a slip's box:
// after New the engine is as after the same client without them.
TEST(StartState, NewLeavesNoEntryTypedOverAResultNorATypedZero) {
  auto client = [](Program& p, bool typed) {
    p.type("ID", "dec31_province", "ON");
    p.copies("T3", 1);
    p.type("T3", "box21", typed ? "0" : "600000");
    p.type("S4", "interest_expenses", "150000");
    if (typed) {
      p.type("T691", "line2", "100000");
      p.type("T691", "line12", "0");
    }
    p->newReturn();
  };
  // A result of 0 reads the same as an empty one; which of the two a field
  // holds depends on whether a chain reached it, not on what was typed.
  auto state = [](Program& p) {
    std::map<std::string, std::string> out = wholeState(*p);
    dropDrawnNumbers(out);
    for (auto& [key, v] : out)
      if (v.find(" src[") != std::string::npos && v.starts_with("'0"))
        if (const std::size_t end = v.find("' '' 0 0 "); end != std::string::npos &&
                                                       v.find_first_not_of("0.", 1) == end)
          v = "'" + v.substr(end);
    return out;
  };
  Program plain, typed;
  client(plain, false);
  client(typed, true);
  EXPECT_EQ(differences(state(plain), state(typed)), "");
  EXPECT_EQ(recordText(*typed), recordText(*plain));
}

// A deleted form takes what was typed over its results with it: the tax is
// the one of the same return where nothing was typed over.
TEST(StartState, ADeletedFormLeavesNoEntryOverItsResults) {
  auto client = [](Program& p, bool typed) {
    p.type("ID", "DOB_year", "1970");
    p.type("ID", "single", "X");
    p.type("ID", "dec31_province", "ON");
    p.copies("T3", 1);
    p.type("T3", "box21", "600000");
    p.type("S4", "interest_expenses", "150000");
    if (typed) p.type("T691", "line2", "100000");
    EXPECT_EQ(p.disp("T1", "line420"), typed ? "56,754.75" : "41,754.75");
    p->currForm = "T691";
    p->deleForm("T691", 0);
  };
  Program plain, typed;
  client(plain, false);
  client(typed, true);
  EXPECT_EQ(typed.disp("T691", "line2"), "");
  EXPECT_EQ(typed.disp("T1", "line420"), "41,754.75");
  EXPECT_EQ(recordText(*typed), recordText(*plain));
  EXPECT_EQ(typed->recalculateAll(), 0);
}

TEST(StartState, AClientOpenedAfterTheRestoreIsAsInANewProgram) {
  for (const char* client : kClients) {
    Program fresh;
    ASSERT_TRUE(files::loadXMLFromBytes(*fresh, seed(client), client).ok) << client;
    Program p;
    StartState kept(*p);
    ASSERT_TRUE(files::loadXMLFromBytes(*p, seed("couple.X17"), "couple").ok);
    ASSERT_TRUE(kept.restore());
    ASSERT_TRUE(files::loadXMLFromBytes(*p, seed(client), client).ok) << client;
    std::map<std::string, std::string> want = wholeState(*fresh), got = wholeState(*p);
    dropDrawnNumbers(want);
    dropDrawnNumbers(got);
    EXPECT_EQ(differences(want, got), "") << client;
    EXPECT_EQ(recordText(*p), recordText(*fresh)) << client;
    EXPECT_EQ(fileWithoutDrawnNumbers(*p), fileWithoutDrawnNumbers(*fresh)) << client;
  }
}

TEST(StartState, AFirstCopyFreedSinceCannotComeBack) {
  Program p;
  StartState kept(*p);
  p.copies("T4", 2);
  p.type("T4", "box14", "1500.00", 1);
  p->deleForm("T4", 0);
  // Clearing the forms frees the first copy the deletion kept for its links.
  p->clearForms();
  // The picture reads every form: the twins left behind come up to date first.
  (void)wholeState(*p);
  const std::map<std::string, std::string> before = wholeState(*p);
  EXPECT_FALSE(kept.restore());
  EXPECT_EQ(differences(before, wholeState(*p)), "") << "nothing changed";
}

// The preparer's settings saved since the program started reach the next
// client's forms, as they reach a program started now.
TEST(StartState, NewTakesThePreparersSettingsAsSavedNow) {
  Program p;
  p.type("T1", "line101", "50000");
  p.platform.setDefaultDict("EfilerInfo", {{"firstName", "Ann"}, {"lastName", "Ross"}, {"efilerNum", "X1234"}});
  p->newReturn();
  EXPECT_EQ(p.disp("T1", "pro_name"), "Ann Ross");
  EXPECT_EQ(p.disp("T1", "efile_number"), "X1234");
  EXPECT_EQ(p.disp("T1", "line101"), "");
}

// A couple with every form of both returns in use: the first in the
// Northwest Territories, filing in several jurisdictions (the twins computed),
// entries on other provinces' forms and on forms a move or an allocation
// switches, the spouse's supplement emptied, a result typed over.
void everyFormOn(Program& p) {
  p.type("ID", "dec31_province", "NT");
  p.type("ID", "married", "X");
  p.type("ID", "DOB_year", "1960");
  joinSpouseReturn(*p, maritalStatusCode(*p));
  p.type("ID", "DOB_year", "1962", 0, 1);
  p.type("ID", "self_employ_province", "MJ");
  for (int r = 0; r < 2; ++r) {
    TaxpayerGuard shown(p->currTaxpayer, r);
    Taxpayer& t = p->tp(r);
    for (int i = 0; i < t.formList.iFormcount(); ++i)
      if (!t.formList.getFormUsed(i)) t.addForm(t.formList.getForm(i));
  }
  p.type("T4", "box14", "52000");
  p.type("T4", "box14", "38000", 0, 1);
  p.type("T2203", "column2_BC", "5000");
  p.type("T2203", "column2_MB", "3000");
  p.type("BC479", "line6033", "40");
  p.type("MB479", "line6097", "2", 0, 1);
  p.type("NT479", "line7", "", 0, 1);
  p.type("T691", "line12", "0");
}

// After New, and after a client opened next, the returns hold what a program
// just started holds, whatever the client before had switched on.
TEST(StartState, NewAndAnOpenAfterACoupleWithEveryFormOnAreAsAtStartUp) {
  Program fresh;
  std::map<std::string, std::string> start = wholeState(*fresh);
  dropDrawnNumbers(start);
  Program p;
  everyFormOn(p);
  ScratchDir dir;
  const std::string everyForm = dir.file("every-form.X17");
  {
    std::ofstream out(everyForm, std::ios::binary);
    out << files::returnFileText(*p).value_or("");
  }
  p->newReturn();
  std::map<std::string, std::string> afterNew = wholeState(*p);
  dropDrawnNumbers(afterNew);
  EXPECT_EQ(differences(start, afterNew), "") << "after New";

  // Another client's file, and the couple's own, opened after the couple and
  // in a program just started.
  std::vector<std::string> paths{everyForm};
  for (const char* client : kClients) {
    paths.push_back(dir.file(client));
    std::ofstream(paths.back(), std::ios::binary) << seed(client);
  }
  for (const std::string& path : paths) {
    Program opened;
    ASSERT_TRUE(files::openReturnFile(*opened, path).ok) << path;
    Program q;
    everyFormOn(q);
    ASSERT_TRUE(files::openReturnFile(*q, path).ok) << path;
    std::map<std::string, std::string> want = wholeState(*opened), got = wholeState(*q);
    dropDrawnNumbers(want);
    dropDrawnNumbers(got);
    EXPECT_EQ(differences(want, got), "") << "open of " << path;
    EXPECT_EQ(recordText(*q), recordText(*opened)) << path;
    EXPECT_EQ(fileWithoutDrawnNumbers(*q), fileWithoutDrawnNumbers(*opened)) << path;
  }
}

}  // namespace qbl::filestest
