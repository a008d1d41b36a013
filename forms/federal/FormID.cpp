// Form "ID": identification and other information (T1 page 1). Besides what the
// person enters it computes the part-year residence rates, the province of
// residence every provincial line follows, and the spouse block read from the
// spouse's return.
#include <algorithm>
#include <chrono>
#include <vector>

#include "forms/maritalstatus.h"
#include "engine/validate.h"
#include "forms/federal/federalamounts.h"
#include "forms/formkit.h"
#include "engine/jurisdiction.h"
#include "engine/provincecode.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/formS2.h"

namespace qbl {
namespace {

// A page-1 box of an exclusive choice.
constexpr FieldDef box(const char* group, const char* name, const char* label) {
  // Puts the box in the named group, on page 1 with the mark style, so that every box built here
  // differs only in group, name and label.
  return choice(group, {name, FT_TEXT, label, "", 1, ST_MARK});
}

// The names are plain strings that the _cal methods, the links in FormIDs and the change handlers
// repeat, so a rename has to be made in all of them. FF_SPOUSE marks the fields whose value is
// read from the spouse's return. adjusted_spouse_UCCB lacks the flag because it is worked out from
// fields of this same form, and spouse_self_employed because it is entered by hand.
constexpr FieldDef kFields[] = {
    // Inner fields (page 0).
    {"arrive", FT_NUMBER},
    {"leave", FT_NUMBER},
    {"diff", FT_NUMBER},
    {"rate", FT_NUMBER, "", "", 0, 0, 10, "1"},
    {"rateSpouse", FT_NUMBER, "", "", 0, 0, 10, "1", FF_SPOUSE},
    {"rateS2", FT_NUMBER, "", "", 0, 0, 10, "1"},
    {"spouse_net_income_1", FT_MONEY, "", "", 0, 0, -1, nullptr, FF_SPOUSE},
    {"adjusted_spouse_UCCB", FT_MONEY},
    {"dec31_province_internal", FT_TEXT},
    {"foreign_property_yes", FT_TEXT},
    {"foreign_property_no", FT_TEXT},
    {"returnNetfiled", FT_TEXT},
    {"returnAmended", FT_TEXT},
    {"returnReNetfiled", FT_TEXT},
    {"T1135Netfiled", FT_TEXT},
    {"T1135Amended", FT_TEXT},
    {"T1135ReNetfiled", FT_TEXT},
    {"T1013Netfiled", FT_TEXT},
    {"ReFile", FT_TEXT},
    {"preBankrupt", FT_TEXT},
    // Page 1, in the order of the printed form.
    headed("Identification", {"first_name", FT_TEXT, "First name and initial", "", 1, ST_NAME}),
    {"last_name", FT_TEXT, "Last name", "", 1, ST_NAME},
    {"street", FT_TEXT, "Mailing address: Apt No - Street No Street name", "", 1, ST_STREET},
    {"PO_box", FT_TEXT, "PO Box", "", 1},
    {"RR", FT_TEXT, "Rural route", "", 1},
    {"city", FT_TEXT, "City", "", 1, ST_CITY},
    {"prov", FT_TEXT, "Prov./Terr.", "", 1, ST_PROVINCE_CODE},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE},
    {"email_address", FT_TEXT, "Email address", "", 1, ST_EMAIL},
    {"email_confirm", FT_TEXT, "Confirm email address", "", 1, ST_EMAIL},
    headed("Residence information",
           {"dec31_province", FT_TEXT, "Province or territory of residence on December 31, 2017", "", 1,
            ST_PROVINCE_CODE}),
    box("sameAddress", "sameAddress_yes", "Home address same as mailing address: Yes"),
    box("sameAddress", "sameAddress_no", "Home address same as mailing address: No"),
    {"move_year", FT_YEAR, "Date of the move: year", "", 1},
    {"move_month", FT_MONTH, "Date of the move: month", "", 1},
    {"move_day", FT_DAY, "Date of the move: day", "", 1},
    {"curr_province", FT_TEXT, "Province or territory where you currently reside", "", 1, ST_PROVINCE_CODE},
    {"self_employ_province", FT_TEXT, "Province or territory of self-employment", "", 1, ST_PROVINCE_CODE},
    {"entry_month", FT_MONTH, "Date of entry into Canada: month", "", 1},
    {"entry_day", FT_DAY, "Date of entry into Canada: day", "", 1},
    {"departure_month", FT_MONTH, "Date of departure from Canada: month", "", 1},
    {"departure_day", FT_DAY, "Date of departure from Canada: day", "", 1},
    headed("Information about you", {"SIN", FT_SIN, "Social insurance number (SIN)", "", 1}),
    {"DOB_year", FT_YEAR, "Date of birth: year", "", 1},
    {"DOB_month", FT_MONTH, "Date of birth: month", "", 1},
    {"DOB_day", FT_DAY, "Date of birth: day", "", 1},
    box("language", "language_english", "Language of correspondence: English"),
    box("language", "language_french", "Language of correspondence: French"),
    // The six boxes in their printed order: box n is status code n.
    headed("Marital status", choice("marital", {"married", FT_TEXT, "Married", "1", 1, ST_MARK})),
    choice("marital", {"common_law", FT_TEXT, "Living common-law", "2", 1, ST_MARK}),
    choice("marital", {"widowed", FT_TEXT, "Widowed", "3", 1, ST_MARK}),
    choice("marital", {"divorced", FT_TEXT, "Divorced", "4", 1, ST_MARK}),
    choice("marital", {"separated", FT_TEXT, "Separated", "5", 1, ST_MARK}),
    choice("marital", {"single", FT_TEXT, "Single", "6", 1, ST_MARK}),
    headed("Information about your spouse or common-law partner",
           {"spouse_SIN", FT_SIN, "Your spouse's or common-law partner's SIN", "", 1, 0, -1, nullptr, FF_SPOUSE}),
    {"spouse_first_name", FT_TEXT, "Your spouse's or common-law partner's first name", "", 1, ST_SPOUSE_NAME, -1,
     nullptr, FF_SPOUSE},
    {"spouse_DOB_year", FT_YEAR, "Spouse's date of birth: year", "", 1, 0, -1, nullptr, FF_SPOUSE},
    {"spouse_DOB_month", FT_MONTH, "Spouse's date of birth: month", "", 1, 0, -1, nullptr, FF_SPOUSE},
    {"spouse_DOB_day", FT_DAY, "Spouse's date of birth: day", "", 1, 0, -1, nullptr, FF_SPOUSE},
    {"spouse_net_income", FT_MONEY, "Your spouse's or common-law partner's net income from line 236 of their return",
     "", 1, 0, -1, nullptr, FF_SPOUSE},
    {"spouse_UCCB", FT_MONEY, "Amount of UCCB from line 117 of their return", "", 1, 0, -1, nullptr, FF_SPOUSE},
    {"spouse_UCCB_repayment", FT_MONEY, "Amount of UCCB repayment from line 213 of their return", "", 1, 0, -1,
     nullptr, FF_SPOUSE},
    {"spouse_self_employed", FT_TEXT, "Your spouse or common-law partner was self-employed in 2017", "", 1, ST_MARK},
    headed("If this return is for a deceased person", {"deceased_year", FT_YEAR, "Date of death: year", "", 1}),
    {"deceased_month", FT_MONTH, "Date of death: month", "", 1},
    {"deceased_day", FT_DAY, "Date of death: day", "", 1},
    // The questions of one jurisdiction's return only.
    headed("Yukon First Nations", onlyIn("YT", box("YT_first_nation", "YT_first_nation_yes",
                                                   "Resided on Yukon First Nation settlement land: Yes"))),
    onlyIn("YT", box("YT_first_nation", "YT_first_nation_no", "Resided on Yukon First Nation settlement land: No")),
    onlyIn("YT", box("YT_citizen", "YT_citizen_yes", "Citizen of a Yukon First Nation: Yes")),
    onlyIn("YT", box("YT_citizen", "YT_citizen_no", "Citizen of a Yukon First Nation: No")),
    onlyIn("YT", {"YT_first_nation_name", FT_TEXT, "Name of the Yukon First Nation", "", 1}),
    onlyIn("YT", {"YT_first_nation_ID", FT_TEXT, "Yukon First Nation code", "", 1}),
    headed("Labrador Inuit Lands",
           onlyIn("NL", box("NL_Inuit_land", "NL_Inuit_land_yes", "Resided on Labrador Inuit Lands: Yes"))),
    onlyIn("NL", box("NL_Inuit_land", "NL_Inuit_land_no", "Resided on Labrador Inuit Lands: No")),
    headed("Tłı̨chǫ lands and Délı̨nę",
           onlyIn("NT", box("NT_first_nation", "NT_first_nation_yes",
                            "Resided in a Tłı̨chǫ community or on Tłı̨chǫ lands: Yes"))),
    onlyIn("NT", box("NT_first_nation", "NT_first_nation_no", "Resided in a Tłı̨chǫ community or on Tłı̨chǫ lands: No")),
    onlyIn("NT", box("NT_first_nation1", "NT_first_nation1_yes",
                     "Resided on Délı̨nę Settlement Lands or in the community of Délı̨nę: Yes")),
    onlyIn("NT", box("NT_first_nation1", "NT_first_nation1_no",
                     "Resided on Délı̨nę Settlement Lands or in the community of Délı̨nę: No")),
    onlyIn("NT", box("NT_first_nation2", "NT_first_nation2_yes", "Citizen of the Délı̨nę First Nation: Yes")),
    onlyIn("NT", box("NT_first_nation2", "NT_first_nation2_no", "Citizen of the Délı̨nę First Nation: No")),
    headed("Nisga'a Lands", onlyIn("BC", box("BC_Nisgaa_land", "BC_Nisgaa_land_yes", "Resided on Nisga'a Lands: Yes"))),
    onlyIn("BC", box("BC_Nisgaa_land", "BC_Nisgaa_land_no", "Resided on Nisga'a Lands: No")),
    onlyIn("BC", box("BC_Nisgaa_citizen", "BC_Nisgaa_citizen_yes", "Citizen of the Nisga'a Nation: Yes")),
    onlyIn("BC", box("BC_Nisgaa_citizen", "BC_Nisgaa_citizen_no", "Citizen of the Nisga'a Nation: No")),
    headed("Elections Canada", box("citizen", "citizen_yes", "Are you a Canadian citizen? Yes")),
    box("citizen", "citizen_no", "Are you a Canadian citizen? No"),
    box("electionCanada", "election_canada_yes", "Authorize the CRA to give your information to Elections Canada: Yes"),
    box("electionCanada", "election_canada_no", "Authorize the CRA to give your information to Elections Canada: No"),
    headed("For a child's return", {"parent1_SIN", FT_SIN, "SIN of parent 1", "", 1}),
    {"parent2_SIN", FT_SIN, "SIN of parent 2", "", 1},
};

// The first of the six marital-status boxes; the table holds the group.
constexpr std::string_view kMarried = "married";

// ---------------------------------------------------------------- 2017 amounts

constexpr int kYear = Engine::currTaxYear;
// Compared by year of birth alone: 2017 - 65 = 1952, so a spouse born in 1952 keeps the age
// amounts and one born in 1953 loses them.
constexpr int kSpouseSeniorAge = 65;        // the spouse's age amounts of Schedule 2 (lines 353, 5902)
// 2017 - 18 = 1999: the caps apply to a spouse born in 1999 or earlier.
constexpr int kSpouseAdultAge = 18;         // the disability amounts transferred are capped from this age
constexpr double kS2DisabilityCap = federal::kDisabilityAmount;  // Schedule 2 line 357 at most once the spouse is 18
constexpr int kT1272MinAge = 18;            // T1272 line 6177 needs the person this old
constexpr std::string_view kS2 = "S2";

// Pairs the number typed in YT_first_nation_ID with the name printed beside it.
struct FirstNation {
  int code;
  std::string_view name;
};
// The codes have gaps (no 11005 or 11008), so a code can't serve as an index and the table is
// searched.
constexpr FirstNation kYukonFirstNations[] = {
    {11001, "Carcross/Tagish"},       {11002, "Champagne and Aishihik"}, {11003, "Kluane"},
    {11004, "Kwanlin Dun"},           {11006, "Little Salmon/Carmacks"}, {11007, "Nacho Nyak Dun"},
    {11009, "Selkirk"},               {11010, "Taían Kw‰chí‰n"},         {11011, "Teslin Tlingit"},
    {11012, "TríondÎk HwÎchíin"}, {11013, "Vuntut Gwitchin"},
};

constexpr const char* kEmailConsentTitle = "Go green by going online!";
constexpr const char* kEmailConsent =
    "By providing an email address, I understand I am registering for online mail and accept the following "
    "Terms and Conditions.\n\n"
    "Terms and Conditions\n\n"
    "Notices and other correspondence eligible for online mail will be delivered to my CRA online account and "
    "will no longer be printed and mailed. Correspondence delivered to my account is presumed to have been sent "
    "on the date of the email notification telling me that it is there.\n\n"
    "After my return is processed, the CRA will send a registration notification to the email address given "
    "(a paper return usually takes four to six weeks, an electronically filed one as little as eight business "
    "days). I should add the CRA's no-reply address to my address book, contact list or safe senders list.";

// The test for a usable province throughout the form. "MJ" is let in separately, by the one field
// that takes it.
bool isJurisdiction(std::string_view code) { return jurisdictionId(code) != nullptr; }

// The province code every reader follows: a jurisdiction code, or "" for any
// other text (a file or an import may hold one that the editor would refuse).
std::string provinceCode(std::string_view text) { return isJurisdiction(text) ? std::string(text) : std::string(); }

// The province fields that take a jurisdiction code or nothing.
struct ProvinceEntry {
  // Must equal the name in kFields, since provinceEntry finds the rule by comparing the two.
  std::string_view field;
  bool takesMJ;  // several jurisdictions of self-employment
  const char* refusal;
};

// dec31_province is left out on purpose of the lookup: these three may be emptied, while the
// residence province has a stricter branch of its own in valueRefusal.
constexpr ProvinceEntry kProvinceEntries[] = {
    {"prov", false,
     "Enter the province or territory of the mailing address as its two-letter code: AB, BC, MB, NB, NL, NS, NT, "
     "NU, ON, PE, QC, SK or YT."},
    {"curr_province", false,
     "Enter the province or territory where you currently reside as its two-letter code: AB, BC, MB, NB, NL, NS, "
     "NT, NU, ON, PE, QC, SK or YT."},
    {"self_employ_province", true,
     "Enter the province or territory of self-employment as its two-letter code: AB, BC, MB, NB, NL, NS, NT, NU, "
     "ON, PE, QC, SK or YT, or MJ for more than one."},
};

// Returns a pointer into the constant table, valid for the whole run, or null for a field that
// isn't one of these province fields.
const ProvinceEntry* provinceEntry(std::string_view field) {
  for (const ProvinceEntry& p : kProvinceEntries)
    if (p.field == field) return &p;
  return nullptr;
}

// A month or day of 0 fails, which is how dateOr tells that no date was given.
bool usableDate(int month, int day) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

// The dates entered as year, month and day; entry and departure fall in the tax year.
constexpr DateFields kDates[] = {
    {"move_year", "move_month", "move_day"},
    {nullptr, "entry_month", "entry_day"},
    {nullptr, "departure_month", "departure_day"},
    {"DOB_year", "DOB_month", "DOB_day", true},
    {"spouse_DOB_year", "spouse_DOB_month", "spouse_DOB_day", true},
    {"deceased_year", "deceased_month", "deceased_day"},
};

// The _cal methods compute one field each and are reached through calcTable, while FormIDs
// declares which fields each of them depends on. Checks come in two stages: valueRefusal looks at
// the text alone, form_validate compares it with other fields and the other return. Form_Change
// then carries a stored value's consequences to other forms. The private helpers all work on the
// return this copy belongs to, through ret().
class FormID : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void init_value() override;
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override;
  bool form_validate(FieldData& f) override;
  std::span<const DateFields> dateFields() const override { return kDates; }
  void Form_Change(FieldData& f) override;

