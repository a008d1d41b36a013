// The values as filed, read back from a form's ReFILE note: the snapshot the
// filing writes, its fallbacks and alerts, and the reader under fuzzing — the
// note comes from a return file, so hostile documents must neither crash it,
// nor make it open a file, nor expand entities.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/returnwriter.h"
#include "review/refilesnapshot.h"
#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

using review::getFieldValue4ReFile;
using review::readSnapshotField;
using review::SnapshotFault;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string doc(const std::string& children) { return kHead + "<formData>" + children + "</formData>"; }

// ---------------------------------------------------------------- the reader on a return

struct SnapshotCase {
  const char* name;
  const char* form;
  std::string note;  // the form type's ReFILE note
  const char* field;
  std::string value;
  std::string alert;  // "" for none
};

TEST(RefileSnapshot, ValuesAsFiledFallbacksAndAlerts) {
  const std::string t1 = "1=" + doc("<field name=\"line116\" type=\"1\">12,345.67</field>"
                                    "<field name=\"line210\" type=\"1\">1,000.00</field>"
                                    "<field name=\"line210\" type=\"1\">2,000.00</field>");
  const std::vector<SnapshotCase> cases = {
      // Never filed: amounts, years, months and days read 0, texts read empty.
      {"no note, money", "T1", "", "line116", "0", ""},
      {"no note, month", "ID", "", "entry_month", "0", ""},
      {"no note, year", "APPENDIX", "", "bankrupt_year", "0", ""},
      {"no note, text", "ID", "", "preBankrupt", "", ""},
      {"no such field", "ID", "", "no_such_field", "", ""},
      {"no such form", "T9999", "", "line116", "", ""},
      // Filed: the shown text without its group separators.
      {"grouped amount", "T1", t1, "line116", "12345.67", ""},
      {"the last of a name wins", "T1", t1, "line210", "2000.00", ""},
      {"absent from the snapshot", "T1", t1, "line101", "0", ""},
      {"absent text field", "ID", "1=" + doc("<field name=\"SIN\">046454286</field>"), "preBankrupt", "", ""},
      {"predefined entities and CDATA", "ID",
       "1=" + doc("<field name=\"first_name\">A&amp;B<![CDATA[<C>]]>&#233;</field>"), "first_name",
       "A&B<C>\xC3\xA9", ""},
      {"text nested in an element", "ID", "1=" + doc("<field name=\"city\">Ott<b>aw</b>a</field>"), "city", "Ottawa",
       ""},
      {"blank root", "ID", "1=" + doc(""), "entry_month", "0", ""},
      // The three alerts; the value is then empty.
      {"not well-formed", "T1", "1=" + kHead + "<formData><field name=\"line116\">5", "line116", "",
       "Failed to parse change log data for T1\n"},
      {"no document after =", "T1", "1=", "line116", "", "Failed to parse change log data for T1\n"},
      {"no = at all", "T1", "<formData/>", "line116", "", "Failed to parse change log data for T1\n"},
      {"a DTD", "T1", "1=" + kHead + "<!DOCTYPE formData []>" + "<formData/>", "line116", "",
       "Failed to parse change log data for T1\n"},
      {"a child without a name", "S1", "1=" + doc("<field name=\"line300\">1</field><field>2</field>"), "line300",
       "", "Failed to locate field name for S1\n"},
  };
  for (const SnapshotCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewEngine r;
    if (FormBase* f = r.e.current().form(c.form)) f->delFormData4ReFile = c.note;
    EXPECT_EQ(getFieldValue4ReFile(r.e, c.field, c.form), c.value);
    const std::vector<std::string> alerts = c.alert.empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.alert};
    EXPECT_EQ(r.platform.alerts, alerts);
  }
}

TEST(RefileSnapshot, GroupSeparatorIsTheSystemsOwn) {
  ReviewEngine r;
  r.e.setSeparators(".", ",");
  r.e.current().form("T1")->delFormData4ReFile = "1=" + doc("<field name=\"line116\">1.234.567,89</field>");
  EXPECT_EQ(getFieldValue4ReFile(r.e, "line116", "T1"), "1234567,89");
}

