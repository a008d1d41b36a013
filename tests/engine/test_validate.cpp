// Field validation: the type rules and their messages, the form
// rule of the copy shown, checkID, validateField and the date helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "engine/validate.h"
#include "engine/leftempty.h"
#include "platform/headless.h"

namespace qbl {
namespace {

#ifdef QBL_TEST_DATA_DIR
constexpr const char* kTestDataDir = QBL_TEST_DATA_DIR;
#else
// Lets the file compile when the build defines no data directory. The fixtures that use this
// constant construct an engine without calling startUp.
constexpr const char* kTestDataDir = "";
#endif

// Sets just the data directory and the platform; the rest of the configuration keeps its defaults.
// The platform is passed on as a plain pointer, so the caller has to keep it alive for as long as
// the engine uses it.
EngineConfig configFor(Platform* platform, const char* dataDir) {
  EngineConfig c;
  c.dataDir = dataDir;
  c.platform = platform;
  return c;
}

// A fresh engine without start-up (no forms) and the alerts it shows.
class FieldValidateTest : public ::testing::Test {
 protected:
  // Declared before the engine because members are built in order and destroyed in reverse: the
  // engine receives the address of a finished platform and is gone before the platform is.
  HeadlessPlatform platform;
  Engine e{configFor(&platform, kTestDataDir)};

  // Runs a rule; returns "" when it accepted (and showed nothing), else the one
  // message it showed.
  template <class Rule>
  std::string run(Rule rule) {
    // Counting from here ties the result to this one rule, so a test can call run many times on
    // the same platform without clearing the alerts in between.
    std::size_t before = platform.alerts.size();
    bool ok = rule();
    std::size_t shown = platform.alerts.size() - before;
    if (ok) {
      // Expectations are used rather than assertions because a fatal assertion returns without a
      // value, which a function returning a string can't do. The helper therefore carries on and
      // still gives the caller a result to compare.
      EXPECT_EQ(shown, 0u) << "an accepted text showed an alert";
      return "";
    }
    EXPECT_EQ(shown, 1u) << "a refusal shows exactly one alert";
    // The last entry of each list is taken to describe the same alert, which holds only while both
    // lists are equally long; otherwise the flag is left unchecked.
    if (shown == 1 && platform.refusals.size() == platform.alerts.size()) {
      EXPECT_TRUE(platform.refusals.back()) << "refusals go through setMsgBox";
    }
    // A silent refusal gets a text of its own. Returned as an empty string it would read as an
    // acceptance and a table row expecting one would pass.
    return shown == 0 ? std::string("<refused without a message>") : platform.alerts.back();
  }
};

// One row of the rule tables: the text to judge and exactly what run must return for it. Comparing
// whole messages also fixes which check speaks first when a text breaks several.
struct Case {
  std::string text;
  std::string message;  // "" accepted
};

// Takes a string and not a char, because the refused character may be several UTF-8 bytes, such as
// C2 B0 for the degree sign, and the message quotes it whole.
std::string invalidChar(const std::string& c) { return "Invalid character \"" + c + "\" found in last field entered."; }
// Same message with a colon after "character". The e-mail and international postal code rules use
// this wording, the other character rules the one above, so the two helpers can't be merged.
std::string invalidCharColon(const std::string& c) {
  return "Invalid character: \"" + c + "\" found in last field entered.";
}

// ---------------------------------------------------------------- isNumeric

TEST(ValidateNumeric, Table) {
  struct N {
    const char* text;
    bool numeric;
  };
  // Neither length nor the number of decimals decides alone: 1.0000001 passes and 12.3456789
  // doesn't, though both have seven decimals. Group separators, a plus sign, blanks and exponents
  // are refused here, so callers that allow separators have to take them out first. An empty text
  // counts as a number.
  const std::vector<N> cases = {
      {"", true},          {"0", true},          {"007", true},         {"12.5", true},
      {"12.50", true},     {"5.", true},         {".5", true},          {"0.5", true},
      {"-5", true},        {"-0.5", true},       {"1.0000001", true},   {"000", true},
      {"0.0", true},       {"123456789", true},  {"+5", false},         {"1,000", false},
      {"1e3", false},      {"-.5", false},       {" 5", false},         {"abc", false},
      {"-", false},        {"12.3456789", false}, {"5a", false},        {"$5", false},
      {"12 5", false},     {"1234567890123456789", false},
      // A minus zero is a number however written; a sign needs a digit after it.
      {"-0", true},        {"-0.00", true},      {"-0.", true},
      {"-.0", false},      {"-.", false},        {"-0e1", false},
  };
  // The quotes around the text make the empty case and the one with a leading blank readable in a
  // failure.
  for (const N& c : cases) EXPECT_EQ(isNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

// ---------------------------------------------------------------- check digits

TEST(ValidateCheckDigits, Mod10Sin) {
  // Worked through: of the eight counted digits 0 4 6 4 5 4 2 8 every second one is doubled,
  // giving 0+8+6+8+5+8+2+7 = 44 (16 counts as 1+6), and 6 is what brings 44 to the next ten.
  EXPECT_EQ(mod10("046454286"), 6);  // the CRA's sample SIN
  // 1+4+3+8+5+3+7+7 = 38, so the check digit is 2.
  EXPECT_EQ(mod10("123456782"), 2);
  EXPECT_EQ(mod10("46454286"), 6);  // 8 digits: a leading zero is put in front
  EXPECT_EQ(mod10("046454280"), 6);  // the last character is not counted
  // With a sum of zero the result is 0 and not 10; a check digit has to stay a single digit.
  EXPECT_EQ(mod10("0"), 0);
  EXPECT_EQ(mod10("04645428."), 6);  // a character that is not a digit counts 0
}

// Doubling starts at the right-hand end of the counted digits. The examples have seven and ten of
// them on purpose: for 3000000 the leading 3 is doubled to 6 and gives 4, whereas doubling every
// second digit from the left would leave it at 3 and give 7.
TEST(ValidateCheckDigits, Mod10Pin) {
  EXPECT_EQ(mod10_1("30000000"), 4);  // the Luhn digit of 3000000
  EXPECT_EQ(mod10_1("12345674"), 4);
  // The ten counted digits 7992739871 sum to 67 after doubling, so 3 completes the next ten.
  EXPECT_EQ(mod10_1("79927398713"), 3);  // the usual Luhn example
  // The one character is the check digit itself, so nothing is left to sum.
  EXPECT_EQ(mod10_1("1"), 0);
}

// ---------------------------------------------------------------- text rules

TEST_F(FieldValidateTest, TextLeadingSpaceAndPeriod) {
  // Each of these subtypes has to answer with the general wording. The subtype is printed on
  // failure, since the messages alone wouldn't tell which round of the loop went wrong.
  for (int sub : {0, 1, 3, 4, 5, 6, 11, 12, 13, 14, 15}) {
    EXPECT_EQ(run([&] { return textValid(e, " Smith", sub); }), "Can't have leading space.") << sub;
    EXPECT_EQ(run([&] { return textValid(e, ".Smith", sub); }), "Can't have leading period.") << sub;
  }
  // An e-mail address starting with a period is refused by the general rule.
  EXPECT_EQ(run([&] { return textValid(e, ".john@example.com", ST_EMAIL); }), "Can't have leading period.");
  // Leading space is checked before leading period.
  EXPECT_EQ(run([&] { return textValid(e, " .x", 0); }), "Can't have leading space.");
}

TEST_F(FieldValidateTest, TextGeneralSet) {
  // The limit for high characters is the code point, not the byte: U+00B0 and U+00A0 lie below 192
  // and are refused, É lies above and passes. The literal with the no-break space is split before
  // "b" because b is a hex digit and would otherwise be read as part of the escape.
  const std::vector<Case> cases = {
      {"Jean-Paul O'Neil & Co. (1/2), Ltd", ""},
      {"abc XYZ 123", ""},
      {"Éric Müller", ""},                          // high characters
      {"x日本", ""},                                // everything from U+00C0 on
      {"a+b", invalidChar("+")},
      {"50%", invalidChar("%")},
      {"a#b", invalidChar("#")},
      {"a\xC2\xB0", invalidChar("\xC2\xB0")},      // U+00B0, below 192
      {"a\xC2\xA0" "b", invalidChar("\xC2\xA0")},  // no-break space, below 192
      {"a\"b", invalidChar("\"")},
  };
  // These subtypes, 99 included, end up at the general character set, so each gives the same
  // answer as the others for a given text.
  for (const Case& c : cases) {
    for (int sub : {0, 7, 8, 9, 10, 99})
      EXPECT_EQ(run([&] { return textValid(e, c.text, sub); }), c.message) << c.text << " " << sub;
    // The rule called directly has to agree with the way through textValid, as it does in the
    // later tables that check both.
    EXPECT_EQ(run([&] { return charValid(e, c.text); }), c.message) << c.text;
  }
}

// Names take letters, high characters, blanks, apostrophes, hyphens and periods. Digits,
// ampersand, slash and comma are out, though the general set allows them. The spouse's name
// follows the same rule under its own subtype.
TEST_F(FieldValidateTest, TextNameRule) {
  EXPECT_EQ(run([&] { return textValid(e, "O'Brien-Smith", ST_NAME); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "o'brien-smith jr.", ST_NAME); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "Hélène", ST_SPOUSE_NAME); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "John2", ST_NAME); }), invalidChar("2"));
  EXPECT_EQ(run([&] { return textValid(e, "Smith & Wesson", ST_SPOUSE_NAME); }), invalidChar("&"));
  EXPECT_EQ(run([&] { return nameValid(e, "A/B"); }), invalidChar("/"));
  EXPECT_EQ(run([&] { return spouseNameValid(e, "A,B"); }), invalidChar(","));
  // The first offending character is named.
  EXPECT_EQ(run([&] { return nameValid(e, "a1,"); }), invalidChar("1"));
}

// Unlike a name, a city may hold digits but no hyphen. The first text is the hyphenated one
// further down without its hyphen, which shows that the accent isn't what gets refused.
TEST_F(FieldValidateTest, TextCityRule) {
  EXPECT_EQ(run([&] { return textValid(e, "Rivières", ST_CITY); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "St. John's 2", ST_CITY); }), "");
  // Refused at the hyphen; the è passes as a high character.
  EXPECT_EQ(run([&] { return textValid(e, "Trois-Rivières", ST_CITY); }), invalidChar("-"));
  EXPECT_EQ(run([&] { return cityValid(e, "A/B"); }), invalidChar("/"));
}

