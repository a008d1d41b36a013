/*
 * Works out the name of a form's page, which can vary with the jurisdiction, the copy and a few
 * ticked fields. pageNameState() gathers those from the engine into a plain struct, and the naming
 * rules read nothing else, so pageNameVariants() can run them over made-up states without an
 * engine. pageJurisdiction() goes the other way and reads a jurisdiction code off a finished name.
 * A rule that needs a new piece of state has to be given it in both pageNameState() and
 * pageNameVariants().
 */
#include "editor/pagenames.h"

#include <algorithm>
#include <initializer_list>

#include "engine/engine.h"
#include "engine/formdata.h"
#include "engine/jurisdiction.h"
#include "forms/provincial/layouts.h"
#include "forms/provincial/witb.h"

namespace qbl {
namespace {

bool oneOf(std::string_view s, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), s) != set.end();
}

// Schedule 6's pages go with the jurisdiction's own working income tax benefit.
bool ownS6(std::string_view code) { return ownWitb(code) != nullptr; }

// A field that is not found counts as empty.
bool filled(const Engine& e, std::string_view field, std::string_view form, int copy = 0) {
  const FieldData* f = e.findField(field, form, copy);
  return f && !f->value.empty();
}

}  // namespace

std::string idFormName(std::string_view form, int page, const PageNameState& s) {
  // The first page has no number in its name whether the caller says 0 or 1.
  const int p = page == 1 ? 0 : page;
  const std::string n(form);
  const std::string& prov = s.province;
  std::string name = p == 0 ? n : n + "-" + std::to_string(p);

  // Replaces the name whatever the page, so each page of ID shares one name in such a
  // jurisdiction.
  if (n == "ID" && ownLayout(prov, &OwnLayouts::returnLayout)) name = "ID-" + prov;
  if (n == "T1" && p == 2 && prov == "QC") name = "T1-2-QC";
  if (n == "T1" && p == 3 && ownLayout(prov, &OwnLayouts::t1Page3)) name = "T1-3-" + prov;
  // The refund page holds the Quebec lines 438 to 451 only in its Quebec
  // layout, the Ontario opportunities fund (465, 466) only in its Ontario one,
  // the Yukon First Nations lines (432, 441) only in its Yukon one.
  if (n == "T1" && p == 4 && ownLayout(prov, &OwnLayouts::t1Page4)) name = "T1-4-" + prov;
  // Appends to the name, so the page number stays: page 2 of S1 becomes "S1-2-QC", its first page
  // "S1-QC".
  if (oneOf(n, {"S1", "S8", "S11", "S13"}) && prov == "QC") name += "-QC";
  if (n == "S3" && p == 2 && s.copyIndex == 1) name = "S3-21";
  if (n == "S5A" && p == 2 && prov == "QC") name = "S5A-2-QC";
  if (n == "S5A" && p == 3 && prov == "ON") name = "S5A-3-ON";
  // Goes by the province chosen on the form copy itself, not by the province of residence.
  if (n == "S5AMJ" && p == 2 && s.s5amjProvince == "ON") name = "S5AMJ-2ON";
  if (n == "SUM" && p == 4)
    name = ownLayout(prov, &OwnLayouts::summaryPage4) ? "SUM-4-" + prov : "SUM-4";
  if (n == "WS" && p == 0 && prov == "QC") name = "WS-QC";
  if (n == "DONATION" && (p == 2 || p == 3)) name = "DONATE-" + std::to_string(p);
  if (n == "S6" && p == 0) name = ownS6(prov) ? "S6-" + prov : "S6";
  if (n == "S6" && p == 2) name = ownS6(prov) ? "S6-2-" + prov : "S6-2";
  if (n == "S5A" && p == 0 && ownLayout(prov, &OwnLayouts::s5APage)) name = "S5A-" + prov;
  if (n == "S5AMJ" && p == 0 && ownLayout(s.s5amjProvince, &OwnLayouts::s5AMJPage))
    name = "S5AMJ-" + s.s5amjProvince;
  if (n == "T1135" && p == 2) {
    if (s.t1135Simplified && s.t1135PartA) name = "T1135-2A";
    // Comes second so that it wins: simplified with both parts ticked gives "T1135-2B". With none
    // of the boxes ticked the name stays "T1135-2".
    if (s.t1135Detailed || (s.t1135Simplified && s.t1135PartB)) name = "T1135-2B";
  }
  if (n == "T183" && p == 0 && s.t183Refiled) name = "T183-R";
  return name;
}

