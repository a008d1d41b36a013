// Members of the provincial pages and the further credits: the topic page
// conditions, the summary pages, the dependant pages, the Quebec and
// provincial-schedule sections and the refundable credits with their amounts.
#include "interview/callbacks.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formdata.h"
#include "engine/provincecode.h"
#include "interview/flags.h"

namespace qbl {

namespace {

// Form ID may hold a jurisdiction's full name instead of its code.
constexpr std::pair<std::string_view, std::string_view> kProvinceNames[] = {
    {"Alberta", "AB"},
    {"British Columbia", "BC"},
    {"Manitoba", "MB"},
    {"New Brunswick", "NB"},
    {"Newfoundland and Labrador", "NL"},
    {"Nova Scotia", "NS"},
    {"Northwest Territories", "NT"},
    {"Nunavut", "NU"},
    {"Ontario", "ON"},
    {"Prince Edward Island", "PE"},
    {"Quebec", "QC"},
    {"Saskatchewan", "SK"},
    {"Yukon Territory", "YT"},
    {"Multiple Jurisdiction", "MJ"},
};

// Tests the text and not the number, so a field holding "0" counts as filled. Members that care
// about the amount compare asNumber() with 0 instead.
bool filled(const Value& v) { return !v.asText().empty(); }

// A field of the copy a show function is given; no copy or no field reads empty.
Value ofCopy(const CallbackArg& arg, std::string_view field) {
  // Null is handled at both steps, the copy and the field, so the section members can read a line
  // without first checking that the copy or the field exists.
  const FieldData* f = arg.copy ? arg.copy->fieldDatas.find(field) : nullptr;
  return f ? f->fieldValue() : Value::null();
}

// The copy of "S5A" the dependant pages edit.
Value ofDependant(const Interview_callbacks& cb, std::string_view field) {
  // The copy is the one chosen on the panel and not arg.copy. The page conditions use this
  // function, while the section members further down read the copy they are handed through ofCopy,
  // so the two may look at different copies.
  return cb.fieldValue(field, "S5A", cb.host.panel.interviewFormIndex);
}

// Each topic page gets its own instance through the flag name in its row. The province is not
// tested here: a flag that is set answers true whatever currProvince holds.
template <Name flag>
bool flagSet(Interview_callbacks& cb, const CallbackArg&) {
  // Looks at the current return only, so each person's topic pages follow that person's own flags.
  // A flag that is not found counts as unset.
  const InterviewFlags* f = cb.eng.current().interviewFlags(flag.view());
  return f && f->flag;
}

// The summary page switches the province's refundable-credit form on and is always shown.
template <Name form>
bool formOn(Interview_callbacks& cb, const CallbackArg&) {
  // Asking the page has a lasting effect on the form list, so this member must not be swapped for
  // always() even though both answer true.
  formlist& list = cb.eng.current().formList;
  for (int i = 0; i < list.iFormcount(); ++i) {
    // Stops at the first item with this name, used or not; further items of the same form keep
    // their state. A form missing from the list changes nothing, and the page is still shown.
    if (list.getForm(i) != form.view()) continue;
    // Written only when the item is not yet in use, so asking the page again leaves the list as it
    // is.
    if (!list.getFormUsed(i)) list.setFormUsed(i, true);
    break;
  }
  return true;
}

// For a summary page with no form to switch on: "I4mn50NS:" uses it where the other summary rows
// use formOn.
bool always(Interview_callbacks&, const CallbackArg&) { return true; }
// Gives "pensionAmount:" a definite answer, so its section stays hidden whatever the return holds.
bool never(Interview_callbacks&, const CallbackArg&) { return false; }

// Depends on the claim field having any text at all, so clearing the field, not setting it to 0,
// is what hides the page again.
template <Name field>
bool dependantClaims(Interview_callbacks& cb, const CallbackArg&) {
  return filled(ofDependant(cb, field.view()));
}

// For a page that serves two claim lines, such as chart2_claim324 and chart2_claim5860: one filled
// line is enough, and the second is read only when the first is empty.
template <Name field, Name orField>
bool dependantClaimsEither(Interview_callbacks& cb, const CallbackArg&) {
  return filled(ofDependant(cb, field.view())) || filled(ofDependant(cb, orField.view()));
}

bool foreignProperty(Interview_callbacks& cb, const CallbackArg&) {
  // Shared by "I5mn11:" and "I6mn5:", so both closing pages appear or stay away together.
  return filled(cb.fieldValue("foreign_property_yes", "T1"));
}

// Decides whether the dependant's copy has anything to list. A line added to the dependant
// sections has to be added here as well, or a copy with that line alone would be reported as
// having no credit.
bool dependantCredit(Interview_callbacks&, const CallbackArg& arg) {
  // These five lines are claims, tested for text, so any entry is enough to answer true.
  for (std::string_view f : {"chart2_claim305", "chart2_claim307", "chart2_claim5840", "chart2_claim318",
                             "chart2_claim331"})
    if (filled(ofCopy(arg, f))) return true;
  // These five are amounts, tested as numbers, so a stored 0 does not count. A copy whose only
  // entry is 0 in chart2_amount313 answers false; with 2000 in chart2_amount367 it answers true.
  for (std::string_view f : {"chart2_amount324", "chart2_amount5860", "chart2_amount313", "chart2_amount5833",
                             "chart2_amount367"})
    if (ofCopy(arg, f).asNumber() != 0) return true;
  return false;
}

// Defined as the exact opposite, so for a given copy one of the two sections is shown and not
// both. Keep it as a negation; a separate list of fields could drift from the one above.
bool noDependantCredit(Interview_callbacks& cb, const CallbackArg& arg) { return !dependantCredit(cb, arg); }

// Any nonzero amount shows the section, a negative one included.
template <Name field>
bool copyAmount(Interview_callbacks&, const CallbackArg& arg) {
  return ofCopy(arg, field.view()).asNumber() != 0;
}

// The two amounts are tested one by one and not added up, so 500 in one and -500 in the other
// still show the section, where their sum of 0 would hide it.
template <Name field, Name orField>
bool copyAmountEither(Interview_callbacks&, const CallbackArg& arg) {
  return ofCopy(arg, field.view()).asNumber() != 0 || ofCopy(arg, orField.view()).asNumber() != 0;
}

// Needs both the province and an amount: a figure in line375 of a return whose province is ON
// stays hidden.
template <Name field>
bool quebecLine(Interview_callbacks& cb, const CallbackArg& arg) {
  return cb.eng.currProvince == "QC" && ofCopy(arg, field.view()).asNumber() != 0;
}

// An empty province counts as not Quebec here, so "line479:" is shown before a province is known.
// provincialSchedule answers false in that same case.
bool notQuebec(Interview_callbacks& cb, const CallbackArg&) { return cb.eng.currProvince != "QC"; }

bool provincialSchedule(Interview_callbacks& cb, const CallbackArg&) {
  // The empty test comes on top of the Quebec test because a schedule belongs to a definite
  // province: "" gives false, "ON" true and "QC" false.
  return !cb.eng.currProvince.empty() && cb.eng.currProvince != "QC";
}

// Compares with the two-letter code, so a full name in currProvince would not match. "NUS2:" and
// "SKS2:" narrow the wider provincialSchedule condition to one place each.
template <Name code>
bool resident(Interview_callbacks& cb, const CallbackArg&) {
  return cb.eng.currProvince == code.view();
}

// A credit of copy 0 of the form in the current return.
template <Name form, Name field>
bool creditShown(Interview_callbacks& cb, const CallbackArg&) {
  // Works on the form and not on arg.copy, so the section can be shown on a page that displays
  // another form. A credit of 0 hides it.
  return cb.fieldValue(field.view(), form.view()).asNumber() != 0;
}

// Paired with creditShown: the two rows of a credit name the same form and line, so the text
// belongs to the amount that made the section appear. Change both rows together; with only one
// changed, "BCSales:" could show for one line and print another.
template <Name form, Name field>
std::optional<std::string> creditAmount(Interview_callbacks& cb, const CallbackArg&) {
  // A zero is formatted like any other amount, since hiding it is the task of the creditShown row.
  // Totals such as "BCCreditAmount:", which reads line27, have no such row of their own.
  return cb.amountText(cb.fieldValue(field.view(), form.view()).asNumber());
}

// clang-format off
constexpr CallbackRow kRows[] = {
    // Topic pages: each page asks its jurisdiction's flag of the current return.
    {"I4mn41AB:", flagSet<"ABRoyalty">},
    {"I4mn42AB:", flagSet<"ABPolitical">},
    {"I4mn43AB:", flagSet<"ABStock">},
    {"I4mn42BC:", flagSet<"BCPolitical">},
    {"I4mn43BC:", flagSet<"BCITC">},
    {"I4mn44BC:", flagSet<"BCBasic">},
    {"I4mn45BC:", flagSet<"BCVenture">},
    {"I4mn46BC:", flagSet<"BCMining">},
    {"I4mn47BC:", flagSet<"BCShare">},
    {"I4mn48BC:", flagSet<"BCLogging">},
    {"I4mn49BC:", flagSet<"BCTraining1">},
    {"I4mn51BC:", flagSet<"BCTraining2">},
    {"I4mn53BC:", flagSet<"BCMining1">},
    {"I4mn54BC:", flagSet<"BCRenovation">},
    {"I4mn55BC:", flagSet<"BCShip">},
    {"I4mn57BC:", flagSet<"BCCoaching">},
    {"I4mn41MB:", flagSet<"MBPolitical">},
    {"I4mn42MB:", flagSet<"MBLabour">},
    {"I4mn43MB:", flagSet<"MBMineral">},
    {"I4mn44MB:", flagSet<"MBPersonal">},
    {"I4mn45MB:", flagSet<"MBSchool">},
    {"I4mn46MB:", flagSet<"MBFamily">},
    {"I4mn47MB:", flagSet<"MBEducation">},
    {"I4mn48MB:", flagSet<"MBCoop">},
    {"I4mn49MB:", flagSet<"MBOdour">},
    {"I4mn51MB:", flagSet<"MBTuition">},
    {"I4mn52MB:", flagSet<"MBGreen">},
    {"I4mn53MB:", flagSet<"MBDevelopment">},
    {"I4mn54MB:", flagSet<"MBInvestment">},
    {"I4mn55MB:", flagSet<"MBBook">},
    {"I4mn56MB:", flagSet<"MBCaregiver">},
    {"I4mn57MB:", flagSet<"MBAdvanceTuition">},
    {"I4mn58MB:", flagSet<"MBFertility">},
    {"I4mn59MB:", flagSet<"MBFitness">},
    {"I4mn60MB:", flagSet<"MBPrinting">},
    {"I4mn61MB:", flagSet<"MBNutrient">},
    {"I4mn62MB:", flagSet<"MBEmployee">},
    {"I4mn41NB:", flagSet<"NBLowIncome">},
    {"I4mn42NB:", flagSet<"NBPolitical">},
    {"I4mn43NB:", flagSet<"NBSmallBusiness">},
    {"I4mn44NB:", flagSet<"NBCapital">},
    {"I4mn45NB:", flagSet<"NBHomeReno">},
    {"I4mn41NL:", flagSet<"NLPolitical">},
    {"I4mn42NL:", flagSet<"NLEquity">},
    {"I4mn44NL:", flagSet<"NLLowIncome">},
    {"I4mn46NL:", flagSet<"NLRD">},
    {"I4mn47NL:", flagSet<"NLResort">},
    {"I4mn48NL:", flagSet<"NLDividend">},
    {"I4mn49NL:", flagSet<"NLVenture">},
    {"I4mn41NS:", flagSet<"NSLowIncome">},
    {"I4mn42NS:", flagSet<"NSPolitical">},
    {"I4mn43NS:", flagSet<"NSLabour">},
    {"I4mn44NS:", flagSet<"NSEquity">},
    {"I4mn46NS:", flagSet<"NSYoungChild">},
    {"I4mn47NS:", flagSet<"NSGraduate">},
    {"I4mn48NS:", flagSet<"NSFirefighter">},
    {"I4mn51NS:", flagSet<"NSFoodBank">},
    {"I4mn41NT:", flagSet<"NTCost">},
    {"I4mn42NT:", flagSet<"NTPolitical">},
    {"I4mn41NU:", flagSet<"NUCost">},
    {"I4mn42NU:", flagSet<"NUPolitical">},
    {"I4mn43NU:", flagSet<"NUITC">},
    {"I4mn44NU:", flagSet<"NUYoungChild">},
    {"I4mn45NU:", flagSet<"NUFirefighter">},
    {"I4mn43ON:", flagSet<"ONPolitical">},
    {"I4mn46ON:", flagSet<"ONSelfEmploy">},
    {"I4mn48ON:", flagSet<"ONFund">},
    {"I4mn51ON:", flagSet<"ONApplication">},
    {"I4mn52ON:", flagSet<"ONChildActivity">},
    {"I4mn53ON:", flagSet<"ONRenovation">},
    {"I4mn55ON:", flagSet<"ONFood">},
    {"I4mn41PE:", flagSet<"PETeacher">},
    {"I4mn42PE:", flagSet<"PELowIncome">},
    {"I4mn43PE:", flagSet<"PEPolitical">},
    {"I4mn44PE:", flagSet<"PEYoungChild">},
    {"I4mn45PE:", flagSet<"PEEquity">},
    {"I4mn41QC:", flagSet<"QCTransfer">},
    {"I4mn42QC:", flagSet<"QCLogging">},
    {"I4mn42SK:", flagSet<"SKPolitical">},
    {"I4mn43SK:", flagSet<"SKLabour">},
    {"I4mn45SK:", flagSet<"SKMineral">},
    {"I4mn46SK:", flagSet<"SKSPP">},
    {"I4mn47SK:", flagSet<"SKChild">},
    {"I4mn48SK:", flagSet<"SKTool">},
    {"I4mn49SK:", flagSet<"SKGraduate1">},
    {"I4mn51SK:", flagSet<"SKGraduate2">},
    {"I4mn52SK:", flagSet<"SKActive">},
    {"I4mn53SK:", flagSet<"SKHomeBuyer">},
    {"I4mn41YT:", flagSet<"YTPolitical">},
    {"I4mn42YT:", flagSet<"YTITC">},
    {"I4mn43YT:", flagSet<"YTLabour">},
    {"I4mn44YT:", flagSet<"YTMining">},
    {"I4mn45YT:", flagSet<"YTRD">},
    {"I4mn46YT:", flagSet<"YTFirstNation">},

    // Summary pages.
    {"I4mn50MB:", formOn<"MB479">},
    {"I4mn50NT:", formOn<"NT479">},
    {"I4mn50NU:", formOn<"NU479">},
    {"I4mn50ON:", formOn<"ON479">},
    {"I4mn50YT:", formOn<"YT479">},
    {"I4mn50NS:", always},

    // Dependant pages: the lines claimed on the dependant's copy of S5A.
    {"I4mn4:", dependantClaims<"chart2_claim305">},
    {"I4mn5:", dependantClaims<"chart2_claim307">},
    {"I4mn6:", dependantClaims<"chart2_claim5840">},
    {"I4mn7:", dependantClaims<"chart2_claim318">},
    {"I4mn8:", dependantClaims<"chart2_claim331">},
    {"I4mn10:", dependantClaimsEither<"chart2_claim324", "chart2_claim5860">},
    {"I4mn11:", dependantClaimsEither<"chart2_claim313", "chart2_claim5833">},

    // The T1135 closing pages.
    {"I5mn11:", foreignProperty},
    {"I6mn5:", foreignProperty},

    // Sections of the dependant, Quebec and provincial-schedule pages.
    {"dependantCredit:", dependantCredit},
    {"noDependantCredit:", noDependantCredit},
    {"claim324:", copyAmountEither<"chart2_amount324", "chart2_amount5860">},
    {"claim313:", copyAmountEither<"chart2_amount313", "chart2_amount5833">},
    {"claim367:", copyAmount<"chart2_amount367">},
    {"line375:", quebecLine<"line375">},
    {"line376:", quebecLine<"line376">},
    {"line378:", quebecLine<"line378">},
    {"line479:", notQuebec},
    {"provS2:", provincialSchedule},
    {"provS11:", provincialSchedule},
    {"NUS2:", resident<"NU">},
    {"SKS2:", resident<"SK">},
    {"pensionAmount:", never},

    // Refundable credits: a section shown for an amount, and the amount's text.
    {"BCSales:", creditShown<"BC479", "line13">},
    {"BCSalesAmount:", nullptr, creditAmount<"BC479", "line13">},
    {"BCSenior:", creditShown<"BC479", "line14">},
    {"BCSeniorAmount:", nullptr, creditAmount<"BC479", "line14">},
    {"BCCapital:", creditShown<"BC479", "line18">},
    {"BCCapitalAmount:", nullptr, creditAmount<"BC479", "line18">},
    {"BCMining:", creditShown<"BC479", "line6051">},
    {"BCMiningAmount:", nullptr, creditAmount<"BC479", "line6051">},
    {"BCPartner:", creditShown<"BC479", "line6053">},
    {"BCPartnerAmount:", nullptr, creditAmount<"BC479", "line6053">},
    {"BCTraining1:", creditShown<"BC479", "line6055">},
    {"BCTraining1Amount:", nullptr, creditAmount<"BC479", "line6055">},
    {"BCTraining2:", creditShown<"BC479", "line6056">},
    {"BCTraining2Amount:", nullptr, creditAmount<"BC479", "line6056">},
    {"BCShip:", creditShown<"BC479", "line6063">},
    {"BCShipAmount:", nullptr, creditAmount<"BC479", "line6063">},
    {"BCCreditAmount:", nullptr, creditAmount<"BC479", "line27">},
    {"MBPersonal:", creditShown<"MB479", "line19">},
    {"MBPersonalAmount:", nullptr, creditAmount<"MB479", "line19">},
    {"MBEducation:", creditShown<"MB479", "line32">},
    {"MBEducationAmount:", nullptr, creditAmount<"MB479", "line32">},
    {"MBSeniorRebate:", creditShown<"MB479", "line41">},
    {"MBSeniorRebateAmount:", nullptr, creditAmount<"MB479", "line41">},
    {"MBSchool:", creditShown<"MB479", "line56">},
    {"MBSchoolAmount:", nullptr, creditAmount<"MB479", "line56">},
    {"MBAdvanceTuition:", creditShown<"MB479", "line6145_1">},
    {"MBAdvanceTuitionAmount:", nullptr, creditAmount<"MB479", "line6145_1">},
    {"MBFertility:", creditShown<"MB479", "line6146_1">},
    {"MBFertilityAmount:", nullptr, creditAmount<"MB479", "line6146_1">},
    {"MBCoop:", creditShown<"MB479", "line6131">},
    {"MBCoopAmount:", nullptr, creditAmount<"MB479", "line6131">},
    {"MBOdour:", creditShown<"MB479", "line6134">},
    {"MBOdourAmount:", nullptr, creditAmount<"MB479", "line6134">},
    {"MBNutrient:", creditShown<"MB479", "line6136_1">},
    {"MBNutrientAmount:", nullptr, creditAmount<"MB479", "line6136_1">},
    {"MBGreenEnergy:", creditShown<"MB479", "line76">},
    {"MBGreenEnergyAmount:", nullptr, creditAmount<"MB479", "line76">},
    {"MBBook:", creditShown<"MB479", "line6143">},
    {"MBBookAmount:", nullptr, creditAmount<"MB479", "line6143">},
    {"MBPrinting:", creditShown<"MB479", "line6148">},
    {"MBPrintingAmount:", nullptr, creditAmount<"MB479", "line6148">},
    {"MBCaregiver:", creditShown<"MB479", "line6125">},
    {"MBCaregiverAmount:", nullptr, creditAmount<"MB479", "line6125">},
    {"MBCommunity:", creditShown<"MB479", "line6135">},
    {"MBCommunityAmount:", nullptr, creditAmount<"MB479", "line6135">},
    {"MBEmployee:", creditShown<"MB479", "line6137">},
    {"MBEmployeeAmount:", nullptr, creditAmount<"MB479", "line6137">},
    {"MBCredit:", nullptr, creditAmount<"MB479", "line85">},
    {"NTCostSelf:", creditShown<"NT479", "line6250">},
    {"NTCostSelfAmount:", nullptr, creditAmount<"NT479", "line6250">},
    {"NTCost:", creditShown<"NT479", "line6249">},
    {"NTCostAmount:", nullptr, creditAmount<"NT479", "line6249">},
    {"NTCredit:", nullptr, creditAmount<"NT479", "line6251">},
    {"NUCost:", creditShown<"NU479", "line6390">},
    {"NUCostAmount:", nullptr, creditAmount<"NU479", "line6390">},
    {"NUPolitical:", creditShown<"NU479", "line20">},
    {"NUPoliticalAmount:", nullptr, creditAmount<"NU479", "line20">},
    {"NUCredit:", nullptr, creditAmount<"NU479", "line21">},
    {"ONPolitical:", creditShown<"ON479", "line3">},
    {"ONPoliticalAmount:", nullptr, creditAmount<"ON479", "line3">},
    {"ONShare:", creditShown<"ON479", "line6266_1">},
    {"ONShareAmount:", nullptr, creditAmount<"ON479", "line6266_1">},
    {"ONApprentice:", creditShown<"ON479", "line6322">},
    {"ONApprenticeAmount:", nullptr, creditAmount<"ON479", "line6322">},
    {"ONCoop:", creditShown<"ON479", "line6320">},
    {"ONCoopAmount:", nullptr, creditAmount<"ON479", "line6320">},
    {"ONCredit:", nullptr, creditAmount<"ON479", "line8">},
    {"YTChildFitness:", creditShown<"YT479", "line1">},
    {"YTChildFitnessAmount:", nullptr, creditAmount<"YT479", "line1">},
    {"YTOther:", creditShown<"YT479", "line21">},
    {"YTOtherAmount:", nullptr, creditAmount<"YT479", "line21">},
    {"YTFirstNation:", creditShown<"YT479", "line6386">},
    {"YTFirstNationAmount:", nullptr, creditAmount<"YT479", "line6386">},
    {"YTCredit:", nullptr, creditAmount<"YT479", "line23">},
};
// clang-format on

}  // namespace

// The span refers to a static table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const CallbackRow> provincialCallbacks() { return kRows; }

// Turns whatever the field holds into a code where it can. I4mn35 uses an empty result to ask for
// the province, and I4mn36 passes the result on to linkProvPages.
std::string Interview_callbacks::getProvince() const {
  // Reads form "ID" of the current return, so two people with different provinces each get their
  // own result. The text is a copy, so it can be returned as it stands below.
  std::string text = eng.getText("dec31_province", "ID", 0, eng.currTaxpayer);
  // The field is stored upper case, a name too ("ONTARIO").
  for (const auto& [name, code] : kProvinceNames)
    if (text == name || text == provinceCodeText(name)) return std::string(code);
  // Text that matches no name comes back unchanged. That is the normal path for a stored code:
  // "ON" is not in the name column and is returned as "ON", while "ONTARIO" was already turned
  // into "ON" in the loop. An empty field gives "", and an unknown text is passed on for the
  // caller to deal with.
  return text;
}

// Returns false when nothing could be linked, for whatever reason. I4mn36 calls it once for each
// tree and ignores the result, so a refusal for one return does not stop the other.
bool Interview_callbacks::linkProvPages(std::string_view code, int index, int ret) {
  // The range of ret is tested before it is used as an index, because the cast would turn -1 into
  // a huge number. A null entry means that the return does not exist, as for return 1 with a
  // single taxpayer. An empty code, from a province not yet entered, is refused as well.
  if (code.empty() || ret < 0 || ret > 1 || !eng.taxpayers[static_cast<std::size_t>(ret)]) return false;
  // Taken by reference, since the link has to change the return's own tree and not a copy. It must
  // come after the checks above, which make sure that the return is there.
  InterviewPages& root = eng.tp(ret).interviewPages;
  // Only the slot after "I4mn36" is ever replaced, so no other page can be lost;
  // a code that is no jurisdiction leaves the slot as it was.
  if (index != root.provinceSlot()) return false;
  // The slot has been confirmed by now, so the answer depends on the code alone, and
  // linkProvince's result is handed on unchanged.
  return root.linkProvince(code);
}

}  // namespace qbl
