/*
 * Answers named accessors on the statements T1163, T1164, T1273 and T1274, turning a copy's fields
 * into formatted texts and yes/no answers. Accessors are data: the add functions build rows of
 * Accessor, setOf joins them for one kind of statement, and perform carries out the rule a row's
 * How selects, calling itself where one accessor leans on another. An expression such as
 * "section7_code, 3" goes through parseMapMember, callAgriAccessor and perform in that order.
 * Besides the copy asked about, a call can read the first copy of statement A. The map-member
 * functions also pass other forms on to their own accessors.
 */
#include "forms/statements/agridata.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <utility>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "forms/federal/foreignproperty.h"
#include "forms/statements/accessorkit.h"

namespace qbl::statements {

namespace {

// The four statements: A and B of the original pair, A and B of the harmonized one.
enum class Kind { A, B, HarmonizedA, HarmonizedB };

bool harmonized(Kind k) { return k == Kind::HarmonizedA || k == Kind::HarmonizedB; }
bool statementB(Kind k) { return k == Kind::B || k == Kind::HarmonizedB; }

// Which copy a member reads: its own; the first copy of statement A when
// called on statement B (answers given once per participant); always the
// first copy of statement A.
enum class Scope { Own, FirstOnB, First };

// f0, f1 and f2 are the entries of Accessor::f, which perform indexes without a bounds check, so a
// row must list as many fields as its rule reads. A new value needs a case in perform; without one
// the accessor gives no answer.
enum class How {
  Text,              // f0's text
  TextOr,            // f0's text, `fixed` when empty
  Cut,               // f0 cut to `width` characters; `fixed` when empty and `fixed` given
  BeforeComma,       // f0 up to its first ",", cut to `width` characters
  Date,              // year f0, month f1, day f2 in format `fixed`; empty when one is 0
  AreaCode,          // f0's first 3 digits when it holds exactly 10
  LocalNumber,       // f0's last 7 digits when it holds exactly 10
  Choice,            // `fixed` when f0 is ticked, else `other` when f1 is, else empty
  Flag,              // `fixed` when f0 is ticked, else `other`
  Share,             // f0's share rule with `width` digits
  PartnerFirst,      // first name f0, last name f1, corporation f2: " " for a corporation
  PartnerLast,       // the corporation's name for a corporation
  PartnerPIN,        // f0 unchanged on a partnership, else `fixed` when empty
  TwoDigits,         // f0 as "%02.0f"; empty when 0
  AmountOrOne,       // f0 "%.0f"; "1" when it rounds to 0
  Line9969,          // f0 "%.0f"; "1" when it rounds to 0 while f1 does not
  IsFilled,          // any of f filled
  IsNonZero,         // f0 read as a number is not 0
  IsRounded,         // f0 rounded to whole dollars is not 0
  IsAccessor,        // `ref` answers a text that is not empty
  IsShare,           // partnership, or `ref` answers a text (width 1: a number other than 0)
  IsPartner,         // partner `width`: any of f filled or `ref` not empty (partner 1: or a partnership)
  Same,              // the answer of predicate `ref`
  IsDistrictProvince,  // the province of residence has districts
  IsLocation,        // f0 among the five location fields
  IsOtherOperation,  // the other operation of the row (width 1: the question answered either way)
  IsFilledAndNonZero,  // f0 filled and f1 not 0
  IsNonZeroBoth,     // f0 and f1 read as numbers not 0
  IsPresentAnd,      // `ref` of the row and f0 not 0
  IsCropRow,         // f0 filled or f1 not 0
  Scaled,            // f0 × `width` as "%.0f"; `fixed` when 0
  Dollars,           // f0 to whole dollars, halves away from zero; `fixed` when 0
  Code3,             // f0 as "%03.0f"; "000" when empty
  Unit,              // f0's text; "0" when it reads as 0
  Unit2,             // f0 as "%02.0f"; "00" when it reads as 0
  Count,             // any of `parts` answers yes
};

// One predicate asked over rows (none: asked without a row).
struct Part {
  std::string ref;
  // Empty means ref is asked once with no row, so ref must then be a name without ":".
  std::vector<int> rows;
};

// The tables fill this by position, so the order of the members matters. What width means depends
// on the How: a cut length, a digit count, a multiplier, a partner's number or a 0/1 switch.
struct Accessor {
  // A name ending in ":" takes a row, any other takes none; perform refuses a call that does not
  // match.
  std::string name;
  How how;
  std::vector<std::string> f{};  // field names; "@" stands for the row
  Scope scope = Scope::Own;
  std::string fixed{}, other{};
  int width = 0;
  std::string ref{};
  std::vector<Part> parts{};
};

// Both ends are included: span(1, 3) gives 1, 2, 3. With to below from the list is empty, which a
// Part takes as "ask without a row".
std::vector<int> span(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

// Replaces every mark, so "partner#_share" with 3 becomes "partner3_share". The loop ends because
// the digits put in never contain the mark, which is "#" or "@" here.
std::string numbered(std::string s, char mark, int n) {
  for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark)) s.replace(at, 1, std::to_string(n));
  return s;
}

// ---- the family every statement carries

void addIdentification(std::vector<Accessor>& out) {
  const Scope B = Scope::FirstOnB;
  // The texts "1" and "2" of business_type are read back in perform: "2" stands for a partnership
  // in the PIN, share and partner rules, so these codes cannot change alone. A fiscal start of
  // 2023, 4, 1 gives "20230401" for period_from and "2023-04-01" for period_fromXML.
  std::vector<Accessor> set = {
      {"BN", How::Text, {"business_number"}},
      {"IsBN", How::IsAccessor, {}, Scope::Own, "", "", 0, "BN"},
      {"IsPartnershipId", How::IsFilled, {"partnership_number"}},
      {"partnership_id_number", How::TextOr, {"partnership_number"}, Scope::Own, "000000000"},
      {"tax_shelter_id_number", How::Text, {"tax_shelter_id_number"}},
      {"IsTaxShelterId", How::IsFilled, {"tax_shelter_id_number"}},
      {"period_from", How::Date, {"fiscal_from_year", "fiscal_from_month", "fiscal_from_day"}, Scope::Own,
       "%04.0f%02.0f%02.0f"},
      {"period_fromXML", How::Date, {"fiscal_from_year", "fiscal_from_month", "fiscal_from_day"}, Scope::Own,
       "%04.0f-%02.0f-%02.0f"},
      {"period_to", How::Date, {"fiscal_to_year", "fiscal_to_month", "fiscal_to_day"}, Scope::Own,
       "%04.0f%02.0f%02.0f"},
      {"period_toXML", How::Date, {"fiscal_to_year", "fiscal_to_month", "fiscal_to_day"}, Scope::Own,
       "%04.0f-%02.0f-%02.0f"},
      {"business_name", How::Cut, {"farm_name"}, Scope::Own, " ", "", 30},
      {"IsBusinessAddress", How::IsFilled, {"address", "postal_code"}},
      {"business_address_long", How::Text, {"address"}},
      {"business_address", How::Cut, {"address"}, Scope::Own, "", "", 30},
      {"street_address", How::BeforeComma, {"address"}, Scope::Own, "", "", 30},
      {"IsEveningTelephone", How::IsFilled, {"telephone_night"}, B},
      {"evening_area_code", How::AreaCode, {"telephone_night"}, B},
      {"evening_local_number", How::LocalNumber, {"telephone_night"}, B},
      {"IsFax", How::IsFilled, {"fax"}, B},
      {"fax_area_code", How::AreaCode, {"fax"}, B},
      {"fax_local_number", How::LocalNumber, {"fax"}, B},
      {"IsAccountingMethod", How::IsFilled, {"method_of_accounting"}},
      {"last_year_business", How::Choice, {"last_year_farming_yes", "last_year_farming_no"}, B, "1", "2"},
      {"IsLastYearBusiness", How::IsAccessor, {}, Scope::Own, "", "", 0, "last_year_business"},
      {"business_type", How::Choice, {"sole_proprietorship", "partnership"}, Scope::Own, "1", "2"},
      {"percentage_of_partnership", How::Share, {"your_share"}, Scope::Own, "", "", 4},
  };
  out.insert(out.end(), set.begin(), set.end());
}

// A partner's nine members, written once; "#" is the partner's number. On
// T1273 a partnership files partners 2 to 8's PINs as entered.
void addPartners(std::vector<Accessor>& out, Kind k) {
  for (int n = 1; n <= 8; ++n) {
    const auto p = [n](const char* s) { return numbered(s, '#', n); };
    // The order is fixed by the rules: PartnerFirst and PartnerLast take f0 as the first name, f1
    // as the last name and f2 as the corporation's.
    const std::vector<std::string> fields = {p("partner#_first_name"), p("partner#_last_name"),
                                             p("corporation#_name")};
    // T1274's row-3 name predicates are registered in lower case.
    const std::string is = k == Kind::HarmonizedB && n == 3 ? "Ispartner" : "IsPartner";
    const bool asEntered = k == Kind::HarmonizedA && n >= 2;
    // The name, percentage and PIN predicates all repeat IsPartner#, so a partner is reported as a
    // whole or not at all. The longest chain of calls starts here: IsPartner2PIN asks IsPartner2,
    // which may ask partner2_percentage, reaching depth 2 of the 3 that perform allows.
    const std::vector<Accessor> family = {
        {p("partner#_first_name"), How::PartnerFirst, fields},
        {is + p("#FirstName"), How::Same, {}, Scope::Own, "", "", 0, p("IsPartner#")},
        {p("partner#_last_name"), How::PartnerLast, fields},
        {is + p("#LastName"), How::Same, {}, Scope::Own, "", "", 0, p("IsPartner#")},
        {p("partner#_percentage"), How::Share, {p("partner#_share")}, Scope::Own, "", "", 6},
        {p("IsPartner#Percentage"), How::Same, {}, Scope::Own, "", "", 0, p("IsPartner#")},
        {p("IsPartner#"), How::IsPartner, fields, Scope::Own, "", "", n, p("partner#_percentage")},
        {p("IsPartner#PIN"), How::Same, {}, Scope::Own, "", "", 0, p("IsPartner#")},
        {p("partner#_PIN"), asEntered ? How::PartnerPIN : How::TextOr, {p("partner#_PIN")}, Scope::Own,
         "00000000"},
    };
    out.insert(out.end(), family.begin(), family.end());
  }
}

void addContactAndProgram(std::vector<Accessor>& out) {
  const Scope B = Scope::FirstOnB;
  // Contact details, years of farming and the cycle, disaster and public servant answers are given
  // once per participant, so on a statement B they come from A's first copy. The line amounts, the
  // commodity tests and the feeder and corporate share flags read the copy itself.
  std::vector<Accessor> set = {
      {"IsContact", How::IsFilled,
       {"contact_first_name", "contact_last_name", "contact_business_name", "contact_address", "contact_province",
        "contact_postal_code"},
       B},
      {"IsContactFirstName", How::IsFilled, {"contact_first_name"}, B},
      {"IsContactLastName", How::IsFilled, {"contact_last_name"}, B},
      {"IsBusinessName", How::IsFilled, {"contact_business_name"}, B},
      {"contact_business_name", How::Cut, {"contact_business_name"}, B, "", "", 30},
      {"IsContactAddress", How::IsFilled, {"contact_address"}, B},
      {"IsContactAddress1", How::IsFilled, {"contact_province", "contact_postal_code"}, B},
      {"IsContactAddressXML", How::IsFilled, {"contact_address", "contact_province", "contact_postal_code"}, B},
      {"IsContactPerson", How::IsFilled, {"contact_person"}, B},
      {"contact_person", How::Flag, {"contact_person"}, B, "1", "2"},
      {"IsContactFax", How::IsFilled, {"contact_fax"}, B},
      {"contact_fax_area_code", How::AreaCode, {"contact_fax"}, B},
      {"contact_fax_local_number", How::LocalNumber, {"contact_fax"}, B},
      {"IsContactTelephoneDay", How::IsFilled, {"contact_telephone_day"}, B},
      {"contact_day_area_code", How::AreaCode, {"contact_telephone_day"}, B},
      {"contact_day_local_number", How::LocalNumber, {"contact_telephone_day"}, B},
      {"member_of_feeder_association", How::Flag, {"member_of_feeder_association"}, Scope::Own, "1", "0"},
      {"corp_share_landlord", How::Flag, {"corp_share_landlord"}, Scope::Own, "1", "0"},
      {"corp_share_tenant", How::Flag, {"corp_share_tenant"}, Scope::Own, "1", "0"},
      {"number_of_years_farm", How::TwoDigits, {"number_of_years_farm"}, B},
      {"cycle_once", How::Choice, {"cycle_once_yes", "cycle_once_no"}, B, "1", "2"},
      {"IsDisaster", How::IsFilled, {"cycle_once_no"}, B},
      {"disaster", How::Choice, {"disaster_yes", "disaster_no"}, B, "1", "2"},
      {"public_servant", How::Choice, {"public_yes", "public_no"}, B, "1", "2"},
      {"line9959", How::AmountOrOne, {"line9959"}},
      {"line9969", How::Line9969, {"line9969", "line9959"}},
      {"line9944", How::AmountOrOne, {"line9944"}},
      {"line9946", How::AmountOrOne, {"line9946"}},
      {"IsCommoditySale", How::IsRounded, {"line9950"}},
      {"IsCommodityPurchase", How::IsRounded, {"line9960"}},
  };
  out.insert(out.end(), set.begin(), set.end());
}

std::vector<Accessor> family(Kind k) {
  std::vector<Accessor> out;
  addIdentification(out);
  // T1274 asks for a share that reads as a number; the others for any text.
  out.push_back({"IsPercentageOfPartnership", How::IsShare, {}, Scope::Own, "", "", k == Kind::HarmonizedB ? 1 : 0,
                 "percentage_of_partnership"});
  addPartners(out, k);
  addContactAndProgram(out);
  return out;
}

// ---- the harmonized statements' own members

constexpr int kSection9Lines[] = {104, 123, 145, 105, 106, 125, 124, 141, 142, 113, 108, 109, 143, 144};

// The district and location predicates differ by kind: statement A weighs the province of
// residence, statement B asks whether the field is filled on A's first copy.
void addLocationAndOperations(std::vector<Accessor>& out, Kind k) {
  const bool b = k == Kind::HarmonizedB;
  const Scope F = Scope::First;
  // What statement A answers on its own copy, statement B takes from A's first.
  const Scope L = b ? Scope::First : Scope::Own;
  std::vector<Accessor> set = {
      {"IsLetter2Contact", How::IsFilled, {"letter2contact_yes", "letter2contact_no"}, L},
      {"letter2contact", How::Flag, {"letter2contact_yes"}, L, "1", "2"},
      b ? Accessor{"IsDistrictName", How::IsFilled, {"district_name"}, F}
        : Accessor{"IsDistrictName", How::IsDistrictProvince},
      b ? Accessor{"IsDistrictNumber", How::IsFilled, {"district_number"}, F}
        : Accessor{"IsDistrictNumber", How::IsDistrictProvince},
      {"district_name", How::Cut, {"district_name"}, F, "", "", 24},
      {"IsTelephoneNight", How::IsFilled, {"telephone_night"}, F},
  };
  for (const auto& [name, field] : {std::pair{"IsMeridian", "meridian"}, std::pair{"IsQuarter", "quarter"},
                                    std::pair{"IsRange", "range"}, std::pair{"IsSection", "section"},
                                    std::pair{"IsTownship", "township"}})
    set.push_back({name, b ? How::IsFilled : How::IsLocation, {field}, F});
  const std::vector<Accessor> operations = {
      {"IsCombinedOperation", How::IsFilled, {"other_PIN1", "other_PIN2", "other_PIN3", "other_PIN4"}, F},
      {"combined_operation", How::Choice, {"combined_operation_yes", "combined_operation_no"}, L, "1", "2"},
      {"IsPINIndicator:", How::IsFilled, {"other_PIN@"}, F},
      {"pin_indicator:", How::Choice, {"add@", "remove@"}, F, "1", "2"},
      {"IsOtherOperation:", How::IsOtherOperation, {}, F, "", "", b ? 1 : 0},
  };
  set.insert(set.end(), operations.begin(), operations.end());
  for (int n = 1; n <= 5; ++n)
    set.push_back({"IsOtherDetail" + std::to_string(n), How::IsFilled, {"other_detail" + std::to_string(n)}, F});
  const std::vector<Accessor> tail = {
      {"IsReceipts", How::IsFilled, {"receipts"}, F},
      {"receipts", How::Flag, {"receipts"}, L, "1", ""},
      {"IsContractNumber:", How::IsFilled, {"contract_number@"}},
  };
  set.insert(set.end(), tail.begin(), tail.end());
  for (const char* what : {"crops", "livestock"}) {
    const std::string yes = std::string("disaster_decrease_") + what + "_yes";
    const std::string no = std::string("disaster_decrease_") + what + "_no";
    const std::string cap = what == std::string("crops") ? "Crops" : "Livestock";
    // Either box counts, so a ticked "no" also makes this predicate yes, and through it
    // IsSection8.
    set.push_back({"IsDisasterDecrease" + cap, How::IsFilled, {yes, no}});
    set.push_back({std::string("disaster_decrease_") + what, How::Choice, {yes, no}, Scope::Own, "1", "2"});
    set.push_back({std::string("disaster_decrease_") + what + "XML", How::Flag, {yes}, Scope::Own, "1", "2"});
  }
  out.insert(out.end(), set.begin(), set.end());
}

void addSections(std::vector<Accessor>& out, Kind k) {
  const bool b = k == Kind::HarmonizedB;
  // Used only for the spans of IsSection7 and IsSection8. A row accessor has no range check of its
  // own: a row the copy has no field for reads as empty text and 0.
  const int rows = b ? 15 : 50;  // rows of sections 7 and 8
  // Scaled writes decimals as whole numbers: 12.5 acres times 1000 gives "12500", a price of 4.25
  // times 100 gives "425". The IsPresentAnd predicates ask the row's code first, so an amount
  // without a code answers no; in section 8, unseedable acres other than 0 count in place of a
  // code.
  const std::vector<Accessor> set = {
      // Section 7: T1274 counts a code that reads as a number, T1273 any code.
      {"IsSection7Code:", b ? How::IsNonZero : How::IsFilled, {"section7_code@"}},
      {"section7_code:", How::Text, {"section7_code@"}},
      {"IsSection7EndingInventory:", How::IsPresentAnd, {"section7_ending_inventory@"}, Scope::Own, "", "", 0,
       "IsSection7Code:"},
      {"section7_ending_inventory:", How::Scaled, {"section7_ending_inventory@"}, Scope::Own, "0", "", 1000},
      {"IsSection7EndofyearPrice:", How::IsPresentAnd, {"section7_endofyear_price@"}, Scope::Own, "", "", 0,
       "IsSection7Code:"},
      {"section7_endofyear_price:", How::Scaled, {"section7_endofyear_price@"}, Scope::Own, "0", "", 100},
      {"IsSection7", How::Count, {}, Scope::Own, "", "", 0, "", {{"IsSection7Code:", span(1, rows)}}},
      // Section 8.
      {"IsSection8Code:", How::IsCropRow, {"section8_code@", "section8_unseedable_acres@"}},
      {"section8_code:", How::Text, {"section8_code@"}},
      {"IsSection8Unit:", How::IsPresentAnd, {"section8_unit@"}, Scope::Own, "", "", 0, "IsSection8Code:"},
      {"section8_unit:", How::Unit, {"section8_unit@"}},
      {"section8_unitXML:", How::Unit2, {"section8_unit@"}},
      {"IsSection8Acres:", How::IsPresentAnd, {"section8_acres@"}, Scope::Own, "", "", 0, "IsSection8Code:"},
      {"section8_acres:", How::Scaled, {"section8_acres@"}, Scope::Own, "0", "", 1000},
      {"section8_unseedable_acres:", How::Scaled, {"section8_unseedable_acres@"}, Scope::Own, "0000", "", 1000},
      {"IsSection8QuantityProduced:", How::IsPresentAnd, {"section8_quantity_produced@"}, Scope::Own, "", "", 0,
       "IsSection8Code:"},
      {"section8_quantity_produced:", How::Scaled, {"section8_quantity_produced@"}, Scope::Own, "0", "", 1000},
      // The ending inventory is filed when the row has a price (a perishable
      // crop's inventory is held at 0).
      {"IsSection8EndingInventory:", How::IsPresentAnd, {"section8_endofyear_price@"}, Scope::Own, "", "", 0,
       "IsSection8Code:"},
      {"section8_ending_inventory:", How::Scaled, {"section8_ending_inventory@"}, Scope::Own, "000", "", 1000},
      {"IsSection8EndofyearPrice:", How::IsPresentAnd, {"section8_endofyear_price@"}, Scope::Own, "", "", 0,
       "IsSection8Code:"},
      {"section8_endofyear_price:", How::Scaled, {"section8_endofyear_price@"}, Scope::Own, "0", "", 100},
      {"IsSection8SummerfallowAcres", How::IsNonZero, {"section8_summerfallow_acres"}},
      {"section8_summerfallow_acres", How::Scaled, {"section8_summerfallow_acres"}, Scope::Own, "0", "", 1000},
      {"IsSection8PastureAcres", How::IsNonZero, {"section8_pasture_acres"}},
      {"section8_pasture_acres", How::Scaled, {"section8_pasture_acres"}, Scope::Own, "0", "", 1000},
      {"IsSection8WastelandAcres", How::IsNonZero, {"section8_wasteland_acres"}},
      {"section8_wasteland_acres", How::Scaled, {"section8_wasteland_acres"}, Scope::Own, "0", "", 1000},
      {"IsSection8",
       How::Count,
       {},
       Scope::Own,
       "",
       "",
       0,
       "",
       {{"IsSection8Code:", span(1, rows)},
        {"IsContractNumber:", span(1, 6)},
        {"IsDisasterDecreaseCrops", {}},
        {"IsDisasterDecreaseLivestock", {}}}},
      // Section 9: 14 fixed lines by their codes, 6 other rows.
      {"IsSection9Line:", How::IsNonZero, {"section9_line@"}},
      {"section9_line:", How::Scaled, {"section9_line@"}, Scope::Own, "0", "", 1000},
      {"IsSection9Other:", How::IsFilledAndNonZero, {"section9_code@", "section9_number@"}},
      {"section9_number:", How::Scaled, {"section9_number@"}, Scope::Own, "0", "", 1000},
      {"IsSection9",
       How::Count,
       {},
       Scope::Own,
       "",
       "",
       0,
       "",
       {{"IsSection9Line:", std::vector<int>(std::begin(kSection9Lines), std::end(kSection9Lines))},
        {"IsSection9Other:", span(1, 6)}}},
  };
  out.insert(out.end(), set.begin(), set.end());
  // Sections 10 to 12: a code and a year-end amount per row. T1273 tests the
  // receivables' code as a number.
  for (const auto& [section, amount] : {std::pair{"10", "section10_endofyear_amount"},
                                        std::pair{"11", "section11_ending_receivable"},
                                        std::pair{"12", "section12_endofyear_amount"}}) {
    const std::string s = section, code = "section" + s + "_code", line = "IsSection" + s + "Line:";
    // On T1273 a section 11 code that reads as 0 does not count; on T1274, and in sections 10 and
    // 12 of both, a filled code is enough. The amount must differ from 0 in each case.
    const How test = s == "11" && !b ? How::IsNonZeroBoth : How::IsFilledAndNonZero;
    out.push_back({line, test, {code + "@", std::string(amount) + "@"}});
    out.push_back({code + ":", How::Code3, {code + "@"}});
    out.push_back({std::string(amount) + ":", How::Dollars, {std::string(amount) + "@"}, Scope::Own, "0"});
    out.push_back({"IsSection" + s, How::Count, {}, Scope::Own, "", "", 0, "", {{line, span(1, 8)}}});
  }
}

// T1163 and T1164 stop at the common family; the location, operation and section rows are for
// T1273 and T1274 alone.
std::vector<Accessor> setOf(Kind k) {
  std::vector<Accessor> out = family(k);
  if (harmonized(k)) {
    addLocationAndOperations(out, k);
    addSections(out, k);
  }
  return out;
}

// statementA names the form whose copy 0 serves Scope::First and, on a statement B,
// Scope::FirstOnB. For a statement A it is the form itself.
struct Registration {
  std::string_view form, statementA;
  Kind kind;
};
constexpr Registration kRegistrations[] = {
    {"T1163", "T1163", Kind::A},
    {"T1164", "T1163", Kind::B},
    {"T1273", "T1273", Kind::HarmonizedA},
    {"T1274", "T1273", Kind::HarmonizedB},
};

using Offered = OfferedSet<Registration, Accessor>;

// The lambda runs once per registration, on the first call; offeredIn keeps the sets in a static,
// so pointers into them stay valid. Gives null for a form not in kRegistrations.
const Offered* offeredBy(std::string_view form) {
  return offeredIn<Accessor>(kRegistrations, form, [](const Registration& r) { return setOf(r.kind); });
}

bool takesRow(std::string_view name) { return !name.empty() && name.back() == ':'; }

// ---- answering

struct Call {
  // Held by reference: a Call lives only while one accessor is answered and must not outlive the
  // copy or the set.
  const FormData& own;
  const FormData* first;  // copy 0 of statement A, or none
  const Offered& offered;
  std::optional<int> row;

