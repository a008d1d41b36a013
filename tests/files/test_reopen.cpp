// What a preparer saved is what the next Open shows: random edit sequences
// on both returns (slips added, typed, emptied and deleted, the province and
// marital status changed, a spouse's return added, a return filed) are saved
// and opened in a new run and over the same run, and every field of both
// returns, the forms in use and the ReFILE notes must come back. Also the
// single cases such sequences found, each on its own.
#include <random>

#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

// Whether the writer keeps something of the copy that the reader puts back:
// an entered value, a child copy's entered value, or ReFILE notes.
bool keptByTheFile(const Engine& e, const FormData& c) {
  if (!c.fields4ReFile.empty() || !c.spouse_fields4ReFile.empty()) return true;
  if (c.formName() == "CARRY" || c.formName() == "T1A") return true;
  auto entered = [&](const FieldData& f) {
    if (f.dispValue.empty()) return false;
    if (f.isComputed()) return f.spouse_field && e.taxpayerNumber == 1;
    return !(f.valueType == 2 && files::atStartingValue(e, f));
  };
  for (const FieldData* f : c.fieldDatas)
    if (entered(*f)) return true;
  for (const FormData* k : c.childForms)
    if (k && k->parent->indexOf(k) >= 0)
      for (const FieldData* f : k->fieldDatas)
        if (entered(*f)) return true;
  return false;
}

// Whether the form is in use after an open: an optional form comes back in
// use when its copies hold any value (the file then holds the form); one
// with nothing at all is not stored.
bool inUseAfterOpen(const Engine& e, int r, const FormBase& f) {
  if (!e.formVisible(r, f.formName)) return false;
  const formlist& l = e.tp(r).formList;
  const int i = l.find(f.formName);
  if (i < 0 || l.getFormType(i) != "N" || (f.formName == "S10" && e.currProvince == "QC")) return true;
  for (const FormData* c : f.formDatas)
    for (const FieldData* fd : c->fieldDatas)
      if (!fd->dispValue.empty()) return true;
  return false;
}

// What a preparer can see, as the file keeps it: the forms in use (one out
// of use keeps whatever it last computed), where copies holding nothing
// entered are not stored (a later copy moves up).
std::map<std::string, std::string> filedPicture(const Engine& e) {
  std::map<std::string, std::string> out;
  out["taxpayerNumber"] = std::to_string(e.taxpayerNumber);
  for (int r = 0; r < e.taxpayerNumber; ++r) {
    const Taxpayer& t = e.tp(r);
    out[std::to_string(r) + "/EFileXML"] = t.EFileXML;
    for (const auto& f : t.allForms) {
      const std::string key = std::to_string(r) + "/" + f->formName;
      if (!inUseAfterOpen(e, r, *f) && f->formName != "CARRY" && f->formName != "T1A") {
        // Deletion notes stay with a form out of use.
        if (!f->delFormData4ReFile.empty()) out[key + " deleted"] = f->delFormData4ReFile;
        if (!f->spouse_delFormData4ReFile.empty()) out[key + " spouse deleted"] = f->spouse_delFormData4ReFile;
        continue;
      }
      if (!f->delFormData4ReFile.empty()) out[key + " deleted"] = f->delFormData4ReFile;
      if (!f->spouse_delFormData4ReFile.empty()) out[key + " spouse deleted"] = f->spouse_delFormData4ReFile;
      std::vector<const FormData*> shown;
      for (const FormData* c : f->formDatas)
        if (keptByTheFile(e, *c)) shown.push_back(c);
      // A form keeps its first copy, as a new copy when the file held none.
      const bool none = shown.empty() && f->copyCount() > 0;
      if (none) shown.push_back(f->copy(0));
      if (!shown.empty()) out[key + " copies"] = std::to_string(shown.size());
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const FormData& c = *shown[i];
        const std::string ck = key + "#" + std::to_string(i);
        // A T183 not in use is not saved: every start of it draws a new
        // document control number.
        const bool newNumber = f->formName == "T183" && !e.formVisible(r, "T183");
        for (const FieldData* fd : c.fieldDatas)
          if (!fd->dispValue.empty() && !(newNumber && fd->fieldName.starts_with("doc_control_num")))
            out[ck + " " + fd->fieldName] = fd->dispValue;
        if (none) continue;
        if (c.add4ReFile) out[ck + " add4ReFile"] = "Y";
        if (c.spouse_add4ReFile) out[ck + " spouse_add4ReFile"] = "Y";
        if (!c.fields4ReFile.empty()) out[ck + " fields4ReFile"] = c.fields4ReFile;
        if (!c.spouse_fields4ReFile.empty()) out[ck + " spouse_fields4ReFile"] = c.spouse_fields4ReFile;
      }
    }
    for (int i = 0; i < t.formList.iFormcount(); ++i)
      if (const FormBase* f = t.form(t.formList.getForm(i)); f && t.formList.getFormUsed(i) && inUseAfterOpen(e, r, *f))
        out[std::to_string(r) + "/used " + f->formName] = "Y";
  }
  return out;
}