// A mark skips the character rules altogether: the second text is made of characters that the
// general set refuses.
TEST_F(FieldValidateTest, TextMarkAcceptsAnything) {
  EXPECT_EQ(run([&] { return textValid(e, "X", ST_MARK); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "+%$#", ST_MARK); }), "");
}

TEST_F(FieldValidateTest, StreetRule) {
  // A slash or pound sign is fine inside the text and refused at its ends. An ampersand has an end
  // rule too, but inside it falls to the character set. Brackets are one-sided: "12 Main)" passes.
  // C/O and A/S are found in either case, and the form with a blank after it is looked for first:
  // "c/o Bob" contains both forms, and the message quotes "C/O " with the blank.
  const std::vector<Case> cases = {
      {"123 Main St., Apt #4 (rear)", ""},
      {"12/B Rue Élise", ""},
      {"-12 Main", "Can't have leading or trailing hyphen."},
      {"12 Main-", "Can't have leading or trailing hyphen."},
      {"'12 Main'", invalidChar("'")},  // the street set has no apostrophe
      {"/12 Main", "Can't have leading or trailing slash."},
      {"12 Main/", "Can't have leading or trailing slash."},
      {"&12 Main", "Can't have leading or trailing ampersand."},
      {"#12 Main", "Can't have leading or trailing pound symbol."},
      {"12 Main #", "Can't have leading or trailing pound symbol."},
      {")12 Main", "Can't have leading right bracket."},
      {"12 Main)", ""},
      {"(12) Main", ""},
      {"12 Main (", "Can't have trailing left bracket."},
      {"12 Main & Co", invalidChar("&")},
      {"123 Main St c/o Bob", "Invalid string: C/O "},
      {"123 Main St C/O", "Invalid string: C/O"},
      {"123 Main a/s Bob", "Invalid string: A/S "},
      {"Box 12 A/S2", "Invalid string: A/S"},
      {"12 Main, c/oX", "Invalid string: C/O"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run([&] { return textValid(e, c.text, ST_STREET); }), c.message) << c.text;
    EXPECT_EQ(run([&] { return streetValid(e, c.text); }), c.message) << c.text;
  }
  // Checks run in order: hyphen before slash, character rule before markers.
  EXPECT_EQ(run([&] { return streetValid(e, "-12 Main/"); }), "Can't have leading or trailing hyphen.");
  // The text breaks two rules, the marker at its start and the exclamation mark at its end. The
  // character is named, so the marker search comes later.
  EXPECT_EQ(run([&] { return streetValid(e, "c/o Bob!"); }), invalidChar("!"));
}

TEST_F(FieldValidateTest, CareOfRule) {
  // Compared with the street rule, an apostrophe and an inner ampersand are allowed here, while
  // the pound sign, comma and brackets are not. The apostrophe therefore needs an end rule of its
  // own, which the street rule has no use for.
  const std::vector<Case> cases = {
      {"Jean O'Neil & Sons", ""},
      {"-Bob", "Can't have leading or trailing hyphen."},
      {"'Bob", "Can't have leading or trailing apostrophe."},
      {"Bob'", "Can't have leading or trailing apostrophe."},
      {"/Bob", "Can't have leading or trailing slash."},
      {"Bob&", "Can't have leading or trailing ampersand."},
      {"#Bob", invalidChar("#")},    // no pound rule, and no pound in the set
      {"Bob (Jr)", invalidChar("(")},
      {"Bob, Jr", invalidChar(",")},
      {"c/o Bob", "Invalid string: C/O "},
      {"C/O Bob", "Invalid string: C/O "},
      {"Bob A/S", "Invalid string: A/S"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run([&] { return textValid(e, c.text, ST_CARE_OF); }), c.message) << c.text;
    EXPECT_EQ(run([&] { return careOfLineValid(e, c.text); }), c.message) << c.text;
  }
}

TEST_F(FieldValidateTest, CanadianPostalCode) {
  // One blank in the middle is dropped before counting, not every blank: "K1A 0B " still counts
  // six characters and fails on the format, whereas removing both blanks would leave five and give
  // the length message. Characters are counted and not bytes: É1A0B1 is seven bytes long, yet it
  // is the format that refuses it.
  const std::vector<Case> cases = {
      {"K1A 0B1", ""},
      {"k1a0b1", ""},
      {"K1A0B1", ""},
      {"K1A-0B1", "Postal Code must be six characters."},
      {"K1A  0B1", "Postal Code must be six characters."},
      {"K1A0B", "Postal Code must be six characters."},
      {"K1A0B12", "Postal Code must be six characters."},
      {"11A0B1", "The format of Postal Code must be ANANAN."},
      {"KAA0B1", "The format of Postal Code must be ANANAN."},
      {"K1A0BB", "The format of Postal Code must be ANANAN."},
      {"K1A 0B ", "The format of Postal Code must be ANANAN."},
      {"É1A0B1", "The format of Postal Code must be ANANAN."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run([&] { return textValid(e, c.text, ST_POSTAL_CODE); }), c.message) << c.text;
    EXPECT_EQ(run([&] { return postalCodeValid(e, c.text); }), c.message) << c.text;
  }
}

TEST_F(FieldValidateTest, USZipCode) {
  // Length is tested before format. "12345 6789" has its ten characters and so gets as far as the
  // format message, while nine digits without a hyphen stop at the length.
  const std::vector<Case> cases = {
      {"12345-6789", ""},
      {"12345", "US Zip Code (5 + 4) must be ten characters."},
      {"123456789", "US Zip Code (5 + 4) must be ten characters."},
      {"12345 6789", "The format of US Zip Code (5 + 4) must be 99999-9999."},
      {"1234A-6789", "The format of US Zip Code (5 + 4) must be 99999-9999."},
      {"12345-678X", "The format of US Zip Code (5 + 4) must be 99999-9999."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run([&] { return textValid(e, c.text, ST_US_ZIP); }), c.message) << c.text;
    EXPECT_EQ(run([&] { return USZipCode5Plus4Valid(e, c.text); }), c.message) << c.text;
  }
}

