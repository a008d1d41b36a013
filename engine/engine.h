// The program-wide state: both returns, the current context of the editor and
// of the calculation, the bulk-operation flags, and the plain functions every
// subsystem calls (alerts, direct field access, clearing, validation).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/engineconfig.h"
#include "engine/enteredlimit.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "engine/valueguard.h"
#include "engine/visitedprovince.h"
#include "engine/wholechange.h"
#include "platform/platform.h"

namespace qbl {

class StartState;

// What entering a text into a field did.
struct EntryResult {
  bool accepted = true;
  std::string message;  // the refusal message
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Builds both returns: registry, form list, links, help links, starting values.
  void startUp();

  // --- program-wide state
  std::array<std::unique_ptr<Taxpayer>, 2> taxpayers;
  int currTaxpayer = 0;
  int taxpayerNumber = 1;
  bool initDone = false;
  bool initAllForm = false;
  bool calculation_inited = false;
  int calculationFormIndex = 0;
  bool inBatch = false;
  bool clearing = false;
  FormData* currInitForm = nullptr;
  int localTaxpayer = 0;
  bool importing = false;
  std::string importField;
  bool closeByUpdate = false;
  int version = 1, subVersion = 1, miniVersion = 1;
  static constexpr int currTaxYear = 2017;

  // The editor's context.
  std::string currForm = "ID";
  int currFormIndex = 0;
  int currPageIndex = 1;
  std::string currPrintForm;
  std::string validValue;
  bool validationError = false;
  std::string lastRefusal;  // the message of the last refusal alert
  const FieldData* typedField = nullptr;  // the field whose typed text is being stored

  // The calculation.
  std::string currProvince;
  FieldData* currCalculationField = nullptr;
  int counter = 0;  // nesting depth of stores
  std::uint64_t calcCount = 0;  // fields recomputed since start (benchmarks and tests read it)
  std::uint64_t changeCount = 0;  // stores that changed a field's value since start

  // Build switches.
  bool EfileIsReady = true, PrintIsReady = true, CRATDDIsReady = true, ENOAIsReady = true,
       ReFileIsReady = true, printWatermark = true, CCRAEPS = false, CRA20TEST = false,
       CRAReFileTEST = false;

  // Workbook state this engine keeps.
  VisitedProvince visitedProvince;
  bool saved = true;
  // Marital-status code written when the spouse's return is added or a file
  // is read: tens the status box on the taxpayer's "ID" (1 married … 6 single),
  // units 1 married this year, 2 common-law this year; 0 when unknown.
  int maritalStatus = 0;
  std::vector<std::string> nonDeleteForms;
  std::string ExternalIP = "0.0.0.0";

  NumberFormatter fmt;  // group and decimal separators of the displays

  // --- access
  Taxpayer& tp(int i) const { return *taxpayers[static_cast<std::size_t>(i)]; }
  Taxpayer& current() const { return tp(currTaxpayer); }
  // Shows return r: its province is the one the program holds from now on,
  // as after opening a file (the two of a couple differ when one cleared it).
  void showReturn(int r);
  Platform& platform() const { return *platform_; }
  void setPlatform(Platform* p);
  const std::string& dataDir() const { return config_.dataDir; }
  const EngineConfig& config() const { return config_; }
  std::chrono::system_clock::time_point now() const;
  const std::string& groupSep() const { return fmt.groupSep(); }
  const std::string& decimalSep() const { return fmt.decimalSep(); }
  // Sets the separators of the displays (the GUI passes its locale's).
  void setSeparators(std::string group, std::string decimal);

  // --- alerts and status
  void MsgBox(std::string_view message);
  void setMsgBox(std::string_view message);
  int getMsgBox(std::string_view message);
  int getMsgBox1(std::string_view message);
  void info(const std::string& text);