struct SlipBox {
  const char* form;
  const char* field;
};
constexpr SlipBox kBoxes[] = {
    {"T4", "box14"},    {"T4", "box16"},     {"T4", "box17"},   {"T4", "box18"},  {"T4", "box22"},
    {"T4", "box44"},    {"T4", "box55"},     {"T5", "box13"},   {"T5", "percentage"},
    {"T4A", "box016"},  {"T4A", "box018"},   {"T4A", "box022"}, {"T4E", "box14"}, {"T4E", "box22"},
    {"T1", "line128"},  {"S1", "line319"},
};
constexpr const char* kProvinces[] = {"ON", "QC", "AB", "BC", "NS", "MB"};

// One random preparer at work on a Program, the same steps for the same seed.
class Preparer {
 public:
  Preparer(Program& p, unsigned seed) : p_(p), rng_(seed) {}

  // Steps before and after the returns are filed, when they are.
  void work(int steps) {
    for (int i = 0; i < steps; ++i) {
      if (i == steps / 2) fileSome();
      step();
    }
    p_->currTaxpayer = 0;
  }

 private:
  Program& p_;
  std::mt19937 rng_;

  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  int someReturn() { return p_->taxpayerNumber == 2 ? pick(2) : 0; }
  std::string amount() { return std::to_string(pick(90000) + 1) + "." + std::to_string(10 + pick(90)); }

  FormBase& form(int r, const char* name) { return *p_->tp(r).form(name); }
  bool inUse(int r, const char* name) {
    const formlist& l = p_->tp(r).formList;
    const int i = l.find(name);
    return i >= 0 && (l.getFormType(i) == "D" || l.getFormUsed(i));
  }
  void addCopy(int r, const char* name) {
    TaxpayerGuard shown(p_->currTaxpayer, r);
    p_->tp(r).addForm(name);
  }

  // The return is filed: later changes are noted for ReFILE.
  void file(int r) {
    if (!p_->tp(r).EFileXML.empty()) return;
    p_->tp(r).EFileXML = "<reply/>";
    p_->tp(r).EFileTimeStamp = "2018-04-30 10:00:00";
  }
  void fileSome() {
    for (int r = 0; r < p_->taxpayerNumber; ++r)
      if (pick(3) != 0) file(r);
  }