  // ---- copies of boxes kept elsewhere
  void preBankrupt_cal() { resultText(ftext("preBankrupt", "APPENDIX")); }
  void foreign_property_yes_cal() { resultText(ftext("foreign_property_yes", "T1")); }
  void foreign_property_no_cal() { resultText(ftext("foreign_property_no", "T1")); }

  // The name always follows the code: an unknown or emptied code writes a blank name, so the name
  // of an earlier code can't linger.
  void YT_first_nation_name_cal() {
    const int code = leadingInt(ftext("YT_first_nation_ID"));
    for (const FirstNation& n : kYukonFirstNations)
      if (n.code == code) return resultText(n.name);
    resultText("");
  }

  // ---- residence period and proration
  void arrive_cal() { result(static_cast<double>(dateOr(fv("entry_month"), fv("entry_day"), 1, 1))); }
  // Without a usable departure date the person stays to December 31, just as arrive_cal starts at
  // January 1 without an entry date.
  void leave_cal() { result(static_cast<double>(dateOr(fv("departure_month"), fv("departure_day"), 12, 31))); }
  // Both end days count, hence the + 1: entry on July 1 with no departure gives 183 + 1 = 184
  // days, and a full 2017 gives 364 + 1 = 365. A departure on or before the arrival gives 0.
  void diff_cal() {
    const double d = fv("leave") - fv("arrive");
    if (d > 0)
      result(d + 1);
    else
      resultText("0");
  }
  void rate_cal() {
    const double a = fv("line5292", "APPENDIX");
    const double b = fv("line5293", "APPENDIX");
    if (a + b <= 0 || a / (a + b) >= 0.9) return resultText("1");
    result(fv("diff") / daysInTaxYear());
  }
  // Naming the form "ID" outright, as the spouse block does too, takes the value from the spouse's
  // copy, whereas a bare fv("rate") reads this person's own.
  void rateSpouse_cal() { result(fv("rate", "ID")); }
  // On a joint return a prorated spouse turns this rate into 1; otherwise it is the person's own
  // rate. With own rate 0.5, a spouse at 0.5 gives 1 and a spouse at 1 gives 0.5. The exact
  // comparison with 1 works because rate_cal writes the text "1" for the unprorated case.
  void rateS2_cal() {
    if (eng().taxpayerNumber == 2 && fv("rateSpouse") != 1) return resultText("1");
    result(fv("rate"));
  }

