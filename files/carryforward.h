// Carry-forward: starts the return shown from one person's return in last
// year's return file (".X16"): identification, marital status, dependants,
// carry-over amounts, loss and donation balances, last year's column of the
// family summary and the business statements.
//
// Carry-forward writes statements and dependants only into copies it adds
// itself, never into copies the user made. It remembers which of this year's
// copies each of last year's copies went to, so carrying the same file again
// lands on the same copies instead of adding more.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/leftempty.h"

namespace qbl {

class Engine;
class FormBase;
class FormData;
class FieldData;
class ReturnFileValues;
class ReturnFolders;
class ReturnList;

// Which of this year's copies each of last year's copies was carried into,
// for one return. Keys: last year's form and copy ("T2124#2"). A copy the user
// deleted, or a form switched off since, is forgotten.
class CarriedCopies {
 public:
  // This year's copy of a key, when it is still there.
  FormData* find(Engine& e, int ret, const std::string& key, std::string_view targetForm);
  void put(const std::string& key, FormData* copy);
  void clear() {
    links_.clear();
    marks_.clear();
  }
  bool empty() const { return links_.empty(); }
  // What the carry-forward left in each field of a carried copy it wrote or
  // left as it was, as a mark of the value: a field that no longer holds it
  // was typed since, and the next carry-forward of that copy leaves it as the
  // preparer made it. A field without a mark of a copy that has marks was
  // left empty. None when no carry-forward marked the copy (a file saved
  // before the marks were kept).
  std::optional<std::string> carriedMark(const std::string& key, std::string_view field) const;
  void markCarried(const std::string& key, std::string_view field, std::string mark);
  // The mark of what a field holds now: its text, or its amount.
  static std::string markOf(const FieldData& f);

  // The return file keeps each carried copy's key and marks on the copy
  // itself, so they grow with what the copies hold: the marks as
  // "field=mark" items joined by "|", of the fields that hold a value.
  // The key of each carried copy still there, by copy.
  std::map<const FormData*, std::string> keysByCopy() const;
  std::string marksTextOf(const std::string& key) const;
  // A copy read back with the key and the marks the file kept on it. Items
  // that do not read as marks are named in `unusable`, as the file gives
  // them; marks of fields the copy does not have are dropped.
  void adopt(const std::string& key, FormData* copy, std::string_view marks, std::vector<std::string>& unusable);
  // Whether a file's key reads as one ("T2125#3"): no blank, control or
  // separator in it.
  static bool isKey(std::string_view key);

  // Files saved before kept the links and marks of a return in two
  // attributes: "key=FORM:copy" items (copies from 0), and "key/field=mark"
  // items; both are read back right after the rest of the file.
  std::string toText() const;
  void fromText(Engine& e, int ret, std::string_view text);
  void marksFromText(std::string_view text, std::vector<std::string>& unusable);

 private:
  // A copy is named by its form type, its address and its serial number: the
  // copy may have been removed and freed since (a New or Open the carry-forward
  // was not told of), and another copy made at the same address.
  struct Link {
    FormBase* type = nullptr;
    FormData* copy = nullptr;
    std::uint64_t serial = 0;
    // The copy, when its form type still holds it.
    FormData* live() const;
  };
  std::map<std::string, Link> links_;
  // By key, then by field.
  std::map<std::string, std::map<std::string, std::string, std::less<>>> marks_;
};

class CarryForward {
 public:
  explicit CarryForward(Engine& e);

  // The folder of the ".car" maps; defaults to the help folder "config/HelpFiles".
  std::string mapFolder;
  // Asks which person of a couple's file to carry: 1 or 2. The default asks a
  // Yes/No question naming both (Yes: the first).
  std::function<int(const std::string& message, const std::string& first, const std::string& second)> choosePerson;

  // Settles the prior-year folder and loads its list.
  void openCarryForward(ReturnFolders& folders, ReturnList& priorList);
  // The carry-forward dialog's action on a file listed from the prior-year
  // folder: only a last year's file (".X16") is taken; its folder becomes the
  // panels' starting folder.
  bool carryForwardFile(ReturnFolders& folders, const std::string& fileName);
  // Opens last year's file, asks which person when it holds two, carries.
  // False when the file could not be read or a SIN check refused it.
  bool getTaxpayer(const std::string& path);
  // Carries return n (1 or 2) of the open file into the current return.
  bool openCarryForward1(int n);

  // The copies carried into each return (0 taxpayer, 1 spouse).
  CarriedCopies& carried(int ret) { return carried_[static_cast<std::size_t>(ret)]; }
  // Forgets every carried copy: a new return or another file was opened.
  void forgetCarriedCopies() {
    carried_[0].clear();
    carried_[1].clear();
  }

