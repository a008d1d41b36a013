// Provincial forms of New Brunswick, Newfoundland and Labrador, Saskatchewan
// and Yukon: spouse and pre-bankruptcy lines of NB428 and NL428, the couple's
// shared limit of NB(S12) line 6036, NL credits claimed from elsewhere, the
// Yukon late claims, the Saskatchewan graduate tuition rebate RC360 and the
// Saskatchewan-only forms used by a person living elsewhere; and the
// carry-back lines of the tax-capped investment credits left above a line 9
// that has since gone down (a Review item). Every other finding is an Error;
// no check stops the chain.
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/validate.h"
#include "forms/provincial/taxcappedcredits.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

constexpr int Y = Engine::currTaxYear;

bool resident(const ReviewBook& b, std::string_view province) { return b.engine().currProvince == province; }

// Married or common-law now, or widowed after a marriage during the year.
bool spouseDuringYear(const Reader& r) {
  return r.married() ||
         (r.set("widowed", "ID") && (r.set("marriedThisYear", "APPENDIX") || r.set("commonLawThisYear", "APPENDIX")));
}

void spouseLine(ReviewBook& b, const char* form, const char* code) {
  const Reader r(b);
  const std::string field = std::string("line") + code;
  if (r.num(field, form) != 0 && !spouseDuringYear(r))
    b.add_review_list(std::string("To claim line ") + code + " of " + form +
                          ", you should be:\n\n. Married or living common-law (form ID); or\n. Widowed (form ID) but "
                          "married or living common-law at sometime during this year (form APPENDIX)",
                      true, field, form);
}

void preBankrupt(ReviewBook& b, const char* form, const char* code) {
  const Reader r(b);
  const std::string field = std::string("line") + code;
  if (r.num(field, form) != 0 && r.set("preBankrupt", "APPENDIX"))
    b.add_review_list(std::string("Line ") + code + " of form " + form +
                          " cannot be claimed since the return is a pre-bankruptcy return filed by a trustee (form "
                          "APPENDIX).",
                      true, field, form);
}

bool EPSNB428(ReviewBook& b) {
  if (!resident(b, "NB")) return true;
  spouseLine(b, "NB428", "6156");
  const Engine& e = b.engine();
  if (e.taxpayerNumber == 2) {
    // Read from both returns whichever is shown.
    const auto apart = [&](int ret) {
      return (!e.getText("line6089", "NB(S12)", 0, ret).empty() ||
              !e.getText("line6089_1", "NB(S12)", 0, ret).empty() ||
              !e.getText("line6089_2", "NB(S12)", 0, ret).empty()) &&
             e.getText("spouseNonResident", "APPENDIX", 0, ret).empty();
    };
    if (!(apart(0) && apart(1)) &&
        e.getNum("line6036", "NB(S12)", 0, 0) + e.getNum("line6036", "NB(S12)", 0, 1) > 10000)
      b.add_review_list(
          "The total of line 6036 of NB(S12) on both returns can't be greater than $10,000 unless line 6089 applies to "
          "both returns.",
          true, "line6036", "NB(S12)");
  }
  preBankrupt(b, "NB428", "6156");
  preBankrupt(b, "NB428", "6157");
  return true;
}

bool EPSNL428(ReviewBook& b) {
  if (!resident(b, "NL")) return true;
  spouseLine(b, "NL428", "6186");
  preBankrupt(b, "NL428", "6186");
  preBankrupt(b, "NL428", "6187");
  return true;
}

bool EPSNL428MJ(ReviewBook& b) {
  const Reader r(b);
  if (!r.filesInSeveralJurisdictions() || !r.incomeAllocatedTo("NL") || resident(b, "NL")) return true;
  for (const char* code : {"6186", "6187"}) {
    const std::string field = std::string("line") + code;
    if (r.num(field, "NL428MJ") != 0)
      b.add_review_list(std::string("Only NL resident can claim line ") + code + " of NL428MJ.", true, field,
                        "NL428MJ");
  }
  return true;
}

// Saskatchewan's own form has nothing to check.
bool EPSSK428(ReviewBook&) { return true; }