  // --- small helpers
  int getSpouse() const { return currTaxpayer == 0 ? 1 : 0; }
  int getSavedTaxpayer() const { return taxpayerNumber == 1 ? -1 : getSpouse(); }
  bool getFlag(std::string_view name);
  bool getDisabled(std::string_view name);
  void setFlag(std::string_view name, bool value);
  void setFlagChild(int ret, std::string_view name, bool value);
  void openURL(const std::string& url);
  std::string getReturnFolder() const;
  std::string getReturnFolderPrior() const;
  static std::string lineFromProv(std::string_view code);
  bool if_self_employ_province(std::string_view code);
  // "yyyy-MM-dd" of today (the calendar year).
  std::string todayText() const;

  // --- direct field access
  FieldData* findField(std::string_view field, std::string_view form, std::optional<int> copy = {},
                       std::optional<int> ret = {}) const;
  Value getFieldValue(std::string_view field, std::string_view form, std::optional<int> copy = {},
                      std::optional<int> ret = {}) const;
  double getNum(std::string_view field, std::string_view form, std::optional<int> copy = {},
                std::optional<int> ret = {}) const {
    return getFieldValue(field, form, copy, ret).asNumber();
  }
  std::string getText(std::string_view field, std::string_view form, std::optional<int> copy = {},
                      std::optional<int> ret = {}) const {
    return getFieldValue(field, form, copy, ret).asText();
  }
  // The display text, "" when the field is missing.
  std::string getDisp(std::string_view field, std::string_view form, std::optional<int> copy = {},
                      std::optional<int> ret = {}) const;
  void setFieldValue(std::string_view value, std::string_view field, std::string_view form,
                     std::optional<int> copy = {}, std::optional<int> ret = {});
  double getFieldSumValue(std::string_view field, std::string_view form, std::optional<int> ret = {}) const;
  double getRoundSumValue(std::string_view field, std::string_view form, std::optional<int> ret = {}) const {
    return getFieldSumValue(field, form, ret);
  }
  double getFieldCountValue(std::string_view field, std::string_view form, std::optional<int> ret = {}) const;
  double getFieldMaxValue(std::string_view field, std::string_view form, std::optional<int> ret = {}) const;
  void setLocalTaxpayer();
  void restoreLocalTaxpayer();
  bool formUsed(std::string_view form) const;

  // The ReFILE note of a changed field (the editor's bridge keeps it).
  void addField4ReFile(FieldData& field, const std::string& oldDisplay);
  // A filed return changed: the amended date (today when `date` is empty) on
  // the "ID" of return `ret`. A change of form `form` "T1135" or "T1135A"
  // amends the T1135's own filing ("T1135Amended"); any other, the return's
  // ("returnAmended"). Nothing on a return not filed.
  void stampAmended(int ret, std::string_view form = {}, const std::string& date = {});