TEST_F(FieldValidateTest, InternationalPhoneAndPostalCode) {
  // The set is digits, brackets, period, hyphen and x in either case for an extension. It has no
  // blank and no plus sign, so a number in the usual +44 notation is refused.
  EXPECT_EQ(run([&] { return textValid(e, "(44)20.7946-0958x12", ST_INTL_PHONE); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "44-20-7946-0958X1", ST_INTL_PHONE); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "44 20", ST_INTL_PHONE); }), invalidChar(" "));
  EXPECT_EQ(run([&] { return textValid(e, "44+20", ST_INTL_PHONE); }), invalidChar("+"));
  EXPECT_EQ(run([&] { return InternationalPhoneValid(e, "4420é"); }), invalidChar("é"));  // no high set

  // Letters of either case, digits and the hyphen pass. High characters don't, in contrast to the
  // name and city rules.
  EXPECT_EQ(run([&] { return textValid(e, "SW1A-1AA", ST_INTL_POSTAL_CODE); }), "");
  EXPECT_EQ(run([&] { return textValid(e, "sw1a1aa", ST_INTL_POSTAL_CODE); }), "");
  // A blank is not in the set; the message has a colon.
  EXPECT_EQ(run([&] { return textValid(e, "SW1A 1AA", ST_INTL_POSTAL_CODE); }), invalidCharColon(" "));
  EXPECT_EQ(run([&] { return InternationalPostalCodeValid(e, "Ü1234"); }), invalidCharColon("Ü"));
}

TEST_F(FieldValidateTest, EmailOrderOfChecks) {
  // Each refusal names the first check that fails, so the order is part of the rule: characters,
  // an at sign present, something before it, something after it, no period beside it, no second at
  // sign, no period at the end, no double period, a period after the at sign. In
  // "john.doe@example" the period before the at sign doesn't satisfy the last check.
  const std::vector<Case> cases = {
      {"john.doe@example.com", ""},
      {"j_d-1@mail.example.ca", ""},
      {"jérôme@exemple.ca", ""},
      {"john doe@example.com", invalidCharColon(" ")},
      {"john+x@example.com", invalidCharColon("+")},
      {"john+x", invalidCharColon("+")},  // the character rule comes first
      {"john.example.com", "Email must contain 1 and only 1 {@} At Sign."},
      {"@example.com", "Email must contain at least 1 character before {@} At Sign."},
      {"john@", "Email must contain at least 1 character after {@} At Sign."},
      {"john@.example.com", "Email must not have any {.} period adjacent to the {@} At Sign."},
      {"john.@example.com", "Email must not have any {.} period adjacent to the {@} At Sign."},
      {"john@example@com", "Email must contain 1 and only 1 {@} At Sign."},
      {"john@@example.com", "Email must contain 1 and only 1 {@} At Sign."},
      {"john@example.com.", "Email must not end with {.} Period."},
      {"john..doe@example.com", "Email must not contain {..} Adjacent Periods."},
      {"john@example..com", "Email must not contain {..} Adjacent Periods."},
      {"john.doe@example", "Email must contain at least 1 {.} Period following {@} At Sign."},
      // Order: "@." is tested before the second at sign, which is tested before the end period.
      {"a@.b@c", "Email must not have any {.} period adjacent to the {@} At Sign."},
      {"a@b@c.", "Email must contain 1 and only 1 {@} At Sign."},
      {"a..b@c.", "Email must not end with {.} Period."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run([&] { return textValid(e, c.text, ST_EMAIL); }), c.message) << c.text;
    EXPECT_EQ(run([&] { return emailValid(e, c.text); }), c.message) << c.text;
  }
}

// ---------------------------------------------------------------- amounts

TEST_F(FieldValidateTest, MoneyRule) {
  // By hand (no sources), not a spouse field.
  EXPECT_EQ(run([&] { return moneyValid(e, "1234.56", 0, 0, false); }), "");
  EXPECT_EQ(run([&] { return moneyValid(e, "1,234.56", 0, 0, false); }), "");  // group separator ","
  // A currency sign isn't stripped the way the group separator is; it stays in the text and makes
  // it no number.
  EXPECT_EQ(run([&] { return moneyValid(e, "$5", 0, 0, false); }), "Amount must be a number.");
  EXPECT_EQ(run([&] { return moneyValid(e, "12.3456789", 0, 0, false); }), "Amount must be a number.");
  EXPECT_EQ(run([&] { return moneyValid(e, "5%", 0, 0, false); }), "Amount must be a number.");
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", 0, 0, false); }), "Amount in this field can't be negative.");
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", ST_NEGATIVE, 0, false); }), "");
  // The subtype decides whether a minus is allowed. ST_SHARE_NEGATIVE lifts the refusal just as
  // ST_NEGATIVE does, while ST_SHARE in the next check keeps it.
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", ST_SHARE_NEGATIVE, 0, false); }), "");
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", ST_SHARE, 0, false); }), "Amount in this field can't be negative.");
  // The separator is taken out before the text is judged. Left in, this would fail as not a number
  // instead of as negative.
  EXPECT_EQ(run([&] { return moneyValid(e, "-1,000", 0, 0, false); }), "Amount in this field can't be negative.");
}

TEST_F(FieldValidateTest, NegativeAmountsOfComputedAndSpouseFields) {
  // The last two arguments of the amount rules are the number of source fields and the spouse
  // mark. A spouse field with sources counts as computed only while there are two returns, so
  // taxpayerNumber changes the answer for the same text.
  e.taxpayerNumber = 1;
  // A computed field takes a negative value...
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", 0, 2, false); }), "");
  // ...except a spouse field while the return is single.
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", 0, 2, true); }), "Amount in this field can't be negative.");
  // One source is as good as two: what matters is whether there are any. The number rule handles
  // spouse fields like the money rule, with its own wording.
  EXPECT_EQ(run([&] { return numberValid(e, "-5", 0, 1, true); }), "Number in this field can't be negative.");
  // A subtype that allows negatives wins over the spouse field's restriction in a single return.
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", ST_NEGATIVE, 2, true); }), "");
  // A spouse field entered by hand is still refused.
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", 0, 0, true); }), "Amount in this field can't be negative.");
  e.taxpayerNumber = 2;
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", 0, 2, true); }), "");
  // The second return doesn't help a field without sources; it is still entered by hand and keeps
  // the sign rule.
  EXPECT_EQ(run([&] { return moneyValid(e, "-5", 0, 0, true); }), "Amount in this field can't be negative.");
}

TEST_F(FieldValidateTest, NumberAndPercentRules) {
  EXPECT_EQ(run([&] { return numberValid(e, "12", 0, 0, false); }), "");
  EXPECT_EQ(run([&] { return numberValid(e, "1,200", 0, 0, false); }), "");
  EXPECT_EQ(run([&] { return numberValid(e, "12 kg", 0, 0, false); }), "Field must be a number.");
  EXPECT_EQ(run([&] { return numberValid(e, "-3", 0, 0, false); }), "Number in this field can't be negative.");
  EXPECT_EQ(run([&] { return numberValid(e, "-3", ST_NEGATIVE, 0, false); }), "");
  EXPECT_EQ(run([&] { return percentValid(e, "12.5%", 0, 0, false); }), "");
  // The percent sign is removed wherever it stands, not just at the end.
  EXPECT_EQ(run([&] { return percentValid(e, "%50", 0, 0, false); }), "");
  EXPECT_EQ(run([&] { return percentValid(e, "abc%", 0, 0, false); }), "Field must be a number.");
  EXPECT_EQ(run([&] { return percentValid(e, "-5%", 0, 0, false); }), "Number in this field can't be negative.");
  // The percent rule honours the subtypes that allow a minus, as the money rule does.
  EXPECT_EQ(run([&] { return percentValid(e, "-5%", ST_SHARE_NEGATIVE, 0, false); }), "");
}