  void step() {
    const int r = someReturn();
    switch (pick(13)) {
      case 0:
      case 1:
      case 2:
      case 3: {  // a box typed
        const SlipBox& b = kBoxes[pick(std::size(kBoxes))];
        if (!inUse(r, b.form)) addCopy(r, b.form);
        FormBase& f = form(r, b.form);
        const int c = pick(f.copyCount());
        p_.type(b.form, b.field, b.field == std::string("percentage") ? std::to_string(pick(100) + 1) : amount(),
                c, r);
        break;
      }
      case 4:
      case 5: {  // a box emptied
        const SlipBox& b = kBoxes[pick(std::size(kBoxes))];
        if (!inUse(r, b.form)) break;
        p_.type(b.form, b.field, "", pick(form(r, b.form).copyCount()), r);
        break;
      }
      case 6: {  // a slip added
        const SlipBox& b = kBoxes[pick(10)];
        addCopy(r, b.form);
        break;
      }
      case 7: {  // a slip deleted
        const SlipBox& b = kBoxes[pick(14)];
        if (!inUse(r, b.form)) break;
        TaxpayerGuard shown(p_->currTaxpayer, r);
        p_->deleForm(b.form, pick(form(r, b.form).copyCount()));
        break;
      }
      case 8: {  // the province of residence, the same for both returns
        const char* code = kProvinces[pick(std::size(kProvinces))];
        for (int x = 0; x < p_->taxpayerNumber; ++x) {
          FieldData& f = p_.field("ID", "dec31_province", 0, x);
          f.setFieldValue(code);
          f.parent->Form_Change(f);
        }
        break;
      }
      case 9: {  // marital status, while the return is single; a spouse's return for a couple
        if (p_->taxpayerNumber == 2) break;
        static constexpr const char* kStatus[] = {"married", "common_law", "single"};
        const char* box = kStatus[pick(3)];
        p_.type("ID", box, "X");
        if (std::string(box) != "single" && pick(2) == 0) {
          p_->addSpouseReturn();
          FieldData& prov = p_.field("ID", "dec31_province", 0, 1);
          prov.setFieldValue(p_->getText("dec31_province", "ID", 0, 0));
          prov.parent->Form_Change(prov);
          p_.field("ID", box, 0, 1).setFieldValue("X");
        }
        break;
      }
      case 10:
        file(r);
        break;
      default: {  // every box of a slip emptied
        const SlipBox& b = kBoxes[pick(14)];
        if (!inUse(r, b.form)) break;
        FormData& c = *form(r, b.form).copy(pick(form(r, b.form).copyCount()));
        for (const FieldData* fd : std::vector<FieldData*>(c.fieldDatas.begin(), c.fieldDatas.end()))
          if (fd->pageNum != 0 && !fd->isComputed() && !fd->dispValue.empty())
            p_.type(b.form, fd->fieldName, "", c.copyIndex(), r);
        break;
      }
    }
  }
};

TEST(Reopen, RandomEditSequencesComeBackWhole) {
  ScratchDir dir;
  Program fresh;  // opens every saved file in a run of its own
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Program p;
    files::WorkBook book(*p);
    ASSERT_TRUE(book.newTaxFile());
    p.type("ID", "first_name", std::string("Client") + static_cast<char>('A' + seed % 26));
    Preparer(p, seed).work(50);
    const std::map<std::string, std::string> before = filedPicture(*p);
    const std::string path = dir.file("seed" + std::to_string(seed) + ".X17");
    ASSERT_TRUE(book.saveTaxFileLocal(path));

    files::WorkBook other(*fresh);
    ASSERT_TRUE(other.openTaxFile(path));
    EXPECT_EQ(differences(before, filedPicture(*fresh)), "") << "opened in a new run";
    // Over the same run, after everything was cleared.
    ASSERT_TRUE(book.openTaxFile(path));
    EXPECT_EQ(differences(before, filedPicture(*p)), "") << "opened again in the same run";
    EXPECT_TRUE(p->saved);
  }
}

// A Quebec couple: Schedule 10 holds only computed figures, so the file
// does not bring it back; the province does, on both returns.
TEST(Reopen, AQuebecCoupleHasScheduleTenOnBothReturns) {
  ScratchDir dir;
  const std::string path = dir.file("quebec.X17");
  Program p;
  p.type("ID", "married", "X");
  p->addSpouseReturn();
  for (int r = 0; r < 2; ++r) {
    FieldData& prov = p.field("ID", "dec31_province", 0, r);
    prov.setFieldValue("QC");
    prov.parent->Form_Change(prov);
    p.copies("T4", 1, r);
    p.type("T4", "box14", "40000", 0, r);
    p.type("T4", "box18", "510.40", 0, r);
  }
  auto s10InUse = [](Engine& e, int r) {
    const formlist& l = e.tp(r).formList;
    return l.getFormUsed(l.find("S10"));
  };
  ASSERT_TRUE(s10InUse(*p, 0));
  ASSERT_TRUE(s10InUse(*p, 1));
  ASSERT_EQ(p.disp("S10", "line23", 0, 1), "510.40");
  ASSERT_TRUE(files::writeXML(*p, path));

  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_TRUE(s10InUse(*q, r));
    EXPECT_EQ(q.disp("S10", "line23", 0, r), "510.40");
  }
  // Saved again, the schedule is in the file again.
  ASSERT_TRUE(files::writeXML(*q, path));
  EXPECT_NE(readAll(path).find("<form name=\"S10\">"), std::string::npos);
}