  // --- calculation
  void calExternal(std::string_view form, int copyIndex);
  void calExternalIn(Taxpayer& t, std::string_view form, int copyIndex);
  // Every result of a form switched on: what it holds was left as the form
  // stood aside, and only its whole computation is what it gives now.
  void computeWhole(Taxpayer& t, std::string_view form);
  // A provincial form switched off gives `reader` nothing: a twin gives no
  // other form of its return, a resident form no field of the spouse's.
  bool switchedOff(const FormBase& form, const FieldData& reader) const;
  // A provincial form not in use whose rules still run: a twin (the spouse's
  // return reads it), and a resident form of a province the return allocates
  // income to (its credits form reads it). It holds what its rules give
  // whichever road led there.
  bool computedAside(const FormBase& form);
  // Brings the forms computed aside of return t to what their rules give,
  // as editing keeps them (an open reads none of them from the file).
  void settleAside(Taxpayer& t);
  // The same for one form, once a road left other figures in it (a deletion
  // gives its results the copy's starting values).
  void settleAside(FormBase& form);
  // The fields of other forms that read a provincial form, and the spouse's
  // fields that read an optional one, once it is switched on or off: what it
  // gives them changed.
  void recalReaders(FormBase& form);
  void recal_spouse();
  // Whether a provincial destination form is computed now.
  bool provincialFormActive(const FormBase& form);
  // A resident form of a province the return has no part in: it stays as it
  // is while its sources change.
  bool inAnotherProvince(const FormBase& form) {
    return form.residentProvincial() && !provincialFormActive(form);
  }
  // Whether a multiple-jurisdiction twin takes the changes of its sources
  // now: while clearing, and while its own return or either of a couple's
  // files in several jurisdictions (the other forms then read the twins).
  bool twinsLive(const FormBase& twin) const;
  // Tests hold every twin live (true) or idle (false) whatever the returns
  // file; none: the rule above.
  std::optional<bool> twinsForced;
  // The multiple-jurisdiction twins skip the changes of their sources while
  // neither return of the couple files in several jurisdictions (most returns
  // file in one province, and the twins are many): only the twins read one
  // another then. Whatever reads one (a calculation, a form looked up, shown,
  // typed into or walked over) first brings all of them up to date, so every
  // read sees what computing them on each change would have given.
  //
  // What a read of `form` by a rule of `reader` (none: a lookup or a page)
  // needs first: the twins left behind brought up to date when the form is
  // one of them, or reads them from outside itself (T2203's sections).
  // A form is stale only while listed: with none listed the form is not touched.
  void bringUpToDate(const FormBase& form, const FormBase* reader = nullptr) {
    if (!stale_.empty() && (form.stale || (form.readsTwins && &form != reader))) bringStaleUpToDate();
  }
  void bringStaleUpToDate();
  // Whether any twin is left behind.
  bool anyStale() const { return !stale_.empty(); }
  // The nesting guard stopped a loop of stores that did not settle.
  bool propagationStopped() const { return propagationStopped_; }
  void resetPropagationStopped() { propagationStopped_ = false; }
  static constexpr int kMaxNesting = 100000;
  // A change that reaches the other return is carried there once the chain
  // in this return has unwound, round after round until nothing changes;
  // past this many rounds the two returns are taken to loop.
  static constexpr int kMaxRounds = 400000;
  // Without the big stack the stores nest on the caller's own stack (about
  // half a kilobyte each, several times that in sanitized builds).
  static constexpr int kNormalStackNesting = 1000;
  // The nesting cap of the stack the calculation runs on now.
  static int nestingCap();
  // Whether a chain stopped by the cap left fields whose change never reached
  // the fields computed from them. Print, review and e-file ask it before they
  // act: it first carries those changes on, and answers false once they settle.
  bool calculationUnsettled();
  // "T1 line145 of the taxpayer's return": where the last stopped chain
  // looped; empty when nothing is unsettled.
  std::string unsettledPlace() const;
  // Nothing is unsettled any more (the returns are being cleared).
  void forgetUnsettled();

  // While a file is read (or a tax-data import walks its page), stores only
  // note which fields changed; the flush then recomputes each field they
  // reach once a round, however many stores reached it, so a form of many
  // copies costs in proportion to its copies.
  void beginDeferred() { deferring_ = true; }
  void flushDeferred();
  bool deferring() const { return deferring_; }
  // Recomputes every computed field of the forms in use in both returns as
  // opening a file does: each rule runs once with its stores deferred, then
  // the changes are carried on in rounds (a loop that never settles is stopped
  // and reported). Entries typed over computed amounts are kept. Answers how
  // many fields hold another value than before.
  int recalculateAll();

  // --- limits on entered amounts (enteredlimit.h)
  // What was lowered since last taken, oldest first, in words: "Credit
  // carried back to that year, line 6720 (T2038(IND)): lowered from
  // 5,000.00 to 2,400.00. Total can't be more than line K." A road that ends
  // in an alert names them there.
  std::vector<std::string> takeLowered();
  // The same with the field each names.
  std::vector<LoweredAmount> takeLoweredAmounts();