  // For T1274, FirstOnB and First both give copy 0 of T1273. For T1273, FirstOnB gives the copy
  // itself and First gives copy 0, which differ from the second copy on. The result is null when a
  // statement A copy is wanted and there is none.
  const FormData* source(Scope s) const {
    if (s == Scope::Own) return &own;
    if (s == Scope::FirstOnB && !statementB(offered.reg->kind)) return &own;
    return first;
  }
  std::string name(const std::string& f) const { return row ? numbered(f, '@', *row) : f; }
  // A null copy and an absent field both end as null, which text turns into "" and number into 0,
  // so the rules in perform need no checks.
  const FieldData* field(Scope s, const std::string& f) const {
    const FormData* c = source(s);
    return c ? c->field(name(f)) : nullptr;
  }
  std::string text(Scope s, const std::string& f) const { return valueText(field(s, f)); }
  bool filled(Scope s, const std::string& f) const { return !text(s, f).empty(); }
  double number(Scope s, const std::string& f) const { return valueNumber(field(s, f)); }
};

std::optional<Answer> perform(const Call& c, std::string_view name, std::optional<int> row, int depth);

// Hands the current row on only when the name takes one, since perform refuses a row given to a
// name without ":". No answer reads as an empty text.
std::string textOf(const Call& c, const std::string& name, int depth) {
  return shownText(perform(c, name, takesRow(name) ? c.row : std::nullopt, depth + 1));
}
// The row is passed in rather than taken from the Call, as Count asks about rows other than the
// caller's. No answer counts as no, and so does a text answer, whose yes is false.
bool yesOf(const Call& c, const std::string& name, std::optional<int> row, int depth) {
  const auto a = perform(c, name, row, depth + 1);
  return a && a->yes;
}

const char* const kLocation[] = {"meridian", "quarter", "range", "section", "township"};

// Looks the name up, then follows its rule on the copy its scope selects. nullopt means the call
// could not be made; a field that is missing or empty still gets an answer.
std::optional<Answer> perform(const Call& outer, std::string_view name, std::optional<int> row, int depth) {
  const Accessor* found = outer.offered.find(name);
  // The depth limit ends accessors that refer to each other in a circle. A name with ":" and no
  // row, or a row for a name without it, is refused here.
  if (!found || depth > 3 || takesRow(name) != row.has_value()) return std::nullopt;
  // A fresh Call carries the row asked for, so "@" resolves to it even when the outer call had
  // another row or none.
  const Call c{outer.own, outer.first, outer.offered, row};
  const Accessor& x = *found;
  const Scope s = x.scope;
  const auto f = [&](std::size_t i) -> const std::string& { return x.f[i]; };
  switch (x.how) {
    case How::Text: return textAnswer(c.text(s, f(0)));
    case How::TextOr: return textOr(c.text(s, f(0)), x.fixed);
    case How::Cut: return cutOr(c.text(s, f(0)), x.fixed, x.width);
    case How::BeforeComma: return beforeComma(c.text(s, f(0)), x.width);
    case How::Date: return date(c.number(s, f(0)), c.number(s, f(1)), c.number(s, f(2)), x.fixed);
    case How::AreaCode:
    case How::LocalNumber: {
      const std::string t = c.text(s, f(0));
      // Only the length is tested, so a number with dashes gives an empty text. "2045550123"
      // splits into "204" and "5550123".
      if (t.size() != 10) return textAnswer({});
      return textAnswer(x.how == How::AreaCode ? t.substr(0, 3) : t.substr(3));
    }
    case How::Choice: return choice(c.filled(s, f(0)), c.filled(s, f(1)), x.fixed, x.other);
    case How::Flag: return textAnswer(c.filled(s, f(0)) ? x.fixed : x.other);
    // A share of 0.3333 gives "3333" with 4 digits and 0.125 gives "125000" with 6. A whole share,
    // 1, has no fractional part and gives the empty text.
    case How::Share: return textAnswer(share(c.number(s, f(0)), x.width));
    case How::PartnerFirst:
    case How::PartnerLast: {
      // One personal name is enough to make the partner a person, even with the corporation field
      // filled. A corporation gets a single blank as first name and its own name as last name.
      const bool corporation = !c.filled(s, f(0)) && !c.filled(s, f(1)) && c.filled(s, f(2));
      if (x.how == How::PartnerFirst) return textAnswer(corporation ? " " : c.text(s, f(0)));
      return textAnswer(c.text(s, corporation ? f(2) : f(1)));
    }
    case How::PartnerPIN: {
      const std::string t = c.text(s, f(0));
      if (textOf(c, "business_type", depth) == "2") return textAnswer(t);
      return textAnswer(t.empty() ? x.fixed : t);
    }
    case How::TwoDigits: {
      const double n = c.number(s, f(0));
      return textAnswer(n == 0 ? std::string() : printed("%02.0f", n));
    }
    case How::AmountOrOne: return amountOrOne(c.number(s, f(0)), "%.0f");
    case How::Line9969: {
      const double v = c.number(s, f(0));
      // With line9959 at 500, a line9969 of 0 gives "1"; with both at 0 it gives "0". Both tests
      // use the rounded amounts, so 0.40 counts as 0.
      return textAnswer(std::round(v) == 0 && std::round(c.number(s, f(1))) != 0 ? "1" : printed("%.0f", v));
    }
    case How::IsFilled: {
      bool any = false;
      for (const std::string& field : x.f) any = any || c.filled(s, field);
      return yesNo(any);
    }
    case How::IsNonZero: return yesNo(c.number(s, f(0)) != 0);
    case How::IsRounded: return yesNo(std::round(c.number(s, f(0))) != 0);
    case How::IsAccessor: return yesNo(!textOf(c, x.ref, depth).empty());
    case How::IsShare: {
      if (textOf(c, "business_type", depth) == "2") return yesNo(true);
      const std::string t = textOf(c, x.ref, depth);
      // A share of 0.00001 prints as "0000": not empty, so yes where width is 0, but a number
      // equal to 0, so no on T1274.
      return yesNo(x.width == 1 ? leadingNumber(t) != 0 : !t.empty());
    }
    case How::IsPartner: {
      // Partner 1 is present on a partnership even if nothing is entered for it; partners 2 to 8
      // need a name, a corporation or a share.
      if (x.width == 1 && textOf(c, "business_type", depth) == "2") return yesNo(true);
      for (const std::string& field : x.f)
        if (c.filled(s, field)) return yesNo(true);
      return yesNo(!textOf(c, x.ref, depth).empty());
    }
    case How::Same: return yesNo(yesOf(c, x.ref, std::nullopt, depth));
    case How::IsDistrictProvince: {
      const std::string& p = c.own.eng().currProvince;
      return yesNo(p == "BC" || p == "MB" || p == "NB" || p == "NS" || p == "YT");
    }
    case How::IsLocation: {
      const std::string& p = c.own.eng().currProvince;
      // Outside these two provinces every location predicate is no. Inside them a filled field
      // answers yes; an empty one answers yes only while the other four are empty too. With just
      // range filled, IsRange is yes and IsMeridian no.
      if (p != "SK" && p != "MB") return yesNo(false);
      if (c.filled(s, f(0))) return yesNo(true);
      for (const char* other : kLocation)
        if (other != f(0) && c.filled(s, other)) return yesNo(false);
      return yesNo(true);
    }
    case How::IsOtherOperation: {
      const int n = row.value_or(0);
      int others = 0;
      for (int k = 1; k <= 4; ++k)
        if (k != n && c.filled(s, "other_PIN" + std::to_string(k))) ++others;
      const bool yes = c.filled(s, "combined_operation_yes");
      const bool no = c.filled(s, "combined_operation_no");
      // T1274 (width 1) accepts either answer; T1273 accepts yes, or no together with a ticked
      // remove box for this row.
      const bool combined =
          x.width == 1 ? (yes || no) : (yes || (no && c.filled(s, "remove" + std::to_string(n))));
      // With other_PIN1 filled, row 2 has one other operation, so the combined answer no longer
      // counts and add2 or remove2 must be ticked.
      if (others == 0 && combined) return yesNo(true);
      return yesNo(!textOf(c, "pin_indicator:", depth).empty());
    }
    case How::IsFilledAndNonZero: return yesNo(c.filled(s, f(0)) && c.number(s, f(1)) != 0);
    case How::IsNonZeroBoth: return yesNo(c.number(s, f(0)) != 0 && c.number(s, f(1)) != 0);
    case How::IsPresentAnd: return yesNo(yesOf(c, x.ref, row, depth) && c.number(s, f(0)) != 0);
    case How::IsCropRow: return yesNo(c.filled(s, f(0)) || c.number(s, f(1)) != 0);
    case How::Scaled: {
      const double v = c.number(s, f(0));
      return textAnswer(v == 0 ? x.fixed : printed("%.0f", v * x.width));
    }
    case How::Dollars: {
      const double v = c.number(s, f(0));
      // std::round comes first because printf alone normally rounds an exact half to the even
      // digit: 2.5 would print as "2", here it gives "3".
      return textAnswer(v == 0 ? x.fixed : printed("%.0f", std::round(v)));
    }
    case How::Code3: {
      if (c.text(s, f(0)).empty()) return textAnswer("000");
      return textAnswer(printed("%03.0f", c.number(s, f(0))));
    }
    case How::Unit: {
      if (c.number(s, f(0)) == 0) return textAnswer("0");
      return textAnswer(c.text(s, f(0)));
    }
    case How::Unit2: {
      const double u = c.number(s, f(0));
      return textAnswer(u == 0 ? "00" : printed("%02.0f", u));
    }
    case How::Count:
      for (const Part& p : x.parts) {
        // An empty row list asks once without a row and leaves the loop below nothing to do. The
        // first yes ends the search.
        if (p.rows.empty() && yesOf(c, p.ref, std::nullopt, depth)) return yesNo(true);
        for (int r : p.rows)
          if (yesOf(c, p.ref, r, depth)) return yesNo(true);
      }
      return yesNo(false);
  }
  return std::nullopt;
}

// Removes blanks inside the expression as well as around it, so "section7_code , 3" and
// "section7_code,3" parse alike.
std::string noBlanks(std::string_view s) {
  std::string out;
  for (char ch : s)
    if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') out += ch;
  return out;
}

}  // namespace