// What the filing writes ("1=" and the copy's XML) reads back field by field.
TEST(RefileSnapshot, ReadsBackTheReturnFileXmlOfTheFirstCopy) {
  ReviewEngine r;
  r.put("ID", "entry_month", "5");
  r.put("ID", "entry_day", "17");
  r.put("ID", "first_name", "Zo\xC3\xAB & <Ann>");
  r.put("APPENDIX", "inBankruptcyNetIncome", "1234567.5");
  for (const char* form : {"ID", "APPENDIX"}) {
    FormBase* f = r.e.current().form(form);
    f->delFormData4ReFile = "1=" + files::xmlByFormData(*f->copy(0));
  }
  EXPECT_EQ(getFieldValue4ReFile(r.e, "entry_month", "ID"), "05");
  EXPECT_EQ(getFieldValue4ReFile(r.e, "entry_day", "ID"), "17");
  EXPECT_EQ(getFieldValue4ReFile(r.e, "first_name", "ID"), "Zo\xC3\xAB & <Ann>");
  EXPECT_EQ(getFieldValue4ReFile(r.e, "inBankruptcyNetIncome", "APPENDIX"), "1234567.50");
  EXPECT_EQ(getFieldValue4ReFile(r.e, "email_address", "ID"), "");
  EXPECT_TRUE(r.platform.alerts.empty());
}

// ---------------------------------------------------------------- hostile documents

// Counts every attempt of the parser to load an outside resource while alive.
class LoaderWatch {
 public:
  LoaderWatch() : previous_(xmlGetExternalEntityLoader()) {
    calls = 0;
    xmlSetExternalEntityLoader(&count);
  }
  ~LoaderWatch() { xmlSetExternalEntityLoader(previous_); }
  LoaderWatch(const LoaderWatch&) = delete;
  LoaderWatch& operator=(const LoaderWatch&) = delete;
  static inline int calls = 0;

 private:
  static xmlParserInputPtr count(const char*, const char*, xmlParserCtxtPtr) {
    ++calls;
    return nullptr;
  }
  xmlExternalEntityLoader previous_;
};

// A file the external-entity payloads point at.
struct Secret {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "qbl_refile_secret.txt";
  Secret() { std::ofstream(path) << "SECRET-MARKER"; }
  ~Secret() { std::filesystem::remove(path); }
  std::string url() const { return "file://" + path.string(); }
};

std::string billionLaughs() {
  std::string dtd = "<!DOCTYPE formData [<!ENTITY lol0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&lol" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  return kHead + dtd + "]><formData><field name=\"line116\">&lol9;</field><field name=\"x&lol9;\">1</field></formData>";
}

std::vector<std::string> hostileDocuments(const Secret& s) {
  return {
      billionLaughs(),
      kHead + "<!DOCTYPE formData [<!ENTITY x SYSTEM \"" + s.url() +
          "\">]><formData><field name=\"line116\">&x;</field></formData>",
      kHead + "<!DOCTYPE formData SYSTEM \"" + s.url() + "\"><formData><field name=\"line116\">1</field></formData>",
      kHead + "<!DOCTYPE formData [<!ENTITY % p SYSTEM \"" + s.url() +
          "\"> %p;]><formData><field name=\"line116\">1</field></formData>",
      kHead + "<!DOCTYPE formData [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><formData><field "
              "name=\"line116\">&x;</field></formData>",
      kHead + "<formData xmlns:xi=\"http://www.w3.org/2001/XInclude\"><field name=\"line116\"><xi:include href=\"" +
          s.url() + "\" parse=\"text\"/></field></formData>",
  };
}