  // --- clearing and deleting
  void deleForm(std::string_view form, int copyIndex);
  void clearForms();
  void clearFields(std::string_view form, int copyIndex);
  void clearDestFields(std::string_view form, int copyIndex);
  void resetSrcFields(std::string_view form);
  bool formVisible(int ret, std::string_view form) const;
  // The same for a form type, without looking its name up (reads ask it).
  bool formVisible(const FormBase& form) const;
  static bool isAFRMsgSlip(std::string_view form);
  // A deletion note for a copy: position "=" the copy as XML text.
  std::string deletionNote(FormData& copy, int position) const;
  // How a deletion note writes a copy: the return-file subsystem installs the
  // writer; without one the note holds the position alone.
  std::function<std::string(FormData&)> xmlByFormData;

  // --- the editor's road: validate, store, the form's change handler
  // Enters a text into a field of the copy shown as a user does.
  EntryResult enterValue(FieldData& field, std::string_view text);
  // A user's text as the store expects it: group separators out, "." decimals.
  std::string normalizeEntered(const FieldData& field, std::string_view text) const;
  // The same for an amount's text whatever field takes it.
  std::string amountForRules(std::string_view text) const;
  // An entry with more decimals than the field shows, rounded to what it shows.
  std::string asShown(const FieldData& field, std::string_view entered) const;
  // Adds the spouse's return as the navigation pane does.
  void addSpouseReturn();
  // Both returns as a program just started holds them, for the next client
  // (New, Open): every form, copy, field and link as start-up left them, forms
  // built on first use unbuilt again, the starting values the preparer's
  // settings give now. Where start-up's returns cannot come back (the
  // clearing freed a copy they held) the forms are cleared instead.
  void startAfresh();
  // Whether a field holds what start-up left in it (false for one made since,
  // or once start-up's returns could not come back).
  bool holdsStartUpValue(const FieldData& f) const;
  // A new empty single return, as New starts it.
  void newReturn();

 private:
  friend class FieldData;
  friend class StartState;
  EngineConfig config_;
  std::unique_ptr<Platform> nullPlatform_;
  std::unique_ptr<StartState> startState_;  // the returns as start-up left them
  Platform* platform_ = nullptr;
  bool propagationStopped_ = false;
  // The fields being stored, outermost first; the loop is read from it when
  // the cap stops a chain.
  std::vector<FieldData*> storePath_;
  // Fields whose change the cap kept from their destinations, in the order
  // met; pendingSet_ holds the ones still pending (the vector may hold more).
  std::vector<FieldData*> pendingOrder_;
  std::unordered_set<FieldData*> pendingSet_;
  FieldData* loopField_ = nullptr;  // where the last stopped chain looped
  bool unsettledAtStart_ = false;   // the outermost store began with fields pending
  bool quietStop_ = false;          // a stop reported by the caller, not by an alert
  // The status line of a chain: "Calculating..." once it calculates, taken
  // away at its end; a message sent meanwhile stays.
  bool announceDue_ = false;
  bool announced_ = false;
  std::optional<std::string> saidInChain_;
  void beginChain(bool announceNow = true);
  void announceChain();
  void endChain();
  void reportStopped(bool alert);
  void stopChain(FieldData& at);
  void addPending(FieldData* f);
  // Inline: every store asks, and mostly nothing is pending.
  bool takePending(FieldData* f) { return !pendingSet_.empty() && takeHeldPending(f); }
  bool takeHeldPending(FieldData* f);
  void resumePending();
  std::vector<FormBase*> stale_;  // twins left behind, to bring up to date when read
  bool waking_ = false;
  // The jurisdictions whose resident forms each return computes, a bit per
  // jurisdiction as of the last chain; a form that comes back computes whole.
  std::array<std::uint32_t, 2> activeJurisdictions_{};
  void catchUpActivated();
  // A change passed the field of a resident form while its jurisdiction
  // stood aside mid-chain (an allocation is 0 between the stores of one
  // edit): the end of the chain computes it again if the jurisdiction is
  // back. One that was aside when the chain began needs no note: it comes
  // back whole.
  std::vector<FieldData*> passedAside_;
  void passAside(FieldData& field);
  void catchUpPassed();

