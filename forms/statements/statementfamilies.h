// The row families the business, farming, fishing and rental statements
// share: the websites the income comes from, the partner's other deductions
// and the partners themselves. Each statement places them on its own page
// (and the business statement shows the last two as tables):
//
//   appendWebsites(t, 1);
//   appendOtherPartnershipDeductions(t, 4, "other_partnership_expense");
//   appendPartners(t, {.page = 4, .grid = "partner"});
#pragma once

#include <vector>

#include "engine/formdata.h"

namespace qbl {

// url1..url5 and the share of gross income they bring.
void appendWebsites(std::vector<FieldDef>& t, int page);

// other_partnership_expense1..5 (description, amount) and their total;
// grid: the table the description/amount rows show in (none: plain rows).
void appendOtherPartnershipDeductions(std::vector<FieldDef>& t, int page, const char* grid = nullptr);

struct PartnerRows {
  int page = 4;
  const char* heading = "Details of other partners";
  const char* who = "Partner";  // the first row of each reads "Partner 3: first name"
  const char* percentageLabel = "Percentage of the partnership";
  bool address = true;          // the rental statement keeps no address
  const char* grid = nullptr;   // the table the rows show in (none: plain rows)
  int count = 8;
};

// partner1..N: first and last name, share of the net income, percentage and
// (unless told otherwise) address.
void appendPartners(std::vector<FieldDef>& t, const PartnerRows& p);

}  // namespace qbl
