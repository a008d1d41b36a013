// A value from outside the editor meets the form's rule on the value itself,
// on every road that brings one (a return file, last year's return, the
// CRA's data, a dependant's own return), and the road's verdict is the
// editor's for the same text: line 468 at most 1,000, the digit counts of
// the direct deposit lines, the province codes, dates the calendar has. A
// value refused is named in the road's one alert; an open leaves it empty,
// the roads into a return the preparer works on (last year's return, the
// CRA's data, a dependant's return) leave what the field held. The rules
// that judge a change (a couple's province) are the editor's alone.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "efile/tdimport.h"
#include "files/carryforward.h"
#include "files/family.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

struct Entry {
  const char* field;
  std::string text;
};

// Fields in form order, as a return file holds them.
struct FormEntries {
  std::string form;
  std::vector<Entry> entries;
};

// A return file of this system (the template's document type) holding the
// forms given, one copy each.
std::string returnFile(const std::vector<FormEntries>& forms, const std::string& separators = "decimalSep=\".\" groupSep=\",\"") {
  std::string out = returnFileHead() + "<file " + separators +
                    "><return><efileResults/><attachments/><interviewFlag/><interviewPage/>";
  for (const FormEntries& f : forms) {
    out += "<form name=\"" + f.form + "\"><formData index=\"1\">";
    for (const Entry& e : f.entries) out += fieldXml(e.field, e.text);
    out += "</formData></form>";
  }
  return out + "</return></file>\n";
}

// Opens a file as File > Open does.
void openFile(Program& p, const std::string& path) {
  files::WorkBook book(*p);
  ASSERT_TRUE(book.openTaxFile(path, false));
}

// The open's alert when it left values out.
std::vector<std::string> leftOutAlert(const std::string& lines) {
  return {lines + "\nThe return is not the whole file: save it under another name to keep the file as it is."};
}

// An alert among `alerts` names `place` on a line of its own.
bool named(const std::vector<std::string>& alerts, const std::string& place) {
  for (const std::string& a : alerts)
    if ((a + "\n").find("\n" + place + "\n") != std::string::npos) return true;
  return false;
}

// An alert of a road into a return the preparer works on names a field left
// as it was in the form's words, with the text refused.
bool namedInWords(const std::vector<std::string>& alerts, const std::string& words) {
  for (const std::string& a : alerts)
    if (("\n" + a).find("\n" + words + ": \"") != std::string::npos) return true;
  return false;
}

// Who the return is: an Ontario resident born in 1970.
const std::vector<Entry> kPerson = {{"SIN", "046-454-286"}, {"DOB_year", "1970"}, {"DOB_month", "06"},
                                    {"DOB_day", "15"},      {"dec31_province", "ON"}, {"single", "X"}};

// The person with the row's own "ID" entries in place of theirs.
std::vector<Entry> personWith(const std::string& form, const std::vector<Entry>& entries) {
  std::vector<Entry> out = kPerson;
  if (form != "ID") return out;
  for (const Entry& e : entries) {
    bool replaced = false;
    for (Entry& p : out)
      if (std::string(p.field) == e.field) {
        p.text = e.text;
        replaced = true;
      }
    if (!replaced) out.push_back(e);
  }
  return out;
}

enum class Road { File, CarryForward, TaxData, Family };

const char* roadName(Road r) {
  switch (r) {
    case Road::File: return "file";
    case Road::CarryForward: return "carry-forward";
    case Road::TaxData: return "tax data";
    case Road::Family: return "dependant's return";
  }
  return "";
}

struct Row {
  const char* what;
  const char* form;
  std::vector<Entry> entries;  // as the outside holds them, in the order the editor takes them
  std::vector<Road> roads;     // the roads that bring these fields
  // The text the editor is given for each entry when it differs: a code a
  // file holds in lower case is the code (older files kept lower case).
  std::vector<std::string> typed = {};
  // What a refusal names (the date of birth: its three parts); empty: every entry.
  std::vector<const char*> refusedPlaces = {};
};

// Sam's row of the return list with the row's own entries.
ReturnAttr dependantRowWith(const std::vector<Entry>& entries) {
  ReturnAttr row = dependantRow();
  for (const Entry& e : entries) {
    const std::string f = e.field;
    std::string* member = f == "chart2_first_name" ? &row.firstName
                          : f == "chart2_last_name" ? &row.lastName
                          : f == "chart2_year"      ? &row.DOB_year
                          : f == "chart2_month"     ? &row.DOB_month
                          : f == "chart2_day"       ? &row.DOB_day
                                                    : nullptr;
    if (member) *member = e.text;
  }
  return row;
}

