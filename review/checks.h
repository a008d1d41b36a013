// The review checks: each is a named function that reads the current return,
// records its findings in the review book and answers whether its chain may
// go on. Checks come in families, one source file each; a family lists its
// checks in a table and has one row in the family table (checks.cpp). The
// chains name their checks in order; a name no family provides yet is skipped.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qbl::review {

class ReviewBook;

using CheckFn = bool (*)(ReviewBook&);

struct Check {
  std::string_view name;  // "EPSSIN"
  CheckFn run;
};

// The chains, in the order their checks are sent.
std::span<const std::string_view> chainEPS();
std::span<const std::string_view> chainEPS_netfile();
std::span<const std::string_view> chainEPS_ReFile();
std::span<const std::string_view> chainEPS_T1013();

// The check of that name from any family; none when not built yet.
CheckFn findCheck(std::string_view name);
// Every family's checks, family by family.
std::span<const std::span<const Check>> checkFamilies();

// Sends the chain's checks in order; stops at the first that answers false.
bool runChain(ReviewBook& book, std::span<const std::string_view> chain);

// --- the families
std::span<const Check> identityChecks();  // checks_identity.cpp
std::span<const Check> firstNationsChecks();  // checks_firstnations.cpp
std::span<const Check> periodChecks();  // checks_periods.cpp
std::span<const Check> agriChecks();  // checks_agri.cpp
std::span<const Check> t1LineChecks();  // checks_t1lines.cpp
std::span<const Check> slipChecks();  // checks_slips.cpp
std::span<const Check> deductionChecks();  // checks_deductions.cpp
std::span<const Check> pensionChecks();  // checks_pension.cpp
std::span<const Check> transferChecks();  // checks_transfer.cpp
std::span<const Check> allocationChecks();  // checks_allocation.cpp
std::span<const Check> schedulesChecks();  // checks_schedules.cpp
std::span<const Check> provincialChecks();  // checks_provincial.cpp
std::span<const Check> nbNlSkYtChecks();  // checks_nbnlskyt.cpp
std::span<const Check> provincialMjChecks();  // checks_provincialmj.cpp
std::span<const Check> creditChecks();  // checks_credits.cpp
std::span<const Check> depositChecks();  // checks_deposit.cpp
std::span<const Check> selfEmployChecks();  // checks_selfemploy.cpp
std::span<const Check> t1013Checks();  // checks_t1013.cpp
std::span<const Check> efileChecks();  // checks_efile.cpp

// --- what the checks read: fields of the current return by name, with
// copies from 0. A form, copy or field the return does not have, and the
// fields of a form whose inner fields are not built yet, read empty and 0.
class Reader {
 public:
  explicit Reader(ReviewBook& book);
  // The stored text.
  std::string text(std::string_view field, std::string_view form, int copy = 0) const;
  bool set(std::string_view field, std::string_view form, int copy = 0) const {
    return !text(field, form, copy).empty();
  }
  // The amount: the number a text starts with, 0 for none.
  double num(std::string_view field, std::string_view form, int copy = 0) const;
  // The amount truncated toward zero.
  long whole(std::string_view field, std::string_view form, int copy = 0) const;
  // The text the field shows.
  std::string disp(std::string_view field, std::string_view form, int copy = 0) const;
  double maxOf(std::string_view field, std::string_view form) const;
  int copies(std::string_view form) const;
  // Switched on in the form list of the current return.
  bool used(std::string_view form) const;
  // Married or living common-law on form "ID".
  bool married() const { return set("married", "ID") || set("common_law", "ID"); }
  // Files in several jurisdictions; "T2203" allocates income to the code
  // (engine/severaljurisdictions.h).
  bool filesInSeveralJurisdictions() const;
  bool incomeAllocatedTo(std::string_view code) const;
  // Days from the Common Era of today by the engine's clock, local time.
  long today() const;

 private:
  ReviewBook& book_;
};


}  // namespace qbl::review