  // ---- province of residence: the one place that sets it while computing
  void dec31_province_internal_cal() {
    // Text that is no jurisdiction code becomes "", and the engine's province is then emptied as
    // well instead of keeping the previous one.
    const std::string code = provinceCode(ftext("dec31_province"));
    eng().currProvince = code;
    resultText(code);
  }

  // ---- spouse block (computed only for joint returns)
  void spouse_SIN_cal() { resultText(ftext("SIN", "ID")); }
  // Keeps the part before the first space, dropping initials: "Mary J" gives "Mary". Without a
  // space, find returns npos and substr keeps the whole name.
  void spouse_first_name_cal() {
    const std::string name = ftext("first_name", "ID");
    resultText(name.substr(0, name.find(' ')));
  }
  void spouse_DOB_year_cal() {
    result(fv("DOB_year", "ID"));
    // The year is read back from the field just written, so the limits follow the value stored on
    // this return. Bulk operations skip the step, since it overwrites amounts on the transfer
    // schedules.
    if (!eng().inBatch) spouse_DOB(static_cast<int>(field("spouse_DOB_year")->numValue));
  }
  void spouse_DOB_month_cal() { result(fv("DOB_month", "ID")); }
  void spouse_DOB_day_cal() { result(fv("DOB_day", "ID")); }
  void spouse_net_income_cal() { result(fv("line236", "T1")); }
  void spouse_net_income_1_cal() { result(fv("line236_1", "T1")); }
  void spouse_UCCB_cal() { result(fv("line117", "T1")); }
  void spouse_UCCB_repayment_cal() { result(fv("line213", "T1")); }
  // The UCCB counts only up to the net income before the repayment was taken off. With UCCB 1,920,
  // net income 1,000 and repayment 200 the result is min(1,920, 1,200) = 1,200.
  void adjusted_spouse_UCCB_cal() {
    result(std::min(fv("spouse_UCCB"), fv("spouse_net_income") + fv("spouse_UCCB_repayment")));
  }