// An amount's whole part holds at most 13 digits: a double keeps every cent of
// it, and no figure computed from such amounts overflows to infinity.
TEST_F(FieldValidateTest, AmountsOfMoreThanThirteenWholeDigitsAreRefused) {
  const std::string kAmount = "Amount in this field can't have more than 13 digits before the decimal point.";
  // Number and percent fields share this wording; money fields say "Amount" instead.
  const std::string kNumber = "Number in this field can't have more than 13 digits before the decimal point.";
  // 309 digits and the terminating null fit with room to spare.
  char dblMax[400];
  // The largest finite double written out in full. It still parses to a finite value, so the digit
  // limit has to refuse it, unlike the 400 nines at the end of the test.
  std::snprintf(dblMax, sizeof dblMax, "%.0f", 1.7976931348623157e308);  // 309 digits, and numeric
  struct Bound {
    std::string text;
    bool refused;
  };
  // Only significant whole digits count. Separators, the sign, decimals and leading zeros don't:
  // 0009999999999999 has sixteen digits, of which thirteen count, and passes. 10000000000000 has
  // fourteen and is refused.
  const std::vector<Bound> cases = {
      {"9999999999999.99", false},        {"9,999,999,999,999.99", false}, {"0009999999999999", false},
      {"-9999999999999.99", false},       {"10000000000000", true},        {"10,000,000,000,000.00", true},
      {"100000000000000000000", true},    {dblMax, true},                  {"-10000000000000", true},
  };
  for (const Bound& c : cases) {
    SCOPED_TRACE(c.text);
    // ST_NEGATIVE keeps the sign rule out of the way, so that the rows with a minus reach the
    // digit limit.
    EXPECT_EQ(run([&] { return moneyValid(e, c.text, ST_NEGATIVE, 0, false); }), c.refused ? kAmount : "");
    EXPECT_EQ(run([&] { return numberValid(e, c.text, ST_NEGATIVE, 0, false); }), c.refused ? kNumber : "");
    EXPECT_EQ(run([&] { return percentValid(e, c.text + "%", ST_NEGATIVE, 0, false); }), c.refused ? kNumber : "");
  }
  // Not a number stays that refusal: 400 nines read as infinity.
  EXPECT_EQ(run([&] { return moneyValid(e, std::string(400, '9'), 0, 0, false); }), "Amount must be a number.");
}

// A value from outside the editor meets the same rules without an alert of
// its own: its caller names every refusal in one.
TEST_F(FieldValidateTest, OutsideAmountsMeetTheTypeRuleQuietly) {
  FieldData box(nullptr, "box14", FT_MONEY, 0);
  box.pageNum = 1;  // on the form's page: the user types into it
  FieldData text(nullptr, "name", FT_TEXT, 0);
  const std::vector<Case> cases = {
      {"52000.00", ""},
      {"", ""},
      {"   ", ""},
      {"-52000.00", "Amount in this field can't be negative."},
      {"1e400", "Amount must be a number."},
      {std::string(400, '9'), "Amount must be a number."},
      {"nan", "Amount must be a number."},
      {"fifty", "Amount must be a number."},
      {"12345678901234567890", "Amount must be a number."},
      {"100000000000000000000", "Amount in this field can't have more than 13 digits before the decimal point."},
  };
  // A field on no page is the program's own (a loss held back): any sign.
  FieldData own(nullptr, "line141_1", FT_MONEY, 0);
  // A value planted to be found again. The outside check gets its text as an argument and must not
  // disturb the edit that validValue holds.
  e.validValue = "kept";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The message comes back as the return value here. That is why the test compares it directly
    // instead of going through run, which expects an alert.
    EXPECT_EQ(outsideAmountRefusal(e, box, c.text), c.message);
    EXPECT_EQ(outsideAmountRefusal(e, text, c.text), "") << "only amounts are judged";
    // Of these texts only the negative amount is judged differently for a field on no page; a text
    // that isn't a number is still refused. Reading the first character of the empty row is well
    // defined, since a std::string yields a null character there.
    EXPECT_EQ(outsideAmountRefusal(e, own, c.text), c.text[0] == '-' ? "" : c.message);
  }
  EXPECT_TRUE(platform.alerts.empty());
  EXPECT_EQ(e.validValue, "kept");
  // The refusal isn't recorded in the engine either, so a later look at lastRefusal can't mistake
  // it for one of the editor's.
  EXPECT_TRUE(e.lastRefusal.empty());
}

// Every type has its own rule from outside, the editor's type rule without
// its alert: date parts and codes by theirs; a text only by its length, which
// the road cuts.
TEST_F(FieldValidateTest, OutsideValuesMeetTheirFieldsOwnRule) {
  struct T {
    int type;
    std::string text;
    const char* message;
  };
  // A minus zero is not negative and passes the money rule. The two texts at the end would be
  // refused in the editor's street rule or for their length, but as plain text from outside they
  // meet no refusal.
  const std::vector<T> cases = {
      {FT_YEAR, "1980", ""},
      {FT_YEAR, "1980.5", ""},  // decimals are dropped, as the editor drops them
      {FT_YEAR, "nan", "Year must be a number."},
      {FT_YEAR, "inf", "Year must be a number."},
      {FT_YEAR, "fifty", "Year must be a number."},
      {FT_YEAR, "1e400", "Year must be a number."},
      {FT_YEAR, "-5", "Not a valid year."},
      {FT_YEAR, "99999", "Not a valid year."},
      {FT_MONTH, "13", "Not a valid month."},
      {FT_MONTH, "12.9", ""},
      {FT_DAY, "0", "Not a valid day."},
      {FT_YEAR2, "100", "Not a valid year (last 2 digits)."},
      {FT_SIN, "046 454 286", "SIN must be a number."},
      {FT_SIN, "046-454-286", ""},
      {FT_PHONE, "(055) 555-0199", "Area code of telephone number is not valid."},
      {FT_BUSINESS_NUMBER, "123456789RP0001", ""},
      {FT_BUSINESS_NUMBER, "123456789", "Account Number must be fifteen digits."},
      {FT_TAX_SHELTER, "TS123456", ""},
      {FT_MONEY, "-0", ""},
      {FT_MONEY, "-0.00", ""},
      {FT_YEAR, "", ""},
      {FT_TEXT, std::string(kMaxFieldText + 1, 'a'), ""},
      {FT_TEXT, "C/O Pat", ""},
  };
  for (const T& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.text.substr(0, 20));
    FieldData f(nullptr, "f", c.type, 0);
    // Places the field on the form's page. Off the page it would count as the program's own.
    f.pageNum = 1;
    EXPECT_EQ(outsideRefusal(e, f, c.text), c.message);
    // The editor's type rule says the same, with its alert.
    if (c.type != FT_TEXT && !c.text.empty()) {
      // enterValid takes its text from the engine and not from an argument, so it has to be stored
      // first. Text fields and empty values are left out of this comparison.
      e.validValue = c.text;
      // Only the verdicts are compared; the editor's alert goes to the platform and isn't examined
      // here.
      EXPECT_EQ(enterValid(e, f), std::string(c.message).empty());
    }
  }
  std::string text(kMaxFieldText + 3, 'a');
  // The two bytes of é land on the last byte within the limit and the first one past it. A cut at
  // exactly 65,536 bytes would keep half the letter, so the cut has to step back and leaves
  // 65,535.
  text.replace(kMaxFieldText - 1, 2, "\xC3\xA9");  // a character across the limit
  EXPECT_TRUE(cutToFieldLimit(text));
  EXPECT_EQ(text.size(), kMaxFieldText - 1);
  // The result tells whether anything was cut. A text already within the limit reports false, so
  // cutting twice does no more than cutting once.
  EXPECT_FALSE(cutToFieldLimit(text));
}

