// Seeded random edit sequences on a couple's returns, as a preparer would
// make them through the editor: each edit is one or more driver command
// lines (set, add, delete, split, person, joint, answer), chosen from the
// state of the returns at the moment, so the same seed on the same build
// always makes the same edits and a failing seed can be replayed as a script.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

class Engine;
class FieldData;
class FormData;

class RandomEdits {
 public:
  // planOpen tells whether a planner is open, so that its sheet is worked
  // only once it opened; the carried-forward file goes to workFile.
  RandomEdits(const Engine& engine, std::uint64_t seed, std::function<bool()> planOpen = {},
              std::string workFile = {});
  ~RandomEdits();
  // The second stream's roads are taken too.
  void takeRoads() { roadsOn_ = true; }
  // The fourth stream's roads too (and the second's): minimum tax, entries
  // typed over results, forms of other provinces, a business beside a job's
  // slips, and other clients' returns made and opened in between, each kept
  // in its own file (clientFiles, two of them).
  void takeClients(std::vector<std::string> clientFiles) {
    roadsOn_ = true;
    clientFiles_ = std::move(clientFiles);
  }
  // Whether the open planner's sheet has an Apply button (the RRSP planner's has none).
  void planApplies(std::function<bool()> applies) { planApplies_ = std::move(applies); }

  // The command lines of the next edit.
  std::vector<std::string> next();
  // The lines that complete the last edit: a copy just added gets its entry,
  // as a preparer adds a slip to type it; a planner opened last is worked
  // and closed.
  std::vector<std::string> finish();

 private:
  struct Pick {
    std::string form;
    int copy = 0;
    const FieldData* field = nullptr;
  };
  // The copy just added, to be typed into at the next edit.
  struct Fill {
    std::string form;
    int copy = 0;
    int taxpayer = 0;
  };
  std::vector<std::string> fillPending();
  // An open planner's sheet worked, applied when it can be, and closed.
  std::vector<std::string> workSheet();
  std::vector<std::string> setField();
  std::vector<std::string> clearField();
  std::vector<std::string> addCopy();
  std::vector<std::string> deleteCopy();
  std::vector<std::string> splitSlip();
  std::vector<std::string> changeProvince();
  std::vector<std::string> changeMaritalStatus();
  // The roads of the second stream: a province left and taken back, a
  // couple's province cleared, several jurisdictions on and off, the T2203
  // columns, Schedule 5's dependants, a planner applied, a carry-forward.
  std::vector<std::string> otherRoad();
  std::vector<std::string> provinceAwayAndBack();
  std::vector<std::string> severalJurisdictions();
  std::vector<std::string> allocate();
  std::vector<std::string> dependant();
  std::vector<std::string> planner();
  std::vector<std::string> carryForward();
  // The third stream's roads: a starting value emptied (a new copy's line
  // on the T1, period or claim), a province code typed in lower case.
  std::vector<std::string> clearStartingValue();
  // A province code as typed: now and then in lower case.
  std::string typedCode(std::string_view code);
  // The fourth stream's roads.
  std::vector<std::string> clientRoad();
  std::vector<std::string> minimumTax();
  std::vector<std::string> typeOverResult();
  std::vector<std::string> deleteTypedForm();
  std::vector<std::string> otherProvinceForm();
  std::vector<std::string> businessAndJob();
  std::vector<std::string> otherClient();
  // The fifth stream's road: a form of another jurisdiction opened by hand
  // and typed on, then the residence moved away and back or the T2203
  // columns switched.
  std::vector<std::string> handOpenedForm();
  // The sixth stream's road: a copy added to a form whose copies are read
  // one by one, and typed on while the copies before it stay empty.
  std::vector<std::string> laterCopyOnly();
  // Forgets what was met in the returns: another client's are in them now.
  void startOver();

  // A field the page of the copy takes an entry in, with its copy; none when
  // no form in use has one.
  std::vector<Pick> enterable(bool formsThatMatter) const;
  bool takesEntry(const FieldData& f) const;
  // A text the field's input could be given, by its type.
  std::string valueFor(const FieldData& f);
  // The same, never one that leaves the field empty: for a copy's last entry.
  std::string filledValueFor(const FieldData& f);
  // The line that types TEXT into the copy's field.
  static std::string setLine(const std::string& form, int copy, std::string_view field, std::string_view text);
  // The field may be left empty: it was empty when first met (emptying a
  // starting value brings it back at the next open, as new copies take it),
  // or it is one of the claims whose saved absence decides at an open.
  bool mayEmpty(const FieldData& f);
  // The copy holds an entered value other than the field's, so emptying the
  // field leaves it a copy the file keeps.
  bool keepsAnotherEntry(const FormData& copy, const FieldData& except) const;

  std::size_t pick(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }
  template <class T>
  const T& pickOf(const std::vector<T>& v) {
    return v[pick(v.size())];
  }
  bool chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
  // The second stream draws apart, so the first one's edits stay as they were
  // until a road of the second changes the returns.
  std::size_t pick2(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(roads_() % n); }
  // The third stream, for the roads taken since: the first two streams draw
  // as they did, so their seeds show what they showed until it is taken.
  std::size_t pick3(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(later_() % n); }
  // The fourth stream, for the clients' roads: the other three draw as before.
  std::size_t pick4(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(clients_() % n); }
  // The fifth, for the forms opened by hand: the other four draw as before.
  std::size_t pick5(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(byHand_() % n); }
  // The sixth, for the later copies: the other five draw as before.
  std::size_t pick6(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(laterCopy_() % n); }

  const Engine& e_;
  std::mt19937_64 rng_;
  std::mt19937_64 roads_;
  std::mt19937_64 later_;
  std::mt19937_64 clients_;
  std::mt19937_64 byHand_;
  std::mt19937_64 laterCopy_;
  // Whether this seed takes the later copies' road: the seeds that do not
  // keep the edits they made before it came.
  bool laterCopiesOn_ = false;
  bool roadsOn_ = false;
  std::vector<std::string> clientFiles_;
  int client_ = 0;                    // whose return is in the engine
  std::vector<bool> clientSaved_;     // each client's file written yet
  std::function<bool()> planOpen_;
  std::function<bool()> planApplies_;
  std::string workFile_;
  int edits_ = 0;
  Fill pendingFill_;
  // Whether each field met was empty then; a deleted copy's fields are forgotten.
  std::map<const FieldData*, bool> firstEmpty_;
};

}  // namespace qbl