// On a filed return a slip whose boxes were all emptied is still a changed
// slip: it keeps its place and its notes through a save and an open.
TEST(Reopen, AnEmptiedSlipOfAFiledReturnKeepsItsNotes) {
  ScratchDir dir;
  const std::string path = dir.file("filed.X17");
  Program p;
  p.copies("T4", 2);
  p.type("T4", "box14", "52000", 0);
  p.type("T4", "box22", "9000", 0);
  p.type("T4", "box14", "1200", 1);
  p->tp(0).EFileXML = "<reply/>";
  p->tp(0).EFileTimeStamp = "2018-04-30 10:00:00";
  p.type("T4", "box14", "", 0);
  p.type("T4", "box22", "", 0);
  ASSERT_EQ(p.field("T4", "box14").parent->fields4ReFile, "box14=52,000.00|box22=9,000.00");
  ASSERT_TRUE(files::writeXML(*p, path));

  Program q;
  ASSERT_TRUE(files::openReturnFile(*q, path).ok);
  ASSERT_EQ(q->tp(0).form("T4")->copyCount(), 2);
  EXPECT_EQ(q.field("T4", "box14", 0).parent->fields4ReFile, "box14=52,000.00|box22=9,000.00");
  EXPECT_EQ(q.disp("T4", "box14", 0), "");
  EXPECT_EQ(q.disp("T4", "box14", 1), "1,200.00");
  EXPECT_EQ(q.disp("T1", "line101"), "1,200.00");
  ASSERT_TRUE(files::writeXML(*q, path));
  Program again;
  ASSERT_TRUE(files::openReturnFile(*again, path).ok);
  EXPECT_EQ(again.field("T4", "box14", 0).parent->fields4ReFile, "box14=52,000.00|box22=9,000.00");
}

// A file with more copies of a form than can be opened: the first ones are
// read, an alert says how many were left out, and the return counts as
// unsaved so that nothing quietly writes the shorter return over the file.
TEST(Reopen, CopiesPastTheLimitAreNamedAndTheReturnIsUnsaved) {
  ScratchDir dir;
  const std::string path = dir.file("many.X17");
  const std::string t = readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  std::string text = t.substr(0, t.find("<file ")) +
                     "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/>"
                     "<interviewPage/><form name=\"T4\">";
  for (int i = 1; i <= 1003; ++i)
    text += "<formData index=\"" + std::to_string(i) + "\"><field name=\"box14\" type=\"0\">1.00</field></formData>";
  text += "</form><form name=\"T1\"><formData index=\"1\"><field name=\"line128\" type=\"0\">5.00</field>"
          "</formData><formData index=\"2\"><field name=\"line128\" type=\"0\">7.00</field></formData></form>"
          "</return></file>";
  writeAll(path, text);

  Program p;
  files::WorkBook book(*p);
  ASSERT_TRUE(book.openTaxFile(path));
  EXPECT_EQ(p->tp(0).form("T4")->copyCount(), 1000);
  EXPECT_EQ(p.disp("T1", "line101"), "1,000.00");
  EXPECT_EQ(p.disp("T1", "line128"), "5.00");
  EXPECT_EQ(p.platform.alerts,
            std::vector<std::string>{
                "Only the first copy of T1 was opened: 1 more in the file was left out.\n"
                "Only the first 1000 copies of T4 were opened: 3 more in the file were left out.\n"
                "The return is not the whole file: save it under another name to keep the file as it is."});
  EXPECT_FALSE(p->saved);
  // Moving on asks first.
  p.platform.answer(AnswerCancel);
  EXPECT_FALSE(book.checkSaved());
  EXPECT_EQ(readAll(path), text);
}

TEST(Reopen, AFileWhoseSeparatorsAreTheSameIsNotOpened) {
  ScratchDir dir;
  const std::string path = dir.file("same.X17");
  const std::string t = readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  writeAll(path, t.substr(0, t.find("<file ")) +
                     "<file decimalSep=\",\" groupSep=\",\"><return><efileResults/><attachments/>"
                     "<interviewFlag/><interviewPage/><form name=\"T1\"><formData index=\"1\">"
                     "<field name=\"line128\" type=\"0\">1,234,50</field></formData></form></return></file>");
  Program p;
  files::WorkBook book(*p);
  EXPECT_FALSE(book.openTaxFile(path));
  EXPECT_EQ(p.platform.alerts, std::vector<std::string>{"Failed to open " + path +
                                                        ": the file's decimal and group separators are the same."});
  EXPECT_EQ(p.disp("T1", "line128"), "");
  EXPECT_FALSE(book.taxFileSaved);
}

}  // namespace
}  // namespace qbl::filestest