TEST(RefileSnapshot, HostileDocumentsAreRefusedWithoutLoadingAnything) {
  const Secret secret;
  const LoaderWatch watch;
  for (const std::string& xml : hostileDocuments(secret)) {
    SCOPED_TRACE(xml.substr(0, 120));
    const auto v = readSnapshotField(xml, "line116");
    EXPECT_EQ(v.text.find("SECRET"), std::string::npos);
    EXPECT_LE(v.text.size(), 8u);
    // Through the return: the alert, and nothing as the value.
    ReviewEngine r;
    r.e.current().form("T1")->delFormData4ReFile = "1=" + xml;
    const std::string value = getFieldValue4ReFile(r.e, "line116", "T1");
    EXPECT_EQ(value.find("SECRET"), std::string::npos);
    EXPECT_LE(value.size(), 8u);
  }
  EXPECT_EQ(LoaderWatch::calls, 0);
  // The documents with a DTD are refused as a whole.
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(readSnapshotField(hostileDocuments(secret)[i], "line116").fault, SnapshotFault::NotWellFormed) << i;
}

TEST(RefileSnapshot, OversizedNoteIsRefused) {
  const std::string big = doc("<field name=\"a\">" + std::string(review::kMaxSnapshotBytes, '1') + "</field>");
  EXPECT_EQ(readSnapshotField(big, "a").fault, SnapshotFault::NotWellFormed);
  const std::string fits = doc("<field name=\"a\">" + std::string(1000, '1') + "</field>");
  EXPECT_EQ(readSnapshotField(fits, "a").text.size(), 1000u);
}

// Thousands of mutated, truncated and random notes, from fixed seeds: no
// crash, no outside resource loaded, and never a value longer than the note
// (no entity grows into more than was written).
TEST(RefileSnapshot, FuzzedNotesNeverCrashLoadOrExpand) {
  const Secret secret;
  const LoaderWatch watch;
  std::vector<std::string> seeds = hostileDocuments(secret);
  seeds.push_back(doc("<field name=\"line116\" type=\"1\">12,345.67</field><field name=\"line210\">0.00</field>"));
  seeds.push_back(doc("<field name=\"line116\"><![CDATA[1&2]]>&amp;&#x41;</field>"));
  std::mt19937 rng(20171231);
  const std::string alphabet = "<>&;=\"'/![]%#x1 \n\xC3\xA9\xFFnameDOCTYPEENTITYSYSTEMfield";
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % (n == 0 ? 1 : n)); };
  int runs = 0, readable = 0;
  for (int i = 0; i < 6000; ++i) {
    std::string xml = seeds[pick(seeds.size())];
    switch (i % 6) {
      case 0:  // truncated
        xml.resize(pick(xml.size() + 1));
        break;
      case 1:  // bytes flipped
        for (int k = 0; k < 4 && !xml.empty(); ++k) xml[pick(xml.size())] = static_cast<char>(rng());
        break;
      case 2:  // markup characters inserted
        for (int k = 0; k < 3; ++k) xml.insert(pick(xml.size() + 1), 1, alphabet[pick(alphabet.size())]);
        break;
      case 3: {  // a slice repeated
        const std::size_t at = pick(xml.size()), len = pick(64);
        xml.insert(pick(xml.size() + 1), xml.substr(at, len));
        break;
      }
      case 4: {  // a slice deleted
        const std::size_t at = pick(xml.size());
        xml.erase(at, pick(32));
        break;
      }
      default: {  // random bytes
        xml.assign(pick(300), '\0');
        for (char& c : xml) c = static_cast<char>(rng());
        break;
      }
    }
    const auto v = readSnapshotField(xml, "line116");
    ++runs;
    if (v.fault == SnapshotFault::None) ++readable;
    ASSERT_LE(v.text.size(), xml.size()) << i;
    ASSERT_EQ(v.text.find("SECRET"), std::string::npos) << i;
    ASSERT_TRUE(v.fault == SnapshotFault::None || v.text.empty()) << i;
  }
  EXPECT_EQ(runs, 6000);
  // The mutations reach the reading of fields, not only the parser's refusals.
  EXPECT_GT(readable, 100);
  EXPECT_EQ(LoaderWatch::calls, 0);
}

}  // namespace
}  // namespace qbl::reviewtest