// A ticked group of the tax-data page whose item writes the entries.
std::string taxDataPage(const std::string& form, const std::vector<Entry>& entries) {
  std::string title;
  for (const Entry& e : entries) title += (title.empty() ? "" : "|") + form + "." + e.field + "=" + e.text;
  return "<html><body><ul><li><input type=\"checkbox\" checked=\"checked\"/>Group</li><li title=\"" + title +
         "\">a</li></ul><h2>Slips</h2><h2>Summary</h2></body></html>";
}

// The person typed in, but for the fields the row brings.
void typePerson(Program& p, const Row& row) {
  for (const Entry& e : kPerson) {
    bool brought = false;
    for (const Entry& r : row.entries) brought = brought || (row.form == std::string("ID") && std::string(r.field) == e.field);
    if (!brought) p.type("ID", e.field, e.text);
  }
}

// The row's values brought into a new program by one road.
void bring(Road road, const Row& row, Program& p, const ScratchDir& dir) {
  const std::string form = row.form;
  std::vector<FormEntries> forms = {{"ID", personWith(form, row.entries)}};
  if (form != "ID") forms.push_back({form, row.entries});
  switch (road) {
    case Road::File: {
      const std::string path = dir.file("Outside.X17");
      writeAll(path, returnFile(forms));
      openFile(p, path);
      break;
    }
    case Road::CarryForward: {
      const std::string path = dir.file("Outside.X16");
      writeAll(path, returnFile(forms));
      CarryForward cf(*p);
      ASSERT_TRUE(cf.getTaxpayer(path));
      break;
    }
    case Road::TaxData: {
      typePerson(p, row);
      if (form == "S5A") p->tp(0).addForm("S5A");
      std::optional<efile::PageNode> page = efile::parseTaxDataPage(taxDataPage(form, row.entries));
      ASSERT_TRUE(page.has_value());
      ASSERT_TRUE(efile::TaxDataImport(*p).importPressed(*page));
      break;
    }
    case Road::Family: {
      startDependant(p);
      refreshDependants(*p, {dependantRowWith(row.entries)});
      break;
    }
  }
}