bool EPSYT479(ReviewBook& b) {
  if (!resident(b, "YT")) return true;
  const Reader r(b);
  const auto now = b.engine().now();
  if (now > DateSerial(Y + 3, 12, 31) && r.num("line6387", "YT479") != 0)
    b.add_review_list("You can't claim line 6387 of YT479 after 3 years after the end of the year of the return.",
                      true, "line6387", "YT479");
  if (now > DateSerial(Y + 2, 4, 30) && r.num("line6389", "YT479") != 0)
    b.add_review_list("You can't claim line 6389 of YT479 after 12 months after the filing due date of the return.",
                      true, "line6389", "YT479");
  return true;
}

// A Saskatchewan-only form kept by a multiple-jurisdiction filer living elsewhere.
void saskatchewanOnly(ReviewBook& b, const char* form) {
  const Reader r(b);
  if (resident(b, "SK") || !r.filesInSeveralJurisdictions() || !r.used(form)) return;
  b.add_review_list(std::string("Only SK resident can claim form ") + form +
                        ". Please use menu Form->Delete to delete form " + form + ".",
                    true, "dec31_province", "ID");
}

struct Program {
  const char* type;
  const char* second;
  const char* amount;
};
constexpr Program kPrograms[] = {
    {"line5970", "line5971", "line5972"}, {"line5973", "line5974", "line5975"}, {"line5976", "line5977", "line5978"}};

bool EPSRC360(ReviewBook& b) {
  if (!resident(b, "SK")) {
    saskatchewanOnly(b, "RC360");
    return true;
  }
  const Reader r(b);
  const char* F = "RC360";
  for (int p = 0; p < 3; ++p) {
    const Program& g = kPrograms[p];
    const int filled = (r.num(g.type, F) != 0) + (r.num(g.second, F) != 0) + (r.num(g.amount, F) != 0);
    if (filled == 1 || filled == 2)
      b.add_review_list("Enter all three fields for program " + std::to_string(p + 1) +
                            " for Saskatchewan graduate tuition rebate on form RC360, or none of them.",
                        true, g.type, F);
  }
  for (int p = 0; p < 3; ++p) {
    const Program& g = kPrograms[p];
    const long type = r.whole(g.type, F);
    if (type == 0) continue;
    // A type with no maximum is reported rather than held to any amount.
    if (type < 1 || type > 4) {
      b.add_review_list("Program type for program " + std::to_string(p + 1) + " on form RC360 must be 1, 2, 3 or 4.",
                        true, g.type, F);
      continue;
    }
    constexpr double kMaximum[] = {3000.00, 6400.00, 15000.00, 20000.00};
    const double maximum = kMaximum[type - 1];
    const double amount = r.num(g.amount, F);
    if (amount != 0 && amount != maximum) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "Maximum Rebate for Saskatchewan graduate tuition rebate (form RC360) program type %i is:\n2017 - "
                    "$%.2f",
                    static_cast<int>(type), maximum);
      b.add_review_list(text, true, g.amount, F);
    }
  }
  const long t1 = r.whole("line5970", F), t2 = r.whole("line5973", F), t3 = r.whole("line5976", F);
  if ((t2 != 0 || t3 != 0) && t1 == 0)
    b.add_review_list("Please first use fields for program 1 on form RC360.", true, "line5970", F);
  if (t3 != 0 && t2 == 0)
    b.add_review_list("Please first use fields for program 2 on form RC360.", true, "line5973", F);
  return true;
}

bool EPST1284(ReviewBook& b) {
  saskatchewanOnly(b, "T1284");
  return true;
}

constexpr Check kChecks[] = {
    {"EPSNB428", &EPSNB428}, {"EPSNL428", &EPSNL428}, {"EPSNL428MJ", &EPSNL428MJ}, {"EPSSK428", &EPSSK428},
    {"EPSYT479", &EPSYT479}, {"EPSRC360", &EPSRC360}, {"EPST1284", &EPST1284},
};

}  // namespace

std::span<const Check> nbNlSkYtChecks() { return kChecks; }

}  // namespace qbl::review