 private:
  friend struct CarryForwardSteps;
  friend struct Carry;
  // The copy of the current return's targetForm that last year's copy `key`
  // goes to: the one it went to before, else a new one. None when the form
  // cannot take another copy without writing over one the user made.
  FormData* claimCopy(const std::string& key, std::string_view targetForm);
  Engine& e_;
  const ReturnFileValues* v_ = nullptr;  // the open file while carrying
  std::array<CarriedCopies, 2> carried_;
  // The balances of the carry-forward under way that found no field this year.
  std::vector<std::string> unplaced_;
  // Last year's copies that took no place among their form's copies; of a
  // form of one copy, how many past its first.
  std::vector<std::string> pastPlaces_;
  std::map<std::string, int> pastFirstCopy_;
  // Names those of last year's `form` of return n.
  void notePastPlaces(std::string_view form, int n);
  // What of last year's file is left where it stands, named in the alert:
  // values holding an element, fields given again with another text (the
  // first is carried), dependants not carried, copies of a form of one copy
  // this year's form already holds as the preparer's.
  std::vector<std::string> holdingElements_;
  std::vector<std::string> givenAgain_;
  std::vector<std::string> dependantsLeft_;
  std::vector<std::string> preparersCopies_;
  std::set<std::string> checked_;  // last year's fields looked at, "FORM#copy field"
  // Every write of a carry-forward into the current return. `key` names
  // last year's copy when the copy written is one a carry-forward added: a
  // field of it typed since it was carried keeps what was typed (named).
  // Any other field held before is named with what it held when the
  // carry-forward replaces or empties it.
  void store(const std::string& text, std::string_view field, std::string_view form, int copy,
             const std::string* key = nullptr);
  // A field of carried copy `key` the carry-forward leaves as it is (a
  // value refused, named): marked as it stands, unless typed since.
  void leaveAsItIs(std::string_view field, std::string_view form, int copy, const std::string& key);
  // After the last write: the alert's lines for the entries replaced, and
  // the marks of what the carried copies now hold.
  void noteReplaced();
  // A field written, as it stood before the first write.
  struct Written {
    FieldData* field = nullptr;
    std::string shown;  // as the page showed it
    std::string value;
    double number = 0;
    std::string key;  // of the carried copy, or ""
  };
  std::vector<Written> written_;
  std::map<const FieldData*, bool> touched_;  // written (false) or kept as typed (true) by this run
  std::vector<std::string> replaced_;   // "Street (ID): "12 Elm St" was emptied"
  std::vector<std::string> typedKept_;  // typed on a carried copy, kept
  // Whether last year's field (of copy `copy` of return n) reads as its
  // text: false when it holds an element, named, its field this year left
  // as it was. A value given again in its copy with another text is named;
  // the first is read.
  bool readable(std::string_view field, std::string_view form, int copy, int n);
  // Last year's values the editor's rules refuse (the fields they were to
  // go to left as they were), texts cut and copies past a form's limit:
  // named in one alert.
  OutsideValues outside_{"last year's return"};
  // A value of last year's file for this year's field `judge`: the text as
  // the field stores it (an amount as the rules read it, rounded to what the
  // field shows; a text cut to the field's limit), or nothing when the editor
  // would refuse it there, or when an amount does not fit the separators:
  // the alert then names `into` (the judge when none), the field left as it
  // was, in its form's words.
  std::optional<std::string> judged(const std::string& text, FieldData* judge, const FieldData* into = nullptr);
};

// The parts of a carry-forward, each on the open file and return n.
struct CarryForwardSteps {
  static void setCARRYValues(CarryForward& cf, int n);
  static void setSUMValues(CarryForward& cf, int n);
  static void setLOSSValues(CarryForward& cf, int n);
  static void setLPLvalues(CarryForward& cf, int n);
  static void setCommonValues(CarryForward& cf, int n, std::string_view prefix, int slots);
  static void setDonationValues(CarryForward& cf, int n);
  static void setSelfEmployValues(CarryForward& cf, int n);
  static void carryDependants(CarryForward& cf, int n);
  // A value of last year's statement copy into this year's copy: one the
  // file does not hold keeps the field's starting value.
  static void carryHeld(CarryForward& cf, const std::optional<std::string>& held, std::string_view field,
                        std::string_view form, int copy, const std::string& key);
};

// The fields of this year's return that carry-forward brings last year's
// balances into ("CARRY", "LOSS", "DONATION"), as "FORM+field" keys. A balance
// whose field a form lacks is named to the user instead of being lost.
std::vector<std::string> carriedBalanceTargets();

// ".car" maps: the prior-year statement forms carried, their target forms,
// and the text of each form's shipped map.
struct CarMapForm {
  const char* prior;
  const char* target;
};
extern const std::array<CarMapForm, 10> kCarMapForms;
// The ".car" text of a prior-year form (CR LF lines), as shipped.
std::string carMapText(std::string_view priorForm);

}  // namespace qbl
