// Every interview page, one row each, in the order the interview walks them.
// The page trees of both persons are built from these rows and nothing else;
// the page generator, the tests and the driver read the same rows.
#pragma once

#include <iterator>
#include <span>
#include <string_view>

#include "engine/interviewtree.h"

namespace qbl {

// How a page takes part in the walk.
enum PageMark : unsigned {
  // Pages that edit one chosen copy leave this mark out, and so do some pages below a page that
  // has it, such as I3mn301 under I3mn30. It may stand together with kBoth, as on I3mn24; the
  // generator then tests kBoth and draws both persons' names and check boxes.
  kSpouse = 1u << 0,     // shown once per person in a joint return, taxpayer first
  // The generator draws one copy list with an add button and a bin for each form that listedForms
  // returns. A page with a form of its own, such as I3mn120 with T2017, lists that form and needs
  // no pages below it.
  kMultiCopy = 1u << 1,  // stands for a form with several copies; its children are one copy's pages
  // Each row with this mark sits directly below a kMultiCopy row, because that page is where the
  // copy is chosen. A row moved under another kind of parent would have no chosen copy to edit.
  kFixIndex = 1u << 2,   // edits the copy chosen on its multi-copy parent
  // The mark also matters when askingPage looks for the page that asks a flag. A topic page that
  // may be skipped is accepted only if the reading page lies below it, or follows it directly
  // under the same parent, as I3mn042 follows I3mn041.
  kCondition = 1u << 3,  // shown only when its condition (page name + ":") answers YES
  // The rows that use it also carry kFixIndex, since the child form is reached through the chosen
  // copy. It turns childFormNum from 0 to 1.
  kChildForm = 1u << 4,  // edits the first child form of the chosen copy
  // Only a page with this mark can be the answer of askingPage, so a page without it gets no check
  // boxes from the flag rows. Rows with this mark leave the form empty, and compose writes one
  // table of boxes for each of the two persons.
  kBoth = 1u << 5,       // one page with both persons' answers, shown with the taxpayer current
  // In these tables it goes hand in hand with kFixIndex: a page that edits one copy makes sense
  // only after a copy has been picked on the page above it.
  kNoJump = 1u << 6,     // the quick-jump drawer lists it grey and does not jump to it
  // For such a page interviewFiles writes a second file under "templat/" beside the plain page,
  // and templateText returns text instead of an empty string. A page listed in the topic show
  // table needs this mark, because the per-person sections are written only into the template.
  kDynamic = 1u << 7,    // its page file is written from its template before every load
  // It is used together with kCondition, on I3mn110 and I3mn115, because without a condition there
  // would be nothing to run before the jump.
  kReRun = 1u << 8,      // a quick jump runs its condition first and ignores the answer
};

// The tables fill this aggregate by position, so the order of the fields is part of every row.
// Four neighbouring fields are string views, and swapping two of them, such as name and parent,
// would still compile and break the tree silently.
struct PageRow {
  // One more than the level of the page named as parent. I3mn112 has level 4 because I3mn110 has
  // 3, I3mn111 has 2 and I3mn11 has 1. The generator climbs by parent names and does not read the
  // level, so the two must be kept in step by hand.
  int level = 0;                 // 1 for a child of the root (of the province topic page's tree: 1 itself)
  // Must be unique over all tables, because findPageRow returns the first match and a later row of
  // the same name could not be found. The generator also builds the file name from it, so I3mn28
  // becomes "I3mn28.htm".
  std::string_view name = {};    // the page, its template and its condition; empty for the province slot
  // Must name an existing page, and the chain of parents must end at an empty name. A climb from
  // I3mn303 goes through I3mn302, I3mn30 and I3mn24 and then stops; a chain that closed on itself
  // would loop forever, and a misspelled parent would end the climb early as if the root were
  // reached.
  std::string_view parent = {};  // the page directly above; empty for the root
  // On a multi-copy page an empty form sends listedForms on to kGoPages, and then to the first
  // page below that has a form. I3mn031 has no entry in kGoPages, so its list takes T2125 from
  // I3mn033.
  std::string_view form = {};    // the form the page edits; empty for none
  // Plain text, not HTML: the generator escapes it for the title and the heading, so an ampersand
  // is written here as itself. The bytes are copied unchanged into a page declared as
  // windows-1252, so characters outside ASCII would need that encoding. It also serves as the
  // label of a flag without one, when this page is the flag's first reader.
  std::string_view title = {};
  // PageMark values joined with the bitwise or; 0 is a plain page that is shown once, without a
  // condition.
  unsigned marks = 0;
  // Meant for a single mark. A mask of several bits would answer true as soon as one of them is
  // set; countPageRows shows the test for all of them.
  constexpr bool has(PageMark m) const { return (marks & m) != 0; }
  // The number 1 stands for the first child form of the chosen copy, and 0 for a page that does
  // not go down to a child form.
  constexpr int childFormNum() const { return has(kChildForm) ? 1 : 0; }
};

// A form with several copies and the page that edits one copy of it.
struct GoPage {
  // This name, not the form in the page's own row, is what the copy list shows and what its HTML
  // ids are built from. For I3mn118 the row says S3 but the entry here says S3A, so the list on
  // I3mn117 is for S3A.
  std::string_view form = {};
  // listedForms looks up this page and compares its parent with the multi-copy page, so the entry
  // belongs to the page directly above. I3mn0421 and I3mn0423 both lie below I3mn042, which
  // therefore lists T1163 and then T1164. An entry whose page has no row is passed over.
  std::string_view page = {};
};

// clang-format off
inline constexpr PageRow kFederalPages[] = {
    {1, "I1mn1", "", "ID", "Start", 0},
    {1, "I1mn2", "", "ID", "Introduction", 0},
    {1, "I2mn1", "", "ID", "Identification", kSpouse},
    {2, "I2mn4", "I2mn1", "", "Marital Status Change", kBoth},
    {3, "I2mn41", "I2mn4", "APPENDIX", "Marital Status Change", kSpouse | kCondition},
    {2, "I2mn2", "I2mn1", "", "Tax Return for Spouse or Common-law Partner", kCondition},
    {2, "I2mn5", "I2mn1", "ID", "Spouse or Common-law Partner", kCondition},
    {2, "I2mn3", "I2mn1", "ID", "Questions on Tax Return", kSpouse},
    {1, "I3mn003", "", "ID", "Auto-Fill My Return", kSpouse},
    {1, "I3mn001", "", "", "Income and Deductions Topics", kBoth},
    {1, "I3mn002", "", "", "Enter Tax Slips", kSpouse},
    {1, "I3mn01", "", "", "Employment Topics", kCondition | kBoth | kDynamic},
    {2, "I3mn7", "I3mn01", "APPENDIX", "Other Employment Income", kSpouse | kCondition},
    {2, "I3mn1", "I3mn01", "", "Employment Expenses", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn2", "I3mn1", "T777", "Employment Expenses List", kFixIndex | kNoJump},
    {2, "I3mn101", "I3mn01", "APPENDIX", "Additional Employment Expenses", kSpouse | kCondition},
    {2, "I3mn3", "I3mn01", "T1223", "Clergy Residence Deduction", kSpouse | kCondition},
    {2, "I3mn4", "I3mn01", "", "Meals and Lodging Expenses", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn8", "I3mn4", "TL2", "Meals and Lodging Expenses Detail", kFixIndex | kNoJump},
    {2, "I3mn5", "I3mn01", "CPT20", "Elect to Pay Additional CPP Contributions", kSpouse | kCondition},
    {2, "I3mn6", "I3mn01", "T1212", "Deferred Security Options Benefits", kSpouse | kCondition},
    {2, "I3mn10", "I3mn01", "S8", "Elect to Stop Paying CPP Contributions", kSpouse | kCondition},
    {2, "I3mn13", "I3mn01", "APPENDIX", "Contributions Made to Wage-loss Replacement Plan", kSpouse | kCondition},
    {1, "I3mn02", "", "", "Self-employment Topics", kSpouse | kCondition | kBoth | kDynamic},
    {2, "I3mn021", "I3mn02", "", "Business/Commission or Professional Activity", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn022", "I3mn021", "T2125", "Busines/Commission or Professional Activity Type", kFixIndex | kNoJump},
    {3, "I3mn023", "I3mn021", "T2125", "Business/Commission or Professional Activity Detail", kFixIndex | kNoJump},
    {3, "I3mn028", "I3mn021", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn029", "I3mn021", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn024", "I3mn021", "T2125", "Fiscal Year End", kFixIndex | kCondition | kNoJump},
    {3, "I3mn025", "I3mn021", "T2125", "Converting to a December 31 Fiscal Period End", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn026", "I3mn021", "T2125", "Electing to have a fiscal period which does not end on December 31", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn027", "I3mn021", "T2125", "Business/Commission or Professional Activity Summury", kFixIndex | kNoJump},
    {2, "I3mn031", "I3mn02", "", "Professional Activity", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn033", "I3mn031", "T2125", "Professional Activity Detail", kFixIndex | kNoJump},
    {3, "I3mn034", "I3mn031", "T2125", "Fiscal Year End", kFixIndex | kCondition | kNoJump},
    {3, "I3mn035", "I3mn031", "T2125", "Converting to a December 31 Fiscal Period End", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn036", "I3mn031", "T2125", "Electing to have a fiscal period which does not end on December 31", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn037", "I3mn031", "T2125", "Professional Activity Summary", kFixIndex | kNoJump},
    {2, "I3mn041", "I3mn02", "", "AgriStability and AgriInvest Programs", kCondition | kBoth | kDynamic},
    {2, "I3mn042", "I3mn02", "", "AgriStability and AgriInvest Programs Farming Activity", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn0421", "I3mn042", "", "AgriStability and AgriInvest Programs Information", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0422", "I3mn042", "", "AgriStability and AgriInvest Programs Farming Activity Detail", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0423", "I3mn042", "", "Additional AgriStability and AgriInvest Programs Farming Activity Detail", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0451", "I3mn042", "", "Additional Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0452", "I3mn042", "", "CCA or Business-use-of-home", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0453", "I3mn042", "", "CCA or Business-use-of-home", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0454", "I3mn042", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0455", "I3mn042", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0424", "I3mn042", "", "Fiscal Year End", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0425", "I3mn042", "", "Converting to a December 31 Fiscal Period End", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn0426", "I3mn042", "", "Electing to have a fiscal period which does not end on December 31", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn0427", "I3mn042", "", "AgriStability and AgriInvest Programs Farming Activity Summary", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0428", "I3mn042", "", "Additional AgriStability and AgriInvest Programs Farming Activity Summary", kFixIndex | kCondition | kNoJump},
    {2, "I3mn044", "I3mn02", "", "AgriStability and AgriInvest Programs Farming Activity", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn0441", "I3mn044", "", "AgriStability and AgriInvest Programs Information", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0442", "I3mn044", "", "AgriStability and AgriInvest Programs Farming Activity Detail", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0443", "I3mn044", "", "Additional AgriStability and AgriInvest Programs Farming Activity Detail", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0449", "I3mn044", "", "Harmonized AgriStability and AgriInvest Programs Farming Activity Detail", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0450", "I3mn044", "", "Additional Harmonized AgriStability and AgriInvest Programs Farming Activity Detail", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0461", "I3mn044", "", "Additional Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0462", "I3mn044", "", "CCA or Business-use-of-home", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0463", "I3mn044", "", "CCA or Business-use-of-home", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0464", "I3mn044", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0465", "I3mn044", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0444", "I3mn044", "", "Fiscal Year End", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0445", "I3mn044", "", "Converting to a December 31 Fiscal Period End", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn0446", "I3mn044", "", "Electing to have a fiscal period which does not end on December 31", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn0447", "I3mn044", "", "AgriStability and AgriInvest Programs Farming Activity Summary", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0448", "I3mn044", "", "Additional AgriStability and AgriInvest Programs Farming Activity Summary", kFixIndex | kCondition | kNoJump},
    {2, "I3mn043", "I3mn02", "", "Farming Activity", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn0431", "I3mn043", "", "Farming Activity Detail", kFixIndex | kNoJump},
    {3, "I3mn0436", "I3mn043", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0437", "I3mn043", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0432", "I3mn043", "", "Fiscal Year End", kFixIndex | kCondition | kNoJump},
    {3, "I3mn0433", "I3mn043", "", "Converting to a December 31 Fiscal Period End", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn0434", "I3mn043", "", "Electing to have a fiscal period which does not end on December 31", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn0435", "I3mn043", "", "Farming Activity Summary", kFixIndex | kNoJump},
    {2, "I3mn051", "I3mn02", "", "Fishing Activity", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn053", "I3mn051", "", "Fishing Activity Detail", kFixIndex | kNoJump},
    {3, "I3mn054", "I3mn051", "", "Fiscal Year End", kFixIndex | kCondition | kNoJump},
    {3, "I3mn055", "I3mn051", "", "Converting to a December 31 Fiscal Period End", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn056", "I3mn051", "", "Electing to have a fiscal period which does not end on December 31", kFixIndex | kCondition | kChildForm | kNoJump},
    {3, "I3mn057", "I3mn051", "", "Fishing Activity Summary", kFixIndex | kNoJump},
    {2, "I3mn12", "I3mn02", "S8", "Elect to Stop Paying CPP Contributions", kSpouse | kCondition},
    {2, "I3mn060", "I3mn02", "S13", "Employment Insurance premiums on self-employment and other eligible earnings", kSpouse | kCondition},
    {2, "I3mn061", "I3mn02", "T2038(IND)", "Investment Tax Credit (Individuals)", kSpouse | kCondition},
    {1, "I3mn11", "", "", "Investment Topics", kSpouse | kCondition | kBoth | kDynamic},
    {2, "I3mn111", "I3mn11", "", "Capital Gains Topics", kCondition | kBoth | kDynamic},
    {3, "I3mn110", "I3mn111", "", "Capital Gain Calculation", kSpouse | kMultiCopy | kCondition | kReRun},
    {4, "I3mn112", "I3mn110", "S3", "Qualified Small Business Corporation Shares and/or Qualified Farm Property", kFixIndex | kNoJump},
    {3, "I3mn113", "I3mn111", "T657", "Cumulative Gains Limit", kSpouse | kCondition},
    {3, "I3mn114", "I3mn111", "T936", "Cumulative Net Investment Loss (CNIL)", kSpouse | kCondition},
    {3, "I3mn115", "I3mn111", "", "Capital Gain Calculation", kSpouse | kMultiCopy | kCondition | kReRun},
    {4, "I3mn116", "I3mn115", "S3", "Stocks, Mutual Funds and Other Capital Gains or Losses", kFixIndex | kNoJump},
    {3, "I3mn117", "I3mn111", "", "Additional Mutual Funds and Stocks Transactions", kSpouse | kMultiCopy | kCondition},
    {4, "I3mn118", "I3mn117", "S3", "Mutual Funds and Stocks Transactions Detail", kFixIndex | kNoJump},
    {3, "I3mn120", "I3mn111", "T2017", "Capital Gain Reserve", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn121", "I3mn111", "T1170", "Capital Gains on Gifts of Certain Capital Property", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn127", "I3mn111", "S3", "Principal Residence", kSpouse | kMultiCopy | kCondition},
    {2, "I3mn122", "I3mn11", "S4", "Dividends from Taxable Canadian Corporations", kSpouse | kCondition},
    {2, "I3mn123", "I3mn11", "S4", "Interest and other investment income", kSpouse | kCondition},
    {2, "I3mn124", "I3mn11", "S4", "Carrying Charges and Interest Expenses", kSpouse | kCondition},
    {2, "I3mn126", "I3mn11", "T2038(IND)", "Investment Tax Credit (Individuals)", kSpouse | kCondition},
    {2, "I3mn125", "I3mn11", "T1229", "Exploration and Development Expenses and Depletion Allowance", kSpouse | kCondition},
    {2, "I3mn119", "I3mn11", "T936", "Cumulative Net Investment Loss (CNIL)", kSpouse | kCondition},
    {1, "I3mn21", "", "", "Real Estate Rentals", kSpouse | kMultiCopy | kCondition},
    {2, "I3mn22", "I3mn21", "", "Real Estate Rental Detail", kFixIndex | kNoJump},
    {2, "I3mn221", "I3mn21", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {2, "I3mn222", "I3mn21", "", "Motor Vehicle Expenses", kFixIndex | kCondition | kNoJump},
    {2, "I3mn23", "I3mn21", "", "Real Estate Rentals Summury", kFixIndex | kNoJump},
    {1, "I3mn24", "", "", "Other Income", kSpouse | kBoth},
    {2, "I3mn25", "I3mn24", "T1", "Support Payments Received", kSpouse | kCondition},
    {2, "I3mn26", "I3mn24", "T2205", "Amounts from a Spousal or Common-law Partner RRSP or RRIF to Include in Income", kSpouse | kCondition},
    {2, "I3mn30", "I3mn24", "", "Multiple Foreign Countries", kSpouse | kCondition},
    {3, "I3mn301", "I3mn30", "T2209", "Foreign Tax Credits Detail", kCondition},
    {3, "I3mn302", "I3mn30", "", "Foreign Income / Federal Foreign Tax Credits", kMultiCopy | kCondition},
    {4, "I3mn303", "I3mn302", "T2209", "Federal Foreign Tax Credits Detail", kFixIndex | kNoJump},
    {3, "I3mn304", "I3mn30", "", "Provincial / Territorial Foreign Tax Credits", kMultiCopy | kCondition},
    {4, "I3mn305", "I3mn304", "T2036", "Provincial / Territorial Foreign Tax Credits Detail", kFixIndex | kNoJump},
    {2, "I3mn27", "I3mn24", "APPENDIX", "Other Income", kSpouse | kCondition},
    {1, "I3mn28", "", "T1", "Total Income Summary", kSpouse | kDynamic},
    {1, "I3mn31", "", "", "Tax Deduction Topics", kSpouse | kBoth},
    {2, "I3mn311", "I3mn31", "", "RRSP, RPP, HBP and LLP", kCondition | kBoth | kDynamic},
    {3, "I3mn313", "I3mn311", "S7", "HBP Repayment", kSpouse | kCondition},
    {3, "I3mn314", "I3mn311", "S7", "LLP Repayment", kSpouse | kCondition},
    {3, "I3mn315", "I3mn311", "S7", "HBP Withdrawal", kSpouse | kCondition},
    {3, "I3mn316", "I3mn311", "S7", "LLP Withdrawal", kSpouse | kCondition},
    {3, "I3mn312", "I3mn311", "S7", "RRSP Deduction", kSpouse | kCondition},
    {3, "I3mn317", "I3mn311", "RPP", "RPP Deduction", kSpouse | kCondition},
    {3, "I3mn3111", "I3mn311", "RC267", "Contributions to a United States Employer-Sponsored Retirement Plan", kSpouse | kCondition},
    {3, "I3mn3112", "I3mn311", "RC268", "Contributions to a United States Retirement Plan by a Commuter from Canada", kSpouse | kCondition},
    {3, "I3mn3113", "I3mn311", "RC269", "Contributions to a Foreign Employer-Sponsored Pension Plan or to a Social Security Arrangement (other than a United States Arrangement)", kSpouse | kCondition},
    {3, "I3mn3114", "I3mn311", "RC383", "Tax-exempt Earned Income Information for a Pooled Registered Pension Plan", kSpouse | kCondition},
    {3, "I3mn318", "I3mn311", "S7", "RRSP Summary", kSpouse | kCondition | kDynamic},
    {2, "I3mn032", "I3mn31", "T778", "Number of People", kCondition},
    {2, "I3mn0321", "I3mn31", "T778", "Person with Higher Net Income", kSpouse | kCondition},
    {2, "I3mn0322", "I3mn31", "T778", "Situations Applies to the Other Person with Lower Net Income", kSpouse | kCondition},
    {2, "I3mn32", "I3mn31", "T778", "Total Child Care Expenses", kSpouse | kCondition},
    {3, "I3mn321", "I3mn32", "T778", "Enrolled in Educational Program", kCondition},
    {2, "I3mn322", "I3mn31", "T778", "Expenses Claimed by the Other Person with the Higher Net Income", kSpouse | kCondition},
    {2, "I3mn33", "I3mn31", "", "Moving Expenses Deduction", kSpouse | kMultiCopy | kCondition},
    {3, "I3mn331", "I3mn33", "T1-M", "Move Detail", kFixIndex | kNoJump},
    {3, "I3mn332", "I3mn33", "T1-M", "Moving Expenses Detail", kFixIndex | kNoJump},
    {2, "I3mn42", "I3mn31", "CARRY", "Unclaimed Moving Expenses from Other Years", kSpouse | kCondition},
    {2, "I3mn34", "I3mn31", "T929", "Disability Supports Expenses", kSpouse | kCondition},
    {2, "I3mn35", "I3mn31", "T2222", "Northern Residents Expenses", kSpouse | kCondition},
    {2, "I3mn36", "I3mn31", "T5004", "Tax Shelter Loss or Deduction", kSpouse | kCondition},
    {2, "I3mn37", "I3mn31", "LOSS", "Losses from Other Years", kSpouse | kCondition},
    {2, "I3mn38", "I3mn31", "ABIL", "Allowable Business Investment Loss (ABIL)", kSpouse | kCondition},
    {2, "I3mn39", "I3mn31", "T1A", "This Year Loss Carry Back", kSpouse | kCondition},
    {2, "I3mn40", "I3mn31", "T1", "Support Payments Made", kSpouse | kCondition},
    {2, "I3mn43", "I3mn31", "T1032", "Deduction for ELected Split-Pension Amount", kSpouse | kCondition},
    {2, "I3mn41", "I3mn31", "APPENDIX", "Other Expenses", kSpouse | kCondition},
    {1, "I3mn50", "", "T1", "Tax Deduction Summary", kSpouse | kDynamic},
    {1, "I4mn01", "", "", "Special Taxes Topics", kSpouse | kBoth},
    {2, "I4mn02", "I4mn01", "T691", "Alternative Minimum Tax (AMT)", kSpouse | kCondition},
    {3, "I4mn03", "I4mn02", "T691", "Alternative Minimum Tax (AMT) Detail I", kCondition},
    {3, "I4mn04", "I4mn02", "T691", "Alternative Minimum Tax (AMT) Detail II", kCondition},
    {3, "I4mn05", "I4mn02", "T691", "Alternative Minimum Tax (AMT) Detail III", kCondition},
    {2, "I4mn06", "I4mn01", "T1172", "Additional Tax on Accumulated Income Payments from RESPs", kSpouse | kCondition},
    {2, "I4mn07", "I4mn01", "T1206", "Tax on Split Income", kSpouse | kCondition},
    {2, "I4mn08", "I4mn01", "RC359", "Tax on Excess Employees Profit-Sharing Plan Amounts", kSpouse | kCondition},
    {2, "I4mn09", "I4mn01", "APPENDIX", "Tax Related to the Non-purchase of Replacement Shares in a Quebec Labour-sponsored Fund", kSpouse | kCondition},
    {1, "I4mn20", "", "", "Tax Credit Topics", kSpouse | kBoth},
    {2, "I4mn15", "I4mn20", "S1", "Spouse or Common-law Partner Amount", kSpouse | kCondition},
    {2, "I4mn16", "I4mn20", "S1", "Disability Amount for Yourself", kSpouse | kCondition},
    {2, "I4mn17", "I4mn20", "APPENDIX", "Federal Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn19", "I4mn20", "APPENDIX", "Public Transit Passes Amount", kSpouse | kCondition},
    {2, "I4mn37", "I4mn20", "S6", "Working income tax benefit (WITB)", kSpouse | kCondition},
    {2, "I4mn39", "I4mn20", "S1", "Home Buyers' Amount", kSpouse | kCondition},
    {2, "I4mn40", "I4mn20", "T1", "Eligible educator school supply tax credit", kSpouse | kCondition},
    {2, "I4mn41", "I4mn20", "T1", "Home accessibility expenses", kSpouse | kCondition},
    {2, "I4mn18", "I4mn20", "APPENDIX", "Union, professional or like dues (not from slips)", kSpouse | kCondition},
    {2, "I4mn21", "I4mn20", "DONATION", "Donations and Gifts I", kSpouse | kCondition},
    {2, "I4mn211", "I4mn20", "DONATION", "Donations and Gifts II", kSpouse | kCondition},
    {2, "I4mn22", "I4mn20", "S1", "Interest Paid on Your Student Loans", kSpouse | kCondition},
    {2, "I4mn25", "I4mn20", "WS", "Pension Income Amount", kSpouse | kCondition},
    {2, "I4mn33", "I4mn20", "S11", "Transfer / Carry forward tuition and education amounts", kSpouse | kCondition},
    {2, "I4mn32", "I4mn20", "S2", "Amounts transferred from your spouse or common-law partner", kSpouse | kCondition},
    {2, "I4mn29", "I4mn20", "", "Medical Expenses", kSpouse | kMultiCopy | kCondition},
    {3, "I4mn27", "I4mn29", "", "Medical Expenses Detail", kFixIndex | kNoJump},
    {2, "I4mn31", "I4mn20", "T1", "Medical Expenses Supplement", kSpouse | kCondition},
    {2, "I4mn28", "I4mn20", "S1", "Federal Labour-sponsored Funds Tax Credit", kSpouse | kCondition},
    {2, "I4mn14", "I4mn20", "S1", "Volunteer firefighters' amount / Search and rescue volunteers' amount", kSpouse | kCondition},
    {1, "I4mn1", "", "", "Dependants/Children's Amounts", kSpouse | kMultiCopy},
    {2, "I4mn2", "I4mn1", "S5A", "Dependant/Child's Amounts", kFixIndex | kNoJump},
    {2, "I4mn3", "I4mn1", "S5A", "Dependant Credits/Child's Amounts", kFixIndex | kNoJump},
    {2, "I4mn7", "I4mn1", "S5A", "Line 318 - Disability amount transferred from a dependant", kFixIndex | kCondition | kNoJump},
    {2, "I4mn8", "I4mn1", "S5A", "Line 331 - Allowable amount of medical expenses for other dependants", kFixIndex | kCondition | kNoJump},
    {2, "I4mn10", "I4mn1", "S5A", "Line 324/5860 - Tuition and Education Amounts Transferred from the Child", kFixIndex | kCondition | kNoJump},
    {2, "I4mn11", "I4mn1", "S5A", "Line 313/5833 - Adoption Expenses", kFixIndex | kCondition | kNoJump},
    {2, "I4mn9", "I4mn1", "S5A", "Dependant Credits/Child's Fitness Amount/Adoption Expenses Summary", kFixIndex | kNoJump | kDynamic},
    {1, "I4mn30", "", "S1", "Federal Tax Credit Summary", kSpouse | kDynamic},
    {1, "I4mn35", "", "", "Select Province", kSpouse | kCondition},
    {1, "I4mn36", "", "", "Init Province", kSpouse | kCondition},
    {1, "", "", "", "Empty", kSpouse | kCondition},
};
// The topic page has to be the first row, since ProvincePages::topic returns the front one. It has
// kBoth and no condition, so askingPage, going back from any later row of this table, stops at it.
// The search stays inside the table because walks keeps each jurisdiction in a list of its own.
inline constexpr PageRow kABPages[] = {
    {1, "I4mn40AB", "", "", "Alberta Tax and Credits Topics", kBoth},
    {2, "I4mn41AB", "I4mn40AB", "AB428", "Alberta Royalty Tax Rebate (Individuals)", kSpouse | kCondition},
    {2, "I4mn42AB", "I4mn40AB", "AB428", "Alberta Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn43AB", "I4mn40AB", "T89", "Alberta Stock Savings Plan Tax Credit", kSpouse | kCondition},
    {2, "I4mn50AB", "I4mn40AB", "AB428", "Alberta Tax and Credits Summary", kSpouse | kDynamic},
};
// The order of the rows is the order of the walk, not of the numbers in the names: I4mn53BC stands
// between I4mn46BC and I4mn47BC. The two multi-copy pages, I4mn51BC and I4mn55BC, and their detail
// pages have no form in their rows, so their lists depend on the entries T10141WS and T10142WS in
// kGoPages.
inline constexpr PageRow kBCPages[] = {
    {1, "I4mn40BC", "", "", "British Columbia Tax and Credits Topics", kBoth},
    {2, "I4mn42BC", "I4mn40BC", "BC428", "British Columbia Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn43BC", "I4mn40BC", "BC428", "British Columbia Employee Investment Tax Credits", kSpouse | kCondition},
    {2, "I4mn44BC", "I4mn40BC", "BC479", "British Columbia Sales Tax Credit", kSpouse | kCondition},
    {2, "I4mn45BC", "I4mn40BC", "BC479", "British Columbia Venture Capital Tax Credit", kSpouse | kCondition},
    {2, "I4mn46BC", "I4mn40BC", "T88", "British Columbia Mining Exploration Tax Credit (Individuals)", kSpouse | kCondition},
    {2, "I4mn53BC", "I4mn40BC", "T1249", "British Columbia Mining Exploration Tax Credit Partnership Schedule", kSpouse | kCondition},
    {2, "I4mn47BC", "I4mn40BC", "T1231", "British Columbia mining Flow-through Share Tax Credit", kSpouse | kCondition},
    {2, "I4mn48BC", "I4mn40BC", "APPENDIX", "British Columbia Logging Tax Credit", kSpouse | kCondition},
    {2, "I4mn49BC", "I4mn40BC", "T1014", "British Columbia Training Tax Credit (Individuals)", kSpouse | kCondition},
    {2, "I4mn51BC", "I4mn40BC", "", "British Columbia Training Tax Credit (Employers)", kSpouse | kMultiCopy | kCondition},
    {3, "I4mn52BC", "I4mn51BC", "", "British Columbia Training Tax Credit (Employers) Details", kFixIndex | kNoJump},
    {2, "I4mn54BC", "I4mn40BC", "BC(S12)", "British Columbia Seniors' Home Renovation Tax Credit", kSpouse | kCondition},
    {2, "I4mn55BC", "I4mn40BC", "", "British Columbia Shipbuilding and Ship Repair Industry Tax Credit (Employers)", kSpouse | kMultiCopy | kCondition},
    {3, "I4mn56BC", "I4mn55BC", "", "British Columbia Shipbuilding and Ship Repair Industry Tax Credit (Employers) Details", kFixIndex | kNoJump},
    {2, "I4mn57BC", "I4mn40BC", "BC428", "Education coaching amount", kSpouse | kCondition},
    {2, "I4mn50BC", "I4mn40BC", "BC428", "British Columbia Tax and Credits Summary", kSpouse | kDynamic},
};
// Every page below the topic page is conditional here, the summary included, so when all the
// conditions answer NO the topic page is the only one shown.
inline constexpr PageRow kMBPages[] = {
    {1, "I4mn40MB", "", "", "Manitoba Tax and Credits Topics", kBoth},
    {2, "I4mn59MB", "I4mn40MB", "MB479", "Fitness amount", kSpouse | kCondition},
    {2, "I4mn41MB", "I4mn40MB", "MB428", "Manitoba Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn42MB", "I4mn40MB", "MB428", "Manitoba Labour-sponsored Funds Tax Credit", kSpouse | kCondition},
    {2, "I4mn43MB", "I4mn40MB", "T1241", "Manitoba Mineral Exploration Tax Credit", kSpouse | kCondition},
    {2, "I4mn44MB", "I4mn40MB", "MB479", "Manitoba Personal Tax Credits", kSpouse | kCondition},
    {2, "I4mn47MB", "I4mn40MB", "MB479", "Manitoba Education Property Tax Credits", kSpouse | kCondition},
    {2, "I4mn45MB", "I4mn40MB", "MB479", "School Tax Credit for Homeowners", kSpouse | kCondition},
    {2, "I4mn46MB", "I4mn40MB", "MB428", "Manitoba Family Tax Benefit", kSpouse | kCondition},
    {2, "I4mn48MB", "I4mn40MB", "MB479", "Co-operative Education and Apprenticeship Tax Credit", kSpouse | kCondition},
    {2, "I4mn49MB", "I4mn40MB", "T4164", "Odour-control Tax Credit", kSpouse | kCondition},
    {2, "I4mn51MB", "I4mn40MB", "T1005", "Manitoba Tuition Fee Income Tax Rebate", kSpouse | kCondition},
    {2, "I4mn52MB", "I4mn40MB", "MB479", "Green Energy Equipment Tax Credit", kSpouse | kCondition},
    {2, "I4mn53MB", "I4mn40MB", "T1256", "Community Enterprise Development Tax Credit", kSpouse | kCondition},
    {2, "I4mn54MB", "I4mn40MB", "T12561", "Small Business Venture Capital Tax Credit", kSpouse | kCondition},
    {2, "I4mn56MB", "I4mn40MB", "MB479", "Primary Caregiver Tax Credit", kSpouse | kCondition},
    {2, "I4mn58MB", "I4mn40MB", "MB479", "Fertility Treatment Tax Credit", kSpouse | kCondition},
    {2, "I4mn55MB", "I4mn40MB", "T1299", "Book Publishing Tax Credit", kSpouse | kCondition},
    {2, "I4mn60MB", "I4mn40MB", "MB479", "Cultural Industries Printing Tax Credit", kSpouse | kCondition},
    {2, "I4mn61MB", "I4mn40MB", "MB479", "Nutrient Management Tax Credit", kSpouse | kCondition},
    {2, "I4mn62MB", "I4mn40MB", "T12562", "Employee share purchase tax credit", kSpouse | kCondition},
    {2, "I4mn50MB", "I4mn40MB", "MB428", "Manitoba Tax and Credits Summary", kSpouse | kCondition | kDynamic},
};
// The summary at the end has no condition and is shown whatever the topics ticked. There is no
// multi-copy page here, so kGoPages needs no entry for this jurisdiction.
inline constexpr PageRow kNBPages[] = {
    {1, "I4mn40NB", "", "", "New Brunswick Tax and Credits Topics", kBoth},
    {2, "I4mn41NB", "I4mn40NB", "NB428", "New Brunswick Low-income Tax Reduction", kSpouse | kCondition},
    {2, "I4mn42NB", "I4mn40NB", "NB428", "New Brunswick Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn44NB", "I4mn40NB", "NB428", "Labour-sponsored Venture Capital Tax Credit", kSpouse | kCondition},
    {2, "I4mn43NB", "I4mn40NB", "T1258", "Small Business Investor Tax Credit", kSpouse | kCondition},
    {2, "I4mn45NB", "I4mn40NB", "NB(S12)", "Seniors' Home Renovation Tax Credit", kSpouse | kCondition},
    {2, "I4mn50NB", "I4mn40NB", "NB428", "New Brunswick Tax and Credits Summary", kSpouse | kDynamic},
};
// I4mn45NL edits the ID form and has no condition, so it follows the topic page for each person
// before the conditional credits begin. The summary is unconditional as well.
inline constexpr PageRow kNLPages[] = {
    {1, "I4mn40NL", "", "", "Newfoundland and Labrador Tax and Credits Topics", kBoth},
    {2, "I4mn45NL", "I4mn40NL", "ID", "Residency Information for Tax Administration Agreements", kSpouse},
    {2, "I4mn41NL", "I4mn40NL", "NL428", "Newfoundland and Labrador political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn44NL", "I4mn40NL", "NL428", "Newfoundland and Labrador Low-income Tax Reduction", kSpouse | kCondition},
    {2, "I4mn42NL", "I4mn40NL", "T1272", "Direct Equity Tax Credit", kSpouse | kCondition},
    {2, "I4mn46NL", "I4mn40NL", "T1129", "Newfoundland and Labrador Research and Development Tax Credit (Individuals)", kSpouse | kCondition},
    {2, "I4mn47NL", "I4mn40NL", "T1297", "Resort property investment tax credit", kSpouse | kCondition},
    {2, "I4mn48NL", "I4mn40NL", "NL428", "Dividends paid before July 1, 2015", kSpouse | kCondition},
    {2, "I4mn49NL", "I4mn40NL", "NL428", "Venture Capital Tax Credit", kSpouse | kCondition},
    {2, "I4mn50NL", "I4mn40NL", "NL428", "Newfoundland and Labrador Tax and Credits Summary", kSpouse | kDynamic},
};
// The summary is conditional here, unlike the one of New Brunswick, so a change to one
// jurisdiction's marks should not be copied to another without checking its conditions.
inline constexpr PageRow kNSPages[] = {
    {1, "I4mn40NS", "", "", "Nova Scotia Tax and Credits Topics", kBoth},
    {2, "I4mn46NS", "I4mn40NS", "NS428", "Amount for Young Children", kSpouse | kCondition},
    {2, "I4mn41NS", "I4mn40NS", "NS428", "Nova Scotia Low-income Tax Reduction", kSpouse | kCondition},
    {2, "I4mn42NS", "I4mn40NS", "NS428", "Nova Scotia Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn43NS", "I4mn40NS", "NS428", "Labour-sponsored Venture Capital Tax Credit", kSpouse | kCondition},
    {2, "I4mn44NS", "I4mn40NS", "T1285", "Equity Tax Credit", kSpouse | kCondition},
    {2, "I4mn48NS", "I4mn40NS", "NS428", "Nova Scotia Volunteer Firefighters Tax Credit", kSpouse | kCondition},
    {2, "I4mn51NS", "I4mn40NS", "NS428", "Food bank tax credit for farmers", kSpouse | kCondition},
    {2, "I4mn50NS", "I4mn40NS", "NS428", "Nova Scotia Tax and Credits Summary", kSpouse | kCondition | kDynamic},
};
// As in Newfoundland and Labrador, the residency page comes right after the topic page without a
// condition. The summary differs from that table: it is shown only when its condition answers YES.
inline constexpr PageRow kNTPages[] = {
    {1, "I4mn40NT", "", "", "Northwest Territories Tax and Credits Topics", kBoth},
    {2, "I4mn44NT", "I4mn40NT", "ID", "Residency Information for Tax Administration Agreements", kSpouse},
    {2, "I4mn41NT", "I4mn40NT", "NT479", "Cost of Living Tax Credit", kSpouse | kCondition},
    {2, "I4mn42NT", "I4mn40NT", "NT428", "Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn50NT", "I4mn40NT", "NT428", "Northwest Territories Tax and Credits Summary", kSpouse | kCondition | kDynamic},
};
// The political contribution page edits NU479 here, while the page of the same title for the
// Northwest Territories edits NT428. The form must therefore be taken from the row and not
// inferred from the title.
inline constexpr PageRow kNUPages[] = {
    {1, "I4mn40NU", "", "", "Nunavut Tax and Credits Topics", kBoth},
    {2, "I4mn44NU", "I4mn40NU", "NU428", "Amount for Young Children", kSpouse | kCondition},
    {2, "I4mn45NU", "I4mn40NU", "NU428", "Volunteer firefighters tax credit", kSpouse | kCondition},
    {2, "I4mn41NU", "I4mn40NU", "NU479", "Cost of Living Tax Credit", kSpouse | kCondition},
    {2, "I4mn42NU", "I4mn40NU", "NU479", "Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn43NU", "I4mn40NU", "NU479", "Risk Capital Investment Tax Credits", kSpouse | kCondition},
    {2, "I4mn50NU", "I4mn40NU", "NU428", "Nunavut Tax and Credits Summary", kSpouse | kCondition | kDynamic},
};
// I4mn49ON is shown without a condition. I4mn46ON is a multi-copy page with no form, and neither
// has its detail page I4mn54ON, so the ON-WSA entry in kGoPages is what gives its copy list a
// form.
inline constexpr PageRow kONPages[] = {
    {1, "I4mn40ON", "", "", "Ontario Tax and Credits Topics", kBoth},
    {2, "I4mn49ON", "I4mn40ON", "ON428", "Ontario tax reduction", kSpouse},
    {2, "I4mn51ON", "I4mn40ON", "ON-BEN", "Application for the Ontario Trillium Benefit and Ontario Senior Homeowners' Property Tax Grant", kSpouse | kCondition},
    {2, "I4mn43ON", "I4mn40ON", "ON479", "Ontario Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn52ON", "I4mn40ON", "ON479", "Ontario Children's Activity Tax Credit", kSpouse | kCondition},
    {2, "I4mn55ON", "I4mn40ON", "ON428", "Community food program donation tax credit for farmers", kSpouse | kCondition},
    {2, "I4mn46ON", "I4mn40ON", "", "Ontario Tax Credits for Self-employed Individuals", kSpouse | kMultiCopy | kCondition},
    {3, "I4mn54ON", "I4mn46ON", "", "Apprenticeship Training/Co-operative Education Tax Credit", kFixIndex | kNoJump},
    {2, "I4mn48ON", "I4mn40ON", "T1", "Ontario Opportunities Fund", kSpouse | kCondition},
    {2, "I4mn50ON", "I4mn40ON", "ON428", "Ontario  Tax and Credits Summary", kSpouse | kCondition | kDynamic},
};
// The conditional credits stand between the topic page, which asks for them, and the unconditional
// summary. A new credit belongs in between: placed before the topic page it would displace the
// front row, and askingPage would find no topic page ahead of it.
inline constexpr PageRow kPEPages[] = {
    {1, "I4mn40PE", "", "", "Prince Edward Island Tax and Credits Topics", kBoth},
    {2, "I4mn44PE", "I4mn40PE", "PE428", "Amount for young children", kSpouse | kCondition},
    {2, "I4mn41PE", "I4mn40PE", "PE428", "Teacher School Supply Amount", kSpouse | kCondition},
    {2, "I4mn42PE", "I4mn40PE", "PE428", "Prince Edward Island Low-income Tax Reduction", kSpouse | kCondition},
    {2, "I4mn43PE", "I4mn40PE", "PE428", "Prince Edward Island Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn45PE", "I4mn40PE", "PE428", "Equity Tax Credit", kSpouse | kCondition},
    {2, "I4mn50PE", "I4mn40PE", "PE428", "Prince Edward Island Tax and Credits Summary", kSpouse | kDynamic},
};
// The one jurisdiction without a summary page. Code that wants a summary cannot take the last row
// of each table for one: here that row is the logging credit, which is conditional and not
// dynamic.
inline constexpr PageRow kQCPages[] = {
    {1, "I4mn40QC", "", "", "Quebec Tax and Credits Topics", kBoth},
    {2, "I4mn41QC", "I4mn40QC", "T1", "Tax Transfer for Residents of Quebec", kSpouse | kCondition},
    {2, "I4mn42QC", "I4mn40QC", "APPENDIX", "Quebec Logging Tax Credit", kSpouse | kCondition},
};
// I4mn46SK edits S7, the form that the federal RRSP pages also use, so a jurisdiction's pages are
// not limited to its own forms.
inline constexpr PageRow kSKPages[] = {
    {1, "I4mn40SK", "", "", "Saskatchewan Tax and Credits Topics", kBoth},
    {2, "I4mn47SK", "I4mn40SK", "SK428", "Amount for Dependent Children 18 and under", kSpouse | kCondition},
    {2, "I4mn53SK", "I4mn40SK", "SK428", "Home Buyers' Amount", kSpouse | kCondition},
    {2, "I4mn42SK", "I4mn40SK", "SK428", "Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn43SK", "I4mn40SK", "SK428", "Labour-sponsored Venture Capital Tax Credit", kSpouse | kCondition},
    {2, "I4mn51SK", "I4mn40SK", "SK428", "Graduate tax exemption", kSpouse | kCondition},
    {2, "I4mn49SK", "I4mn40SK", "RC360", "Saskatchewan graduate tuition tax credit", kSpouse | kCondition},
    {2, "I4mn45SK", "I4mn40SK", "SK428", "Saskatchewan Mineral Exploration Tax Credit", kSpouse | kCondition},
    {2, "I4mn48SK", "I4mn40SK", "T1284", "Saskatchewan Employee's Tools Tax Credit", kSpouse | kCondition},
    {2, "I4mn46SK", "I4mn40SK", "S7", "Saskatchewan Pension Plan deduction", kSpouse | kCondition},
    {2, "I4mn50SK", "I4mn40SK", "SK428", "Saskatchewan Tax and Credits Summary", kSpouse | kDynamic},
};
// I4mn46YT edits the ID form, and I4mn45YT the form T1232, while the other credits use YT428 or
// YT479. The summary at the end is conditional.
inline constexpr PageRow kYTPages[] = {
    {1, "I4mn40YT", "", "", "Yukon Tax and Credits Topics", kBoth},
    {2, "I4mn41YT", "I4mn40YT", "YT428", "Yukon Political Contribution Tax Credit", kSpouse | kCondition},
    {2, "I4mn42YT", "I4mn40YT", "YT479", "Small Business Investment Tax Credit", kSpouse | kCondition},
    {2, "I4mn43YT", "I4mn40YT", "YT479", "Labour-sponsored Venture Capital Corporation Tax Credit", kSpouse | kCondition},
    {2, "I4mn45YT", "I4mn40YT", "T1232", "Yukon Research and Development Tax Credit", kSpouse | kCondition},
    {2, "I4mn46YT", "I4mn40YT", "ID", "Yukon First Nations Income Tax Credit", kSpouse | kCondition},
    {2, "I4mn50YT", "I4mn40YT", "YT428", "Yukon Tax and Credits Summary", kSpouse | kCondition | kDynamic},
};
// walks joins these rows to the federal ones in a single list, so the search for an asking page
// can run back across the border. For a flag first read by I5mn11 it passes the summaries and
// credits and stops at I4mn20, the nearest topic page without a condition. I6mn5 comes before
// I6mn2, so the names again do not give the order.
inline constexpr PageRow kClosingPages[] = {
    {1, "I5mn1", "", "T1", "Tax Paid by Instalments", kSpouse},
    {1, "I5mn10", "", "T1", "Tax Return Summary", kSpouse},
    {1, "I5mn11", "", "T1135", "Foreign Income Verification Statement", kSpouse | kCondition},
    {1, "I6mn1", "", "T1", "Review Tax Return", kSpouse},
    {1, "I6mn4", "", "T1", "Netfile Tax Return", kSpouse},
    {1, "I6mn5", "", "T1135", "Netfile Form T1135", kSpouse | kCondition},
    {1, "I6mn2", "", "T1", "After Netfile", kSpouse},
    {1, "I6mn3", "", "", "Thank You", kSpouse | kMultiCopy},
};
// listedForms reads this table after a page's own form and before the forms of the pages below.
// When a multi-copy page has several entries, their order here is the order of its lists, as with
// T1273 before T1274 on I3mn044.
inline constexpr GoPage kGoPages[] = {
    {"S5A", "I4mn2"},
    {"T777", "I3mn2"},
    {"TL2", "I3mn8"},
    {"T2125", "I3mn022"},
    {"T1163", "I3mn0421"},
    {"T1164", "I3mn0423"},
    {"T1273", "I3mn0441"},
    {"T1274", "I3mn0443"},
    {"T2042", "I3mn0431"},
    {"T2121", "I3mn053"},
    {"S3", "I3mn112"},
    {"S3A", "I3mn118"},
    {"T776", "I3mn22"},
    {"T1-M", "I3mn331"},
    {"T2209", "I3mn303"},
    {"T2036", "I3mn305"},
    {"MEDICAL", "I4mn27"},
    {"T10141WS", "I4mn52BC"},
    {"T10142WS", "I4mn56BC"},
    {"ON-WSA", "I4mn54ON"},
};
// clang-format on

// One jurisdiction's pages: its topic page first, the pages below it after.
struct ProvincePages {
  // Two capital letters, the same that end the names of the jurisdiction's pages. The comparison
  // in provincePageRows is exact, so "ab" finds nothing.
  std::string_view code = {};
  // A view of one of the tables above, not a copy. Those tables are constants that live as long as
  // the program, so the span stays valid, and its length follows the table when a row is added.
  std::span<const PageRow> rows = {};
  // Needs at least one row, because front on an empty span is undefined. That holds for the
  // entries of kProvincePages but not for a default-made ProvincePages.
  constexpr const PageRow& topic() const { return rows.front(); }
};

// The order counts, since walks and forEachPageRow both follow it. askingPage settles a flag in
// the first list that has a reader, so a flag read by no federal or closing page but by both AB
// and BC pages is asked on the topic page of AB. A new jurisdiction needs its table above and an
// entry here, or its pages will not be found by name.
inline constexpr ProvincePages kProvincePages[] = {
    {"AB", kABPages}, {"BC", kBCPages}, {"MB", kMBPages}, {"NB", kNBPages}, {"NL", kNLPages},
    {"NS", kNSPages}, {"NT", kNTPages}, {"NU", kNUPages}, {"ON", kONPages}, {"PE", kPEPages},
    {"QC", kQCPages}, {"SK", kSKPages}, {"YT", kYTPages},
};

// The rows of one jurisdiction; none for a code that is not one.
constexpr std::span<const PageRow> provincePageRows(std::string_view code) {
  // The first matching entry wins, so each code may stand in the list once. With thirteen entries
  // a plain scan is enough, and it can also run at compile time.
  for (const ProvincePages& p : kProvincePages)
    if (p.code == code) return p.rows;
  // The empty span can be looped over without a check, but the caller must test it before asking
  // for its front row.
  return {};
}

// Every page row of one person's pages: federal (the slot included), the
// thirteen jurisdictions, the closing pages. `fn` returns nothing.
template <class Fn>
constexpr void forEachPageRow(Fn&& fn) {
  // The province slot is passed to the callback too, with its empty name. A callback that builds
  // something from the name has to skip it, as interviewFiles and countPageRows do.
  for (const PageRow& r : kFederalPages) fn(r);
  // The jurisdictions come after all federal rows, the slot included, and not at the slot's
  // position. All thirteen are visited whatever the person's province, so this order suits lookups
  // and counts but is not the path one person walks.
  for (const ProvincePages& p : kProvincePages)
    for (const PageRow& r : p.rows) fn(r);
  // Each callback receives a reference into a constant table, so it may keep the address of the
  // row after the loop, which findPageRow relies on.
  for (const PageRow& r : kClosingPages) fn(r);
}

// The row of a page by name; nullptr for a name no page has (the slot's empty name included).
constexpr const PageRow* findPageRow(std::string_view name) {
  // Stays null when no row matches; callers such as pageText test for that and return an empty
  // string.
  const PageRow* found = nullptr;
  // Without this return an empty name would match the province slot. The parent of a top page is
  // empty, so isBelow would then step onto the slot instead of ending its climb.
  if (name.empty()) return found;
  // forEachPageRow cannot be stopped early, so a lookup calls the lambda for all 325 rows, the
  // slot included, even when the first one matches.
  forEachPageRow([&](const PageRow& r) {
    // The test of found keeps the first match; without it a later row of the same name would
    // replace it. The address is that of the table's own row, since r is a reference.
    if (!found && r.name == name) found = &r;
  });
  // The pointer leads into a constant table, so the caller does not own it and may keep it.
  return found;
}

// Summary pages that ask about the lines of a later page of their form: the
// editor opens the form on that page, not on its first.
struct PageOfForm {
  // A page name as in PageRow. Nothing checks that such a page exists, and a misspelled name would
  // simply leave the real page on the default.
  std::string_view page = {};
  // Counted from 1. The default equals the answer of formPageOf for a page that is not listed, so
  // an entry is needed only for a later page.
  int formPage = 1;
};
// The instructions for these two pages in the generator's kPageLines also tell the preparer the
// page number, 2 and 3. Change both places together, or the text will point to a page other than
// the one the editor opens.
inline constexpr PageOfForm kFormPages[] = {
    {"I3mn28", 2},  // total income: T1 lines 101 to 150
    {"I3mn50", 3},  // deductions: T1 lines 206 to 260
};

// The page of its form that an interview page shows in the editor.
constexpr int formPageOf(std::string_view page) {
  // For "I3mn50" the first entry does not match and the second returns 3.
  for (const PageOfForm& f : kFormPages)
    if (f.page == page) return f.formPage;
  // Covers pages not in the table as well as unknown and empty names. I5mn10 also edits the T1 but
  // has no entry, so the form opens there on its first page.
  return 1;
}

// With the default of 0 the mark test is true for each row, and the result is the number of all
// named pages. Being constexpr, it can serve in the static_assert below.
constexpr int countPageRows(unsigned marks = 0) {
  // Lives outside the lambda and is caught by reference, because the callback of forEachPageRow
  // has no result to hand back.
  int n = 0;
  // Goes over all jurisdictions, so the result is the number of pages that exist and not the
  // number one person can be shown.
  forEachPageRow([&](const PageRow& r) {
    // A row counts only when it has all the marks asked for. Asking for kSpouse and kCondition
    // gives the mask 9: a row with kSpouse alone leaves 1 and is not counted, while one with
    // kSpouse, kCondition and kDynamic is 137, leaves 9 and is counted. The name test drops the
    // province slot, which has both marks too.
    if (!r.name.empty() && (r.marks & marks) == marks) ++n;
  });
  // Zero when no named page has the whole combination.
  return n;
}

// std::size counts the slot, which countPageRows leaves out; hence 197 here but 196 in the total
// below. Adding or removing a federal row means changing both numbers.
static_assert(std::size(kFederalPages) == 197, "196 federal pages and the province slot");
// The sum of 196 federal pages, 120 pages of the jurisdictions and 8 closing pages. It catches a
// lost or doubled row at compile time, but not a wrong parent, level or order, and not one row
// replaced by another.
static_assert(countPageRows() == 324, "every page has a row");
// Checked apart from the total, so that a row moved between the closing pages and another table is
// noticed although the sum stays at 324.
static_assert(std::size(kClosingPages) == 8);
// A new multi-copy page whose detail rows name no form needs an entry in kGoPages, and this number
// goes up with it.
static_assert(std::size(kGoPages) == 20);

}  // namespace qbl
