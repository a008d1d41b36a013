// A program over the shipped forms and data, a scratch folder, and a picture
// of every field of both returns to compare a return before saving and
// after opening.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/returnfile.h"
#include "files/returnlist.h"
#include "platform/headless.h"

namespace qbl::filestest {

// One run of the program: a started engine with the file hooks in place.
struct Program {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  // The separators are the system's from the start, as in the program.
  explicit Program(EngineConfig config = {}, std::string group = ",", std::string decimal = ".") {
    if (config.dataDir.empty()) config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    e = std::make_unique<Engine>(std::move(config));
    e->setSeparators(std::move(group), std::move(decimal));
    e->startUp();
    e->initDone = true;
    files::installReturnFileHooks(*e);
  }
  Engine& operator*() { return *e; }
  Engine* operator->() { return e.get(); }

  FieldData& field(const std::string& form, const std::string& name, int copy = 0, int ret = 0) {
    FieldData* f = e->findField(name, form, copy, ret);
    if (!f) throw std::runtime_error("no field " + form + "#" + std::to_string(copy) + " " + name);
    return *f;
  }
  // Types a text as a user does; the entry must be accepted.
  void type(const std::string& form, const std::string& name, const std::string& text, int copy = 0, int ret = 0) {
    const EntryResult r = e->enterValue(field(form, name, copy, ret), text);
    EXPECT_TRUE(r.accepted) << form << " " << name << " \"" << text << "\": " << r.message;
  }
  std::string disp(const std::string& form, const std::string& name, int copy = 0, int ret = 0) {
    return e->getDisp(name, form, copy, ret);
  }
  // Adds copies of a form as the form list does until it has n.
  void copies(const std::string& form, int n, int ret = 0) {
    TaxpayerGuard shown(e->currTaxpayer, ret);
    FormBase* f = e->tp(ret).form(form);
    ASSERT_NE(f, nullptr) << form;
    e->tp(ret).addForm(form);
    while (f->copyCount() < n) e->tp(ret).addForm(form);
  }
};

// Every field's display text of every copy of both returns, the copy counts
// and the forms in use: what a preparer can see. inUseOnly: the forms the
// form list shows (a form out of use keeps whatever it last computed).
inline std::map<std::string, std::string> picture(const Engine& e, bool inUseOnly = false) {
  std::map<std::string, std::string> out;
  out["taxpayerNumber"] = std::to_string(e.taxpayerNumber);
  for (int r = 0; r < 2; ++r) {
    const Taxpayer& t = e.tp(r);
    if (inUseOnly && r >= e.taxpayerNumber) continue;
    for (const auto& f : t.allForms) {
      if (inUseOnly && !e.formVisible(r, f->formName)) continue;
      const std::string key = std::to_string(r) + "/" + f->formName;
      // A T183 not in use is not saved: every start of it draws a new
      // document control number.
      const bool newNumber = f->formName == "T183" && !e.formVisible(r, "T183");
      if (f->copyCount()) out[key + " copies"] = std::to_string(f->copyCount());
      for (int c = 0; c < f->copyCount(); ++c)
        for (const FieldData* fd : f->copy(c)->fieldDatas)
          if (!fd->dispValue.empty() && !(newNumber && fd->fieldName.starts_with("doc_control_num")))
            out[key + "#" + std::to_string(c) + " " + fd->fieldName] = fd->dispValue;
    }
    for (int i = 0; i < t.formList.iFormcount(); ++i)
      if (t.formList.getFormUsed(i)) out[std::to_string(r) + "/used " + t.formList.getForm(i)] = "Y";
  }
  return out;
}

// The entries that differ, one per line: "key: before | after".
inline std::string differences(const std::map<std::string, std::string>& a,
                               const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [k, v] : a) {
    auto it = b.find(k);
    if (it == b.end())
      out += k + ": " + v + " | (none)\n";
    else if (it->second != v)
      out += k + ": " + v + " | " + it->second + "\n";
  }
  for (const auto& [k, v] : b)
    if (!a.count(k)) out += k + ": (none) | " + v + "\n";
  return out;
}

// Sam Tremblay, a dependant with a return of his own ("Sam.X17", born
// 2005-09-01): his S5A copy as the family adds it, and his row of the
// return list, which refreshes it.
inline void startDependant(Program& p) {
  p->tp(0).addForm("S5A");
  for (const auto& [name, text] : {std::pair{"fileName", "Sam.X17"}, {"chart2_SIN", "345-678-908"},
                                    {"chart2_first_name", "Sam"}, {"chart2_last_name", "Tremblay"},
                                    {"chart2_year", "2005"}, {"chart2_month", "09"}, {"chart2_day", "01"}})
    p->setFieldValue(text, name, "S5A", 0, 0);
}
inline ReturnAttr dependantRow() {
  ReturnAttr row;
  row.SIN = "345-678-908";
  row.firstName = "Sam";
  row.lastName = "Tremblay";
  row.fileName = "Sam.X17";
  row.DOB_year = "2005";
  row.DOB_month = "09";
  row.DOB_day = "01";
  return row;
}

// A folder of its own, removed with everything in it.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qbl-files-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What a return file of this system holds before its "file" element: the
// template's declaration and document type.
inline std::string returnFileHead() {
  const std::string t = readAll(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  return t.substr(0, t.find("<file "));
}

// An entry as a return file holds it.
inline std::string fieldXml(const std::string& name, const std::string& text) {
  return "<field name=\"" + name + "\" type=\"0\">" + text + "</field>";
}

// The alerts one after the other, for a failure's message.
inline std::string joined(const std::vector<std::string>& alerts) {
  std::string out;
  for (const std::string& a : alerts) out += a + "\n--\n";
  return out;
}

}  // namespace qbl::filestest