TEST(OutsideValueRules, EveryRoadJudgesAValueAsTheEditorDoes) {
  // The CRA's data writes no form of the return's own (ID, T1, S5A): only
  // its slips' boxes and the carry-forward forms.
  const std::vector<Road> all = {Road::File};
  const std::vector<Road> person = {Road::File, Road::CarryForward};
  const std::vector<Road> dependant = {Road::File, Road::CarryForward, Road::Family};
  const std::vector<Road> carried = {Road::File, Road::TaxData};
  const std::vector<Row> rows = {
      {"educator school supplies at the limit", "T1", {{"line468", "1000.00"}}, all},
      {"educator school supplies past the limit", "T1", {{"line468", "5000.00"}}, all},
      {"a cent past the limit", "T1", {{"line468", "1000.01"}}, all},
      {"branch number of five digits", "T1", {{"line460", "12345"}}, all},
      {"branch number of four digits", "T1", {{"line460", "1234"}}, all},
      {"institution number of three digits", "T1", {{"line461", "123"}}, all},
      {"institution number of four digits", "T1", {{"line461", "1234"}}, all},
      {"account number of twelve digits", "T1", {{"line462", "123456789012"}}, all},
      {"account number of thirteen digits", "T1", {{"line462", "1234567890123"}}, all},
      {"direct deposit form's branch number", "T1-DD", {{"line460", "1234"}}, {Road::File}},
      {"province code", "ID", {{"dec31_province", "ON"}}, person},
      {"province code in lower case", "ID", {{"dec31_province", "on"}}, person, {"ON"}},
      {"no province code", "ID", {{"dec31_province", "XX"}}, person},
      {"province name", "ID", {{"dec31_province", "Ontario"}}, person},
      {"code with a blank", "ID", {{"dec31_province", "O N"}}, person},
      {"mailing province in lower case", "ID", {{"prov", "qc"}}, person},
      {"mailing province name", "ID", {{"prov", "Quebec"}}, person},
      {"a 29 February of a leap year", "ID", {{"DOB_year", "1980"}, {"DOB_month", "02"}, {"DOB_day", "29"}}, person},
      {"a 30 February", "ID", {{"DOB_year", "1980"}, {"DOB_month", "02"}, {"DOB_day", "30"}}, person, {},
       {"ID DOB_year", "ID DOB_month", "ID DOB_day"}},
      {"a 29 February of another year", "ID", {{"DOB_year", "1981"}, {"DOB_month", "02"}, {"DOB_day", "29"}},
       person, {}, {"ID DOB_year", "ID DOB_month", "ID DOB_day"}},
      {"born after the tax year", "ID", {{"DOB_year", "2020"}, {"DOB_month", "01"}, {"DOB_day", "10"}}, person, {},
       {"ID DOB_year", "ID DOB_month", "ID DOB_day"}},
      {"a dependant born a 31 April", "S5A", {{"chart2_year", "2005"}, {"chart2_month", "04"}, {"chart2_day", "31"}},
       dependant, {}, {"S5A (1) chart2_year", "S5A (1) chart2_month", "S5A (1) chart2_day"}},
      {"a move a 31 June", "ID", {{"move_year", "2017"}, {"move_month", "06"}, {"move_day", "31"}}, all, {},
       {"ID move_day"}},
      {"a move of another year", "ID", {{"move_year", "2015"}}, all},
      {"a name with accents", "ID", {{"first_name", "Hélène"}}, person},
      {"a city of Montréal", "ID", {{"city", "Montréal"}}, person},
      {"last year's province in lower case", "CARRY", {{"dec31_province_prior", "qc"}}, carried},
      {"last year's tuition", "CARRY", {{"provincialTuition1", "1200.00"}}, carried},
      {"last year's tuition past twelve digits", "CARRY", {{"provincialTuition1", "1234567890123"}}, carried},
  };
  ScratchDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The editor's verdict on the same texts, entered in order.
    Program editor;
    typePerson(editor, row);
    if (row.form == std::string("S5A")) editor->tp(0).addForm("S5A");
    if (row.form == std::string("T1-DD")) editor->tp(0).addForm("T1-DD");
    bool taken = true;
    for (std::size_t i = 0; i < row.entries.size(); ++i) {
      const std::string& typed = i < row.typed.size() ? row.typed[i] : row.entries[i].text;
      taken = editor->enterValue(editor.field(row.form, row.entries[i].field), typed).accepted && taken;
    }
    std::vector<std::string> places;
    if (!row.refusedPlaces.empty())
      for (const char* p : row.refusedPlaces) places.push_back(p);
    else
      for (const Entry& e : row.entries) places.push_back(std::string(row.form) + " " + e.field);

    for (Road road : row.roads) {
      SCOPED_TRACE(roadName(road));
      Program p;
      bring(road, row, p, dir);
      const std::vector<std::string>& alerts = p.platform.alerts;
      if (taken) {
        for (const Entry& e : row.entries)
          EXPECT_EQ(p.disp(row.form, e.field), editor.disp(row.form, e.field)) << e.field;
        for (const std::string& place : places) EXPECT_FALSE(named(alerts, place)) << joined(alerts);
        continue;
      }
      if (road != Road::File) {
        // A road into a return the preparer works on leaves what the return
        // held (a date whole), the refused part named in the form's words.
        Program held;
        if (road == Road::Family) startDependant(held);
        if (road == Road::TaxData) {
          typePerson(held, row);
          if (row.form == std::string("S5A")) held->tp(0).addForm("S5A");
        }
        bool anyNamed = false;
        for (const std::string& place : places) {
          const std::string field = place.substr(place.rfind(' ') + 1);
          anyNamed = anyNamed || namedInWords(alerts, fieldInWords(held.field(row.form, field)));
        }
        EXPECT_TRUE(anyNamed) << joined(alerts);
        for (const Entry& e : row.entries) EXPECT_EQ(p.disp(row.form, e.field), held.disp(row.form, e.field)) << e.field;
        continue;
      }
      // An open leaves it empty and names it; what the editor refuses never
      // reaches the figures.
      for (const std::string& place : places) {
        EXPECT_TRUE(named(alerts, place)) << place << "\n" << joined(alerts);
        const std::string field = place.substr(place.rfind(' ') + 1);
        EXPECT_EQ(p.disp(row.form, field), "") << field;
      }
    }
  }
}

