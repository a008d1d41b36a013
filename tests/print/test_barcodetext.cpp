// The 2D barcode data texts: how values are written and fitted, how a text
// goes into one or two symbols, and whole texts of small returns.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/editforward.h"
#include "editor/navigation.h"
#include "efile/reader.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "print_clock.h"
#include "print/barcodetext.h"
#include "print/pdf417.h"
#include "engine/characters.h"
#include "tests/fixtures/identification.h"
#include "tests/print/pdf417_decode.h"

namespace qbl::print {
namespace {

namespace fs = std::filesystem;

// A data folder beside the shipped one: the shipped form list and pages, the
// maps only when asked, and help-folder layout files of the test's own.
class DataFolder {
 public:
  // The process id and the counter together make the folder's name, so two folders of one run, or
  // of two test processes at once, don't meet. Clearing the path first matters because process ids
  // come round again and an earlier run may have left a folder of the same name.
  DataFolder(const std::map<std::string, std::string>& layouts, bool withMaps) {
    root_ = fs::temp_directory_path() / ("qbl-barcodetext-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter()++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "config" / "HelpFiles");
    const fs::path shipped = QBL_SOURCE_DATA_DIR;
    // Everything in the shipped config folder is linked, not copied. HelpFiles is the exception:
    // it has to be a real folder of the test's own, or the layouts written below would land in the
    // shipped data.
    for (const auto& entry : fs::directory_iterator(shipped / "config"))
      if (entry.path().filename() != "HelpFiles") fs::create_symlink(entry.path(), root_ / "config" / entry.path().filename());
    if (withMaps) fs::create_symlink(shipped / "maps", root_ / "maps");
    // Binary mode keeps the \r\n in the layout texts byte for byte.
    for (const auto& [name, text] : layouts) std::ofstream(root_ / "config" / "HelpFiles" / name, std::ios::binary) << text;
  }
  // remove_all deletes the links themselves and does not follow them, so the shipped files stay. A
  // test declares its DataFolder before the Return that reads it, so that the folder outlives the
  // engine.
  ~DataFolder() { fs::remove_all(root_); }
  std::string path() const { return root_.string(); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  fs::path root_;
};

// The engine keeps a pointer to the platform, so the platform is declared first: members are
// destroyed in reverse order and the engine goes before it.
struct Return {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;
  explicit Return(const std::string& dataDir) {
    EngineConfig config;
    config.dataDir = dataDir;
    config.platform = &platform;
    // With the clock fixed, the date in a header is the same on every run: 20180320.
    config.clock = [] { return march20(); };
    engine = std::make_unique<Engine>(std::move(config));
    engine->startUp();
    engine->initDone = true;
  }
  Engine& e() { return *engine; }
  // A text entered as the editor enters it.
  void enter(const std::string& form, const std::string& field, const std::string& text, int copy = 0) {
    // The form and copy are selected on the engine before the editor runs. The taxpayer is left as
    // it is, so an entry goes to whichever return the test has made current.
    e().currForm = form;
    e().currFormIndex = copy;
    EditForward edit(e());
    edit.eventBlur(field, text);
  }
  int add(const std::string& form) {
    e().current().addForm(form);
    // The new copy is the last one, so its index is the count less 1: the first T4 gives 0, which
    // is also the copy that enter takes by default.
    return e().current().form(form)->copyCount() - 1;
  }
};

TEST(BarcodeText, LengthDecidesOneTwoOrNoSymbols) {
  // The lengths sit on the edges: 800 is the last that goes into one symbol, 801 the first that is
  // split, 1337 the last that is split, and 1338 gets nothing. An odd length gives its extra
  // character to the first half, as 801 = 401 + 400.
  const struct {
    std::size_t length, first, second;
    Stored stored;
  } cases[] = {{5, 5, 0, Stored::One},        {800, 800, 0, Stored::One},     {801, 401, 400, Stored::Split},
               {802, 402, 400, Stored::Split}, {1337, 669, 668, Stored::Split}, {1338, 0, 0, Stored::None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text;
    // A running alphabet and not one repeated letter, so halves that were swapped, overlapped or
    // cut short would not join up to the text again.
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
    BarcodeTexts b;
    // Both slots start filled to show that storing clears what an earlier text left: the second
    // slot when one symbol is enough, and both when the text is too long.
    b.barcodes[0] = b.barcodes[1] = "left over";
    EXPECT_EQ(storeText(b, 0, text), c.stored);
    EXPECT_EQ(b.barcodes[0].size(), c.first);
    EXPECT_EQ(b.barcodes[1].size(), c.second);
    EXPECT_EQ(b.barcodeSplit[0], c.stored == Stored::Split);
    EXPECT_EQ(b.barcodeSplit[1], c.stored == Stored::Split);
    if (c.stored != Stored::None) EXPECT_EQ(b.barcodes[0] + b.barcodes[1], text);
    // Slots 2 and 3 hold the business statements' texts, so storing a return's text at 0 must
    // leave them alone.
    EXPECT_TRUE(b.barcodes[2].empty() && b.barcodes[3].empty());
  }
}

TEST(BarcodeText, ItemFormats) {
  const struct {
    const char* type;
    Value v;
    // It makes a difference to type M in these rows: 3 is padded to 03 when it is true and stays 3
    // when it is false.
    bool fieldMap;
    const char* written;  // nullptr: the row is skipped
  } cases[] = {
      {"$", Value::number(-0.5), true, "&1"},      {"$", Value::number(2.5), true, "3"},
      {"$", Value::number(0.4), true, "0"},        {"$", Value::number(-0.4), true, "&0"},
      {"$", Value::number(-125), true, "&125"},    {"$", Value::number(0), true, nullptr},
      {"$/C", Value::number(12.5), true, "1250"},  {"$/C", Value::number(-3.25), true, "&325"},
      {"N", Value::str("45000.50"), true, "45001"}, {"M", Value::number(3), true, "03"},
      {"M", Value::number(-7), true, "&07"},       {"M", Value::number(3), false, "3"},
      {"A", Value::str("AB-12 34"), true, "AB1234"}, {"A", Value::str(""), true, nullptr},
      {"X", Value::number(5), true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.v.asText());
    const std::optional<std::string> item = efile::twoDItem(c.type, c.v, c.fieldMap);
    if (!c.written) {
      // A skipped row is the absence of an item, not an empty text.
      EXPECT_FALSE(item);
    } else {
      // The item is dereferenced next, so a missing one has to end the test here.
      ASSERT_TRUE(item);
      EXPECT_EQ(*item, c.written);
    }
  }
}

TEST(BarcodeText, LayoutNumbers) {
  EXPECT_EQ(layoutNumber(1234.5, true), "1234.5");
  EXPECT_EQ(layoutNumber(100, true), "100");
  // With true the decimals are cut at two and not rounded: 12.349 gives 12.34, where rounding
  // would give 12.35. With false the number keeps all three.
  EXPECT_EQ(layoutNumber(12.349, true), "12.34");
  EXPECT_EQ(layoutNumber(12.349, false), "12.349");
  EXPECT_EQ(layoutNumber(-7.25, true), "-7.25");
}

TEST(BarcodeText, LayoutFilesSplitAtLinesAndBars) {
  // Comment lines and blank lines yield no entry, which is why six lines of text make three. The
  // last line has no line end and still counts. The bars separate width, source, format, argument
  // and an optional code.
  const std::vector<LayoutLine> lines =
      parseLayout("# comment\r\n\r\n7|0|N|123\r\n4|2|@|tax_year|5+\r\n2|1|A |postal_code");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].width, 7);
  EXPECT_EQ(lines[0].format, "N");
  EXPECT_EQ(lines[0].argument, "123");
  EXPECT_EQ(lines[1].code, "5+");
  EXPECT_EQ(lines[2].format, "A ");  // the blank belongs to the code
}

TEST(BarcodeText, HeaderFormats) {
  DataFolder data({}, false);
  Return r(data.path());
  // In the return's layout N fills with zeros on the left, @ and A with blanks on the right, and A
  // drops the dots before it is fitted, so J.R.S fills a width of 3 as JRS. A negative $+ amount
  // becomes all zeros. The T1013 layout leaves N and A at their own length, yet an empty @ value
  // still fills its width with blanks.
  const struct {
    Layout layout;
    int width;
    const char* format;
    const char* value;
    const char* fitted;
  } cases[] = {
      {Layout::Return, 7, "N", "123", "0000123"},       {Layout::Return, 7, "@", "AB", "AB     "},
      {Layout::Return, 3, "@", "ABCD", "ABC"},          {Layout::Return, 3, "A", "J.R.S", "JRS"},
      {Layout::Return, 5, "A", "J.R", "JR   "},         {Layout::Return, 4, "$+", "-12", "0000"},
      {Layout::Return, 4, "$+", "12", "0012"},          {Layout::T1013, 5, "A", "J.R", "JR"},
      {Layout::T1013, 5, "N", "12", "12"},              {Layout::T1013, 5, "@", "", "     "},
      {Layout::T1013, 4, "$+", "-1", "0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.value);
    EXPECT_EQ(fitValue(r.e(), c.layout, {c.width, "0", c.format, "arg", ""}, c.value), c.fitted);
  }
  // Cutting ABCD to three characters raises no alert, unlike a number that is too long. The empty
  // list also means the two alerts checked below come from the two calls that follow.
  EXPECT_TRUE(r.platform.alerts.empty());

  // Over size: the value stays whole and the alert names the argument.
  EXPECT_EQ(fitValue(r.e(), Layout::Return, {3, "0", "N", "SIN,ID", ""}, "12345"), "12345");
  // An unknown format hands the value back unchanged, and its alert names the format instead of
  // the argument.
  EXPECT_EQ(fitValue(r.e(), Layout::Return, {2, "0", "Q", "x", ""}, "1"), "1");
  ASSERT_EQ(r.platform.alerts.size(), 2u);
  EXPECT_EQ(r.platform.alerts[0], "Field over size: SIN,ID");
  EXPECT_EQ(r.platform.alerts[1], "Undefined third parameter: Q");
}

TEST(BarcodeText, StatementHeaderFormats) {
  DataFolder data({}, false);
  Return r(data.path());
  // The second character of the format matters. A blank value under "A+" becomes zeros, and under
  // "N " a zero or blank value becomes blanks. Blanks and tabs around a text are trimmed before it
  // is fitted, so " x" fills a width of 3 as x and two blanks.
  const struct {
    int width;
    const char* format;
    const char* value;
    const char* fitted;
  } cases[] = {
      {6, "A ", "\t ab \t", "ab    "}, {2, "A ", "abc", "ab"}, {3, "A+", "  ", "000"}, {3, "A+", " x", "x  "},
      {4, "N ", "0", "    "},         {4, "N ", " ", "    "}, {4, "N ", "12", "0012"}, {4, "N+", "12", "0012"},
      {4, "$+", "-3", "0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + "|" + c.value);
    EXPECT_EQ(fitStatementValue(r.e(), "T2125", {c.width, "0", c.format, "arg", ""}, c.value), c.fitted);
  }
  // A alone is a format of the return's header but not of a statement's, where the blank or plus
  // after the letter is part of the code. The alert therefore names the form as well.
  fitStatementValue(r.e(), "T2125", {2, "0", "A", "arg", ""}, "x");
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0], "Undefined third parameter: T2125 A");
}

TEST(BarcodeText, EmptyReturnIsEightCharacters) {
  DataFolder data({}, false);
  Return r(data.path());
  // With no layout file and no maps only the frame is left. The length counts its own four digits:
  // 4 + 4 for "-EOD" = 8.
  EXPECT_EQ(returnText(r.e()), "0008-EOD");
  EXPECT_EQ(t1013Text(r.e()), "1013+1*EOD");
  BarcodeTexts b;
  generate2D(r.e(), b);
  EXPECT_EQ(b.barcodes[0], "0008-EOD");
  EXPECT_TRUE(b.barcodes[1].empty());
}

TEST(BarcodeText, HeaderSourcesAndTheFirstItemFollowingDirectly) {
  DataFolder data({{"2D",
                    "# header\r\n2|0|@|HI\r\n4|2|N|tax_year\r\n6|1|A|postal_code,ID\r\n3|9|@|x\r\n"
                    "5|1|N|line101,T1\r\n"}},
                  true);
  // In this layout the second parameter picks the source: 0 takes the argument itself as the text,
  // 1 reads the field and form it names, and 2 gives a computed value such as the tax year. No
  // source 9 exists.
  Return r(data.path());
  r.enter("ID", "dec31_province", "ON");
  r.enter("ID", "postal_code", "K1A0B1");
  r.add("T4");
  r.enter("T4", "box14", "45,000");
  const std::string text = returnText(r.e());
  // HI, the year, the postal code, the postal code again (cut to 3) for the
  // unknown source, line 101, then the items.
  const std::string header = "HI2017K1A0B1K1A45000";
  // The header is 2 + 4 + 6 + 3 + 5 = 20 characters and starts after the four digits of the
  // length.
  ASSERT_GE(text.size(), 4 + header.size());
  EXPECT_EQ(text.substr(4, header.size() + 9), header + "10145000-");
  // The unknown source raises one alert and does not stop the layout: the line after it was still
  // written.
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  EXPECT_EQ(r.platform.alerts[0], "Undefined second parameter: 9");
}

TEST(BarcodeText, OntarioEmployeeWithOneT4) {
  Return r(QBL_SOURCE_DATA_DIR);
  r.enter("ID", "dec31_province", "ON");
  r.enter("ID", "SIN", "046454286");
  r.add("T4");
  r.enter("T4", "box14", "45,000");
  const std::string text = returnText(r.e());
  ASSERT_GT(text.size(), 12u);
  // The length includes its own four digits. Bytes may stand in for characters here because
  // everything entered is ASCII.
  EXPECT_EQ(text.substr(0, 4), formatPadded(static_cast<double>(text.size()), 4));
  EXPECT_TRUE(text.ends_with("-EOD"));
  // The shipped header: product, tax year, SIN, today.
  EXPECT_EQ(text.substr(4, 25), "104F201704645428620180320");
  // Employment income, total and net income, taxable income; total payable in cents.
  for (const char* item : {"10145000-", "-15045000-", "-26045000-", "-435715152-"}) {
    SCOPED_TRACE(item);
    EXPECT_NE(text.find(item), std::string::npos);
  }
  BarcodeTexts b;
  generate2D(r.e(), b);
  // The whole text in the first slot shows that this return needs one symbol.
  EXPECT_EQ(b.barcodes[0], text);
  EXPECT_TRUE(r.platform.alerts.empty());
}

// The shipped header of a return's text cut into its layout's values, by
// argument (a second line of one argument keeps the first). Widths count
// characters.
std::map<std::string, std::string> headerValues(Engine& e, const std::string& text) {
  std::map<std::string, std::string> out;
  std::string_view rest = std::string_view(text).substr(4);  // past the length
  // The header has no separators, so a value is found only by adding up the widths before it. One
  // value written too short or too long would shift all those after it, which is how the tests
  // notice a field out of place.
  for (const LayoutLine& l : readLayout(e, "2D")) {
    const std::string value = charCut(rest, static_cast<std::size_t>(l.width));
    out.emplace(l.argument, value);
    // The width counts characters but the view moves by bytes: "Hélè" is 4 characters and 6 bytes
    // in UTF-8, so moving on by the width would stop inside a letter.
    rest.remove_prefix(value.size());
  }
  return out;
}

// A couple in one file, each spouse's text naming the other; a widowed and a
// deceased person's return. The header carries the spouse, the address, the
// dates and the answers of form ID.
TEST(BarcodeText, HeaderIdentifiesSpouseAddressAndDates) {
  auto person = [](Return& r, const std::string& first, const std::string& sin) {
    qbl::test::ontarioIdentification(
        [&r](const std::string& form, const std::string& field, const std::string& text) {
          r.enter(form, field, text);
        },
        first, sin);
  };
  {
    SCOPED_TRACE("couple");
    Return r(QBL_SOURCE_DATA_DIR);
    person(r, "Anne", "046454286");
    r.enter("ID", "married", "X");
    r.add("T4");
    r.enter("T4", "box14", "52,000");
    // The status has to be entered before this call, which is given its code. The spouse's return
    // is taxpayer 1 afterwards.
    joinSpouseReturn(r.e(), maritalStatusCode(r.e()));
    r.e().currTaxpayer = 1;
    r.enter("ID", "SIN", "130692544");
    r.enter("ID", "first_name", "Marc");
    r.add("T4");
    r.enter("T4", "box14", "24,000");
    // Texts are filled with blanks to their widths, 9 + 31 = 40 for the street and 6 + 22 = 28 for
    // the city, and the incomes with zeros to 8. The spouse's street is expected although the test
    // enters it only on the first return.
    const std::map<std::string, std::string> wanted[] = {
        {{"SIN,ID", "046454286"},
         {"spouse_SIN", "130692544"},
         {"spouse_first_name", "Marc"},
         {"spouse_net_income", "00024000"},
         {"street_2D", std::string("12 Elm St") + std::string(31, ' ')},
         {"city,ID", "Ottawa" + std::string(22, ' ')},
         {"canadian_citizen", "1"},
         {"election_canada", "01"},
         {"maritalStatus", "1"},
         {"death_date_2D", "00000000"}},
        {{"SIN,ID", "130692544"},
         {"spouse_SIN", "046454286"},
         {"spouse_first_name", "Anne"},
         {"spouse_net_income", "00052000"},
         {"street_2D", std::string("12 Elm St") + std::string(31, ' ')}},
    };
    for (int ret : {0, 1}) {
      SCOPED_TRACE(ret);
      // The text is built for the current taxpayer, so the return is selected first.
      r.e().currTaxpayer = ret;
      const std::string text = returnText(r.e());
      const auto got = headerValues(r.e(), text);
      // at() throws for an argument that the shipped layout does not have, so a renamed layout
      // line fails the test instead of passing unseen.
      for (const auto& [arg, value] : wanted[ret]) EXPECT_EQ(got.at(arg), value) << arg;
    }
  }
  {
    SCOPED_TRACE("widowed and deceased");
    Return r(QBL_SOURCE_DATA_DIR);
    person(r, "Anne", "046454286");
    r.enter("ID", "widowed", "X");
    r.enter("ID", "deceased_year", "2017");
    r.enter("ID", "deceased_month", "6");
    r.enter("ID", "deceased_day", "15");
    const auto got = headerValues(r.e(), returnText(r.e()));
    EXPECT_EQ(got.at("maritalStatus"), "3");
    // Without a spouse the fields keep their widths: nine zeros for the number and four blanks for
    // the name.
    EXPECT_EQ(got.at("spouse_SIN"), "000000000");
    EXPECT_EQ(got.at("spouse_first_name"), "    ");
    EXPECT_EQ(got.at("deceased_indicator"), "1");
    // The month was entered as 6 and is filed in two digits.
    EXPECT_EQ(got.at("death_date_2D"), "20170615");
  }
  {
    SCOPED_TRACE("married, spouse without a SIN");
    Return r(QBL_SOURCE_DATA_DIR);
    person(r, "Anne", "046454286");
    r.enter("ID", "married", "X");
    // The status says married but no spouse's return was joined, so there is no number to carry
    // and the field is filled with zeros.
    const auto got = headerValues(r.e(), returnText(r.e()));
    EXPECT_EQ(got.at("spouse_SIN"), "000000000");
  }
}

// A couple's return whose text passes 800 characters (slips of employment,
// pension, RRSP and investment income, a business statement, donations,
// medical expenses, RRSP contributions and a capital gain): two flagged halves whose symbols an
// independent decoder reads back in order to the whole text.
TEST(BarcodeText, LongReturnPrintsTwoSymbolsReadBackInOrder) {
  Return r(QBL_SOURCE_DATA_DIR);
  struct Entry {
    const char* form;
    const char* field;
    const char* text;
  };
  // An entry whose field is "+" adds a copy of the form. A form name may end in # and a copy's
  // index, as "T4#1" for the second T4; without it the entry goes to copy 0.
  auto enterAll = [&r](std::initializer_list<Entry> entries) {
    for (const Entry& x : entries) {
      if (std::string_view(x.field) == "+") {
        r.add(x.form);
        continue;
      }
      const std::string_view form(x.form);
      const auto hash = form.find('#');
      r.enter(std::string(form.substr(0, hash)), x.field, x.text,
              hash == std::string_view::npos ? 0 : std::stoi(std::string(form.substr(hash + 1))));
    }
  };
  enterAll({{"ID", "dec31_province", "ON"}, {"ID", "first_name", "Anne"}, {"ID", "last_name", "Tremblay"},
            {"ID", "SIN", "046454286"}, {"ID", "married", "X"}, {"ID", "street", "12 Elm St"},
            {"ID", "city", "Ottawa"}, {"ID", "prov", "ON"}, {"ID", "postal_code", "K1A0B1"},
            {"T4", "+", ""}, {"T4", "box14", "152000"}, {"T4", "box16", "2500"}, {"T4", "box18", "836"},
            {"T4", "box20", "3100"}, {"T4", "box22", "9400"}, {"T4", "box44", "720"}, {"T4", "box46", "300"},
            {"T4", "box52", "6200"}, {"T5", "+", ""}, {"T5", "box24", "1800"}, {"T5", "box25", "2484"},
            {"T5", "box26", "373"}, {"T5", "box10", "600"}, {"T5", "box13", "145000"}, {"T4A", "+", ""},
            {"T4A", "box016", "18400"}, {"T4A", "box022", "1260"}, {"T4A", "box018", "2500"},
            {"T4A", "box024", "700"}, {"T2125", "+", ""}, {"T2125", "part1", "X"}, {"T2125", "line_in_T1", "135"},
            {"T2125", "line_A", "30000"}, {"DONATION", "+", ""}, {"DONATION", "chart01_organization2", "Food bank"},
            {"DONATION", "chart01_amount2", "12000"}, {"MEDICAL", "+", ""}, {"MEDICAL", "amount1", "13000"},
            {"T4RSP", "+", ""}, {"T4RSP", "box22", "8000"}, {"T4RSP", "box30", "1600"}, {"T4RSP", "box16", "3000"}, {"RRSP(R)", "+", ""}, {"RRSP(R)", "curr_year_amount", "14000"}, {"S3", "+", ""},
            {"S3", "first_ACB", "40000"}, {"S3", "first_proceeds", "52000"}, {"T1", "line232", "500"}});
  joinSpouseReturn(r.e(), maritalStatusCode(r.e()));
  r.e().currTaxpayer = 1;
  enterAll({{"ID", "first_name", "Marc"}, {"ID", "SIN", "130692544"}, {"T4", "+", ""}, {"T4", "box14", "24000"}});
  // Back to the first person, since it is that return's text that has to be long.
  r.e().currTaxpayer = 0;

  const std::string text = returnText(r.e());
  // If the entries ever gave a shorter text, one symbol would be enough and the rest of the test
  // would prove nothing, so it stops here.
  ASSERT_GT(charLength(text), 800u) << text;
  EXPECT_NE(text.find("130692544"), std::string::npos);
  BarcodeTexts b;
  generate2D(r.e(), b);
  ASSERT_TRUE(b.barcodeSplit[0] && b.barcodeSplit[1]);
  std::string joined;
  for (int seg = 0; seg < 2; ++seg) {
    SCOPED_TRACE("segment " + std::to_string(seg));
    // The segment's number goes into the settings, and the decoder has to report it back as the
    // sequence index checked below.
    const Pdf417Settings s = printSymbolSettings(b.barcodes[static_cast<std::size_t>(seg)], false, seg);
    const Pdf417Result p = encodePdf417(s);
    ASSERT_TRUE(p.symbol) << p.error;
    const test::Scan scan = test::drawAndScan(*p.symbol, s);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.index, seg);
    EXPECT_EQ(scan.last, seg == 1);
    joined += scan.bytes;
  }
  // Comparing bytes works because the text is ASCII. It also shows that nothing is added or lost
  // where the text was cut.
  EXPECT_EQ(joined, text);
}

// French names, streets and cities on a couple's return: each text's header
// keeps its widths in characters (every field after a name where it
// belongs), declares its length in characters, carries a character above
// Latin-1 as its nearest Latin-1 form, and its symbol reads back to it.
TEST(BarcodeText, AccentedNamesKeepTheHeaderInPlace) {
  struct Person {
    const char* first;
    const char* last;
    const char* street;
    const char* city;
    // As the header carries them, blanks to the width left off, and the
    // first four characters of the first name as the spouse's return files it.
    const char* first2D;
    const char* last2D;
    const char* street2D;
    const char* city2D;
    const char* four;
  };
  struct Couple {
    Person a, b;
  };
  // The curly apostrophe becomes a straight one and œ becomes oe, which makes Lœuillet one
  // character longer, so the replacement has to come before the padding. Marie-Élisabeth is cut at
  // 12 characters, not bytes, and Ève is filled to four with a blank.
  const Couple couples[] = {
      {{"Hélène", "Côté", "1234 rue Saint-Denis", "Montréal", "Hélène", "Côté", "1234 rue Saint-Denis", "Montréal", "Hélè"},
       {"Marc", "Côté", "1234 rue Saint-Denis", "Montréal", "Marc", "Côté", "1234 rue Saint-Denis", "Montréal", "Marc"}},
      {{"Renée", "Lefèvre", "18 ch. des Érables", "Trois Rivières", "Renée", "Lefèvre", "18 ch. des Érables", "Trois Rivières", "René"},
       {"Gaëtan", "Brûlé", "18 ch. des Érables", "Trois Rivières", "Gaëtan", "Brûlé", "18 ch. des Érables", "Trois Rivières", "Gaët"}},
      {{"Françoise", "Bélanger-Côté", "5 rue de l’Église", "Baie d’Urfé", "Françoise", "Bélanger-Côté", "5 rue de l'Église", "Baie d'Urfé", "Fran"},
       {"Jérôme", "D'Aragon", "5 rue de l’Église", "Baie d’Urfé", "Jérôme", "D'Aragon", "5 rue de l'Église", "Baie d'Urfé", "Jérô"}},
      {{"Éloïse", "Lœuillet", "3 rue Sœur-Marguerite", "Saint Rémi", "Éloïse", "Loeuillet", "3 rue Soeur-Marguerite", "Saint Rémi", "Éloï"},
       {"Saül", "O’Neil", "3 rue Sœur-Marguerite", "Saint Rémi", "Saül", "O'Neil", "3 rue Soeur-Marguerite", "Saint Rémi", "Saül"}},
      {{"Ève", "Dubé", "40 av. de l’Île-Perrot", "Lévis", "Ève", "Dubé", "40 av. de l'Île-Perrot", "Lévis", "Ève "},
       {"Marie-Élisabeth", "Thériault-Lachapelle", "40 av. de l’Île-Perrot", "Lévis", "Marie-Élisab", "Thériault-Lachapelle", "40 av. de l'Île-Perrot", "Lévis", "Mari"}},
  };
  for (const Couple& c : couples) {
    SCOPED_TRACE(std::string(c.a.first) + " and " + c.b.first);
    Return r(QBL_SOURCE_DATA_DIR);
    auto identify = [&r](const Person& p, const char* sin) {
      r.enter("ID", "dec31_province", "ON");
      r.enter("ID", "first_name", p.first);
      r.enter("ID", "last_name", p.last);
      r.enter("ID", "SIN", sin);
      r.enter("ID", "street", p.street);
      r.enter("ID", "city", p.city);
      r.enter("ID", "prov", "ON");
      r.enter("ID", "postal_code", "K1A0B1");
    };
    identify(c.a, "046454286");
    r.enter("ID", "married", "X");
    joinSpouseReturn(r.e(), maritalStatusCode(r.e()));
    r.e().currTaxpayer = 1;
    // The second person is entered after the join, with taxpayer 1 selected, so that these entries
    // go to the spouse's return.
    identify(c.b, "130692544");
    const Person* self[] = {&c.a, &c.b};
    // Crossed on purpose: entry 0 is the number that the first person's text must name, which is
    // the second person's.
    const char* spouseSin[] = {"130692544", "046454286"};
    for (int ret : {0, 1}) {
      SCOPED_TRACE(ret);
      r.e().currTaxpayer = ret;
      const Person& p = *self[ret];
      const Person& spouse = *self[1 - ret];
      const std::string text = returnText(r.e());
      // Counted in bytes the length would be too high, since each accented letter takes two bytes
      // in UTF-8.
      EXPECT_EQ(text.substr(0, 4), formatPadded(static_cast<double>(charLength(text)), 4)) << text;
      const auto got = headerValues(r.e(), text);
      auto blanksTo = [](const char* v, std::size_t w) { return charPadRight(v, w); };
      EXPECT_EQ(got.at("first_name,ID"), blanksTo(p.first2D, 12));
      EXPECT_EQ(got.at("last_name,ID"), blanksTo(p.last2D, 20));
      EXPECT_EQ(got.at("street_2D"), blanksTo(p.street2D, 40));
      EXPECT_EQ(got.at("city,ID"), blanksTo(p.city2D, 28));
      EXPECT_EQ(got.at("spouse_first_name"), spouse.four);
      // What follows the names stands where it belongs.
      EXPECT_EQ(got.at("taxingProvince"), "ON");
      EXPECT_EQ(got.at("postal_code,ID"), "K1A0B1");
      EXPECT_EQ(got.at("spouse_SIN"), spouseSin[ret]);
      EXPECT_EQ(got.at("prov,ID"), "ON");

      // The symbol carries Latin-1, one byte a character, while the text is UTF-8: é is C3 A9 in
      // the text and E9 in the symbol. The scan is therefore compared with the converted bytes and
      // not with the text.
      const std::optional<std::string> bytes = latin1Bytes(text);
      ASSERT_TRUE(bytes) << text;
      const Pdf417Settings s = printSymbolSettings(text);
      const Pdf417Result symbol = encodePdf417(s);
      ASSERT_TRUE(symbol.symbol) << symbol.error;
      const test::Scan scan = test::drawAndScan(*symbol.symbol, s);
      ASSERT_TRUE(scan.ok);
      EXPECT_EQ(scan.bytes, *bytes);
    }
    EXPECT_EQ(r.platform.alerts, std::vector<std::string>{});  // every entry taken
  }
}

// Names that hold a line break, a tab or another control character (a file
// kept one before such texts were refused from outside): each takes one place
// as a blank, so the header keeps its widths and the length counts the text.
TEST(BarcodeText, ControlCharactersInANameKeepTheLayout) {
  struct Case {
    const char* first;
    const char* last;
    const char* first2D;
    const char* last2D;
  };
  const Case cases[] = {
      {"Anne\nMarie", "Côté\tLavoie", "Anne Marie", "Côté Lavoie"},
      {"Anne\r\n", "C\xC2\x85ot\xC3\xA9", "Anne", "C oté"},             // U+0085, the next line
      {"Anne\xE2\x80\xA8M", "Côté\xE2\x80\xA9L", "Anne M", "Côté L"},  // U+2028, U+2029
      {"\x01\x7F", "Côté", "", "Côté"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first2D);
    Return r(QBL_SOURCE_DATA_DIR);
    r.enter("ID", "dec31_province", "ON");
    r.enter("ID", "SIN", "046454286");
    r.enter("ID", "postal_code", "K1A0B1");
    // Stored as a file's reader stored them before.
    r.e().setFieldValue(c.first, "first_name", "ID");
    r.e().setFieldValue(c.last, "last_name", "ID");
    const std::string text = returnText(r.e());
    EXPECT_EQ(text.find_first_of("\r\n\t\x01\x7F"), std::string::npos);
    // U+0085 takes two bytes in UTF-8 and is searched for as a pair. In the set of single
    // characters above, its first byte would also match other characters.
    EXPECT_EQ(text.find("\xC2\x85"), std::string::npos);
    EXPECT_EQ(text.substr(0, 4), formatPadded(static_cast<double>(charLength(text)), 4)) << text;
    const auto got = headerValues(r.e(), text);
    // Leading and trailing blanks go, so a control character at the end of a name can't be told
    // from padding here; the fields after the names show that the widths held. A value of blanks
    // alone gives an empty text, since substr would throw on npos.
    const auto trimmed = [](const std::string& v) {
      const auto b = v.find_first_not_of(' ');
      return b == std::string::npos ? std::string() : v.substr(b, v.find_last_not_of(' ') - b + 1);
    };
    EXPECT_EQ(trimmed(got.at("first_name,ID")), c.first2D);
    EXPECT_EQ(trimmed(got.at("last_name,ID")), c.last2D);
    EXPECT_EQ(got.at("taxingProvince"), "ON");
    EXPECT_EQ(got.at("postal_code,ID"), "K1A0B1");
    EXPECT_TRUE(latin1Bytes(text).has_value());
  }
}

TEST(BarcodeText, T1013OmitsEmptyValues) {
  DataFolder data({{"T1013.2D", "4|0|@|104H|1+\r\n9|1|N|SIN,ID|2+\r\n6|0|A||3+\r\n3|0|A|J.R|4+\r\n"}}, true);
  Return r(data.path());
  r.enter("ID", "SIN", "046454286");
  // The third line has an empty argument, so its value and its code 3+ are both left out. J.R
  // loses its dot and is not filled to 3.
  EXPECT_EQ(t1013Text(r.e()), "1013+1*1+104H*2+046454286*4+JR*EOD");
}

TEST(BarcodeText, MarkedStatementsShareTheSecondPage) {
  DataFolder data({{"T2125.2D", "1|0|N+|SFD_number\r\n6|1|A |postal_code\r\n"}}, true);
  Return r(data.path());
  const int first = r.add("T2125");
  r.enter("T2125", "netfile", "1", first);
  r.enter("T2125", "postal_code", "K1A0B1", first);
  // This unmarked copy lies between the two marked ones. The second symbol still gets the number
  // 2, so the number counts marked statements and not copies of the form.
  const int unmarked = r.add("T2125");
  r.enter("T2125", "postal_code", "M5V2T6", unmarked);
  const int second = r.add("T2125");
  r.enter("T2125", "netfile", "1", second);

  // After the layout, the statement's rows: its zero amounts of 8299, 9369
  // and 9946 are carried as 1.
  BarcodeTexts b;
  b.barcodes[2] = "stale";
  runGenerateSFD2D(r.e(), b);
  // 0032 is the length: 4 for itself, 1 for the statement's number, 6 for the postal code, 17 for
  // the three rows and 4 for "-EOD". The second statement has no postal code and carries six
  // blanks, so its length is the same.
  EXPECT_EQ(b.barcodes[2], "00321K1A0B182991-93691-99461-EOD");
  EXPECT_EQ(b.barcodes[3], "00322      82991-93691-99461-EOD");

  // A statement marked with the wrong number is not barcoded.
  r.enter("T2125", "netfile", "2", unmarked);
  runGenerateSFD2D(r.e(), b);
  EXPECT_EQ(b.barcodes[3], "00322      82991-93691-99461-EOD");

  // A third marked statement removes them all.
  r.enter("T2125", "netfile", "1", unmarked);
  runGenerateSFD2D(r.e(), b);
  // The page has two slots for statements. With three marked, the first two are not kept either.
  EXPECT_TRUE(b.barcodes[2].empty());
  EXPECT_TRUE(b.barcodes[3].empty());
}

TEST(BarcodeText, StatementTooLongGetsNoSymbolAndSaysSo) {
  // The fishing statement comes first and gets its symbol; the business
  // statement after it is too long and takes that symbol away too.
  DataFolder data({{"T2121.2D", "1|0|N+|SFD_number\r\n"}, {"T2125.2D", "2000|0|A |long\r\n"}}, true);
  // The one word in the second layout is filled with blanks to 2,000 characters, well past the
  // 1,337 that two symbols can hold.
  Return r(data.path());
  r.enter("T2121", "netfile", "1", r.add("T2121"));
  BarcodeTexts b;
  runGenerateSFD2D(r.e(), b);
  // Its key amounts are filed as 1 when zero.
  EXPECT_EQ(b.barcodes[2], "0026182991-93691-99461-EOD");
  r.enter("T2125", "netfile", "1", r.add("T2125"));
  // The same texts are passed again, so the symbol stored by the first run has to be cleared and
  // not merely left unwritten.
  runGenerateSFD2D(r.e(), b);
  EXPECT_TRUE(b.barcodes[2].empty());
  EXPECT_TRUE(b.barcodes[3].empty());
  // One alert after two runs: the fishing statement alone raised none.
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  // The layout's 2000 characters, the rows "82991-93691-99461" and 8 more.
  EXPECT_EQ(r.platform.alerts[0], barcodeTooLongMessage(2025));
}

}  // namespace
}  // namespace qbl::print