bool isAgriStatement(std::string_view form) { return offeredBy(form) != nullptr; }

// Answers for one copy; nullopt covers a form that is no agricultural statement, an unknown name
// and a row that does not fit the name.
std::optional<Answer> callAgriAccessor(const FormData& copy, std::string_view name, std::optional<int> row) {
  const Offered* o = offeredBy(copy.formName());
  if (!o) return std::nullopt;
  // Looked up on each call rather than kept between calls. A taxpayer without statement A leaves
  // first null, and the rules that read it then answer as for empty fields.
  const FormBase* a = copy.taxpayer().form(o->reg->statementA);
  const Call c{copy, a ? a->copy(0) : nullptr, *o, row};
  return perform(c, name, row, 0);
}

bool hasAgriAccessor(std::string_view form, std::string_view name) {
  const Offered* o = offeredBy(form);
  return o && o->offers(name);
}

std::vector<std::string> agriAccessorNames(std::string_view form) {
  const Offered* o = offeredBy(form);
  return o ? o->names() : std::vector<std::string>();
}

// Turns "section7_code, 3" into the name "section7_code:" and row 3, and "BN" into the name alone.
// Refused are an empty expression, a missing name or row, and a row with anything but digits, so
// "x,1,2" and "x,-1" give nullopt.
std::optional<MapMember> parseMapMember(std::string_view expr) {
  const std::string s = noBlanks(expr);
  const auto comma = s.find(',');
  if (comma == std::string::npos) return s.empty() ? std::nullopt : std::optional<MapMember>(MapMember{s, {}});
  const std::string rowText = s.substr(comma + 1);
  // At most 8 digits, so the largest row, 99999999, fits an int and std::stoi cannot throw.
  bool digits = !rowText.empty() && rowText.size() < 9;
  for (char ch : rowText) digits = digits && ch >= '0' && ch <= '9';
  if (comma == 0 || !digits) return std::nullopt;
  return MapMember{s.substr(0, comma) + ":", std::stoi(rowText)};
}