// Line 468 of 5,000.00 and a province in lower case from a hand-written
// file: the figures are those the editor's entries give (no credit past
// 1,000, Ontario's tax on 52,000 of employment income).
TEST(OutsideValueRules, AHandWrittenFileOpensWithTheFiguresTheEditorGives) {
  ScratchDir dir;
  std::vector<Entry> id = kPerson;
  for (Entry& e : id)
    if (std::string(e.field) == "dec31_province") e.text = "on";
  const std::string path = dir.file("Hand.X17");
  writeAll(path, returnFile({{"ID", id}, {"T1", {{"line468", "5,000.00"}}}, {"T4", {{"box14", "52,000.00"}}}}));
  Program p;
  openFile(p, path);
  EXPECT_EQ(p.disp("ID", "dec31_province"), "ON");
  EXPECT_EQ(p.disp("T1", "line468"), "");
  EXPECT_EQ(p.platform.alerts, leftOutAlert("An amount in the file could not be read and was left empty:\nT1 line468"));

  // The same return typed in the editor, saved and opened.
  Program typed;
  for (const Entry& e : kPerson) typed.type("ID", e.field, e.text);
  typed.copies("T4", 1);
  typed.type("T4", "box14", "52000");
  const std::string saved = dir.file("Typed.X17");
  ASSERT_TRUE(files::WorkBook(*typed).saveTaxFileLocal(saved));
  Program reopened;
  ASSERT_TRUE(files::openReturnFile(*reopened, saved).ok);
  // The figures: the return's, Schedule 1's and Ontario's.
  const auto figures = [](const Engine& e) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : picture(e, true))
      if (key.starts_with("0/T1#") || key.starts_with("0/S1#") || key.starts_with("0/ON428#")) out.emplace(key, value);
    return out;
  };
  EXPECT_EQ(differences(figures(*reopened), figures(*p)), "");
  EXPECT_EQ(p.disp("T1", "line435"), "9,326.24");
}

// A value with more decimals than its field shows is stored as the editor
// stores it typed: rounded half up to what the field shows, on every road.
TEST(OutsideValueRules, AHalfCentIsRoundedAsTheEditorRoundsIt) {
  Program typed;
  for (const Entry& e : kPerson) typed.type("ID", e.field, e.text);
  typed.copies("T4", 1);
  typed.type("T4", "box14", "10000.005");
  typed->tp(0).addForm("CARRY");
  typed.type("CARRY", "RRSP1", "10000.005");
  ASSERT_EQ(typed.disp("T1", "line101"), "10,000.01");
  ASSERT_EQ(typed.disp("CARRY", "RRSP1"), "10,000.01");
  ScratchDir dir;
  {
    SCOPED_TRACE("file");
    const std::string path = dir.file("Cent.X17");
    writeAll(path, returnFile({{"ID", kPerson}, {"T4", {{"box14", "10000.005"}}}}));
    Program p;
    openFile(p, path);
    EXPECT_EQ(p.field("T4", "box14").value, "10000.01");
    EXPECT_EQ(p.disp("T1", "line101"), typed.disp("T1", "line101"));
  }
  {
    SCOPED_TRACE("tax data");
    Program p;
    for (const Entry& e : kPerson) p.type("ID", e.field, e.text);
    const std::string page =
        "<html><body><h2>Slips</h2><ul><li><input type=\"checkbox\" checked=\"checked\"/>Group</li><li><ol><li>"
        "<span>T4Slip </span><span>Issuer</span><span>Exchange rate <input type=\"text\" value=\"\"/></span><div>"
        "<span title=\"box14=10000.005\">x</span></div></li></ol></li></ul><h2>Summary</h2></body></html>";
    std::optional<efile::PageNode> parsed = efile::parseTaxDataPage(page);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_TRUE(efile::TaxDataImport(*p).importPressed(*parsed));
    EXPECT_EQ(p.field("T4", "box14").value, "10000.01");
    EXPECT_EQ(p.disp("T1", "line101"), typed.disp("T1", "line101"));
  }
  {
    SCOPED_TRACE("carry-forward");
    const std::string path = dir.file("Cent.X16");
    writeAll(path, returnFile({{"ID", kPerson}, {"CARRY", {{"RRSP3", "10,000.005"}}}}));
    Program p;
    CarryForward cf(*p);
    ASSERT_TRUE(cf.getTaxpayer(path));
    EXPECT_EQ(p.field("CARRY", "RRSP1").value, "10000.01");
    EXPECT_EQ(p.disp("T1", "line208"), typed.disp("T1", "line208"));
  }
}

