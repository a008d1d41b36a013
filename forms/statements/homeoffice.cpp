/*
 * Builds, links and computes the business-use-of-home chart from a HomeOffice layout, so one set
 * of rules serves statements whose field names and order differ. appendHomeOffice adds the fields,
 * declareHomeOfficeLinks declares which fields each computed one depends on, and homeOfficeCal
 * computes one field per call, reading its inputs by the layout's names. The links mirror the
 * reads in homeOfficeCal, so a formula that gains or loses an input needs the same change in both.
 */
#include "forms/statements/homeoffice.h"

#include <algorithm>
#include <cstddef>

namespace qbl {

namespace {

// Matched by position with HomeOffice::costs, so reordering either one puts captions on the wrong
// amounts.
constexpr const char* kCostLabels[] = {"Heat",          "Electricity",       "Insurance",     "Maintenance",
                                       "Mortgage interest", "Property taxes", "Other expenses"};

FieldDef money(const char* name, const char* label, const HomeOffice& h, unsigned flags) {
  return {name, FT_MONEY, label, "", h.page, 0, -1, nullptr, flags};
}

}  // namespace

void appendHomeOffice(std::vector<FieldDef>& out, const HomeOffice& h, unsigned flags) {
  const std::size_t last = h.costs.size() - 1;
  // Adds nothing when the layout names no description; descriptionAfter decides which of the two
  // calls below runs.
  auto description = [&] {
    if (h.otherDescription)
      out.push_back({h.otherDescription, FT_TEXT, "Other expenses: description", "", h.page, 0, -1, nullptr, flags});
  };
  for (std::size_t k = 0; k < h.costs.size(); ++k) {
    if (k == last && !h.descriptionAfter) description();
    FieldDef d = money(h.costs[k], kCostLabels[k], h, flags);
    if (k == 0) d = headed(h.heading, d);
    out.push_back(d);
  }
  if (h.descriptionAfter) description();
  out.push_back(money(h.subtotal1, "Subtotal", h, flags));
  out.push_back(money(h.personalUse, "Minus: personal use part", h, flags));
  out.push_back(money(h.subtotal2, "Subtotal", h, flags));
  out.push_back(money(h.homeCca, "Plus: capital cost allowance (business part only)", h, flags));
  out.push_back(money(h.carriedIn, "Amount carried forward from last year", h, flags));
  out.push_back(money(h.subtotal3, "Subtotal", h, flags));
  out.push_back(money(h.room, h.roomLabel, h, flags));
  out.push_back(money(h.carryForward, "Business-use-of-home expenses available to carry forward", h, flags));
  out.push_back(money(h.claim, h.claimLabel, h, flags));
}

void declareHomeOfficeLinks(FormBase& t, const HomeOffice& h) {
  for (const char* c : h.costs) t.add_field_src(h.subtotal1, c);
  t.add_field_src(h.subtotal2, h.subtotal1);
  t.add_field_src(h.subtotal2, h.personalUse);
  for (const char* s : {h.subtotal2, h.homeCca, h.carriedIn}) t.add_field_src(h.subtotal3, s);
  // Without an income line there is nothing to link, and homeOfficeCal then computes the room as
  // 0.
  if (h.income) t.add_field_src(h.room, h.income);
  // The claim and the carry-forward split the same subtotal at the room, so both depend on both.
  for (const char* d : {h.carryForward, h.claim}) {
    t.add_field_src(d, h.subtotal3);
    t.add_field_src(d, h.room);
  }
  t.add_field_src(h.claimLine, h.claim);
}

void homeOfficeCal(FormData& f, const HomeOffice& h, HomeLine line) {
  switch (line) {
    case HomeLine::subtotal1: {
      double sum = 0;
      for (const char* c : h.costs) sum += f.fv(c);
      return f.result(sum);
    }
    case HomeLine::subtotal2:
      // The personal-use part may leave the chart negative: no floor.
      return f.result(f.fv(h.subtotal1) - f.fv(h.personalUse));
    case HomeLine::subtotal3:
      return f.result(f.fv(h.subtotal2) + f.fv(h.homeCca) + f.fv(h.carriedIn));
    case HomeLine::room:
      // The claim never makes or deepens a loss.
      return f.result(std::max(0.0, h.income ? f.fv(h.income) : 0.0));
    case HomeLine::carryForward:
      // With subtotal 3 at 1,000 and room at 600, 400 is carried forward and 600 claimed; with
      // room at 1,500, nothing is carried and 1,000 is claimed.
      return f.result(std::max(0.0, f.fv(h.subtotal3) - f.fv(h.room)));
    case HomeLine::claim: {
      const double chart = f.fv(h.subtotal3);
      // The room is at least 0, so a chart of -50 gives a claim of -50 and, through the floor
      // above, a carry-forward of 0.
      const double room = f.fv(h.room);
      // A negative chart is claimed as it stands.
      return f.result(room > chart ? chart : room);
    }
    case HomeLine::claimLine:
      return f.result(f.fv(h.claim));
  }
}

}  // namespace qbl