// A slip's share is a percentage of the amounts: 100 at most, so that 97060
// can't multiply the income.
TEST_F(FieldValidateTest, ShareOfASlipIsAtMost100) {
  const char* const kOver = "Percentage in this field can't be greater than 100.";
  // 100 itself is allowed with or without the percent sign, and 100.01 is the nearest refusal.
  // "1,000" shows that the separator is out before the comparison; the negative row shows that the
  // general percent rule still applies to a share.
  const std::vector<Case> cases = {
      {"50", ""},       {"100", ""},     {"100%", ""},     {"0", ""},          {"33.33", ""},
      {"97060", kOver}, {"100.01", kOver}, {"1,000", kOver}, {"101%", kOver},
      {"-5", "Number in this field can't be negative."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FieldData share(nullptr, "percentage", FT_PERCENT, ST_SHARE_PERCENT);
    e.validValue = c.text;
    EXPECT_EQ(run([&] { return validate_call(e, share); }), c.message);
    // Other percent fields (rates) keep taking any size.
    FieldData rate(nullptr, "rate", FT_PERCENT, 0);
    // Stored again so that the rate is judged on the same text, whatever the first call left in
    // the engine.
    e.validValue = c.text;
    // Only the rows over 100 are repeated. They are the ones where the subtype makes the
    // difference, since a negative rate is refused like a negative share.
    if (c.message == kOver) EXPECT_EQ(run([&] { return validate_call(e, rate); }), "");
  }
}

// The return file keeps at most kMaxFieldText bytes of a field: a longer entry
// is refused whatever the field's type, instead of being cut on save.
TEST_F(FieldValidateTest, EntryLongerThanTheFileKeepsIsRefused) {
  const std::string kTooLong = "Text in this field can't be longer than 65536 bytes.";
  // The message spells the limit out as a number, so a changed constant has to stop the test here
  // instead of failing every row below.
  ASSERT_EQ(kMaxFieldText, 65536u);
  struct L {
    int type;
    int sub;
    std::string text;
    std::string message;
  };
  // The first two rows sit on either side of the limit. The plain field has no rule for its
  // content, which shows that the length is checked apart from the type. The money row consists of
  // digits, yet gets the length message and not one about its number.
  const std::vector<L> cases = {
      {FT_TEXT, ST_NAME, std::string(kMaxFieldText, 'a'), ""},
      {FT_TEXT, ST_NAME, std::string(kMaxFieldText + 1, 'a'), kTooLong},
      {FT_TEXT, 0, std::string(10u << 20, 'a'), kTooLong},  // 10 MB
      {FT_PLAIN, 0, std::string(kMaxFieldText + 1, 'x'), kTooLong},
      {FT_MONEY, 0, std::string(kMaxFieldText + 1, '1'), kTooLong},
  };
  // The loop adds one more letter when the size is exactly 65,536, and so ends at 65,538 bytes.
  std::string multibyte;  // 32,769 two-byte letters: 65,538 bytes
  while (multibyte.size() <= kMaxFieldText) multibyte += "\xC3\xA9";
  for (const L& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " of " + std::to_string(c.text.size()) + " bytes");
    FieldData f(nullptr, "f", c.type, c.sub);
    e.validValue = c.text;
    EXPECT_EQ(run([&] { return enterValid(e, f); }), c.message);
  }
  FieldData name(nullptr, "last_name", FT_TEXT, ST_NAME);
  e.validValue = multibyte;
  // Half as many letters as bytes: counted in characters, this name would be well within the
  // limit. Bytes are what counts.
  EXPECT_EQ(run([&] { return enterValid(e, name); }), kTooLong);
}

// A refused character is quoted in the message; a control character shows as
// an escape, not as a line break or a raw byte in the alert.
TEST_F(FieldValidateTest, RefusedControlCharactersAreShownEscaped) {
  // The null character needs the string built with an explicit length, or the text would end at
  // "Smith". The last row holds U+0085, which takes two bytes but is shown as \x85: the escape
  // names the character and not its bytes.
  const std::vector<Case> cases = {
      {"Smith\nJones", invalidChar("\\n")},
      {"Smith\tJones", invalidChar("\\t")},
      {"Smith\rJones", invalidChar("\\r")},
      {std::string("Smith\0", 6), invalidChar("\\x00")},
      {"a\x1B[2J", invalidChar("\\x1B")},
      {"a\x7F", invalidChar("\\x7F")},
      {"a\xC2\x85", invalidChar("\\x85")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run([&] { return nameValid(e, c.text); }), c.message);
  }
  // Escaping applies to the wording with the colon as well, and in the next check to the telephone
  // rule.
  EXPECT_EQ(run([&] { return emailValid(e, "a\nb@example.com"); }), invalidCharColon("\\n"));
  EXPECT_EQ(run([&] { return InternationalPhoneValid(e, "555\x01"); }), invalidChar("\\x01"));
}

TEST_F(FieldValidateTest, AmountsUseTheEnginesGroupSeparator) {
  // Makes the blank the group separator. The comma then has no special meaning and spoils the
  // number, while the period still marks the decimals.
  e.setSeparators(" ", ",");
  EXPECT_EQ(run([&] { return moneyValid(e, "1 234.56", 0, 0, false); }), "");
  EXPECT_EQ(run([&] { return moneyValid(e, "1,234.56", 0, 0, false); }), "Amount must be a number.");
}

// ---------------------------------------------------------------- numbers

TEST_F(FieldValidateTest, SINRule) {
  // The order is number, length, check digit. "---" loses its hyphens and becomes empty, which
  // isNumeric accepts, so it is the length that refuses it. "12345.678" is a number of nine
  // characters and likewise stops at the length, because nine digits are needed.
  const std::vector<Case> cases = {
      {"046454286", ""},
      {"046-454-286", ""},    // hyphens are removed
      {"-046454286-", ""},
      {"46454286", "SIN must be 9 digits long."},  // a check digit that fits makes no SIN of 8 digits
      {"12345674", "SIN must be 9 digits long."},
      {"00000002", "SIN must be 9 digits long."},
      {"12345.678", "SIN must be 9 digits long."},  // a number, but not nine digits
      {"046 454 286", "SIN must be a number."},  // blanks stay
      {"04645428A", "SIN must be a number."},
      {"1", "SIN must be 9 digits long."},
      {"0464542860", "SIN must be 9 digits long."},
      {"---", "SIN must be 9 digits long."},
      {"046454287", "SIN failed mod 10 test:6<>7."},
      {"123456785", "SIN failed mod 10 test:2<>5."},
      {"046-454-280", "SIN failed mod 10 test:6<>0."},
  };
  for (const Case& c : cases) EXPECT_EQ(run([&] { return SINValid(e, c.text); }), c.message) << c.text;
}

TEST_F(FieldValidateTest, SINMessageFormat) {
  // "%@%i%@%i%@": the computed check digit, "<>", the entered last digit.
  EXPECT_EQ(mod10("012345675"), 4);
  EXPECT_EQ(run([&] { return SINValid(e, "012345675"); }), "SIN failed mod 10 test:4<>5.");
  EXPECT_EQ(run([&] { return SINValid(e, "012345674"); }), "");
  // All counted digits are 0, so the computed side of the message is a plain 0.
  EXPECT_EQ(run([&] { return SINValid(e, "000000002"); }), "SIN failed mod 10 test:0<>2.");
}

TEST_F(FieldValidateTest, PINRule) {
  // Hyphens aren't removed here as they are from a SIN. The limit is tested last, after the check
  // digit, so a number has to carry a correct check digit before it can be refused as too large.
  const std::vector<Case> cases = {
      {"12345674", ""},
      {"1234567A", "AgriStability and AgriInvest Programs PIN must be a number."},
      {"1234-5674", "AgriStability and AgriInvest Programs PIN must be a number."},
      {"1234567", "AgriStability and AgriInvest Programs PIN must be 8 digits long."},
      {"123456741", "AgriStability and AgriInvest Programs PIN must be 8 digits long."},
      {"12345675", "AgriStability and AgriInvest Programs PIN failed mod 10 test:4<>5."},
      // 30000000 itself fails its check digit (the Luhn digit of 3000000 is 4).
      {"30000000", "AgriStability and AgriInvest Programs PIN failed mod 10 test:4<>0."},
      // Correct check digit, above the limit.
      {"30000004", "AgriStability and AgriInvest Programs PIN can't be greater than 30000000."},
      {"99999997", "AgriStability and AgriInvest Programs PIN can't be greater than 30000000."},
  };
  for (const Case& c : cases) EXPECT_EQ(run([&] { return NISAPINValid(e, c.text); }), c.message) << c.text;
  // Seven nines, each 9 whether doubled or not, sum to 63, hence 7. This confirms that 99999997 is
  // stopped by the limit and not by its check digit.
  EXPECT_EQ(mod10_1("99999997"), 7);
}

