// Multiple-jurisdiction forms of BC, ON, NS, NU and PE: a jurisdiction's own
// credit lines claimed by someone living elsewhere, and the line-340, farming
// and child-age rules its 428 form has. A form is looked at only when the
// return allocates business income to its jurisdiction on T2203.
#include <string>

#include "engine/engine.h"
#include "review/checks.h"
#include "review/provincialrules.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

using namespace provincial;

bool active(ReviewBook& b, const char* code) {
  const Reader r(b);
  return r.filesInSeveralJurisdictions() && r.incomeAllocatedTo(code);
}

void residentOnly(ReviewBook& b, const char* code, const char* form, const char* field) {
  if (b.engine().currProvince != code && Reader(b).num(field, form) != 0)
    b.add_review_list(std::string("Only ") + code + " resident can claim line " + lineNumber(field) + " of " + form +
                          ".",
                      true, field, form);
}

bool EPSBC428MJ(ReviewBook& b) {
  if (!active(b, "BC")) return true;
  line340Rule(b, "T2203", "BC_line5898");
  farmingRule(b, "T2203", "BC_line5898", SpouseTest::AppendixLine);
  return true;
}

bool EPSON428MJ(ReviewBook& b) {
  if (!active(b, "ON")) return true;
  for (const char* f : {"line6097", "line6098", "line6269"}) residentOnly(b, "ON", "ON428MJ", f);
  line340Rule(b, "ON428MJ", "line6098");
  farmingRule(b, "ON428MJ", "line6098", SpouseTest::AppendixLine);
  return true;
}

bool EPSNS428MJ(ReviewBook& b) {
  if (!active(b, "NS")) return true;
  for (const char* f : {"line6098", "line6099", "line6195", "line6228"}) residentOnly(b, "NS", "NS428MJ", f);
  line340Rule(b, "NS428MJ", "line6098");
  farmingRule(b, "NS428MJ", "line6098", SpouseTest::StatusChange);
  childAgeRule(b, "NS428MJ", "_month1", 6, true);
  return true;
}

bool EPSNU428MJ(ReviewBook& b) {
  if (!active(b, "NU")) return true;
  residentOnly(b, "NU", "NU428MJ", "line6229");
  return true;
}

bool EPSPE428MJ(ReviewBook& b) {
  if (!active(b, "PE")) return true;
  for (const char* f : {"line6099", "line6339", "line6342"}) residentOnly(b, "PE", "PE428MJ", f);
  childAgeRule(b, "PE428MJ", "_months", 6, false);
  return true;
}

constexpr Check kChecks[] = {
    {"EPSBC428MJ", &EPSBC428MJ}, {"EPSON428MJ", &EPSON428MJ}, {"EPSNS428MJ", &EPSNS428MJ},
    {"EPSNU428MJ", &EPSNU428MJ}, {"EPSPE428MJ", &EPSPE428MJ},
};

}  // namespace

std::span<const Check> provincialMjChecks() { return kChecks; }

}  // namespace qbl::review
