// The e-file eligibility, ReFILE and T183 checks, one table per check: what
// the return holds (and, for an amended return, what it held when filed), the
// check sent alone, and the findings it records in order. T1135, T1132, RC71,
// T183 and T1013 are stand-ins holding the fields the checks read.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "extra_forms_review.h"

namespace qbl::reviewtest {
namespace {

// One type serves the whole list, so a form that mixes types is put together from several calls or
// written out by hand.
std::vector<FieldDef> fields(int type, std::initializer_list<const char*> names) {
  std::vector<FieldDef> out;
  for (const char* n : names) out.push_back({n, type});
  return out;
}

// Assembled on the first call and shared from then on; the reviews of the rows receive the same
// definitions, and the const reference keeps a row from changing them for the next.
const FormDefs& efileForms() {
  static const FormDefs forms = [] {
    FormDefs m;
    // Tick boxes are text fields here: a row ticks one by putting "X".
    std::vector<FieldDef> t1135 = fields(
        FT_TEXT, {"currency", "corporation", "trust", "partnership", "individual", "simplified", "detailed", "partA",
                  "partB", "funds", "shares", "indebtedness", "interests", "real_property", "other_property",
                  "property_account", "simplified_country_code1", "simplified_country_code2",
                  "simplified_country_code3"});
    // Months and days have types of their own, so they cannot come from fields(). FieldDef is
    // spelled out on the elements because a loop over a bare braced list must deduce their common
    // type.
    for (FieldDef d : {FieldDef{"from_month", FT_MONTH}, FieldDef{"from_day", FT_DAY}, FieldDef{"to_month", FT_MONTH},
                       FieldDef{"to_day", FT_DAY}})
      t1135.push_back(d);
    // The totals are money, which lets a row put "0.01" or "40000" as an amount. The temporary
    // vector lives until the loop ends, so the references into it stay valid.
    for (const FieldDef& d :
         fields(FT_MONEY, {"all_income", "all_disposition", "chart1_year_end_funds_total", "chart1_income_total",
                           "chart2_year_end_cost_total", "chart2_income_total", "chart2_gain_total",
                           "chart3_year_end_cost_total", "chart3_income_total", "chart3_gain_total",
                           "chart4_year_end_cost_total", "chart4_income_received_total",
                           "chart4_capital_received_total", "chart4_gain_total", "chart5_year_end_cost_total",
                           "chart5_income_total", "chart5_gain_total", "chart6_year_end_cost_total",
                           "chart6_income_total", "chart6_gain_total", "chart7_year_end_value_total",
                           "chart7_income_total", "chart7_gain_total"}))
      t1135.push_back(d);
    // The vector is complete at this point and not used again, so it can be moved; fields added
    // after this line would not reach the form.
    m["T1135"] = std::move(t1135);
    m["T1132"] = fields(FT_TEXT, {"mail_both", "mail_only"});
    m["RC71"] = fields(FT_MONEY, {"partF_line1"});
    m["T183"] = fields(FT_TEXT, {"efiler_num", "doc_control_num1", "SignUp", "SignedUp", "ENOA", "NOA_paper", "AUTH"});
    // filed_year takes a full year such as "2015", unlike the two-digit type used for other forms.
    m["T1013"] = {{"filed_year", FT_YEAR}, {"auth_level", FT_TEXT}};
    return m;
  }();
  return forms;
}

// The statement's amounts of Part A keep an entered 0, as the real form does.
const std::set<std::string, std::less<>> kKeepZero = {"T1135 all_income", "T1135 all_disposition"};

// The place may also carry a block, as in "T183#0 ENOA [ENOA]". The prefixes "Error " and "Review
// " have to stay the same as those lineOf writes, or no expected finding would match.
std::string error(const std::string& at, const std::string& text) { return "Error " + at + ": " + text; }
std::string review(const std::string& at, const std::string& text) { return "Review " + at + ": " + text; }

// A case of these tables: the values put, the ReFILE notes of the form types
// (the snapshot as filed), and the findings with their blocks.
struct EfileCase {
  const char* name;
  // Looked up by name when the row runs; a name that findCheck does not know stops the whole
  // table.
  const char* check;
  std::vector<Put> puts;
  // The order counts: the list is compared element by element with the items in the order
  // recorded.
  std::vector<std::string> findings;
  // Pairs of form type and stored text, written to the form directly and not through put. The
  // empty default lets rows without a filed return leave the member out.
  std::vector<std::pair<const char*, std::string>> notes = {};
};

// An item as "Error T183#0 ENOA [ENOA]: message" (the block only when marked).
std::string lineOf(const review::ReviewItem& i) {
  // Any kind other than Error is written as "Review ", so a further kind would be
  // indistinguishable from a Review item here.
  std::string s = std::string(i.kind == review::ItemKind::Error ? "Error " : "Review ") + i.form + "#" +
                  std::to_string(i.copyIndex) + " " + i.field;
  // Leaving out an empty block keeps the usual expectation short, while an unexpected block still
  // shows up as a mismatch.
  if (!i.block.empty()) s += " [" + i.block + "]";
  return s + ": " + i.message;
}

// Runs a table row by row: build a return, put its values and notes, call the check and compare
// what it recorded. It calls the check function directly instead of using run, because it needs
// the items themselves to show their blocks.
void runEfileCases(const std::vector<EfileCase>& cases) {
  for (const EfileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new return for each row, so values, notes and alerts of one row cannot affect the next.
    ExtraFormsReview r(efileForms());
    // Set before anything is put, so it is in force when the rows enter their 0 amounts.
    r.keepZero = kKeepZero;
    for (const Put& p : c.puts) r.put(p);
    // The result of form() is dereferenced without a test, so a note may name only a form type the
    // current return has.
    for (const auto& [form, note] : c.notes) r.e.current().form(form)->delFormData4ReFile = note;
    // Empties the list just before the check, so that the comparison sees the findings of this
    // call alone.
    r.book.clearReviewList();
    const review::CheckFn fn = review::findCheck(c.check);
    // On failure this returns from the function, which ends the remaining rows as well; it must
    // come before fn is called through the pointer. ASSERT macros also require the function to
    // return void.
    ASSERT_NE(fn, nullptr);
    // The result is true in rows with findings too, so it does not tell whether the return passed;
    // the item list does.
    EXPECT_TRUE(fn(r.book));
    std::vector<std::string> found;
    for (const review::ReviewItem& i : r.book.items()) found.push_back(lineOf(i));
    EXPECT_EQ(found, c.findings);
    // The snapshots in these tables are all readable, so an alert here means a note was not
    // understood. The unreadable one has its own test.
    EXPECT_TRUE(r.platform.alerts.empty());
  }
}

// "1=" and the first copy's XML, as the filing writes it.
std::string snapshot(std::initializer_list<std::pair<const char*, const char*>> values) {
  // The "1=" names the first copy and stands before the XML declaration, so the whole string is
  // not XML until that prefix is taken off.
  std::string xml = "1=<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formData>";
  // Names and texts are inserted as they are, without escaping, so a row must not use characters
  // that have a meaning in XML. An amount is given as filed, with its comma: "1,500.00".
  for (const auto& [name, text] : values)
    xml += "<field name=\"" + std::string(name) + "\" type=\"0\">" + text + "</field>";
  return xml + "</formData>\n";
}

// ---------------------------------------------------------------- T1135

const std::string kLine266 = review(
    "T1#0 foreign_property_yes",
    "You have select Yes to line 266 for specified foreign property on form T1. Please complete form T1135.");
// Month and day are weighed together: 15 July to 14 July and 1 August to 31 July are Errors, 14
// July to 14 July is not. With a part of the date missing nothing is reported. The Error sits on
// from_month even if the days decide.
const std::string kDates = error("T1135#0 from_month",
                                 "Taxation year start date can't be greater than taxation year end date on form T1135.");
const std::string kCurrency = error("T1135#0 currency",
                                    "Functional currency code on form T1135 can't be used for EFile. Please print "
                                    "T1135 and mail it to CRA.");
// The first of corporation, trust and partnership wins: corporation with trust gives just this
// text, and trust with partnership gives just kTrust. The rows for them tick individual too, so
// that box does not prevent the Error.
const std::string kCorporation = error(
    "T1135#0 corporation", "Corporation can't use form T1135 for EFile. Please print T1135 and mail it to CRA.");
const std::string kTrust =
    error("T1135#0 trust", "Trust can't use form T1135 for EFile. Please print T1135 and mail it to CRA.");
const std::string kPartnership = error(
    "T1135#0 partnership", "Partnership can't use form T1135 for EFile. Please print T1135 and mail it to CRA.");
// Expected where none of the filer boxes is ticked, together with kCost when no cost range is
// chosen either.
const std::string kIndividual = error("T1135#0 individual",
                                      "Only individual taxpayer can use form T1135 for EFile. If you don't use form "
                                      "T1135, use menu Form->Delete to delete the form.");
const std::string kCost = error("T1135#0 simplified",
                                "Please check the appropriate box on form T1135; Total Cost of foreign property "
                                "exceeds $100,000 but less than $250,000 OR Total Cost of foreign property is "
                                "$250,000 or more.");
// Belongs to the lower cost range alone: simplified needs partA or partB ticked, while detailed
// goes straight to the Part B tables.
const std::string kPartAorB = error("T1135#0 partA",
                                    "You have selected total Cost of foreign property exceeds $100,000 but less than "
                                    "$250,000 on form T1135. Please select either Part A or Part B.");
// First of four independent tests of Part A; with everything left empty the row expects this,
// kCountry, kIncome and kGain, in that order.
const std::string kType =
    error("T1135#0 funds", "Part A of form T1135 - at least one type of property must be selected.");
const std::string kCountry = error("T1135#0 simplified_country_code1",
                                   "Part A of form T1135 - please select at least one country code.");
// Asks for an entry, not for an amount above zero: "0" satisfies it, an empty field does not.
const std::string kIncome = error("T1135#0 all_income",
                                  "Part A of form T1135 - please enter an amount in the Income from all specified "
                                  "foreign property field. If nil enter 0.");
const std::string kGain = error("T1135#0 all_disposition",
                                "Part A of form T1135 - please enter an amount in the Gain/Loss from the disposition "
                                "from all specified foreign property field. If nil enter 0.");
// Reported once for all seven tables, on the first total of chart 1. One nonzero total clears it,
// be it 0.01 in chart7_gain_total or 40000 in chart4_capital_received_total.
const std::string kPartB = error("T1135#0 chart1_year_end_funds_total",
                                 "Part B of form T1135 - Specified foreign property has been divided into 7 "
                                 "categories. At least one row must be fully completed in one of the 7 tables "
                                 "provided.");

// A statement in use, filed by an individual under Part A, complete.
std::vector<Put> partA(std::initializer_list<Put> more = {}) {
  // Satisfies the tests of Part A by itself, so a finding in a row built on it comes from what the
  // row adds.
  std::vector<Put> p = {{"T1135"},
                        {"T1135", "individual", "X"},
                        {"T1135", "simplified", "X"},
                        {"T1135", "partA", "X"},
                        {"T1135", "shares", "X"},
                        {"T1135", "simplified_country_code1", "USA"},
                        {"T1135", "all_income", "0"},
                        {"T1135", "all_disposition", "0"}};
  // The additions go last, so a row can put 125 in all_income after the 0 of the base.
  p.insert(p.end(), more);
  return p;
}

// An individual's statement in use, with the Part B choice made.
std::vector<Put> partB(std::initializer_list<Put> more) {
  // Does not tick the cost range or partB, despite the name: the row supplies simplified with
  // partB, or detailed, or leaves the part out to provoke kPartAorB.
  std::vector<Put> p = {{"T1135"}, {"T1135", "individual", "X"}};
  p.insert(p.end(), more);
  return p;
}

// Built on the complete Part A statement, so kDates is the one finding a wrong date can bring. The
// order is from month, from day, to month, to day.
std::vector<Put> dates(const char* fm, const char* fd, const char* tm, const char* td) {
  return partA({{"T1135", "from_month", fm}, {"T1135", "from_day", fd}, {"T1135", "to_month", tm},
                {"T1135", "to_day", td}});
}

TEST(EfileChecks, T1135) {
  runEfileCases({
      {"not in use, line 266 Yes: only the Review item", "EPST1135", {{"T1", "foreign_property_yes", "X"}}, {kLine266}},
      {"not in use, line 266 No", "EPST1135", {{"T1", "foreign_property_no", "X"}}, {}},
      {"in use and complete: line 266 is not asked", "EPST1135", partA({{"T1", "foreign_property_yes", "X"}}), {}},
      {"in use, nothing ticked", "EPST1135", {{"T1135"}}, {kIndividual, kCost}},
      {"corporation and trust: only the corporation", "EPST1135",
       partA({{"T1135", "corporation", "X"}, {"T1135", "trust", "X"}}), {kCorporation}},
      {"trust and partnership: only the trust", "EPST1135",
       partA({{"T1135", "trust", "X"}, {"T1135", "partnership", "X"}}), {kTrust}},
      {"partnership", "EPST1135", partA({{"T1135", "partnership", "X"}}), {kPartnership}},
      {"functional currency", "EPST1135", partA({{"T1135", "currency", "EUR"}}), {kCurrency}},
      {"start a day after the end", "EPST1135", dates("7", "15", "7", "14"), {kDates}},
      {"start and end on one day", "EPST1135", dates("7", "14", "7", "14"), {}},
      {"start month after the end month", "EPST1135", dates("8", "1", "7", "31"), {kDates}},
      {"a date part missing", "EPST1135", dates("8", "1", "7", ""), {}},
      {"simplified without a part", "EPST1135",
       partB({{"T1135", "simplified", "X"}}), {kPartAorB}},
      {"Part A left empty", "EPST1135",
       partB({{"T1135", "simplified", "X"}, {"T1135", "partA", "X"}}), {kType, kCountry, kIncome, kGain}},
      {"Part A amounts entered as 0 count as entered", "EPST1135", partA(), {}},
      {"Part A with an income of 125.00", "EPST1135", partA({{"T1135", "all_income", "125"}}), {}},
      {"Part B, every total zero: one Error", "EPST1135",
       partB({{"T1135", "simplified", "X"}, {"T1135", "partB", "X"}}), {kPartB}},
      {"detailed, every total zero: one Error", "EPST1135", partB({{"T1135", "detailed", "X"}}), {kPartB}},
      {"detailed, the last total 0.01", "EPST1135",
       partB({{"T1135", "detailed", "X"}, {"T1135", "chart7_gain_total", "0.01"}}), {}},
      {"Part B, the capital received 40,000.00", "EPST1135",
       partB({{"T1135", "simplified", "X"}, {"T1135", "partB", "X"},
              {"T1135", "chart4_capital_received_total", "40000"}}),
       {}},
  });
}

// ---------------------------------------------------------------- T1132

const std::string kDiscounted = "The alternative address option on form T1132 cannot be used since the return has "
                                "been discounted.";
// The T1132 messages are kept without a place, because the field depends on which address box is
// ticked; the rows add it with error().
const std::string kDeceased = "The alternative address option on form T1132 cannot be used since the return is for a "
                              "deceased taxpayer (form ID).";
const std::string kTrustee = "The alternative address option on form T1132 cannot be used since the return is a "
                             "pre-bankruptcy return filed by a trustee (form APPENDIX).";

// Meets two of the refusals at once, a discount of 250 and a full date of death, yet does nothing
// without an address box ticked. The first row checks exactly that.
const std::vector<Put> kDiscountedDeceased = {{"RC71", "partF_line1", "250"},
                                              {"ID", "deceased_year", "2017"},
                                              {"ID", "deceased_month", "6"},
                                              {"ID", "deceased_day", "3"}};

// Takes the list by value, so the shared constants passed in are copied and stay unchanged for the
// next row.
std::vector<Put> with(std::vector<Put> p, std::initializer_list<Put> more) {
  p.insert(p.end(), more);
  return p;
}

TEST(EfileChecks, AltAddress) {
  // The refusals are recorded side by side, not just the first. With both boxes ticked the place
  // is mail_both. A year and month of death without the day do not count as a date of death, so
  // that row expects nothing.
  runEfileCases({
      {"no alternative address: nothing tested", "EPSAltAddress", kDiscountedDeceased, {}},
      {"mail_only, discounted and deceased: two Errors on mail_only", "EPSAltAddress",
       with(kDiscountedDeceased, {{"T1132", "mail_only", "X"}}),
       {error("T1132#0 mail_only", kDiscounted), error("T1132#0 mail_only", kDeceased)}},
      {"mail_both wins the field", "EPSAltAddress",
       {{"T1132", "mail_both", "X"}, {"T1132", "mail_only", "X"}, {"APPENDIX", "preBankrupt", "X"}},
       {error("T1132#0 mail_both", kTrustee)}},
      {"a date of death without its day", "EPSAltAddress",
       {{"T1132", "mail_only", "X"}, {"ID", "deceased_year", "2017"}, {"ID", "deceased_month", "6"}}, {}},
      {"an ordinary return", "EPSAltAddress", {{"T1132", "mail_both", "X"}}, {}},
  });
}

// ---------------------------------------------------------------- APPENDIX

const std::string kBankruptDate =
    error("APPENDIX#0 bankrupt_year", "Make sure to enter the date of bankruptcyon form APPENDIX.");
// The four income tests are separate; a return with a date but no incomes gets all four Errors, in
// the order of these constants.
const std::string kIn = error("APPENDIX#0 inBankruptcyNetIncome",
                              "Please enter in-bankrupt net income on form APPENDIX. Enter 0.00 if the income is zero.");
const std::string kIn1 = error(
    "APPENDIX#0 inBankruptcyNetIncome1",
    "Please enter in-bankrupt adjusted net income on form APPENDIX. Enter 0.00 if the income is zero.");
const std::string kPost = error(
    "APPENDIX#0 postBankruptcyNetIncome",
    "Please enter post-bankrupt net income on form APPENDIX. Enter 0.00 if the income is zero.");
const std::string kPost1 = error(
    "APPENDIX#0 postBankruptcyNetIncome1",
    "Please enter post-bankrupt adjusted net income on form APPENDIX. Enter 0.00 if the income is zero.");

// An entered 0 answers the four income questions, which leaves the date as the only thing a row
// built on this can fail.
const std::vector<Put> kIncomesZero = {{"APPENDIX", "inBankruptcyNetIncome", "0"},
                                       {"APPENDIX", "inBankruptcyNetIncome1", "0"},
                                       {"APPENDIX", "postBankruptcyNetIncome", "0"},
                                       {"APPENDIX", "postBankruptcyNetIncome1", "0"}};

TEST(EfileChecks, PreBankrupt) {
  // The date needs all three parts: with just the year 2017 the Error is expected, and on
  // bankrupt_year although that field is filled in. In the last row 1500 is put after the 0 from
  // the shared list, so the post-bankrupt income ends as 1500.
  runEfileCases({
      {"not a pre-bankruptcy return", "EPSPreBankrupt", {}, {}},
      {"only the year of bankruptcy; incomes entered as 0.00", "EPSPreBankrupt",
       with(kIncomesZero, {{"APPENDIX", "preBankrupt", "X"}, {"APPENDIX", "bankrupt_year", "2017"}}),
       {kBankruptDate}},
      {"a date and nothing else", "EPSPreBankrupt",
       {{"APPENDIX", "preBankrupt", "X"},
        {"APPENDIX", "bankrupt_year", "2017"},
        {"APPENDIX", "bankrupt_month", "9"},
        {"APPENDIX", "bankrupt_day", "12"}},
       {kIn, kIn1, kPost, kPost1}},
      {"complete, with 1,500.00 post-bankrupt", "EPSPreBankrupt",
       with(kIncomesZero, {{"APPENDIX", "preBankrupt", "X"},
                           {"APPENDIX", "bankrupt_year", "2017"},
                           {"APPENDIX", "bankrupt_month", "9"},
                           {"APPENDIX", "bankrupt_day", "12"},
                           {"APPENDIX", "postBankruptcyNetIncome", "1500"}}),
       {}},
  });
}

// ---------------------------------------------------------------- ReFILE

const std::string kNewcomer =
    review("ID#0 entry_month", "You cannot use ReFile to change tax return for a newcomer to Canada.");
const std::string kSplit116 =
    review("T1#0 line116", "You cannot use ReFile to change the elected split-pension amount.");
const std::string kSplit210 =
    review("T1#0 line210", "You cannot use ReFile to change the elected split-pension amount.");
// Placed on APPENDIX even where the mark is found in the ID snapshot and not on the return now.
const std::string kBankrupt =
    review("APPENDIX#0 preBankrupt", "You cannot use ReFile to change a bankruptcy tax return");

TEST(EfileChecks, ReFile) {
  // Newcomer and bankruptcy look for a mark either now or as filed, so one side is enough. Split
  // pension looks for a difference: "1,500.00" filed equals 1500 now, while 1500.01 is a change.
  // With nothing filed an amount now counts as a change, and so does a filed amount that is gone
  // now.
  runEfileCases({
      {"newcomer: never filed, no entry date", "EPSReFileNewcomer", {}, {}},
      {"newcomer: entry month now", "EPSReFileNewcomer", {{"ID", "entry_month", "5"}}, {kNewcomer}},
      {"newcomer: entry day as filed only", "EPSReFileNewcomer", {}, {kNewcomer},
       {{"ID", snapshot({{"entry_day", "12"}, {"first_name", "Ann"}})}}},
      {"newcomer: filed without an entry date", "EPSReFileNewcomer", {}, {},
       {{"ID", snapshot({{"first_name", "Ann"}})}}},
      {"split pension: never filed, nothing now", "EPSReFileSplitPension", {}, {}},
      {"split pension: never filed, 1,500.00 now", "EPSReFileSplitPension", {{"T1", "line116", "1500"}},
       {kSplit116}},
      {"split pension: 1,500.00 filed and now", "EPSReFileSplitPension", {{"T1", "line116", "1500"}}, {},
       {{"T1", snapshot({{"line116", "1,500.00"}})}}},
      {"split pension: 1,500.00 filed, 1,500.01 now", "EPSReFileSplitPension", {{"T1", "line116", "1500.01"}},
       {kSplit116}, {{"T1", snapshot({{"line116", "1,500.00"}})}}},
      {"split pension: both lines filed, none now: the message twice", "EPSReFileSplitPension", {},
       {kSplit116, kSplit210}, {{"T1", snapshot({{"line116", "1,500.00"}, {"line210", "200.00"}})}}},
      {"bankruptcy: neither as filed nor now", "EPSReFilePreBankrupt", {}, {},
       {{"ID", snapshot({{"first_name", "Ann"}})}}},
      {"bankruptcy: marked now on APPENDIX", "EPSReFilePreBankrupt", {{"APPENDIX", "preBankrupt", "X"}},
       {kBankrupt}},
      {"bankruptcy: marked as filed only", "EPSReFilePreBankrupt", {}, {kBankrupt},
       {{"ID", snapshot({{"preBankrupt", "X"}})}}},
  });
}

// An unreadable snapshot alerts once per reading and reads as nothing filed.
TEST(EfileChecks, ReFileGoesOnAfterAnUnreadableSnapshot) {
  ExtraFormsReview r(efileForms());
  r.e.current().form("T1")->delFormData4ReFile = "1=<formData><field name=\"line116\">1,500.00";
  r.put({"T1", "line210", "75"});
  EXPECT_EQ(r.run("EPSReFileSplitPension"), std::vector<std::string>{kSplit210});
  EXPECT_EQ(r.platform.alerts, std::vector<std::string>(2, "Failed to parse change log data for T1\n"));
}

// ---------------------------------------------------------------- T183

const std::string kEfiler = error("T183#0 efiler_num",
                                  "Mandatory field is missing: Electronic filer number on form T183.\nAlso enter "
                                  "other Efiler info (menu File->Efiler Info).");
// An empty number is reported through this length message. The ten characters in t183() pass.
const std::string kDcn = error("T183#0 doc_control_num1",
                               "Invalid field length: Document control number on form T183. Delete form T183 to "
                               "generate new Document control number.");
// Raised by SignUp without an email address. It points at ID, where the address is entered, not at
// the T183 box.
const std::string kEmail = error("ID#0 email_address",
                                 "You have selected to view and access notices of assessment and reassessment online "
                                 "anytime (form T183).\nPlease enter your email address on form ID.");
// The CARRY value must be exactly "true"; "True" is not taken as an address on file and brings no
// Error.
const std::string kCarry = error("T183#0 SignedUp",
                                 "A valid email address is stored in CRA (form CARRY).\nPlease make the corresponding "
                                 "selection for NOA on form T183.");
// The place includes the block, since lineOf appends it to the field. The last test spells the
// same finding without the block, because run leaves it out.
const std::string kNoChoice = error("T183#0 ENOA [ENOA]",
                                    "A selection(s) must be made to indicate client preference for NOA delivery on "
                                    "form T183.");
const std::string kPaper = review("T183#0 NOA_paper",
                                  "Delivery of the paper notices has been selected.\nPaper notices will not be mailed "
                                  "to the taxpayer from the CRA.");
// Either entry on T1013 clears it: a filed_year such as 2015 or an auth_level such as 1. The Error
// belongs to T1013, although the AUTH box on T183 causes it.
const std::string kAuth = error("T1013#0 auth_level",
                                "Taxpayer has authorized the electronic filer as a representative for income tax "
                                "matters (bottom part of form T183). Form T1013 should be completed.\nIf form T1013 "
                                "(with online access authorization) has been sent to CRA in previous years, enter the "
                                "info at top part of form T1013.");

// The escape stands for a typographic apostrophe. A plain one would make the comparison fail, here
// as in the messages built from this piece.
const std::string kT1013Copy = "A valid Form T1013 must be on file with the CRA, authorizing you to receive the "
                               "taxpayer\u2019s notices electronically in the software and provide them with a copy.";
const std::string kNoPaper = "Paper notices will not be mailed to the taxpayer from the CRA.";
// For SignedUp and SignUp ticked together; SignedUp alone takes kRegistered and SignUp alone
// kRegistering. These three openings are shared by the ENOA messages and those without ENOA.
const std::string kUpdated = "Taxpayer is already registered for Online Mail and email address on file with the CRA "
                             "will be updated if an email address is provided on the T183.";
const std::string kRegistered = "Taxpayer is already registered for Online Mail and will view and access their "
                                "notices online through MyAccount.";
const std::string kRegistering = "Taxpayer is registering for Online Mail by providing an email address on the T183.";
// Left out after kRegistered, whose own sentence already mentions MyAccount.
const std::string kMyAccount = "Taxpayer will view and access their notices online through MyAccount.";

// When ENOA is ticked, one item on ENOA covers the registration boxes too, so no separate SignedUp
// or SignUp item is expected. The word "also" belongs to the versions with SignedUp.
const std::string kEnoaBoth = review("T183#0 ENOA", kUpdated + "\nElectronic delivery of the notices in the software "
                                                               "has also been selected.\n" +
                                                        kT1013Copy + "\n" + kNoPaper);
const std::string kEnoaSignedUp = review("T183#0 ENOA", kRegistered + "\nElectronic delivery of the notices in the "
                                                                      "software has also been selected.\n" +
                                                            kT1013Copy + "\n" + kNoPaper);
// Reads "has been selected" without "also", and has the MyAccount sentence that the two SignedUp
// versions lack; the variants cannot be built from one template by changing the opening.
const std::string kEnoaSignUp =
    review("T183#0 ENOA", kRegistering + "\n" + kMyAccount +
                              "\nElectronic delivery of the notices in the software has been selected.\n" +
                              kT1013Copy + "\n" + kNoPaper);
const std::string kEnoaAlone = review(
    "T183#0 ENOA", "Electronic delivery of the notices in the software has been selected.\n" + kT1013Copy + "\n" +
                       kNoPaper);
// With both boxes ticked and no ENOA, the item is placed on SignedUp, not SignUp.
const std::string kSignedUpBoth = review("T183#0 SignedUp", kUpdated + "\n" + kMyAccount + "\n" + kNoPaper);
const std::string kSignedUpAlone = review("T183#0 SignedUp", kRegistered + "\n" + kNoPaper);
const std::string kSignUpC = review("T183#0 SignUp", kRegistering + "\n" + kMyAccount + "\n" + kNoPaper);

// A T183 with the filer's number and the document control number.
std::vector<Put> t183(std::initializer_list<Put> more) {
  // Fills in what kEfiler and kDcn ask for, so that the rows built on it can concentrate on the
  // notice choices.
  std::vector<Put> p = {{"T183", "efiler_num", "A1234"}, {"T183", "doc_control_num1", "0012345678"}};
  p.insert(p.end(), more);
  return p;
}

// Needed in the rows that tick SignUp, which would otherwise expect kEmail as well.
const Put kEmailGiven = {"ID", "email_address", "ann@example.com"};

TEST(EfileChecks, T183) {
  // Findings about missing data come first, then the notice choice, then kAuth. The paper item is
  // independent of the electronic ones: ENOA with NOA_paper gives two Review items, and paper
  // alone is enough of a choice to avoid kNoChoice.
  runEfileCases({
      {"every choice empty: the Error with the block ENOA", "EPST183", {}, {kEfiler, kDcn, kNoChoice}},
      {"paper notices", "EPST183", t183({{"T183", "NOA_paper", "X"}}), {kPaper}},
      {"ENOA and paper: two Review items", "EPST183", t183({{"T183", "ENOA", "X"}, {"T183", "NOA_paper", "X"}}),
       {kEnoaAlone, kPaper}},
      {"ENOA, registered and registering", "EPST183",
       t183({{"T183", "ENOA", "X"}, {"T183", "SignedUp", "X"}, {"T183", "SignUp", "X"}, kEmailGiven}), {kEnoaBoth}},
      {"ENOA, registered", "EPST183", t183({{"T183", "ENOA", "X"}, {"T183", "SignedUp", "X"}}), {kEnoaSignedUp}},
      {"ENOA, registering", "EPST183", t183({{"T183", "ENOA", "X"}, {"T183", "SignUp", "X"}, kEmailGiven}),
       {kEnoaSignUp}},
      {"registered and registering", "EPST183",
       t183({{"T183", "SignedUp", "X"}, {"T183", "SignUp", "X"}, kEmailGiven}), {kSignedUpBoth}},
      {"registered", "EPST183", t183({{"T183", "SignedUp", "X"}}), {kSignedUpAlone}},
      {"registering without an email address", "EPST183", t183({{"T183", "SignUp", "X"}}), {kEmail, kSignUpC}},
      {"CRA holds an email, no matching choice", "EPST183",
       t183({{"CARRY", "onlineEmail", "true"}, {"T183", "NOA_paper", "X"}}), {kCarry, kPaper}},
      {"CRA's answer other than exactly true", "EPST183",
       t183({{"CARRY", "onlineEmail", "True"}, {"T183", "NOA_paper", "X"}}), {kPaper}},
      {"representative without T1013", "EPST183", t183({{"T183", "AUTH", "X"}, {"T183", "NOA_paper", "X"}}),
       {kPaper, kAuth}},
      {"representative, T1013 filed in 2015", "EPST183",
       t183({{"T183", "AUTH", "X"}, {"T183", "NOA_paper", "X"}, {"T1013", "filed_year", "2015"}}), {kPaper}},
      {"representative with a level on T1013", "EPST183",
       t183({{"T183", "AUTH", "X"}, {"T183", "NOA_paper", "X"}, {"T1013", "auth_level", "1"}}), {kPaper}},
  });
}

// A new return's T183: the e-filer's number comes from the settings (none
// here) and no notice choice is made yet.
TEST(EfileChecks, ANewT183AsksForTheEfilerNumberAndTheNoticeChoice) {
  // Uses ReviewEngine without the definitions from efileForms(), so the T183 here is not the
  // reduced form of the tables.
  ReviewEngine r;
  // kDcn is not in the list, so a new return is expected to have a document control number
  // already.
  EXPECT_EQ(r.run("EPST183"),
            (std::vector<std::string>{kEfiler, error("T183#0 ENOA",
                                                     "A selection(s) must be made to indicate client preference for "
                                                     "NOA delivery on form T183.")}));
  r.put("T183", "efiler_num", "A1234");
  r.put("T183", "NOA_paper", "X");
  // The same return is checked again after the two answers; the list holds just the paper item, so
  // the findings of the first run must not remain.
  EXPECT_EQ(r.run("EPST183"), std::vector<std::string>{kPaper});
}

}  // namespace
}  // namespace qbl::reviewtest