TEST_F(FieldValidateTest, PhoneRule) {
  // Brackets, hyphens and blanks are removed and periods aren't. The area code is simply the first
  // three digits left, and codes such as 055 and 099 are refused. Ten digits are a minimum and not
  // an exact length.
  const std::vector<Case> cases = {
      {"1-416-555-0199", ""},  // 11 digits, area code 141
      {"(416) 555-0199", ""},
      {"4165550199", ""},
      {"416555019912", ""},    // longer numbers pass
      {"(055) 555-0199", "Area code of telephone number is not valid."},
      {"099-555-0199", "Area code of telephone number is not valid."},
      {"416.555.0199", "Telephone number must be a number."},
      {"416-555-01x9", "Telephone number must be a number."},
      {"416-555-019", "Telephone number must be 10 digits."},
  };
  for (const Case& c : cases) EXPECT_EQ(run([&] { return phoneNumberValid(e, c.text); }), c.message) << c.text;
}

TEST_F(FieldValidateTest, DateParts) {
  EXPECT_EQ(run([&] { return yearValid(e, "1950"); }), "");
  // 999 and 10000 are the nearest values outside the four-digit range.
  EXPECT_EQ(run([&] { return yearValid(e, "999"); }), "Not a valid year.");
  EXPECT_EQ(run([&] { return yearValid(e, "10000"); }), "Not a valid year.");
  EXPECT_EQ(run([&] { return yearValid(e, "19x0"); }), "Year must be a number.");
  // The two-digit year includes 0, whereas month and day begin at 1.
  EXPECT_EQ(run([&] { return year2dValid(e, "00"); }), "");
  EXPECT_EQ(run([&] { return year2dValid(e, "99"); }), "");
  EXPECT_EQ(run([&] { return year2dValid(e, "100"); }), "Not a valid year (last 2 digits).");
  EXPECT_EQ(run([&] { return year2dValid(e, "-1"); }), "Not a valid year (last 2 digits).");
  EXPECT_EQ(run([&] { return year2dValid(e, "'17"); }), "Year must be a number.");
  EXPECT_EQ(run([&] { return monthValid(e, "0"); }), "Not a valid month.");
  EXPECT_EQ(run([&] { return monthValid(e, "12.9"); }), "");  // month 12
  EXPECT_EQ(run([&] { return monthValid(e, "13"); }), "Not a valid month.");
  EXPECT_EQ(run([&] { return monthValid(e, "Jan"); }), "Month must be a number.");
  EXPECT_EQ(run([&] { return dayValid(e, "31"); }), "");  // whatever the month
  EXPECT_EQ(run([&] { return dayValid(e, "32"); }), "Not a valid day.");
  EXPECT_EQ(run([&] { return dayValid(e, "0"); }), "Not a valid day.");
  EXPECT_EQ(run([&] { return dayValid(e, "1st"); }), "Day must be a number.");
}

TEST_F(FieldValidateTest, IdentificationNumbers) {
  EXPECT_EQ(run([&] { return PartnerNumValid(e, "123456789"); }), "");
  EXPECT_EQ(run([&] { return PartnerNumValid(e, "12345678"); }), "Partnership Number must be nine digits.");
  // Nine characters with a blank among them: the length is met, so the format has to refuse it.
  EXPECT_EQ(run([&] { return PartnerNumValid(e, "1234 6789"); }),
            "The format of Partnership Number must be NNNNNNNNN.");
  EXPECT_EQ(run([&] { return PartnerNumDualValid(e, "12345678A"); }),
            "The format of Partnership Number must be NNNNNNNNN.");
  EXPECT_EQ(run([&] { return BusinessNumValid(e, "123456789RT0001"); }), "");
  EXPECT_EQ(run([&] { return BusinessNumValid(e, "123456789rt0001"); }), "");
  // Blanks are not removed, which makes this seventeen characters; without them the same number
  // passes.
  EXPECT_EQ(run([&] { return BusinessNumValid(e, "123456789 RT 0001"); }), "Account Number must be fifteen digits.");
  EXPECT_EQ(run([&] { return BusinessNumValid(e, "123456789R10001"); }),
            "The format of Account Number must be NNNNNNNNNAANNNN (9Ns-2As-4Ns).");
  EXPECT_EQ(run([&] { return TaxShelterNumValid(e, "TS123456"); }), "");
  EXPECT_EQ(run([&] { return TaxShelterNumValid(e, "ts123456"); }), "");
  EXPECT_EQ(run([&] { return TaxShelterNumValid(e, "TS12345"); }), "Tax Shelter Number must be eight digits.");
  // Eight characters, but a digit stands where the second letter belongs.
  EXPECT_EQ(run([&] { return TaxShelterNumValid(e, "T1234567"); }),
            "The format of Tax Shelter Number must be AANNNNNN (2As-6Ns).");
  // The é counts as one character. Counted in bytes the text would be nine long and give the
  // length message instead.
  EXPECT_EQ(run([&] { return TaxShelterNumValid(e, "TSé23456"); }),
            "The format of Tax Shelter Number must be AANNNNNN (2As-6Ns).");
}

// ---------------------------------------------------------------- dispatch

TEST_F(FieldValidateTest, EnterValidDispatchesByType) {
  struct D {
    int type;
    int sub;
    const char* text;
    const char* message;
  };
  // A bad sample per type gives a message that belongs to that type's rule, so a wrong branch
  // shows up at once. The last two rows are type numbers without a rule, which accept whatever
  // they are given.
  const std::vector<D> cases = {
      {FT_TEXT, ST_NAME, "John2", "Invalid character \"2\" found in last field entered."},
      {FT_TEXT, ST_MARK, "X", ""},
      {FT_MONEY, 0, "-5", "Amount in this field can't be negative."},
      {FT_MONEY, ST_NEGATIVE, "-5", ""},
      {FT_NUMBER, 0, "x", "Field must be a number."},
      {FT_PERCENT, 0, "50%", ""},
      {FT_PLAIN, 0, "anything +%$", ""},
      {FT_SIN, 0, "046454287", "SIN failed mod 10 test:6<>7."},
      {FT_YEAR, 0, "999", "Not a valid year."},
      {FT_YEAR2, 0, "100", "Not a valid year (last 2 digits)."},
      {FT_MONTH, 0, "0", "Not a valid month."},
      {FT_DAY, 0, "32", "Not a valid day."},
      {FT_PHONE, 0, "(055) 555-0199", "Area code of telephone number is not valid."},
      {FT_PIN, 0, "30000000", "AgriStability and AgriInvest Programs PIN failed mod 10 test:4<>0."},
      {FT_PARTNERSHIP, 0, "1", "Partnership Number must be nine digits."},
      {FT_PARTNERSHIP_DUAL, 0, "1", "Partnership Number must be nine digits."},
      {FT_BUSINESS_NUMBER, 0, "1", "Account Number must be fifteen digits."},
      {FT_TAX_SHELTER, 0, "1", "Tax Shelter Number must be eight digits."},
      {16, 0, "anything", ""},
      {99, 0, "anything", ""},
  };
  for (const D& c : cases) {
    FieldData f(nullptr, "f", c.type, c.sub);
    e.validValue = c.text;
    EXPECT_EQ(run([&] { return enterValid(e, f); }), c.message) << c.type << " " << c.text;
    // enterValid only judges. The entered text stays as it was after a refusal as well as after an
    // acceptance; changing it is left to validate_call.
    EXPECT_EQ(e.validValue, c.text);
  }
}

