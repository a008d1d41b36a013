#include "engine/severaljurisdictions.h"

#include <string>

#include "engine/engine.h"
#include "engine/formdata.h"
#include "engine/jurisdiction.h"
#include "engine/taxpayer.h"

namespace qbl {
namespace {

constexpr std::string_view kSeveralJurisdictions = "MJ";
constexpr std::string_view kT2203 = "T2203";

// "line5215" for "ON", "line5222" for "NR"; "" for any other code.
std::string_view allocationLine(std::string_view code) {
  if (code == kOutsideCanada) return kOutsideCanadaLine;
  const JurisdictionId* j = jurisdictionId(code);
  return j ? j->t2203Line : std::string_view();
}

std::string entryCell(std::string_view code) { return "column2_" + std::string(code); }

}  // namespace

bool filesInSeveralJurisdictions(const FormData& c) {
  return c.ftext("self_employ_province", "ID") == kSeveralJurisdictions;
}

bool filesInSeveralJurisdictions(const Engine& e, int ret) {
  return e.getText("self_employ_province", "ID", 0, ret) == kSeveralJurisdictions;
}

bool incomeAllocatedTo(const FormData& c, std::string_view code) {
  const std::string_view line = allocationLine(code);
  return !line.empty() && c.fv(line, kT2203) != 0;
}

bool incomeAllocatedTo(const Engine& e, int ret, std::string_view code) {
  const std::string_view line = allocationLine(code);
  return !line.empty() && e.getNum(line, kT2203, 0, ret) != 0;
}

bool allocationEntered(const FormData& c, std::string_view code) {
  if (incomeAllocatedTo(c, code)) return true;
  // The number of an empty cell and of an entered 0 are alike: the display
  // tells them apart, read from the copy's own return.
  const std::string cell = entryCell(code);
  c.fv(cell, kT2203);  // the declared read
  return !c.eng().getDisp(cell, kT2203, 0, c.taxpayer().index).empty();
}

bool allocationEntered(const Engine& e, int ret, std::string_view code) {
  return incomeAllocatedTo(e, ret, code) || !e.getDisp(entryCell(code), kT2203, 0, ret).empty();
}

}  // namespace qbl