 private:
  // The two returns of a couple have indexes 0 and 1, which is why 1 - ret() names the spouse's
  // return elsewhere in this class.
  int ret() const { return taxpayer().index; }
  // Any text in the box counts as a tick, not just "X". Only copy 0 of this person's ID form is
  // looked at.
  bool ticked(std::string_view name) const { return !eng().getText(name, "ID", 0, ret()).empty(); }
  // Writes to copy 0 of a form in this person's return. A form with several copies needs its own
  // loop, as provinceChanged has for S5.
  void put(std::string_view value, std::string_view fieldName, std::string_view form) {
    eng().setFieldValue(value, fieldName, form, 0, ret());
  }
  // Month and day stand or fall together: month 3 with day 0 gives the whole default date, not a
  // day in March. The year is always the tax year, as the form asks only for month and day here.
  static long dateOr(double month, double day, int defMonth, int defDay) {
    const int m = static_cast<int>(month), d = static_cast<int>(day);
    return usableDate(m, d) ? dayNumber(kYear, m, d) : dayNumber(kYear, defMonth, defDay);
  }
  bool checkMSEntry();
  void clearSpouseIndicators();
  void clearSpouseFields();
  void clearS2();
  void spouse_DOB(int year);
  void provinceChanged(const std::string& province);
};

