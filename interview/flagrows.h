// Every interview topic flag, one row each. Both persons' flag trees are
// built from these rows; the pages read the flags named here.
#pragma once

#include <span>
#include <string_view>

namespace qbl {

// A row holds only views of string literals, so it owns nothing and can be built at compile time.
// The members have defaults so that a row may stop early: many rows below end after showFunctions
// and get an empty label. The initializers go by position, so a new member belongs at the end, or
// every row has to be changed.
struct FlagRow {
  // The key of the table, compared letter for letter. Near twins such as supportPayment and
  // supportPayments, or ITC and ITC1, are separate flags, so a single letter decides which row is
  // found.
  std::string_view name = {};    // also the id of its check box on the pages
  // Has to repeat the name of another row exactly. A misspelled parent is not reported as such:
  // the chain ends there and the flag counts as level 1, which then shows up in the level counts
  // checked at the end.
  std::string_view parent = {};  // empty for a flag of level 1
  // Empty here does not mean that no page uses the flag: maritalStatus has no page of its own, yet
  // I2mn41 reads it. Where a page is given, it is repeated among the readers.
  std::string_view page = {};    // the topic's page, where it has one
  // One page may stand in several rows when its condition reads several flags, as I3mn0451 does
  // under CCA and Motor. Separate the names with blanks only, since a comma would become part of
  // the word.
  std::string_view readers = {};  // the pages whose condition reads it, separated by blanks
  // These are names of functions, not of pages or flags, even where the spelling coincides: the
  // flag Dec31 lists a function Dec31 next to election, and fiscalYearChange lists the same two.
  std::string_view showFunctions = {};  // the template show functions that read it, separated by blanks
  // The topic's words beside its check box, where the title of the first page
  // that reads it names something narrower or other than the topic.
  std::string_view label = {};
};

// Calls fn with each blank-separated word of a list.
template <class Fn>
constexpr void forEachWord(std::string_view list, Fn&& fn) {
  // Works through the list by shortening its own view from the front; the caller's view is
  // untouched, and the words passed to fn point into the original characters. For "RRSP1 RRSP2"
  // the first blank is at 5, so fn gets RRSP1 and six characters are dropped; the second round
  // finds no blank and passes RRSP2. An empty list makes no call.
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    // Without a blank the length is npos, which substr cuts down to the rest of the list, so the
    // last word needs no separate case.
    const std::string_view word = list.substr(0, blank);
    // Leading, trailing or doubled blanks produce empty words, which are dropped here so that fn
    // sees real names only.
    if (!word.empty()) fn(word);
    // Has to come before the prefix is removed: npos + 1 wraps round to 0, so nothing would be cut
    // off and the last word would be passed again without end.
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
}

// Compares whole words, which a plain substring search would not do: I3mn03 is not in a list that
// holds I3mn032, though its letters are. An empty word is never found, because forEachWord passes
// none.
constexpr bool listHas(std::string_view list, std::string_view word) {
  bool found = false;
  // The walk cannot be stopped from inside the callback, so the remaining words are still visited
  // after a hit. The "found ||" part keeps a later mismatch from wiping out an earlier match.
  forEachWord(list, [&](std::string_view w) { found = found || w == word; });
  return found;
}

// Level 1 first (federal, then each jurisdiction's), then levels 2 and 3,
// each after its parent. Some flags steer no page of either tree: they are
// kept, saved and cleared like the others.
// clang-format off
inline constexpr FlagRow kFlags[] = {
    // federal topics
    {"spouse_together", "", "", "", "", "Prepare the spouse's or common-law partner's return with this one"},
    {"maritalStatus", "", "", "I2mn41", ""},
    {"Employement", "", "I3mn01", "I3mn01", "employment1 employment2"},
    {"Self-employement", "", "", "I3mn02", "selfEmployment1 selfEmployment2"},
    {"Rental", "", "", "I3mn21", ""},
    {"Investment", "", "", "I3mn11", "investment1 investment2"},
    {"Retirement", "", "", "", ""},
    {"Student", "", "", "", ""},
    {"Dec31", "", "", "I3mn024 I3mn025 I3mn026", "Dec31 election"},
    {"fiscalYearChange", "", "", "I3mn024 I3mn025 I3mn026", "Dec31 election"},
    {"CAIS", "", "", "I3mn042 I3mn043 I3mn044", "", "AgriStability and AgriInvest Programs"},
    {"CCA", "", "", "I3mn0451", "IfCCA"},
    {"Motor", "", "", "I3mn028 I3mn0436 I3mn0451 I3mn221", "IfMotor"},
    {"supportPayments", "", "", "I3mn25", ""},
    {"spouseRRSP", "", "", "I3mn26", ""},
    {"foreign", "", "", "I3mn30", "", "Foreign Income and Foreign Tax Credits"},
    {"otherIncome", "", "", "I3mn27", ""},
    {"RRSP", "", "", "I3mn311 I3mn318", "RRSP1 RRSP2"},
    {"disability", "", "", "I3mn34", ""},
    {"childCare", "", "", "I3mn032 I3mn0321 I3mn0322 I3mn32 I3mn321 I3mn322", "", "Child Care Expenses"},
    {"northern", "", "", "I3mn35", ""},
    {"moving", "", "", "I3mn33", ""},
    {"taxShelter", "", "", "I3mn36", ""},
    {"loss", "", "", "I3mn37", ""},
    {"ABIL", "", "", "I3mn38", ""},
    {"carryBack", "", "", "I3mn39", ""},
    {"supportPayment", "", "", "I3mn40", ""},
    {"splitPension", "", "", "I3mn43", ""},
    {"otherExpense", "", "", "I3mn41", ""},
    {"foreignPension1", "", "", "I3mn3111", ""},
    {"foreignPension2", "", "", "I3mn3112", ""},
    {"foreignPension3", "", "", "I3mn3113", ""},
    {"PRPPInfo", "", "", "I3mn3114", ""},
    {"AMT", "", "", "I4mn02", ""},
    {"RESPTax", "", "", "I4mn06", ""},
    {"splitTax", "", "", "I4mn07", ""},
    {"profitSharing", "", "", "I4mn08", ""},
    {"box11T5006", "", "", "I4mn09", ""},
    {"spouseAmount", "", "", "I4mn15", ""},
    {"spouseTransfer", "", "", "I4mn32", ""},
    {"tuition", "", "", "I4mn33", ""},
    {"disabilityAmount", "", "", "I4mn16", ""},
    {"donation", "", "", "I4mn21 I4mn211", "", "Donations and Gifts"},
    {"union", "", "", "I4mn18", ""},
    {"political", "", "", "I4mn17", ""},
    {"studentLoan", "", "", "I4mn22", ""},
    {"logging", "", "", "", ""},
    {"pension", "", "", "I4mn25", ""},
    {"overseas", "", "", "", ""},
    {"medical", "", "", "I4mn29", ""},
    {"labour", "", "", "I4mn28", ""},
    {"publicTransit", "", "", "I4mn19", ""},
    {"under18", "", "", "", ""},
    {"WITB", "", "", "I4mn37", ""},
    {"familyCut", "", "", "", ""},
    {"homeBuyer", "", "", "I4mn39", ""},
    {"fireFighter", "", "", "I4mn14", ""},
    {"educator", "", "", "I4mn40", ""},
    {"accessibility", "", "", "I4mn41", ""},
    {"ABRoyalty", "", "", "I4mn41AB", ""},
    {"ABPolitical", "", "", "I4mn42AB", ""},
    {"ABStock", "", "", "I4mn43AB", ""},
    {"BCVenture", "", "", "I4mn45BC", ""},
    {"BCPolitical", "", "", "I4mn42BC", ""},
    {"BCMining", "", "", "I4mn46BC", ""},
    {"BCMining1", "", "", "I4mn53BC", ""},
    {"BCITC", "", "", "I4mn43BC", ""},
    {"BCShare", "", "", "I4mn47BC", ""},
    {"BCBasic", "", "", "I4mn44BC", ""},
    {"BCLogging", "", "", "I4mn48BC", ""},
    {"BCTraining1", "", "", "I4mn49BC", ""},
    {"BCTraining2", "", "", "I4mn51BC", ""},
    {"BCRenovation", "", "", "I4mn54BC", ""},
    {"BCShip", "", "", "I4mn55BC", ""},
    {"BCCoaching", "", "", "I4mn57BC", ""},
    {"MBPolitical", "", "", "I4mn41MB", ""},
    {"MBLabour", "", "", "I4mn42MB", ""},
    {"MBMineral", "", "", "I4mn43MB", ""},
    {"MBPersonal", "", "", "I4mn44MB", ""},
    {"MBFamily", "", "", "I4mn46MB", ""},
    {"MBEducation", "", "", "I4mn47MB", ""},
    {"MBSchool", "", "", "I4mn45MB", ""},
    {"MBCoop", "", "", "I4mn48MB", ""},
    {"MBOdour", "", "", "I4mn49MB", ""},
    {"MBTuition", "", "", "I4mn51MB", ""},
    {"MBGreen", "", "", "I4mn52MB", ""},
    {"MBDevelopment", "", "", "I4mn53MB", ""},
    {"MBInvestment", "", "", "I4mn54MB", ""},
    {"MBBook", "", "", "I4mn55MB", ""},
    {"MBCaregiver", "", "", "I4mn56MB", ""},
    {"MBAdvanceTuition", "", "", "", ""},
    {"MBFertility", "", "", "I4mn58MB", ""},
    {"MBFitness", "", "", "I4mn59MB", ""},
    {"MBPrinting", "", "", "I4mn60MB", ""},
    {"MBNutrient", "", "", "I4mn61MB", ""},
    {"MBEmployee", "", "", "I4mn62MB", ""},
    {"NBLowIncome", "", "", "I4mn41NB", ""},
    {"NBPolitical", "", "", "I4mn42NB", ""},
    {"NBSmallBusiness", "", "", "I4mn43NB", ""},
    {"NBCapital", "", "", "I4mn44NB", ""},
    {"NBHomeReno", "", "", "I4mn45NB", ""},
    {"NLPolitical", "", "", "I4mn41NL", ""},
    {"NLLowIncome", "", "", "I4mn44NL", ""},
    {"NLEquity", "", "", "I4mn42NL", ""},
    {"NLRD", "", "", "I4mn46NL", ""},
    {"NLResort", "", "", "I4mn47NL", ""},
    {"NLDividend", "", "", "I4mn48NL", ""},
    {"NLVenture", "", "", "I4mn49NL", ""},
    {"NSYoungChild", "", "", "I4mn46NS", ""},
    {"NSLowIncome", "", "", "I4mn41NS", ""},
    {"NSEquity", "", "", "I4mn44NS", ""},
    {"NSPolitical", "", "", "I4mn42NS", ""},
    {"NSLabour", "", "", "I4mn43NS", ""},
    {"NSGraduate", "", "", "", ""},
    {"NSFirefighter", "", "", "I4mn48NS", ""},
    {"NSFoodBank", "", "", "I4mn51NS", ""},
    {"NTCost", "", "", "I4mn41NT", ""},
    {"NTPolitical", "", "", "I4mn42NT", ""},
    {"NUYoungChild", "", "", "I4mn44NU", ""},
    {"NUCost", "", "", "I4mn41NU", ""},
    {"NUPolitical", "", "", "I4mn42NU", ""},
    {"NUITC", "", "", "I4mn43NU", ""},
    {"NUFirefighter", "", "", "I4mn45NU", ""},
    {"ONPolitical", "", "", "I4mn43ON", ""},
    {"ONChildActivity", "", "", "I4mn52ON", ""},
    {"ONRenovation", "", "", "", ""},
    {"ONSelfEmploy", "", "", "I4mn46ON", ""},
    {"ONFund", "", "", "I4mn48ON", ""},
    {"ONApplication", "", "", "I4mn51ON", ""},
    {"ONFood", "", "", "I4mn55ON", ""},
    {"PEYoungChild", "", "", "I4mn44PE", ""},
    {"PETeacher", "", "", "I4mn41PE", ""},
    {"PELowIncome", "", "", "I4mn42PE", ""},
    {"PEPolitical", "", "", "I4mn43PE", ""},
    {"PEEquity", "", "", "I4mn45PE", ""},
    {"QCTransfer", "", "", "I4mn41QC", ""},
    {"QCLogging", "", "", "I4mn42QC", ""},
    {"SKPolitical", "", "", "I4mn42SK", ""},
    {"SKGraduate", "", "", "", ""},
    {"SKMineral", "", "", "I4mn45SK", ""},
    {"SKLabour", "", "", "I4mn43SK", ""},
    {"SKTool", "", "", "I4mn48SK", ""},
    {"SKSPP", "", "", "I4mn46SK", ""},
    {"SKChild", "", "", "I4mn47SK", ""},
    {"SKGraduate1", "", "", "I4mn49SK", ""},
    {"SKGraduate2", "", "", "I4mn51SK", ""},
    {"SKActive", "", "", "", ""},
    {"SKHomeBuyer", "", "", "I4mn53SK", ""},
    {"YTPolitical", "", "", "I4mn41YT", ""},
    {"YTITC", "", "", "I4mn42YT", ""},
    {"YTLabour", "", "", "I4mn43YT", ""},
    {"YTMining", "", "", "", ""},
    {"YTRD", "", "", "I4mn45YT", ""},
    {"YTFirstNation", "", "", "I4mn46YT", ""},
    {"OtherEmployementIncome", "Employement", "", "I3mn7", ""},
    {"ClergyResidenceDeduction", "Employement", "I3mn3", "I3mn3", ""},
    {"EmploymentExpenses", "Employement", "I3mn1", "I3mn1 I3mn101", ""},
    {"ElectPayCPP", "Employement", "", "I3mn5", ""},
    {"StopCPPElection", "Employement", "", "I3mn10", ""},
    {"MealsLodgingExpenses", "Employement", "", "I3mn4", ""},
    {"SecurityOptionsBenefits", "Employement", "", "I3mn6", ""},
    {"WageLoss", "Employement", "", "I3mn13", ""},
    {"Business", "Self-employement", "", "I3mn021", ""},
    {"Professional", "Self-employement", "", "I3mn031", ""},
    {"Farming", "Self-employement", "", "I3mn041 I3mn042 I3mn043 I3mn044", "", "Farming Activity"},
    {"Fishing", "Self-employement", "", "I3mn051", ""},
    {"StopCPPElection1", "Self-employement", "", "I3mn12", ""},
    {"selfEmploymentEI", "Self-employement", "", "I3mn060", ""},
    {"ITC", "Self-employement", "", "I3mn061", ""},
    {"CapitalGains", "Investment", "", "I3mn111", ""},
    {"Dividends", "Investment", "", "I3mn122", ""},
    {"Interest", "Investment", "", "I3mn123", ""},
    {"InterestExpenses", "Investment", "", "I3mn124", ""},
    {"CCEE", "Investment", "", "I3mn125", ""},
    {"CNIL", "Investment", "", "I3mn119", ""},
    {"ITC1", "Investment", "", "I3mn126", ""},
    {"Qualified", "CapitalGains", "", "I3mn110 I3mn113 I3mn114 I3mn119", "", "Qualified Small Business Corporation Shares and/or Qualified Farm Property"},
    {"CapitalGift", "CapitalGains", "", "I3mn121", ""},
    {"Stock", "CapitalGains", "", "I3mn115", "", "Stocks, Mutual Funds and Other Capital Gains or Losses"},
    {"CapitalReserve", "CapitalGains", "", "I3mn120", ""},
    {"principalResidence", "CapitalGains", "", "I3mn127", ""},
    {"multiCountry", "foreign", "", "I3mn301 I3mn302", "", "Foreign Income from More Than One Country"},
    {"only_person", "childCare", "", "I3mn0321 I3mn0322 I3mn32 I3mn321 I3mn322", ""},
    {"higher_income", "childCare", "", "I3mn0322 I3mn32 I3mn321 I3mn322", ""},
    {"partC_yes", "childCare", "", "I3mn32 I3mn321 I3mn322", ""},
    {"RRSPDeduction", "RRSP", "", "I3mn312", ""},
    {"RPPDeduction", "RRSP", "", "I3mn317", ""},
    {"HBPRepay", "RRSP", "", "I3mn312 I3mn313", "", "HBP Repayment"},
    {"LLPRepay", "RRSP", "", "I3mn312 I3mn314", "", "LLP Repayment"},
    {"HBPWD", "RRSP", "", "I3mn315", ""},
    {"LLPWD", "RRSP", "", "I3mn316", ""},
};
// clang-format on

constexpr const FlagRow* findFlagRow(std::string_view name) {
  // Searches from the top, so with two rows of the same name only the first could be reached. The
  // pointer leads into the constant table and stays valid for the whole run; nobody has to free
  // it.
  for (const FlagRow& r : kFlags)
    if (r.name == name) return &r;
  // An empty name ends here too, as no row has one. Callers have to test for this before using the
  // row.
  return nullptr;
}

// 1 below the root, 2 below a flag of level 1, 3 below one of level 2; 0 for no flag.
constexpr int flagLevel(std::string_view name) {
  int level = 0;
  // Counts the rows on the way up to a flag without a parent. Qualified counts 1, its parent
  // CapitalGains 2 and that one's parent Investment 3, where the empty parent ends the loop with
  // 3. An unknown name never enters the loop and gives 0. The parents must not form a circle,
  // since the loop has no other end.
  for (const FlagRow* r = findFlagRow(name); r; r = r->parent.empty() ? nullptr : findFlagRow(r->parent)) ++level;
  return level;
}

constexpr int countFlags(int level) {
  int n = 0;
  // Looks each row up again by its name to get its level, so the work grows much faster than the
  // table. That costs nothing at run time in the check below, which the compiler evaluates. Level
  // 0 gives 0, because each row finds at least a row of its own name.
  for (const FlagRow& r : kFlags)
    if (flagLevel(r.name) == level) ++n;
  return n;
}

// Stops the build when the table's shape changes unnoticed. Adding or removing a row means
// adjusting the number of its level; the three add up to 191 rows. It also catches a broken
// parent: if Stock named a parent that does not exist, the counts would be 155, 32 and 4. The
// order of the rows is not part of this check, so a parent has to be kept above its children by
// hand.
static_assert(countFlags(1) == 154 && countFlags(2) == 32 && countFlags(3) == 5);

}  // namespace qbl