 public:
  // A bit per jurisdiction (in kJurisdictionIds order) whose resident forms
  // return ret computes: its province, and under "MJ" each jurisdiction
  // "T2203" allocates to.
  std::uint32_t activeJurisdictions(int ret) const;
  // The rule behind both: the return's province, and under "MJ" (`several`)
  // each jurisdiction T2203 allocates to.
  bool computesJurisdiction(int ret, std::string_view code, std::string_view province, bool several) const;

 private:
  // The change of a source skipped the field of an idle twin.
  void markStale(FieldData& field);
  void markWholeStale(FormBase& form);
  // The starting values reach no idle twin: every twin catches up from the
  // empty returns when first read (its shares and complements are not blank).
  void twinsFromEmptyReturns();

  // Recomputes the fields of one twin that changes skipped.
  void wake(FormBase& form);
  // Whether either return of the couple files in several jurisdictions, so
  // that other forms read the twins.
  bool twinsRead() const;
  // Recomputations in the other return, run once the chain has unwound.
  std::vector<FieldData*> queued_;
  std::vector<FieldData*> running_;
  bool deferring_ = false;
  std::vector<FieldData*> deferred_;
  void deferChange(FieldData* f);
  void queueOtherReturn(FieldData* f);
  void runQueued();
  // Rounds that never settled: stopped at the field, traced with where they ran.
  void stopRounds(FieldData& at, const char* where);
  // Whole changes and bulk operations under way; limits hold when the
  // outermost ends.
  int wholeDepth_ = 0;
  bool holding_ = false;
  std::vector<LoweredAmount> lowered_;  // the notes of amounts lowered, not yet taken
  // Gives every amount under a limit what the limit lets the entry hold on
  // the figures as they stand: the entry, or the limit with the entry kept
  // aside (FieldData::heldEntry). Notes each amount used that changed for
  // ReFILE, and each lowered in words on the status line. Run by
  // changeSettled alone, once a change has settled.
  void holdLimits();
  friend class WholeChange;
  friend class BulkChange;
  // Whether the limits of a form act: any but a provincial form that computes
  // nothing now (another province's, a twin not in use).
  bool limitsAct(FormBase& form);
  // Whether a change is still under way: a store, a whole change or bulk
  // operation, deferred stores, or changes a stopped chain left pending.
  bool changeUnderWay() const;
  // The one place a change is found settled (the end of an outermost store,
  // of a whole change, of a bulk operation, of deferred stores): the limits hold.
  void changeSettled();
  // The outermost store's last step: the other return's recomputations, in
  // rounds until none is left.
  void settleOutermost();
  void holdQueued(FieldData* f);
  void clearReturnFirstPass(int ret);
  void clearReturnSecondPass(int ret);
  void removeChildCopies(FormData& c);
};

// The postal-code test of a self-employment province (first three characters,
// jurisdiction code); the statements' reference tables install it.
extern bool (*postalCodeProvinceFound)(std::string_view postalCode3, std::string_view province);

// A copy label's number in round brackets: "T4 (3)" gives 3; no blank gives -1.
int extractNumber(std::string_view text);

// Sets the local taxpayer for a scope.
class LocalTaxpayerGuard {
 public:
  explicit LocalTaxpayerGuard(Engine& e) : e_(e) { e_.setLocalTaxpayer(); }
  ~LocalTaxpayerGuard() { e_.restoreLocalTaxpayer(); }
  LocalTaxpayerGuard(const LocalTaxpayerGuard&) = delete;
  LocalTaxpayerGuard& operator=(const LocalTaxpayerGuard&) = delete;

 private:
  Engine& e_;
};


}  // namespace qbl