// A file that declares no group separator has no comma taken out of its
// amounts: "1,5" is not an amount there and is named, where taking the
// comma out would open it as 15.00; "1.5" is 1.50.
TEST(OutsideValueRules, AnAmountOfAFileWithoutGroupSeparatorKeepsItsComma) {
  ScratchDir dir;
  const std::string path = dir.file("NoGroup.X17");
  writeAll(path, returnFile({{"ID", kPerson}, {"T4", {{"box14", "1,5"}, {"box22", "1.5"}}}},
                            "decimalSep=\".\" groupSep=\"\""));
  Program p;
  openFile(p, path);
  EXPECT_EQ(p.disp("T4", "box14"), "");
  EXPECT_EQ(p.disp("T4", "box22"), "1.50");
  EXPECT_EQ(p.platform.alerts, leftOutAlert("An amount in the file could not be read and was left empty:\nT4 (1) box14"));
  EXPECT_FALSE(p->saved);
}

// A name from outside that holds a line break, a tab or another control
// character is refused and named on every road: no such text reaches the
// barcode, the return list or the EFILE record.
TEST(OutsideValueRules, ANameWithAControlCharacterIsRefusedOnEveryRoad) {
  Program editor;
  EXPECT_FALSE(editor->enterValue(editor.field("ID", "first_name"), "Anne\nMarie").accepted);
  const std::string names[] = {"Anne\nMarie", "Anne\tMarie", "Anne\xC2\x85Marie", "Anne\xE2\x80\xA8Marie",
                               "Anne\x7FMarie"};
  ScratchDir dir;
  for (const std::string& name : names) {
    SCOPED_TRACE(escapeControls(name));
    std::vector<Entry> id = kPerson;
    id.push_back({"first_name", name});
    {
      SCOPED_TRACE("file");
      const std::string path = dir.file("Name.X17");
      writeAll(path, returnFile({{"ID", id}, {"S5A", {{"chart2_first_name", name}}}}));
      Program p;
      openFile(p, path);
      EXPECT_EQ(p.disp("ID", "first_name"), "");
      EXPECT_EQ(p.disp("S5A", "chart2_first_name"), "");
      EXPECT_TRUE(named(p.platform.alerts, "ID first_name")) << joined(p.platform.alerts);
      EXPECT_TRUE(named(p.platform.alerts, "S5A (1) chart2_first_name")) << joined(p.platform.alerts);
    }
    {
      SCOPED_TRACE("carry-forward");
      const std::string path = dir.file("Name.X16");
      writeAll(path, returnFile({{"ID", id}}));
      Program p;
      CarryForward cf(*p);
      ASSERT_TRUE(cf.getTaxpayer(path));
      EXPECT_EQ(p.disp("ID", "first_name"), "");
      EXPECT_TRUE(namedInWords(p.platform.alerts, "First name and initial (ID)")) << joined(p.platform.alerts);
      EXPECT_EQ(joined(p.platform.alerts).find(name), std::string::npos) << "the alert quotes the name on one line";
    }
    {
      SCOPED_TRACE("tax data");
      Program p;
      std::optional<efile::PageNode> page =
          efile::parseTaxDataPage(taxDataPage("CARRY", {{"dec31_province_prior", "ON"}}));
      ASSERT_TRUE(page.has_value());
      // The title as the page's parser gave it, the name put in whole.
      std::function<bool(efile::PageNode&)> put = [&](efile::PageNode& n) {
        for (auto& [key, value] : n.attributes)
          if (key == "title") {
            value = "CARRY.dec31_province_prior=" + name;
            return true;
          }
        for (efile::PageNode& c : n.children)
          if (put(c)) return true;
        return false;
      };
      ASSERT_TRUE(put(*page));
      ASSERT_TRUE(efile::TaxDataImport(*p).importPressed(*page));
      EXPECT_EQ(p.disp("CARRY", "dec31_province_prior"), "");
      EXPECT_TRUE(namedInWords(p.platform.alerts,
                               "Province or territory of residence on December 31 of last year (CARRY)"))
          << joined(p.platform.alerts);
      EXPECT_EQ(joined(p.platform.alerts).find(name), std::string::npos) << "the alert quotes the name on one line";
    }
    {
      SCOPED_TRACE("dependant's return");
      Program p;
      startDependant(p);
      // The name the copy held stays: nothing to write back.
      EXPECT_FALSE(refreshDependants(*p, {dependantRowWith({{"chart2_first_name", name}})}));
      EXPECT_EQ(p.disp("S5A", "chart2_first_name"), "Sam");
      EXPECT_TRUE(namedInWords(p.platform.alerts, "First name (S5A (1))")) << joined(p.platform.alerts);
      EXPECT_EQ(joined(p.platform.alerts).find(name), std::string::npos) << "the alert quotes the name on one line";
    }
  }
}