TEST_F(FieldValidateTest, ComputedFieldVersusSpouseFieldInSingleReturn) {
  e.taxpayerNumber = 1;
  FieldData src(nullptr, "line1", FT_MONEY, 0);
  FieldData computed(nullptr, "line2", FT_MONEY, 0);
  // A source field is what makes a field computed; no calculation has to run for the sign rule to
  // change. The map holds a pointer to src, which therefore has to outlive its use here.
  computed.calculationLocal.srcField.put(std::string_view("line1"), &src);
  e.validValue = "-5";
  EXPECT_EQ(run([&] { return enterValid(e, computed); }), "");

  FieldData spouse(nullptr, "line3", FT_MONEY, 0);
  spouse.calculationLocal.srcField.put(std::string_view("line1"), &src);
  // The same source as the field before, so this mark alone accounts for the different answer in a
  // single return.
  spouse.spouse_field = true;
  EXPECT_EQ(run([&] { return enterValid(e, spouse); }), "Amount in this field can't be negative.");

  e.taxpayerNumber = 2;
  EXPECT_EQ(run([&] { return enterValid(e, spouse); }), "");

  // A hand-entered field is refused either way.
  FieldData hand(nullptr, "line4", FT_MONEY, 0);
  EXPECT_EQ(run([&] { return enterValid(e, hand); }), "Amount in this field can't be negative.");
}

TEST_F(FieldValidateTest, ValidateCallRemovesGroupSeparatorsAfterAcceptance) {
  // No forms exist: the form rule accepts.
  FieldData money(nullptr, "m", FT_MONEY, 0);
  e.validValue = "1,234.56";
  EXPECT_EQ(run([&] { return validate_call(e, money); }), "");
  // The stored text is rewritten without separators once it is accepted, so whoever reads
  // validValue after validate_call gets a plain number.
  EXPECT_EQ(e.validValue, "1234.56");

  FieldData number(nullptr, "n", FT_NUMBER, 0);
  e.validValue = "1,200";
  EXPECT_EQ(run([&] { return validate_call(e, number); }), "");
  EXPECT_EQ(e.validValue, "1200");

  // A refused text keeps its separators.
  e.validValue = "-1,000";
  EXPECT_EQ(run([&] { return validate_call(e, money); }), "Amount in this field can't be negative.");
  // Keeping the separators on refusal leaves the user's text as typed. The check itself must
  // therefore work on a copy.
  EXPECT_EQ(e.validValue, "-1,000");

  // Percent and text fields keep theirs.
  FieldData percent(nullptr, "p", FT_PERCENT, 0);
  e.validValue = "1,000%";
  EXPECT_EQ(run([&] { return validate_call(e, percent); }), "");
  // The percent rule accepts a text with separators but leaves them in, so the value that follows
  // still holds the comma and the percent sign.
  EXPECT_EQ(e.validValue, "1,000%");
  FieldData text(nullptr, "t", FT_TEXT, 0);
  e.validValue = "1,000";
  EXPECT_EQ(run([&] { return validate_call(e, text); }), "");
  EXPECT_EQ(e.validValue, "1,000");
}

// ---------------------------------------------------------------- the form rule

// A copy whose rule records what it saw and refuses on demand.
class RuleCopy : public FormData {
 public:
  using FormData::FormData;
  int calls = 0;
  std::string seenValue;
  FieldData* seenField = nullptr;
  bool accept = true;
  // Sets the message itself, because validate_call adds none when the form rule refuses: run would
  // otherwise report a refusal without a message. The value is read during the call to catch what
  // the engine holds at that moment.
  bool form_validate(FieldData& field) override {
    ++calls;
    seenValue = eng().validValue;
    seenField = &field;
    if (!accept) eng().setMsgBox("Form rule says no.");
    return accept;
  }
};

class RuleForm : public FormBase {
 public:
  using FormBase::FormBase;
  // No fields or links are needed, since the test builds its field by hand.
  void init() override {}
  // Copies made by the form have the recording type too, in line with those the test adopts.
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<RuleCopy>(*this); }
};

TEST_F(FieldValidateTest, FormRuleRunsOnTheCopyShown) {
  auto owned = std::make_unique<RuleForm>(e.tp(0), "ZZVALIDATE");
  // Taken before the move below, after which the unique pointer is empty and the list owns the
  // form.
  RuleForm* form = owned.get();
  e.tp(0).allForms.add(std::move(owned));
  // The cast down holds because the object was created as a RuleCopy on the same line.
  auto* c0 = static_cast<RuleCopy*>(form->adopt(std::make_unique<RuleCopy>(*form)));
  auto* c1 = static_cast<RuleCopy*>(form->adopt(std::make_unique<RuleCopy>(*form)));
  // Everything below depends on copies being numbered in the order they were adopted, so a
  // mismatch ends the test.
  ASSERT_EQ(form->copy(0), c0);
  ASSERT_EQ(form->copy(1), c1);

  e.currTaxpayer = 0;
  e.currForm = "ZZVALIDATE";
  // Shows copy 1 while the field belongs to copy 0, so that the two possible choices of a rule can
  // be told apart.
  e.currFormIndex = 1;

  // The field belongs to copy 0 (as a child copy's field would not be the
  // copy shown); the rule of copy 1, the one shown, runs.
  FieldData money(c0, "amount", FT_MONEY, 0);
  e.validValue = "1,234.56";
  EXPECT_EQ(run([&] { return validate_call(e, money); }), "");
  EXPECT_EQ(c0->calls, 0);
  EXPECT_EQ(c1->calls, 1);
  EXPECT_EQ(c1->seenField, &money);
  EXPECT_EQ(c1->seenValue, "1234.56");  // the separators are out before the form rule

  // The form rule's refusal is the result, and its message the one alert.
  c1->accept = false;
  e.validValue = "5";
  EXPECT_EQ(run([&] { return validate_call(e, money); }), "Form rule says no.");
  // The counters are never reset: this is the second call, and the unchanged 2 in the later checks
  // proves that the rule wasn't reached.
  EXPECT_EQ(c1->calls, 2);

  // A refusal of the type rule never reaches the form rule.
  e.validValue = "-5";
  EXPECT_EQ(run([&] { return validate_call(e, money); }), "Amount in this field can't be negative.");
  EXPECT_EQ(c1->calls, 2);

  // enterValid alone does not call it.
  e.validValue = "5";
  EXPECT_EQ(run([&] { return enterValid(e, money); }), "");
  EXPECT_EQ(c1->calls, 2);

  // A copy index that does not exist: the form rule accepts.
  e.currFormIndex = 5;
  // Copy 1 is still set to refuse, so this acceptance shows that no other copy's rule steps in for
  // the one that doesn't exist.
  EXPECT_EQ(run([&] { return validate_call(e, money); }), "");
  EXPECT_EQ(c0->calls + c1->calls, 2);

  // Showing copy 0 switches to its rule.
  e.currFormIndex = 0;
  c0->accept = false;
  EXPECT_EQ(run([&] { return validate_call(e, money); }), "Form rule says no.");
  EXPECT_EQ(c0->calls, 1);
}

// ---------------------------------------------------------------- validateField

// Commits the pending edit: refuses it when told to, as the editor would.
class CommitPlatform : public HeadlessPlatform {
 public:
  // Set after construction, because the engine needs the platform's address first. Until then a
  // refusal does nothing.
  Engine* engine = nullptr;
  bool refuse = false;
  int blurs = 0;
  // Plays the editor's part: losing the focus commits the edit, and a refused edit leaves an alert
  // and the engine's error flag. The base class still runs, so whatever it does on a blur is kept.
  void forceBlur() override {
    HeadlessPlatform::forceBlur();
    ++blurs;
    if (refuse && engine) {
      engine->setMsgBox("Amount must be a number.");
      // This flag is how validateField learns of the refusal, since forceBlur returns nothing.
      engine->validationError = true;
    }
  }
};

TEST(FieldValidateCommit, CommitsThePendingEdit) {
  CommitPlatform platform;
  Engine e{configFor(&platform, kTestDataDir)};
  // Closes the circle between the two objects before the first blur.
  platform.engine = &e;

  // No input being edited: YES, and a stale flag is reset.
  e.validationError = true;
  EXPECT_TRUE(validateField(e));
  EXPECT_FALSE(e.validationError);
  EXPECT_TRUE(validateField1(e));
  // One blur for each call: validateField and validateField1 both commit the edit themselves.
  EXPECT_EQ(platform.blurs, 2);
  EXPECT_TRUE(platform.alerts.empty());

  platform.refuse = true;
  EXPECT_FALSE(validateField(e));
  EXPECT_FALSE(validateField1(e));
  EXPECT_EQ(platform.blurs, 4);
  // One alert per refused commit, the platform's own. Neither function adds a second.
  EXPECT_EQ(platform.alerts.size(), 2u);
}