// Tests the forms in the same order as callMapMember; a kind of form added to one needs adding to
// the other, or what is offered and what is answered would disagree.
bool offersMapMember(const FormData& copy, std::string_view expr) {
  const auto m = parseMapMember(expr);
  if (!m) return false;
  if (isAgriStatement(copy.formName())) return hasAgriAccessor(copy.formName(), m->name);
  if (foreignproperty::isPropertyForm(copy.formName()))
    return foreignproperty::offers(copy.formName(), m->name, m->row.has_value());
  return !m->row && hasAccessor(copy.formName(), m->name);
}

std::optional<Answer> callMapMember(const FormData& copy, std::string_view expr) {
  const auto m = parseMapMember(expr);
  if (!m) return std::nullopt;
  if (isAgriStatement(copy.formName())) {
    auto a = callAgriAccessor(copy, m->name, m->row);
    // Written for agricultural statements only; a row that does not fit the name ends in this
    // message too.
    if (!a) std::cerr << "qbl: " << copy.formName() << " has no accessor " << m->name << "\n";
    return a;
  }
  if (foreignproperty::isPropertyForm(copy.formName())) return foreignproperty::accessor(copy, m->name, m->row);
  if (m->row) return std::nullopt;
  return callAccessor(copy, m->name);
}

}  // namespace qbl::statements