// An attachment whose name would lead out of the attachments folder is left
// out and named in the open's alert; the others are kept.
TEST(OutsideValueRules, AnAttachmentWithAnUnsafeNameIsNamed) {
  ScratchDir dir;
  std::string file = returnFile({{"ID", kPerson}});
  const std::string entries =
      "<attachments><attachment fileName=\"../../.bashrc\" modified=\"17-03-01 10:00:00\" origFileName=\"/x\"/>"
      "<attachment fileName=\"receipt.pdf\" modified=\"17-03-01 10:00:00\" origFileName=\"/home/receipt.pdf\"/>"
      "<attachment fileName=\"\" modified=\"\" origFileName=\"\"/></attachments>";
  file.replace(file.find("<attachments/>"), std::string("<attachments/>").size(), entries);
  const std::string path = dir.file("Attached.X17");
  writeAll(path, file);
  Program p;
  openFile(p, path);
  ASSERT_EQ(p->tp(0).attachments.size(), 1u);
  EXPECT_EQ(p->tp(0).attachments[0].fileName, "receipt.pdf");
  EXPECT_EQ(p.platform.alerts, leftOutAlert("Attachments in the file have names that would lead out of the "
                                            "attachments folder and were left out:\n\"../../.bashrc\"\n\"\""));
  EXPECT_FALSE(p->saved);
}

// The rules that judge a change are the editor's alone: a couple's file whose
// two returns live in two provinces, and an older file that holds its codes
// in lower case, open whole and save as they opened.
TEST(OutsideValueRules, ACoupleInTwoProvincesAndLowerCaseCodesOpenWhole) {
  auto person = [](const std::string& sin, const std::string& province, const std::string& first) {
    return "<return><efileResults/><attachments/><interviewFlag/><interviewPage/><form name=\"ID\"><formData "
           "index=\"1\">" +
           fieldXml("first_name", first) + fieldXml("SIN", sin) + fieldXml("DOB_year", "1970") +
           fieldXml("dec31_province", province) + fieldXml("prov", province) +
           fieldXml("curr_province", province) + fieldXml("married", "X") +
           "</formData></form><form name=\"T4\"><formData index=\"1\">" + fieldXml("box14", "52,000.00") +
           "</formData></form></return>";
  };
  ScratchDir dir;
  const std::string path = dir.file("Couple.X17");
  writeAll(path, returnFileHead() + "<file decimalSep=\".\" groupSep=\",\">" +
                     person("046-454-286", "on", "Anne") + person("130-692-544", "bc", "Marc") + "</file>\n");
  Program p;
  files::WorkBook book(*p);
  ASSERT_TRUE(book.openTaxFile(path, false));
  EXPECT_TRUE(p.platform.alerts.empty()) << joined(p.platform.alerts);
  EXPECT_TRUE(p->saved) << "the return is the whole file";
  for (const char* field : {"dec31_province", "prov", "curr_province"}) {
    EXPECT_EQ(p.disp("ID", field, 0, 0), "ON") << field;
    EXPECT_EQ(p.disp("ID", field, 0, 1), "BC") << field;
  }
  EXPECT_NE(p.disp("ON428", "line74", 0, 0), "");
  EXPECT_NE(p.disp("BC428", "line78", 0, 1), "");

  const std::string saved = dir.file("Saved.X17");
  ASSERT_TRUE(book.saveTaxFileLocal(saved));
  Program reopened;
  ASSERT_TRUE(files::openReturnFile(*reopened, saved).ok);
  EXPECT_TRUE(reopened.platform.alerts.empty()) << joined(reopened.platform.alerts);
  EXPECT_EQ(differences(picture(*p), picture(*reopened)), "");
}

}  // namespace
}  // namespace qbl::filestest