// Declares the sources of each computed field. A bare name is a field of this form and
// "FORM+field" one of the named form. The lists have to match what the _cal methods read: a source
// left out here is a change the computed field isn't told of.
class FormIDs : public FormTypeOf<FormID> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("preBankrupt", {"APPENDIX+preBankrupt"});
    links("foreign_property_yes", {"T1+foreign_property_yes"});
    links("foreign_property_no", {"T1+foreign_property_no"});
    links("YT_first_nation_name", {"YT_first_nation_ID"});
    links("arrive", {"entry_month", "entry_day"});
    links("leave", {"departure_month", "departure_day"});
    links("diff", {"arrive", "leave"});
    links("rate", {"diff", "APPENDIX+line5292", "APPENDIX+line5293"});
    links("rateSpouse", {"ID+rate"});
    // Both rates are listed because rateS2_cal reads the spouse's rate to choose and its own rate
    // for the result.
    links("rateS2", {"rateSpouse", "rate"});
    links("dec31_province_internal", {"dec31_province"});
    links("spouse_SIN", {"ID+SIN"});
    links("spouse_first_name", {"ID+first_name"});
    links("spouse_DOB_year", {"ID+DOB_year"});
    links("spouse_DOB_month", {"ID+DOB_month"});
    links("spouse_DOB_day", {"ID+DOB_day"});
    links("spouse_net_income", {"T1+line236"});
    links("spouse_net_income_1", {"T1+line236_1"});
    links("spouse_UCCB", {"T1+line117"});
    links("spouse_UCCB_repayment", {"T1+line213"});
    // All three inputs are fields on this form, so the result also follows amounts typed in by
    // hand when there is no joint return.
    links("adjusted_spouse_UCCB", {"spouse_UCCB", "spouse_net_income", "spouse_UCCB_repayment"});
  }
};

void FormID::init_value() {
  // Entering and clearing a day runs the residence period and the rates once.
  field("entry_day")->setFieldValue("1");
  // Ending on 0 matters: the day is again no usable date, so the arrival falls back to January 1.
  // The departure day is treated the same way and falls back to December 31.
  field("entry_day")->setFieldValue("0");
  field("departure_day")->setFieldValue("1");
  field("departure_day")->setFieldValue("0");
  for (std::string_view name : {"spouse_net_income", "spouse_UCCB", "spouse_UCCB_repayment"})
    field(name)->noAutoClear = true;
}

