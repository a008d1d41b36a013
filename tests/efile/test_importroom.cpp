// What importing a tax-data reply adds to the return file is counted before
// anything changes: the count (importBytes) is never below what the import
// adds, for slips of every kind of text, notes and carry-forward amounts; a
// reply whose import the file could not keep is refused on arrival, and an
// import past the room is not made.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "efile/taxdata.h"
#include "efile/tdimport.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "files/files_fixture.h"
#include "files/replyroom.h"
#include "files/returnwriter.h"

namespace qbl::efile {
namespace {

using filestest::Program;

// SHA-256 of "046454286".
constexpr const char* kDigest = "1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2";

std::string reply(const std::string& carry, const std::string& slips) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Envelope><Body><Response><Status>Delivered</Status>"
                     "<TaxData><Header><TaxYear>2017</TaxYear><Language>E</Language><Individual><SINDigest>") +
         kDigest + "</SINDigest></Individual></Header>" +
         (carry.empty() ? "" : "<CarryForward>" + carry + "</CarryForward>") + "<Slips>" + slips +
         "</Slips></TaxData></Response></Body></Envelope>\n";
}
std::string slips(int count, const std::string& type, const std::string& issuer, const std::string& boxes) {
  std::string out;
  for (int i = 1; i <= count; ++i)
    out += "<Slip type=\"" + type + "\"><Issuer>" + issuer + " " + std::to_string(i) + "</Issuer>" + boxes + "</Slip>";
  return out;
}

std::string helpDir() { return std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles"; }

std::size_t fileBytes(Engine& e) { return files::returnFileText(e).value_or("").size(); }

// Imports with every group ticked; the slips made.
std::size_t importAll(Program& p, const std::string& text) {
  const filestest::ScratchDir user;
  p->current().AFRXML = text;
  const std::optional<std::string> path = openTDDFile(*p, {helpDir(), user.path.string()});
  EXPECT_TRUE(path.has_value());
  if (!path) return 0;
  std::optional<PageNode> page = parseTaxDataPage(filestest::readAll(*path));
  if (!page) return 0;
  tickAllGroups(*page);
  TaxDataImport import(*p);
  import.importPressed(*page);
  return import.createdSlips.size();
}

TEST(ImportRoom, TheCountIsNeverBelowWhatTheImportAdds) {
  std::string marked;
  for (int i = 0; i < 3000; ++i) marked += "&amp;";
  marked += "&lt;&lt;&lt;&#13;&#13;";
  const struct Case {
    const char* what;
    std::string reply;
    std::size_t slips;
  } cases[] = {
      {"T4 slips of eight boxes", reply("", slips(40, "T4", "Maple Foods Ltd",
                                                "<Box code=\"14\">52000.00</Box><Box code=\"16\">2564.10</Box>"
                                                "<Box code=\"18\">836.19</Box><Box code=\"22\">8100.00</Box>"
                                                "<Box code=\"24\">51300.00</Box><Box code=\"26\">52000.00</Box>"
                                                "<Box code=\"44\">600.00</Box><Box code=\"46\">120.00</Box>")),
       40},
      {"issuers of \"&\", \"<\" and CRs", reply("", slips(30, "T5", marked, "<Box code=\"13\">412.50</Box>")),
       30},
      {"T4A codes that raise notes",
       reply("", slips(20, "T4A", "Ontario Trillium",
                       "<Other code=\"028\">100.00</Other><Other code=\"105\">2500.00</Other>"
                       "<Other code=\"135\">75.00</Other><Box code=\"020\">900.00</Box>")),
       20},
      {"carry-forward amounts", reply("<UnusedRRSPContributions>2000.00</UnusedRRSPContributions><CNIL>1500.00</CNIL>"
                                        "<NetCapitalLoss>800.00</NetCapitalLoss>",
                                        ""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.type("ID", "SIN", "046454286");
    p.type("ID", "dec31_province", "ON");
    const std::size_t counted = taxDataImportBytes(*p, c.reply, helpDir());
    p->current().AFRXML = c.reply;
    const std::size_t before = fileBytes(*p);
    EXPECT_EQ(importAll(p, c.reply), c.slips);
    const std::size_t after = fileBytes(*p);
    ASSERT_GT(after, before);
    EXPECT_GE(counted, after - before);
  }
}

// The reply of another client, or one that does not read, is imported
// nowhere: it adds nothing.
TEST(ImportRoom, AReplyNotOfThisReturnAddsNothing) {
  Program p;
  p.type("ID", "SIN", "130692544");
  const std::string text = reply("", slips(5, "T5", "Banque", "<Box code=\"13\">412.50</Box>"));
  EXPECT_EQ(taxDataImportBytes(*p, text, helpDir()), 0u);
  EXPECT_EQ(taxDataImportBytes(*p, "<not a reply", helpDir()), 0u);
  p.type("ID", "SIN", "046454286");
  EXPECT_GT(taxDataImportBytes(*p, text, helpDir()), 0u);
}

// A reply whose slips the file could not keep is refused on arrival; one
// stored anyway (before the SIN was typed) is not imported, and the return
// stays as it was.
TEST(ImportRoom, SlipsTheFileCouldNotKeepAreNotMade) {
  Program p;
  p.type("ID", "SIN", "046454286");
  p.type("ID", "dec31_province", "ON");
  const std::string text =
      reply("", slips(1000, "T5", std::string(25000, 'B'), "<Box code=\"13\">412.50</Box>"));
  const std::size_t counted = taxDataImportBytes(*p, text, helpDir());
  EXPECT_GT(counted + text.size(), std::size_t{64} << 20);
  EXPECT_FALSE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, text, counted));
  EXPECT_TRUE(files::fileCanKeepReply(*p, 0, &Taxpayer::AFRXML, text));
  p->current().AFRXML = text;
  const std::size_t before = fileBytes(*p);
  p.platform.alerts.clear();
  EXPECT_EQ(importAll(p, text), 0u);
  ASSERT_EQ(p.platform.alerts.size(), 1u);
  EXPECT_EQ(p.platform.alerts[0].rfind("The CRA data was not imported: with what it adds (up to ", 0), 0u)
      << p.platform.alerts[0];
  EXPECT_NE(p.platform.alerts[0].find("The return is unchanged;"), std::string::npos);
  EXPECT_FALSE(p->current().formList.getFormUsed(p->current().formList.find("T5")));
  EXPECT_EQ(fileBytes(*p), before);
}

}  // namespace
}  // namespace qbl::efile