std::string pageJurisdiction(std::string_view form, std::string_view name) {
  // What follows the form name ("-3-ON", "-2ON", "-4"); a renamed page
  // ("DONATE-2") is all suffix.
  std::string_view rest = name.substr(0, form.size()) == form ? name.substr(form.size()) : name;
  if (rest.size() < 3) return {};
  const std::string_view code = rest.substr(rest.size() - 2);
  const char before = rest[rest.size() - 3];
  // A hyphen or a digit must stand before the code: "S5A-3-ON" and "S5AMJ-2ON" pass, while
  // "DONATE-2" fails on its "E".
  if (before != '-' && (before < '0' || before > '9')) return {};
  // The lookup turns away endings that only look like a code, such as the "2A" of "T1135-2A" or
  // the "21" of "S3-21".
  return jurisdictionId(code) ? std::string(code) : std::string();
}

PageNameState pageNameState(const Engine& e) {
  PageNameState s;
  s.province = e.currProvince;
  s.copyIndex = e.currFormIndex;
  // Uses the index of the copy shown, whereas the T1135 fields below are read from copy 0.
  if (const FieldData* f = e.findField("part3_province", "S5AMJ", e.currFormIndex)) s.s5amjProvince = f->value;
  s.t1135Simplified = filled(e, "simplified", "T1135");
  s.t1135PartA = filled(e, "partA", "T1135");
  s.t1135PartB = filled(e, "partB", "T1135");
  s.t1135Detailed = filled(e, "detailed", "T1135");
  s.t183Refiled = !e.current().EFileXML.empty() && filled(e, "ReFile", "ID");
  return s;
}

std::string idFormName(const Engine& e, std::string_view form, int page) {
  return idFormName(form, page, pageNameState(e));
}

// The larger of the copy's own count and the highest page of its fields, and at least 1: a count
// of 0 with a field on page 3 gives 3.
int pageCount(const FormData& copy) {
  int n = std::max(1, copy.pageNum);
  for (const FieldData* f : copy.fieldDatas) n = std::max(n, f->pageNum);
  return n;
}

std::vector<std::string> pageNameVariants(std::string_view form, int page) {
  std::vector<std::string> names;
  auto add = [&](const PageNameState& s) {
    std::string n = idFormName(form, page, s);
    // Many states give the same name; only the first is kept. For page 2 of T1 the result is
    // "T1-2", then "T1-2-QC".
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
  };
  std::vector<std::string_view> provinces;
  for (const JurisdictionId& j : kJurisdictionIds) provinces.push_back(j.code);
  std::sort(provinces.begin(), provinces.end());
  // Put in front after the sort, so the name for no province comes first.
  provinces.insert(provinces.begin(), "");
  // Only the forms whose names read their own fields walk those states.
  const std::vector<std::string_view> s5amj = form == "S5AMJ" ? provinces : std::vector<std::string_view>{""};
  // Four flags make 16 combinations, one bit each. Bits 5 is simplified with part B, which gives
  // "T1135-2B" on page 2.
  const int t1135States = form == "T1135" ? 16 : 1;
  const int t183States = form == "T183" ? 2 : 1;
  for (std::string_view prov : provinces)
    for (int copy = 0; copy < 2; ++copy)
      for (std::string_view part3 : s5amj)
        for (int bits = 0; bits < t1135States; ++bits)
          for (int refiled = 0; refiled < t183States; ++refiled) {
            PageNameState s;
            s.province = prov;
            // Indexes 0 and 1 are enough, because the rules only ask whether the index is 1.
            s.copyIndex = copy;
            s.s5amjProvince = part3;
            s.t1135Simplified = (bits & 1) != 0;
            s.t1135PartA = (bits & 2) != 0;
            s.t1135PartB = (bits & 4) != 0;
            s.t1135Detailed = (bits & 8) != 0;
            s.t183Refiled = refiled != 0;
            add(s);
          }
  return names;
}

}  // namespace qbl