// Judges the entered text without changing anything. An empty ValueRefusal means the text is
// accepted; otherwise it carries the message for the user.
ValueRefusal FormID::valueRefusal(const FieldData& f, std::string_view entered) const {
  const std::string& name = f.fieldName;
  if (const ProvinceEntry* p = provinceEntry(name)) {
    // The mailing province prints on the return and goes into EFILE; a code
    // outside the table would reach both. Empty stays allowed, and these
    // fields take a code in either case ("qc"), stored upper case by their
    // subtype so that every reader sees "QC".
    const std::string code = provinceCodeText(entered);
    // "MJ" isn't a jurisdiction code, so it needs this exception, and only self_employ_province
    // has takesMJ set.
    const bool several = p->takesMJ && code == "MJ";
    if (!entered.empty() && !several && !isJurisdiction(code)) return {p->refusal};
  } else if (name == "dec31_province") {
    // Unlike the fields above, empty text gets no exception here: the provincial lines need a
    // province to follow.
    if (!isJurisdiction(provinceCodeText(entered)))
      return {"Enter the province or territory of residence as its two-letter code: AB, BC, MB, NB, NL, NS, NT, NU, "
              "ON, PE, QC, SK or YT."};
  } else if (name == "move_year") {
    const int y = leadingInt(entered);
    // For 2017 this lets 2017 and 2018 through and refuses 2016 and 2019.
    if (y != kYear && y != kYear + 1)
      return {"Year of move can only be " + std::to_string(kYear) + " or " + std::to_string(kYear + 1) + "."};
  }
  return {};
}

// Looks at the entry in validValue, not at the field's own value, and returns false with a message
// set when it conflicts with something else. Entries that pass these branches, and fields without
// a branch, still go through the date check at the end.
bool FormID::form_validate(FieldData& f) {
  Engine& e = eng();
  const std::string& name = f.fieldName;
  const std::string& entered = e.validValue;
  if (name == "SIN" || name == "spouse_SIN") {
    // The entry may carry dashes, so "123-456-789" is compared as "123456789". An empty entry
    // skips the comparison, otherwise two blank SINs would count as equal.
    const std::string digits = removeAll(entered, "-");
    const std::string other = field(name == "SIN" ? "spouse_SIN" : "SIN")->value;
    if (!digits.empty() && digits == other) {
      e.setMsgBox("Your SIN cannot be same as your spouse's.");
      return false;
    }
  } else if (name == "dec31_province") {
    // A couple has one province: the two returns change it together. "qc"
    // is the code "QC" it is stored as.
    if (e.taxpayerNumber == 2 && provinceCodeText(entered) != e.getText("dec31_province", "ID", 0, 1 - ret())) {
      // Reached only when the entry differs from the other return's province. Entering the code
      // the other return already holds passes.
      e.setMsgBox("You cannot change province of residence since you have spousal return.");
      return false;
    }
  } else if (name == "spouse_UCCB") {
    if (leadingNumber(entered) != 0 && (ticked("married") || ticked("common_law")) &&
        e.getNum("line117", "T1", 0, ret()) != 0) {
      e.setMsgBox("Your spouse can't claim UCCB since you've claimed (line 117 of form T1).");
      return false;
    }
  }
  return dateFieldsValid(e, f, kDates);
}