// ---------------------------------------------------------------- dates, Space

TEST(ValidateDate, IsDate) {
  struct D {
    int y, m, d;
    bool ok;
  };
  // The leap-year rows cover the century rule: 2000 and 40000 divide by 400 and have a February
  // 29, 1900 and 40100 divide only by 100 and don't. Years start at 1 and aren't capped at four
  // digits, unlike the rule for year fields.
  const std::vector<D> cases = {
      {2017, 1, 1, true},   {2017, 12, 31, true}, {2016, 2, 29, true},  {2017, 2, 29, false},
      {2000, 2, 29, true},  {1900, 2, 29, false}, {2017, 4, 31, false}, {2017, 4, 30, true},
      {2017, 0, 1, false},  {2017, 13, 1, false}, {2017, 1, 0, false},  {2017, 1, 32, false},
      {2017, -1, 1, false}, {0, 1, 1, false},     {-5, 1, 1, false},    {1, 1, 1, true},
      {9999, 12, 31, true}, {40000, 2, 29, true}, {40100, 2, 29, false},
  };
  for (const D& c : cases) EXPECT_EQ(isDate(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;
}

TEST(ValidateDate, DateSerialIsLocalMidnight) {
  // 1950 lies before the epoch and gives a negative time. March 12 and November 5, 2017 are the
  // days on which clocks change in much of North America, where an hour added or lost would show
  // up as a midnight that is off.
  for (auto [y, m, d] : {std::tuple{2017, 12, 31}, std::tuple{1950, 2, 28}, std::tuple{2016, 2, 29},
                         std::tuple{2017, 3, 12}, std::tuple{2017, 11, 5}}) {
    std::time_t t = std::chrono::system_clock::to_time_t(DateSerial(y, m, d));
    std::tm tm{};
    // An assertion, because the fields of tm mean nothing if the conversion failed.
    ASSERT_NE(localtime_r(&t, &tm), nullptr);
    // tm counts years from 1900 and, in the next check, months from 0.
    EXPECT_EQ(tm.tm_year + 1900, y);
    EXPECT_EQ(tm.tm_mon + 1, m);
    EXPECT_EQ(tm.tm_mday, d);
    EXPECT_EQ(tm.tm_hour, 0);
    EXPECT_EQ(tm.tm_min, 0);
    EXPECT_EQ(tm.tm_sec, 0);
  }
  // Consecutive days are one day apart around a year end.
  auto a = DateSerial(2017, 12, 31);
  auto b = DateSerial(2018, 1, 1);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(b - a).count(), 24);
}

TEST(ValidateSpace, NbspRuns) {
  EXPECT_EQ(Space(0), "");
  // A negative count gives an empty text like zero does, so a caller may pass a computed width
  // that has gone below zero.
  EXPECT_EQ(Space(-3), "");
  EXPECT_EQ(Space(1), "&nbsp;");
  EXPECT_EQ(Space(3), "&nbsp;&nbsp;&nbsp;");
}

// ---------------------------------------------------------------- checkID

#ifdef QBL_SOURCE_DATA_DIR
class FieldCheckIDTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Engine e{configFor(&platform, QBL_SOURCE_DATA_DIR)};
  void SetUp() override {
    e.startUp();
    // Set after startUp, which leaves inBatch false; set earlier it would not last.
    e.inBatch = true;  // no ReFILE notes
    ensureIdFields(0);
  }
  // The fields checkID reads, declared here when form "ID" has no
  // class of its own yet.
  void ensureIdFields(int ret) {
    // The assertions here end only this helper. A failure during SetUp keeps the test body from
    // running, but one during a call from within a test lets that test go on.
    FormBase* id = e.tp(ret).form("ID");
    ASSERT_NE(id, nullptr);
    FormData* c = id->copy(0);
    ASSERT_NE(c, nullptr);
    // Fields are added only where the copy lacks them, so a form that declares its own keeps them
    // and no name is declared twice.
    for (const char* box : {"married", "common_law", "widowed", "divorced", "separated", "single"})
      if (!c->field(box)) c->new_field(box, FT_TEXT, ST_MARK);
    if (!c->field("DOB_year")) c->new_field("DOB_year", FT_YEAR);
    if (!c->field("DOB_month")) c->new_field("DOB_month", FT_MONTH);
    if (!c->field("DOB_day")) c->new_field("DOB_day", FT_DAY);
    if (!c->field("dec31_province")) c->new_field("dec31_province", FT_TEXT);
  }
};

TEST_F(FieldCheckIDTest, StopsAtTheFirstGap) {
  // Nothing entered: marital status first.
  EXPECT_FALSE(checkID(e));
  // The count is asserted before back() is read, which is undefined on an empty list.
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts.back(), "Please select your marital status on Dec. 31.");
  EXPECT_EQ(platform.lastHighlightSpan, "marital_status");
  EXPECT_TRUE(platform.refusals.back());

  e.setFieldValue("X", "single", "ID");
  // Each round fills one gap and expects the next one to be reported, which fixes the order
  // marital status, date of birth, province. One alert is added per round, so checkID stops at the
  // first gap.
  EXPECT_FALSE(checkID(e));
  ASSERT_EQ(platform.alerts.size(), 2u);
  EXPECT_EQ(platform.alerts.back(), "Please enter your date of birth.");
  EXPECT_EQ(platform.lastHighlightSpan, "date_of_birth");

  // Only the year of birth entered passes the date-of-birth step.
  e.setFieldValue("1960", "DOB_year", "ID");
  EXPECT_FALSE(checkID(e));
  ASSERT_EQ(platform.alerts.size(), 3u);
  EXPECT_EQ(platform.alerts.back(), "Please enter your province of residence on Dec. 31.");
  EXPECT_EQ(platform.lastHighlightSpan, "province");

  e.setFieldValue("ON", "dec31_province", "ID");
  EXPECT_TRUE(checkID(e));
  EXPECT_EQ(platform.alerts.size(), 3u);
  // One highlight for each of the three refusals and none for the call that passed.
  EXPECT_EQ(platform.highlightSpanCalls, 3);
}

TEST_F(FieldCheckIDTest, AnyMaritalBoxAndAnyDatePart) {
  e.setFieldValue("X", "widowed", "ID");
  // The day alone is enough, as the year alone is in the test before: checkID asks for some part
  // of the date and not for a complete one.
  e.setFieldValue("7", "DOB_day", "ID");
  e.setFieldValue("QC", "dec31_province", "ID");
  EXPECT_TRUE(checkID(e));
  EXPECT_TRUE(platform.alerts.empty());
}

TEST_F(FieldCheckIDTest, ReadsTheCurrentReturn) {
  e.addSpouseReturn();
  // The second return needs the same fields, since the first call covered return 0 only.
  ensureIdFields(1);
  // The last two arguments are the copy and the return. Naming the return fills the taxpayer's
  // side and leaves the spouse's empty.
  e.setFieldValue("X", "married", "ID", 0, 0);
  e.setFieldValue("1960", "DOB_year", "ID", 0, 0);
  e.setFieldValue("ON", "dec31_province", "ID", 0, 0);
  e.currTaxpayer = 0;
  EXPECT_TRUE(checkID(e));
  e.currTaxpayer = 1;
  // Counted from here, so alerts raised earlier in the test don't matter.
  std::size_t before = platform.alerts.size();
  // The same engine that just passed now refuses: only the current return has changed, and its
  // form has no marital status yet.
  EXPECT_FALSE(checkID(e));
  ASSERT_EQ(platform.alerts.size(), before + 1);
  EXPECT_EQ(platform.alerts.back(), "Please select your marital status on Dec. 31.");
  e.currTaxpayer = 0;
}
#endif

}  // namespace
}  // namespace qbl
