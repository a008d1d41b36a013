// Members of the federal pages: marital status to the federal credits. Each
// member is one row of kRows; most rows are a generic member with its flag or
// form as template argument.
#include "interview/callbacks.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "interview/flags.h"

namespace qbl {

namespace {

using CB = Interview_callbacks;

// ---- flags

bool flagOf(const CB& cb, int ret, std::string_view name) {
  // A flag that is not found counts as unset, and the caller cannot tell this from a flag that
  // exists and is false.
  const InterviewFlags* f = cb.eng.tp(ret).interviewFlags(name);
  return f && f->flag;
}
// Follows currTaxpayer, so the same row can answer differently once the interview moves to the
// other return. Members that mean a fixed person call flagOf with 0 or 1 instead.
bool flag(const CB& cb, std::string_view name) { return flagOf(cb, cb.eng.currTaxpayer, name); }
bool joint(const CB& cb) { return cb.eng.taxpayerNumber == 2; }
// Targets the return that flag() reads. I3mn0322 calls setFlagChild directly because it has to
// write to return 1 while return 0 is current.
void setFlag(CB& cb, std::string_view name, bool value) { cb.eng.setFlagChild(cb.eng.currTaxpayer, name, value); }

// The flag name is a template argument, so each name gives its own plain function and a row needs
// nothing but a pointer to it.
template <Name F>
bool oneFlag(CB& cb, const CallbackArg&) {
  return flag(cb, F.view());
}
// Asks return 0 whichever return is current: "employment1:" gives the same answer while the
// interview is on return 1.
template <Name F>
bool taxpayerFlag(CB& cb, const CallbackArg&) {
  return flagOf(cb, 0, F.view());
}
template <Name F>
bool spouseFlag(CB& cb, const CallbackArg&) {
  // joint() comes first, so return 1 is not looked up unless there are two taxpayers; with one
  // taxpayer the answer is false.
  return joint(cb) && flagOf(cb, 1, F.view());
}
template <Name F>
bool eitherFlag(CB& cb, const CallbackArg&) {
  // Return 1 is again read behind joint(), and only when return 0 has not already answered true.
  return flagOf(cb, 0, F.view()) || (joint(cb) && flagOf(cb, 1, F.view()));
}

// Answers what another member answers, with its effects.
template <Name Target>
bool forwardTo(CB& cb, const CallbackArg& arg) {
  // The target is asked by its row name, colon included, and its writes happen as well: asking
  // "I3mn035:" stores the fiscal period fields just as "I3mn025:" does. Replacing this with a bare
  // flag test would lose those writes.
  return cb.yesNo(Target.view(), arg);
}

bool never(CB&, const CallbackArg&) { return false; }

// ---- fields

bool filled(const FieldData* f) { return f && !f->fieldValue().asText().empty(); }
// Matches the exact text "True", which is what I3mn025 writes into such fields. Boxes ticked with
// "X" have to be tested with filled() instead, since this would read them as false.
bool isTrue(const FieldData* f) { return f && f->fieldValue().asText() == "True"; }

// A field of a copy as an amount; no copy or no field counts 0.
double amountOf(const FormData* copy, std::string_view field) {
  // Both steps may give null, the copy itself or the lookup in it, so callers can pass a child
  // copy that does not exist and still add or compare the result.
  const FieldData* f = copy ? copy->fieldDatas.find(field) : nullptr;
  return f ? f->fieldValue().asNumber() : 0.0;
}
// Passes a null copy through as a null field, which filled() and isTrue() both read as false.
// Callers can therefore chain the three without a check of their own.
const FieldData* fieldOf(const FormData* copy, std::string_view field) {
  return copy ? copy->fieldDatas.find(field) : nullptr;
}

// The form of the page the interview is on in the current return; "" for none.
std::string_view pageForm(const CB& cb) {
  // The view points into the page's own formName, so use it at once and do not keep it beyond the
  // page.
  const InterviewPages* page = cb.eng.current().interviewPages.currPage;
  return page ? std::string_view(page->formName) : std::string_view();
}

// The copy of the current page's form that the page works on: the one chosen
// on the panel, copy 0 when none is chosen. Null when the page names no form
// or the copy is not there; the members then write nothing.
struct PageCopy {
  FormData* copy = nullptr;
  int index = 0;
};
// The index is returned with the copy because setFieldValue and currFormIndex need the number,
// while the field lookups need the pointer.
PageCopy pageCopy(const CB& cb) {
  const std::int64_t chosen = cb.host.panel.interviewFormIndex;
  // The panel's number is 64 bits wide and copies are numbered with int, so the range is checked
  // before the cast; 3000000000 would not fit and gives no copy. kNoCopy is exempt because the
  // next line turns it into 0.
  if (chosen != InterviewPanelState::kNoCopy && (chosen < 0 || chosen > INT_MAX)) return {};
  const int index = chosen == InterviewPanelState::kNoCopy ? 0 : static_cast<int>(chosen);
  // With no current page the form name is "", and a form that is not found ends as a null copy
  // below.
  const FormBase* form = cb.eng.current().form(pageForm(cb));
  return {form ? form->copy(index) : nullptr, index};
}

// Ticks ("X") or clears ("") a box of the page's copy and lets the statement
// add or remove the child copy coupled to it. The statement finds its own
// copy through currFormIndex, so that points at the page's copy meanwhile.
void childSwitch(CB& cb, const PageCopy& pc, std::string_view field, std::string_view value) {
  // pc.copy must not be null here; the callers check it first. A field the copy does not have ends
  // the call before anything is written or any index is moved.
  Engine& e = cb.eng;
  FieldData* f = pc.copy->fieldDatas.find(field);
  if (!f) return;
  // The value has to be in the field before Form_Change runs, because the statement reacts to the
  // field it is handed.
  e.setFieldValue(value, field, pc.copy->formName(), pc.index);
  e.platform().restoreValue();
  // currFormIndex is shared engine state, so the caller's value is kept and put back after
  // Form_Change. Without that, later code would go on working with the page's copy. currPageIndex
  // is treated differently: it is set to 1 on both sides of the call and its earlier value is not
  // kept.
  const int savedIndex = e.currFormIndex;
  e.currFormIndex = pc.index;
  e.currPageIndex = 1;
  pc.copy->Form_Change(*f);
  e.currFormIndex = savedIndex;
  e.currPageIndex = 1;
}

// The box follows the flag: ticked with the child copy while the flag is set,
// cleared without it otherwise. Answers the flag.
bool boxFollowsFlag(CB& cb, std::string_view flagName, std::string_view field) {
  // The flag belongs to the return while the box belongs to one copy, so the two can differ, for
  // example after another copy is chosen. The flag wins here.
  const bool on = flag(cb, flagName);
  const PageCopy pc = pageCopy(cb);
  if (pc.copy) {
    // childSwitch runs only when box and flag disagree. With the flag set and the box empty, the
    // first call writes "X"; a second call finds the box ticked and does nothing, so asking the
    // page again does not switch the child twice.
    const bool ticked = filled(pc.copy->fieldDatas.find(field));
    if (on && !ticked) childSwitch(cb, pc, field, "X");
    if (!on && ticked) childSwitch(cb, pc, field, "");
  }
  return on;
}

// ---- child care

bool I3mn032(CB& cb, const CallbackArg&) { return flag(cb, "childCare") && !joint(cb); }

// When return 0 has childCare set, return 1 answers false here, so the page is not put to both
// people. Return 1 can still get it when return 0 does not have the flag.
bool I3mn0321(CB& cb, const CallbackArg&) {
  if (flagOf(cb, 0, "childCare") && cb.eng.currTaxpayer == 1) return false;
  return flag(cb, "childCare") && !flag(cb, "only_person");
}

// Asking this member also writes: with return 0 current and its childCare set, higher_income of
// return 1 becomes the opposite of return 0's, so true here gives false there. The write comes
// before the answer and happens even when the answer is false.
bool I3mn0322(CB& cb, const CallbackArg&) {
  // The other person is the one with the lower income.
  if (cb.eng.currTaxpayer == 0 && flagOf(cb, 0, "childCare"))
    cb.eng.setFlagChild(1, "higher_income", !flagOf(cb, 0, "higher_income"));
  return flag(cb, "childCare") && !flag(cb, "only_person") && flag(cb, "higher_income");
}

// The widest of the three conditions: an only_person passes, so does whoever lacks higher_income,
// and a person with higher_income passes only with partC_yes.
bool I3mn32(CB& cb, const CallbackArg&) {
  return flag(cb, "childCare") &&
         (flag(cb, "only_person") || !flag(cb, "higher_income") || flag(cb, "partC_yes"));
}

// Cannot be true together with I3mn322: this one needs only_person or higher_income, and that one
// refuses both.
bool I3mn321(CB& cb, const CallbackArg&) {
  return flag(cb, "childCare") && (flag(cb, "only_person") || (flag(cb, "higher_income") && flag(cb, "partC_yes")));
}

// The case of the person without higher_income, where partC_yes is looked up in the other return,
// since that is where the person with higher_income answers it.
bool I3mn322(CB& cb, const CallbackArg&) {
  if (!flag(cb, "childCare") || flag(cb, "only_person") || flag(cb, "higher_income")) return false;
  // A negative number means there is no other return to ask, and the page is then shown without
  // the partC_yes test.
  const int other = cb.eng.getSavedTaxpayer();
  return other < 0 || flagOf(cb, other, "partC_yes");
}

// ---- other flag combinations

bool I3mn043(CB& cb, const CallbackArg&) { return flag(cb, "Farming") && !flag(cb, "CAIS"); }
bool I3mn119(CB& cb, const CallbackArg&) { return !flag(cb, "Qualified") && flag(cb, "CNIL"); }
// I3mn301 and I3mn302 divide the pages of "I3mn30:" by multiCountry, so at most one of them is
// true. The flag is tested first, and "I3mn30:" is asked only on the side that matches.
bool I3mn301(CB& cb, const CallbackArg& arg) { return !flag(cb, "multiCountry") && cb.yesNo("I3mn30:", arg); }
bool I3mn302(CB& cb, const CallbackArg& arg) { return flag(cb, "multiCountry") && cb.yesNo("I3mn30:", arg); }
bool I3mn312(CB& cb, const CallbackArg&) {
  return flag(cb, "RRSPDeduction") || flag(cb, "HBPRepay") || flag(cb, "LLPRepay");
}

// ---- marital status

bool marriedOrChanged(const CB& cb) {
  // Any text in the box counts as a tick, and copy 0 of the form is read.
  const auto ticked = [&](std::string_view field, std::string_view form) {
    return !cb.eng.getText(field, form, 0).empty();
  };
  if (ticked("married", "ID") || ticked("common_law", "ID")) return true;
  // The two this-year boxes count only while marriageChange is ticked too, so a tick left in one
  // of them after marriageChange is cleared has no effect.
  return ticked("marriageChange", "APPENDIX") &&
         (ticked("marriedThisYear", "APPENDIX") || ticked("commonLawThisYear", "APPENDIX"));
}

bool I2mn2(CB& cb, const CallbackArg&) { return marriedOrChanged(cb); }
// Narrower than I2mn2: once there are two taxpayers this page drops out while I2mn2 can still
// show.
bool I2mn5(CB& cb, const CallbackArg&) { return !joint(cb) && marriedOrChanged(cb); }

// ---- statement pages chosen by the page's form

template <Name Form>
bool formIs(CB& cb, const CallbackArg&) {
  // Without a current page the form name is empty, which equals none of the statement names in the
  // rows, so the answer is false.
  return pageForm(cb) == Form.view();
}

// Not a pure question: asking it can tick or clear the box and so add or remove the child copy.
bool IfCCA(CB& cb, const CallbackArg&) { return boxFollowsFlag(cb, "CCA", "cca"); }
bool IfMotor(CB& cb, const CallbackArg&) { return boxFollowsFlag(cb, "Motor", "motor"); }

// The form test has to stay on the left of &&, because IfCCA writes. On a T1164 page "I3mn0452:"
// stops at the name and changes nothing, and "I3mn0453:" then brings the box in line.
template <Name Form>
bool formThenCCA(CB& cb, const CallbackArg& arg) {
  return pageForm(cb) == Form.view() && IfCCA(cb, arg);
}
template <Name Form>
bool formThenMotor(CB& cb, const CallbackArg& arg) {
  return pageForm(cb) == Form.view() && IfMotor(cb, arg);
}

// ---- flags loaded from the page's copy; a missing copy leaves them as they are

bool I3mn024(CB& cb, const CallbackArg&) {
  // The opposite direction to I3mn025, which writes these flags back. The load has to come first:
  // the flags are kept per return, so without it I3mn025 would store the answers of a copy visited
  // earlier into this one.
  if (const PageCopy pc = pageCopy(cb); pc.copy) {
    setFlag(cb, "Dec31", isTrue(fieldOf(pc.copy, "Dec31")));
    setFlag(cb, "fiscalYearChange", isTrue(fieldOf(pc.copy, "fiscalYearChange")));
  }
  return true;
}

// Counterpart of IfMotor: box to flag here, flag to box there. Were IfMotor asked first, a flag
// left from another copy would overwrite this copy's box.
bool loadMotor(CB& cb, const CallbackArg&) {
  if (const PageCopy pc = pageCopy(cb); pc.copy) setFlag(cb, "Motor", filled(fieldOf(pc.copy, "motor")));
  return true;
}

// Loads for both IfCCA and IfMotor, so it has to be asked before either of them on the same copy.
bool I3mn0451(CB& cb, const CallbackArg&) {
  if (const PageCopy pc = pageCopy(cb); pc.copy) {
    setFlag(cb, "CCA", filled(fieldOf(pc.copy, "cca")));
    setFlag(cb, "Motor", filled(fieldOf(pc.copy, "motor")));
  }
  return true;
}

// ---- the fiscal period written back into the page's copy

bool I3mn025(CB& cb, const CallbackArg&) {
  const bool dec31 = flag(cb, "Dec31");
  const bool change = flag(cb, "fiscalYearChange");
  const PageCopy pc = pageCopy(cb);
  // Both fields are stored before the Dec31 test below, so they are saved even when this page is
  // not shown. I3mn026 relies on that, as it does not store them itself.
  if (pc.copy) {
    const std::string form = pc.copy->formName();
    cb.eng.setFieldValue(dec31 ? "True" : "False", "Dec31", form, pc.index);
    cb.eng.setFieldValue(change ? "True" : "False", "fiscalYearChange", form, pc.index);
  }
  // Without Dec31 the reconciliation box is left to I3mn026, so the two members do not switch it
  // against each other.
  if (!dec31) return false;
  if (pc.copy) {
    // With Dec31 set the box follows fiscalYearChange: set gives "X" and its child copy, unset
    // clears it. As in boxFollowsFlag, nothing is switched when the box is already right.
    const bool reconciled = filled(fieldOf(pc.copy, "reconciliation"));
    if (change && !reconciled) childSwitch(cb, pc, "reconciliation", "X");
    if (!change && reconciled) childSwitch(cb, pc, "reconciliation", "");
  }
  return change;
}

// Mirror image of I3mn025, for Dec31 unset: here the box is ticked when fiscalYearChange is not
// set. Taken together, the box is ticked when both flags are set or both are unset, and cleared
// when they differ.
bool I3mn026(CB& cb, const CallbackArg&) {
  if (flag(cb, "Dec31")) return false;
  const bool change = flag(cb, "fiscalYearChange");
  const PageCopy pc = pageCopy(cb);
  if (pc.copy) {
    const bool reconciled = filled(fieldOf(pc.copy, "reconciliation"));
    if (change && reconciled) childSwitch(cb, pc, "reconciliation", "");
    if (!change && !reconciled) childSwitch(cb, pc, "reconciliation", "X");
  }
  return !change;
}

// ---- AgriStability and AgriInvest statements

bool provinceIn(const CB& cb, std::initializer_list<std::string_view> codes) {
  // Compares exact two-letter codes, so currProvince must hold the code and not a full name.
  return std::find(codes.begin(), codes.end(), cb.eng.currProvince) != codes.end();
}

// Switches every unused item of the form on; the statement is there either way.
bool statementOn(CB& cb, std::string_view form) {
  // The result does not depend on whether an item was found, so the callers must settle flags and
  // province before calling; a call made too early would add the form.
  Taxpayer& t = cb.eng.current();
  for (int i = 0; i < t.formList.iFormcount(); ++i)
    if (t.formList.getForm(i) == form && !t.formList.getFormUsed(i)) t.addForm(form);
  return true;
}

// The province list here and the one in I3mn044 share no code, so at most one of the two
// statements is switched on for a return. A province in neither list, such as QC, gets neither
// page.
bool I3mn042(CB& cb, const CallbackArg&) {
  if (!flag(cb, "Farming") || !flag(cb, "CAIS") || !provinceIn(cb, {"AB", "ON", "SK", "PE"})) return false;
  return statementOn(cb, "T1163");
}

bool I3mn044(CB& cb, const CallbackArg&) {
  if (!flag(cb, "Farming") || !flag(cb, "CAIS") || !provinceIn(cb, {"BC", "MB", "NB", "NL", "NS", "YT"}))
    return false;
  return statementOn(cb, "T1273");
}

// ---- go-page redirects

template <Name F, Name Page>
bool redirectS3(CB& cb, const CallbackArg&) {
  // An unset flag leaves the map alone, including an "S3" entry made by an earlier redirect.
  if (!flag(cb, F.view())) return false;
  auto& map = cb.eng.current().interviewPages.goPageName;
  // The old entry is erased first because emplace on a standard map keeps the value of a key that
  // is already there. Both redirect rows write "S3", so the last one asked with its flag set
  // decides: Qualified gives I3mn112, and Stock asked afterwards changes it to I3mn116.
  map.erase("S3");
  map.emplace("S3", std::string(Page.view()));
  return true;
}

// ---- value functions of the copy shown

bool Dec31(CB&, const CallbackArg& arg) {
  // True when both fields are "True", while election needs both not to be. A copy with only one of
  // them set gets neither section.
  return isTrue(fieldOf(arg.copy, "Dec31")) && isTrue(fieldOf(arg.copy, "fiscalYearChange"));
}
bool election(CB&, const CallbackArg& arg) {
  return !isTrue(fieldOf(arg.copy, "Dec31")) && !isTrue(fieldOf(arg.copy, "fiscalYearChange"));
}

template <Name Line>
std::optional<std::string> reconciledAmount(CB& cb, const CallbackArg& arg) {
  // This test also covers a null arg.copy, which has no filled field, so the dereference in the
  // next line is reached only with a copy. The amount comes from child copy 0; if that child is
  // absent it counts as 0.
  if (!filled(fieldOf(arg.copy, "reconciliation"))) return std::string();
  return cb.amountText(amountOf(arg.copy->getChildForm(0), Line.view()));
}

// The room the RRSP deductions leave, 0 when negative.
double rrspRoom(const FormData* copy) {
  return std::max(0.0, amountOf(copy, "line13") + amountOf(copy, "line246") + amountOf(copy, "line262") +
                           amountOf(copy, "line240"));
}
// What "line5" holds over the room and the $2,000 allowed; 0 for none.
double overContributed(const FormData* copy) {
  // The comparison with 0 can be exact because rrspRoom clamps a negative sum to 0.0.
  const double room = rrspRoom(copy);
  if (room == 0) return 0;
  // With a room of 10000 and line5 at 13500 the result is 13500 - 12000 = 1500; with line5 at
  // 11000 the difference is negative and the result is 0.
  return std::max(0.0, amountOf(copy, "line5") - (room + 2000));
}

// Uses the same calculation as overContribution, so the section appears exactly when the amount in
// its text is above 0.
bool RRSPOver(CB&, const CallbackArg& arg) { return overContributed(arg.copy) > 0; }
std::optional<std::string> overContribution(CB& cb, const CallbackArg& arg) {
  return cb.amountText(overContributed(arg.copy));
}

// A minimum repayment not made: what the first line holds over the second.
template <Name Required, Name Paid>
bool shortfall(CB&, const CallbackArg& arg) {
  // Strictly greater, so a repayment made in full gives false. With line246_1 at 1500 and line246
  // at 1000 this is true and shortfallAmount works on 500.
  return amountOf(arg.copy, Required.view()) > amountOf(arg.copy, Paid.view());
}
template <Name Required, Name Paid>
std::optional<std::string> shortfallAmount(CB& cb, const CallbackArg& arg) {
  // Clamped so that paying more than the minimum gives 0 and not a negative amount.
  return cb.amountText(std::max(0.0, amountOf(arg.copy, Required.view()) - amountOf(arg.copy, Paid.view())));
}

// Reads form "RPP" itself and ignores arg.copy, unlike the shortfall members. The test is for
// nonzero, so a negative line24 counts too.
bool RPPIncome(CB& cb, const CallbackArg&) { return cb.eng.getNum("line24", "RPP", 0) != 0; }
std::optional<std::string> RPPAmount(CB& cb, const CallbackArg&) {
  return cb.amountText(cb.eng.getNum("line24", "RPP", 0));
}

// ---- the province

bool I4mn35(CB& cb, const CallbackArg&) { return cb.getProvince().empty(); }

// Links the province's topic pages after this page in both trees; the page
// itself is never shown.
bool I4mn36(CB& cb, const CallbackArg& arg) {
  // The caller may leave arg.page null; the page is then looked up by name in the current return.
  const InterviewPages* page = arg.page ? arg.page : cb.eng.current().interviewPages.child("I4mn36");
  if (!page) return false;
  // The slot is the one directly after this page. linkProvPages refuses an index that is not the
  // tree's provinceSlot(), so this sum must stay in step with it.
  const int slot = page->currIndex + 1;
  // Both trees get the province of the current return. With a single taxpayer the call for return
  // 1 is refused inside linkProvPages, so no joint test is needed here.
  cb.linkProvPages(cb.getProvince(), slot, 0);
  cb.linkProvPages(cb.getProvince(), slot, 1);
  return false;
}

// clang-format off
constexpr CallbackRow kRows[] = {
    // One flag of the current return.
    {"I2mn41:", oneFlag<"maritalStatus">},
    {"I3mn1:", oneFlag<"EmploymentExpenses">},
    {"I3mn101:", oneFlag<"EmploymentExpenses">},
    {"I3mn3:", oneFlag<"ClergyResidenceDeduction">},
    {"I3mn33:", oneFlag<"moving">},
    {"I3mn34:", oneFlag<"disability">},
    {"I3mn35:", oneFlag<"northern">},
    {"I3mn36:", oneFlag<"taxShelter">},
    {"I3mn37:", oneFlag<"loss">},
    {"I3mn38:", oneFlag<"ABIL">},
    {"I3mn39:", oneFlag<"carryBack">},
    {"I3mn40:", oneFlag<"supportPayment">},
    {"I3mn41:", oneFlag<"otherExpense">},
    {"I3mn43:", oneFlag<"splitPension">},
    {"I3mn4:", oneFlag<"MealsLodgingExpenses">},
    {"I3mn5:", oneFlag<"ElectPayCPP">},
    {"I3mn6:", oneFlag<"SecurityOptionsBenefits">},
    {"I3mn9:", oneFlag<"SecurityOptionsBenefits">},
    {"I3mn10:", oneFlag<"StopCPPElection">},
    {"I3mn12:", oneFlag<"StopCPPElection1">},
    {"I3mn13:", oneFlag<"WageLoss">},
    {"I3mn7:", oneFlag<"OtherEmployementIncome">},
    {"I3mn021:", oneFlag<"Business">},
    {"I3mn031:", oneFlag<"Professional">},
    {"I3mn041:", oneFlag<"Farming">},
    {"I3mn051:", oneFlag<"Fishing">},
    {"I3mn060:", oneFlag<"selfEmploymentEI">},
    {"I3mn061:", oneFlag<"ITC">},
    {"I3mn120:", oneFlag<"CapitalReserve">},
    {"I3mn121:", oneFlag<"CapitalGift">},
    {"I3mn122:", oneFlag<"Dividends">},
    {"I3mn123:", oneFlag<"Interest">},
    {"I3mn124:", oneFlag<"InterestExpenses">},
    {"I3mn125:", oneFlag<"CCEE">},
    {"I3mn126:", oneFlag<"ITC1">},
    {"I3mn127:", oneFlag<"principalResidence">},
    {"I3mn113:", oneFlag<"Qualified">},
    {"I3mn114:", oneFlag<"Qualified">},
    {"I3mn21:", oneFlag<"Rental">},
    {"I3mn25:", oneFlag<"supportPayments">},
    {"I3mn26:", oneFlag<"spouseRRSP">},
    {"I3mn27:", oneFlag<"otherIncome">},
    {"I3mn30:", oneFlag<"foreign">},
    {"I3mn313:", oneFlag<"HBPRepay">},
    {"I3mn314:", oneFlag<"LLPRepay">},
    {"I3mn315:", oneFlag<"HBPWD">},
    {"I3mn316:", oneFlag<"LLPWD">},
    {"I3mn317:", oneFlag<"RPPDeduction">},
    {"I3mn3111:", oneFlag<"foreignPension1">},
    {"I3mn3112:", oneFlag<"foreignPension2">},
    {"I3mn3113:", oneFlag<"foreignPension3">},
    {"I3mn3114:", oneFlag<"PRPPInfo">},
    {"I3mn318:", oneFlag<"RRSP">},
    {"I4mn02:", oneFlag<"AMT">},
    {"I4mn06:", oneFlag<"RESPTax">},
    {"I4mn07:", oneFlag<"splitTax">},
    {"I4mn08:", oneFlag<"profitSharing">},
    {"I4mn09:", oneFlag<"box11T5006">},
    {"I4mn15:", oneFlag<"spouseAmount">},
    {"I4mn16:", oneFlag<"disabilityAmount">},
    {"I4mn17:", oneFlag<"political">},
    {"I4mn18:", oneFlag<"union">},
    {"I4mn19:", oneFlag<"publicTransit">},
    {"I4mn21:", oneFlag<"donation">},
    {"I4mn211:", oneFlag<"donation">},
    {"I4mn22:", oneFlag<"studentLoan">},
    {"I4mn25:", oneFlag<"pension">},
    {"I4mn26:", oneFlag<"overseas">},
    {"I4mn29:", oneFlag<"medical">},
    {"I4mn28:", oneFlag<"labour">},
    {"I4mn32:", oneFlag<"spouseTransfer">},
    {"I4mn33:", oneFlag<"tuition">},
    {"I4mn37:", oneFlag<"WITB">},
    {"I4mn38:", oneFlag<"familyCut">},
    {"I4mn39:", oneFlag<"homeBuyer">},
    {"I4mn40:", oneFlag<"educator">},
    {"I4mn41:", oneFlag<"accessibility">},
    {"I4mn14:", oneFlag<"fireFighter">},

    // One flag of the taxpayer's return, of the spouse's, of either.
    {"employment1:", taxpayerFlag<"Employement">},
    {"employment2:", spouseFlag<"Employement">},
    {"I3mn01:", eitherFlag<"Employement">},
    {"selfEmployment1:", taxpayerFlag<"Self-employement">},
    {"selfEmployment2:", spouseFlag<"Self-employement">},
    {"I3mn02:", eitherFlag<"Self-employement">},
    {"CAIS1:", taxpayerFlag<"Farming">},
    {"CAIS2:", spouseFlag<"Farming">},
    {"investment1:", taxpayerFlag<"Investment">},
    {"investment2:", spouseFlag<"Investment">},
    {"I3mn11:", eitherFlag<"Investment">},
    {"capitalGain1:", taxpayerFlag<"CapitalGains">},
    {"capitalGain2:", spouseFlag<"CapitalGains">},
    {"I3mn111:", eitherFlag<"CapitalGains">},
    {"RRSP1:", taxpayerFlag<"RRSP">},
    {"RRSP2:", spouseFlag<"RRSP">},
    {"I3mn311:", eitherFlag<"RRSP">},

    // Child care.
    {"I3mn032:", I3mn032},
    {"I3mn0321:", I3mn0321},
    {"I3mn0322:", I3mn0322},
    {"I3mn32:", I3mn32},
    {"I3mn321:", I3mn321},
    {"I3mn322:", I3mn322},

    // Other flag combinations.
    {"I3mn043:", I3mn043},
    {"I3mn119:", I3mn119},
    {"I3mn301:", I3mn301},
    {"I3mn302:", I3mn302},
    {"I3mn312:", I3mn312},

    // Marital status.
    {"I2mn2:", I2mn2},
    {"I2mn5:", I2mn5},

    // The statement the page works on.
    {"I3mn0421:", formIs<"T1163">},
    {"I3mn0422:", formIs<"T1163">},
    {"I3mn0427:", formIs<"T1163">},
    {"I3mn0452:", formThenCCA<"T1163">},
    {"I3mn0454:", formThenMotor<"T1163">},
    {"I3mn0423:", formIs<"T1164">},
    {"I3mn0428:", formIs<"T1164">},
    {"I3mn0453:", formThenCCA<"T1164">},
    {"I3mn0455:", formThenMotor<"T1164">},
    {"I3mn0441:", formIs<"T1273">},
    {"I3mn0442:", formIs<"T1273">},
    {"I3mn0447:", formIs<"T1273">},
    {"I3mn0449:", formIs<"T1273">},
    {"I3mn0462:", formThenCCA<"T1273">},
    {"I3mn0464:", formThenMotor<"T1273">},
    {"I3mn0443:", formIs<"T1274">},
    {"I3mn0448:", formIs<"T1274">},
    {"I3mn0450:", formIs<"T1274">},
    {"I3mn0463:", formThenCCA<"T1274">},
    {"I3mn0465:", formThenMotor<"T1274">},

    // Flags loaded from the page's copy.
    {"I3mn024:", I3mn024},
    {"I3mn028:", loadMotor},
    {"I3mn0436:", loadMotor},
    {"I3mn221:", loadMotor},
    {"I3mn0451:", I3mn0451},

    // Boxes of the page's copy switching its child copies.
    {"IfCCA:", IfCCA},
    {"IfMotor:", IfMotor},
    {"I3mn025:", I3mn025},
    {"I3mn026:", I3mn026},

    // AgriStability and AgriInvest statements.
    {"I3mn042:", I3mn042},
    {"I3mn044:", I3mn044},

    // Go-page redirects.
    {"I3mn110:", redirectS3<"Qualified", "I3mn112">},
    {"I3mn115:", redirectS3<"Stock", "I3mn116">},

    // Of the copy shown.
    {.name = "Dec31:", .yesNo = Dec31},
    {.name = "election:", .yesNo = election},
    {.name = "amountE:", .text = reconciledAmount<"business_lineL">},
    {.name = "amountJ:", .text = reconciledAmount<"business_lineG">},
    {.name = "RRSPOver:", .yesNo = RRSPOver},
    {.name = "overContribution:", .text = overContribution},
    {.name = "HBPIncome:", .yesNo = shortfall<"line246_1", "line246">},
    {.name = "HBPAmount:", .text = shortfallAmount<"line246_1", "line246">},
    {.name = "LLPIncome:", .yesNo = shortfall<"line262_1", "line262">},
    {.name = "LLPAmount:", .text = shortfallAmount<"line262_1", "line262">},
    {.name = "RPPIncome:", .yesNo = RPPIncome},
    {.name = "RPPAmount:", .text = RPPAmount},

    // The province.
    {"I4mn31:", never},
    {"I4mn35:", I4mn35},
    {"I4mn36:", I4mn36},

    // Pages answering as another.
    {"I3mn42:", forwardTo<"I3mn33:">},
    {"I3mn034:", forwardTo<"I3mn024:">},
    {"I3mn0424:", forwardTo<"I3mn024:">},
    {"I3mn0444:", forwardTo<"I3mn024:">},
    {"I3mn0432:", forwardTo<"I3mn024:">},
    {"I3mn054:", forwardTo<"I3mn024:">},
    {"I3mn035:", forwardTo<"I3mn025:">},
    {"I3mn0425:", forwardTo<"I3mn025:">},
    {"I3mn0445:", forwardTo<"I3mn025:">},
    {"I3mn0433:", forwardTo<"I3mn025:">},
    {"I3mn055:", forwardTo<"I3mn025:">},
    {"I3mn036:", forwardTo<"I3mn026:">},
    {"I3mn0426:", forwardTo<"I3mn026:">},
    {"I3mn0446:", forwardTo<"I3mn026:">},
    {"I3mn0434:", forwardTo<"I3mn026:">},
    {"I3mn056:", forwardTo<"I3mn026:">},
    {"I3mn029:", forwardTo<"IfMotor:">},
    {"I3mn0437:", forwardTo<"IfMotor:">},
    {"I3mn222:", forwardTo<"IfMotor:">},
    {"I3mn0461:", forwardTo<"I3mn0451:">},
    {"I3mn117:", forwardTo<"I3mn115:">},
    {"I3mn304:", forwardTo<"I3mn302:">},
    {"I4mn03:", forwardTo<"I4mn02:">},
    {"I4mn04:", forwardTo<"I4mn02:">},
    {"I4mn05:", forwardTo<"I4mn02:">},
};
// clang-format on

}  // namespace

// The table has static storage, so the span stays valid for the whole run. The members live in an
// unnamed namespace and are reached from other files through these rows.
std::span<const CallbackRow> federalCallbacks() { return kRows; }

}  // namespace qbl