// Runs through the consequences of one changed field, most of them writes to other forms. The
// order counts for the status boxes: the box group is settled first, then a joint return may undo
// the change, and only a change that stands reaches the claims below.
void FormID::Form_Change(FieldData& f) {
  Engine& e = eng();
  // The writes below go to this copy's own return.
  TaxpayerGuard own(e.currTaxpayer, ret());
  const std::string& name = f.fieldName;

  // Bulk operations (file reads, imports) leave the boxes as read.
  if (!e.inBatch) keepChoice(f);

  if (name == "dec31_province") provinceChanged(provinceCode(f.value));

  const std::vector<std::string_view> status = choiceGroup(kMarried);
  const bool statusBox = std::find(status.begin(), status.end(), name) != status.end();
  // Leaves before any claim is touched. Going on would clear amounts for a status that has just
  // been put back.
  if (statusBox && checkMSEntry()) return;

  if ((name == "married" || name == "common_law") && !f.value.empty()) {
    if (field("spouse_net_income")->numValue != 0 && !e.inBatch) put("X", "claim303", "S1");
    for (const PlacedClaim& c : coupleClaims())
      if (c.claim.marriedAmount > 0) put(formatFixed(c.claim.marriedAmount, 0), c.claim.at.field, c.claim.at.form);
    clearSpouseIndicators();
  }
  if (statusBox && name != "married" && name != "common_law" && !f.value.empty()) {
    put("", "claim303", "S1");
    clearSpouseIndicators();
    clearSpouseFields();
    clearS2();
  }

  if (name == "DOB_year") {
    const double v = f.numValue;
    if (v > kYear - kT1272MinAge || v == 0) put("0", "line6177", "T1272");
    for (const PlacedClaim& c : coupleClaims()) {
      // A youngAge of 0 means the claim has no age limit. Without this line the limit would become
      // the tax year itself.
      if (c.claim.youngAge == 0) continue;
      // With a youngAge of 19, for example, births after 2017 - 19 = 1998 lose the claim. A
      // missing year does so only where youngNoYear is set.
      if (v > kYear - c.claim.youngAge || (c.claim.youngNoYear && v == 0)) put("0", c.claim.at.field, c.claim.at.form);
    }
  }

  // Covers a year typed by hand; spouse_DOB_year_cal makes the same call for a computed one.
  if (name == "spouse_DOB_year") spouse_DOB(static_cast<int>(f.numValue));

  // The return pop-up names the person.
  if ((name == "first_name" || name == "last_name") && !e.inBatch) e.platform().returnTitleChanged(ret());

  if (name == "spouse_net_income") {
    // Tests the displayed text and not the number, so an income shown as 0 still counts as
    // entered.
    if (!f.dispValue.empty() && (ticked("married") || ticked("common_law"))) {
      if (e.taxpayerNumber == 2) {
        if (e.getText("claim303", "S1", 0, 1 - ret()).empty() && !e.inBatch) put("X", "claim303", "S1");
      } else if (!e.inBatch) {
        put("X", "claim303", "S1");
      }
    } else if (f.dispValue.empty() && !e.inBatch) {
      // Removing the income withdraws the claim that entering it had set. An income present on a
      // return without a spouse status changes nothing.
      put("", "claim303", "S1");
    }
  }

  // Clearing the day, or storing 0, brings no reminder.
  if (name == "entry_day" && leadingInt(f.value) != 0)
    e.MsgBox("Make sure to enter different types of income at section Newcomers to Canada on form APPENDIX.");

  if (name == "email_address" && !f.value.empty() &&
      e.platform().choose(kEmailConsent, "I agree", "I don't agree", kEmailConsentTitle) != 1) {
    field("email_address")->setFieldValue("");
    // The address typed goes away: the preparer is told why.
    e.info("The e-mail address was removed: the online mail terms were not accepted.");
  }
}

// A new province of residence: its forms on, every other jurisdiction's off.
void FormID::provinceChanged(const std::string& province) {
  Engine& e = eng();
  // The non-residence mark of the spouse is reset along with the province, as it belonged to the
  // earlier residence.
  put("", "spouseNonResident", "APPENDIX");
  // S5 may be absent from the return and may have several copies, so each one's amount is set to
  // 0.
  if (const FormBase* s5 = taxpayer().form("S5"))
    for (int c = 0; c < s5->copyCount(); ++c) e.setFieldValue("0", "chart2_amount5833", "S5", c, ret());
  // An empty province isn't recorded as visited, but the steps below still run, so the sheets are
  // adjusted for having no residence province too.
  if (!province.empty()) e.visitedProvince.addProv(province);
  adjustSheets(province);
  e.platform().formListChanged();
  // The form open until now may belong to a jurisdiction that was just turned off. The position
  // goes back to page 1 of the first ID copy, where the province is entered.
  e.currForm = "ID";
  e.currFormIndex = 0;
  e.currPageIndex = 1;
  // The interview follows a change the user makes, not one a bulk operation stores.
  if (!e.inBatch) e.platform().residenceChanged();
}

// Joint returns share one marital status: a change is undone.
bool FormID::checkMSEntry() {
  // Returns true if the change was undone, which tells Form_Change to stop. A single return never
  // gets past the first test, as it has no other status to agree with.
  Engine& e = eng();
  if (e.taxpayerNumber != 2) return false;
  // The engine's stored status comes first; if it is 0, the code is taken from the other return.
  int code = e.maritalStatus;
  if (code == 0) code = maritalStatusCode(e, 1 - ret());
  // The tens digit is the number of the box: code 20 gives 2, "Living common-law", which is
  // element 1 of the group.
  const int tens = code / 10;
  // No status known to go back to: the change stands.
  if (tens == 0) return false;
  e.MsgBox("You cannot change marital status since you have spousal return.");
  const std::vector<std::string_view> status = choiceGroup(kMarried);
  // All boxes are emptied before the old one is ticked, so the refused choice doesn't stay beside
  // it. A number beyond the six boxes leaves them all blank.
  for (std::string_view s : status) field(s)->setFieldValue("");
  if (tens >= 1 && tens <= static_cast<int>(status.size()))
    field(status[static_cast<std::size_t>(tens - 1)])->setFieldValue("X");
  return true;
}

// Called both when a spouse status is ticked and when one without a spouse is: the answers about
// last year's and this year's status hold only for the status they were given under. They are
// marks, so they are blanked, while amounts elsewhere are set to "0".
void FormID::clearSpouseIndicators() {
  for (std::string_view name :
       {"spouseNoIncome", "marriageChange", "marriedLastYear", "commonLawLastYear", "widowedLastYear",
        "divorcedLastYear", "separatedLastYear", "singleLastYear", "marriedThisYear", "commonLawThisYear",
        "widowedThisYear", "divorcedThisYear", "separatedThisYear", "singleThisYear", "currYearSeparation"})
    put("", name, "APPENDIX");
}

