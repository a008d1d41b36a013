/*
 * Appends the field definitions of row families shared by several statements to a caller's table.
 * The append functions build each row with text, money or percent, which mark it internal, and
 * wrap it with a heading or a grid where needed. They add at the end and clear nothing, so the
 * caller's order of calls is the order of the rows.
 */
#include "forms/statements/statementfamilies.h"

#include <string>

#include "engine/fieldstore.h"
#include "forms/statements/statementbase.h"

namespace qbl {

namespace {

using stmt::keep;

// FieldDef takes plain character pointers, so a name built at run time goes through keep and does
// not point into a temporary string.
const char* numbered(const char* prefix, int n) { return keep(std::string(prefix) + std::to_string(n)); }

// Every row of these families is an inner, entered or computed, field.
FieldDef text(const char* name, const char* label, int page) {
  return {name, FT_TEXT, label, "", page, 0, -1, nullptr, FF_INTERNAL};
}
FieldDef money(const char* name, const char* label, int page, int sub = 0) {
  return {name, FT_MONEY, label, "", page, sub, -1, nullptr, FF_INTERNAL};
}
FieldDef percent(const char* name, const char* label, int page, int dec) {
  return {name, FT_PERCENT, label, "", page, 0, dec, nullptr, FF_INTERNAL};
}

}  // namespace

void appendWebsites(std::vector<FieldDef>& t, int page) {
  for (int i = 1; i <= 5; ++i)
    t.push_back(text(numbered("url", i), keep("Website address " + std::to_string(i)), page));
  t.push_back(percent("website_percentage", "Percentage of gross income from the websites", page, 0));
}

void appendOtherPartnershipDeductions(std::vector<FieldDef>& t, int page, const char* grid) {
  for (int i = 1; i <= 5; ++i) {
    FieldDef d = text(numbered("other_partnership_expense", i), "Other amount deductible: description", page);
    // The heading goes on the first description alone, so it stands once above the group.
    if (i == 1) d = headed("Other amounts deductible from your share of net partnership income", d);
    t.push_back(inGrid(grid, d));
    t.push_back(inGrid(grid, money(numbered("other_partnership_expense_amount", i), "Amount", page)));
  }
  // The total is added without the grid, after the five pairs.
  t.push_back(money("other_partnership_expense_total", "Total", page));
}

void appendPartners(std::vector<FieldDef>& t, const PartnerRows& p) {
  for (int i = 1; i <= p.count; ++i) {
    const std::string n = "partner" + std::to_string(i);
    FieldDef first =
        text(keep(n + "_first_name"), keep(std::string(p.who) + " " + std::to_string(i) + ": first name"), p.page);
    if (i == 1) first = headed(p.heading, first);
    t.push_back(inGrid(p.grid, first));
    t.push_back(inGrid(p.grid, text(keep(n + "_last_name"), "Last name", p.page)));
    // ST_NEGATIVE is passed here because a partner's share can be a loss.
    t.push_back(inGrid(p.grid, money(keep(n + "_share"), "Share of net income or loss", p.page, ST_NEGATIVE)));
    t.push_back(inGrid(p.grid, percent(keep(n + "_percentage"), p.percentageLabel, p.page, 4)));
    if (p.address) t.push_back(inGrid(p.grid, text(keep(n + "_address"), "Address", p.page)));
  }
}

}  // namespace qbl