// Resets only those couple claims flagged clearedWithoutSpouse. The flag lives with each claim, so
// a new claim joins in without a change here.
void FormID::clearSpouseFields() {
  for (const PlacedClaim& c : coupleClaims())
    if (c.claim.clearedWithoutSpouse) put("0", c.claim.at.field, c.claim.at.form);
}

// Schedule 2 and the provincial schedules a change of spouse resets ("YT(S2)" is not among them).
std::vector<std::string_view> resetS2Forms() {
  // S2 is in the list with the provincial schedules, so a caller that wants only those has to skip
  // it by name, as spouse_DOB does.
  std::vector<std::string_view> forms{kS2};
  for (std::string_view f : s2FormsResetWithSpouse()) forms.push_back(f);
  return forms;
}

void FormID::clearS2() {
  for (std::string_view name : resetS2Forms()) {
    // A schedule that isn't on this return, is internal or has no first copy is passed over, so
    // the list may name forms of other provinces.
    const FormBase* s2 = taxpayer().form(name);
    if (!s2 || s2->internalField || !s2->copy(0)) continue;
    for (FieldData* fd : s2->copy(0)->fieldDatas) {
      // Only amounts that come from the spouse are reset; the rest of the schedule stays as it is.
      if (!fd->spouse_field) continue;
      fd->setFieldValue("0");
      // Blanks the shown text after the write, so the box looks empty while its value is 0.
      fd->dispValue.clear();
    }
  }
}

// The spouse's year of birth limits what the transfer schedules of this return
// may take from the spouse.
void FormID::spouse_DOB(int year) {
  // The two tests below are independent. A spouse born in 1960 goes through both: the age amounts
  // go to 0 and the disability amounts are capped. One born in 1950 only meets the caps, one born
  // in 2005 only loses the age amounts, and a missing year (0) takes both branches.
  Engine& e = eng();
  if (year == 0 || year > kYear - kSpouseSeniorAge) {
    // The age amounts are set to 0 on Schedule 2 and on each provincial schedule that names a
    // senior line of its own, whatever the province of residence is now.
    put("0", "line353", kS2);
    for (const CoupleFacts& j : kCoupleFacts)
      if (!j.s2SeniorLine.empty()) put("0", j.s2SeniorLine, familyForm(j.code, Family::S2));
    // The provincial schedules' age amount; Schedule 2 has its own on line 353.
    for (std::string_view name : resetS2Forms())
      if (name != kS2) put("0", "line5902", name);
  }
  if (year <= kYear - kSpouseAdultAge) {
    // Each amount over its cap is lowered to the cap, written as a whole number.
    auto cap = [&](std::string_view form, std::string_view field, double most) {
      // Lowers but never raises: an amount at or under the cap is left as entered.
      if (e.getNum(field, form, 0, ret()) > most) put(formatFixed(most, 0), field, form);
    };
    cap(kS2, "line357", kS2DisabilityCap);
    // Goes through all jurisdictions and passes over those for which ratesS2 returns null, as they
    // have no cap to apply.
    for (const JurisdictionId& j : kJurisdictionIds)
      if (const RatesS2* r = ratesS2(j.code))
        cap(familyForm(j.code, Family::S2), "line5907", s2DisabilityCap(*r, false));
  }
}

// The table is built on the first call and shared by all copies of the form. A new computed field
// needs three things: its _cal method, an entry here, and its sources in FormIDs::add_cal_srcs.
const CalcTable& FormID::calcTable() const {
  static const CalcTable t = {
      CALC(FormID, preBankrupt),
      CALC(FormID, foreign_property_yes),
      CALC(FormID, foreign_property_no),
      CALC(FormID, YT_first_nation_name),
      CALC(FormID, arrive),
      CALC(FormID, leave),
      CALC(FormID, diff),
      CALC(FormID, rate),
      CALC(FormID, rateSpouse),
      CALC(FormID, rateS2),
      CALC(FormID, dec31_province_internal),
      CALC(FormID, spouse_SIN),
      CALC(FormID, spouse_first_name),
      CALC(FormID, spouse_DOB_year),
      CALC(FormID, spouse_DOB_month),
      CALC(FormID, spouse_DOB_day),
      CALC(FormID, spouse_net_income),
      CALC(FormID, spouse_net_income_1),
      CALC(FormID, spouse_UCCB),
      CALC(FormID, spouse_UCCB_repayment),
      CALC(FormID, adjusted_spouse_UCCB),
  };
  return t;
}

}  // namespace

// Registers FormIDs, the form type, rather than FormID itself. The name must stay "ID", as the
// lookups and links above use that text to reach this form.
QBL_REGISTER_FORM("ID", FormIDs);

}  // namespace qbl
