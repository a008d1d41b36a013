/*
 * Builds the field tables of a farming statement, works out its lines and declares which field
 * depends on which, for statement A and statement B alike. One table builder and one set of _cal
 * methods serve both: variant.statementB picks the differences, and variant.first names the form
 * from which B reads its province, PIN and filing mark. Amounts run from the sale, purchase and
 * expense rows through the section totals to line9946, then through line141 to the income figures.
 * Each dependency is stated twice, in a _cal method and in the links of AgriStatements, so the two
 * must change together. Inner fields and their links both wait while the form type's internalField
 * is set.
 */
#include "forms/statements/agristatement.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/characters.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/numtext.h"
#include "engine/provincecode.h"
#include "engine/taxpayer.h"
#include "forms/statements/statementbase.h"

namespace qbl::agri {

// ---------------------------------------------------------------- table edits

// Each copy of every start-up asks again for the same texts: one kept per
// text, so a program that starts returns again and again does not grow.
const char* keep(std::string text) {
  static std::unordered_set<std::string> texts;  // nodes never move: field tables point into them
  // insert hands back the node already there when the text is known, so equal texts share one
  // pointer. Nothing is erased, so a pointer stored in a FieldDef holds until the program ends.
  return texts.insert(std::move(text)).first->c_str();
}

// The number is put straight after the prefix: ("partner", 3) gives "partner3".
const char* rowName(std::string_view prefix, int row) { return keep(std::string(prefix) + std::to_string(row)); }

// Gives the first row of that name, or null. The pointer goes into the vector itself, so inserting
// or removing rows afterwards makes it invalid.
FieldDef* findField(std::vector<FieldDef>& t, std::string_view name) {
  for (FieldDef& d : t)
    if (name == d.name) return &d;
  return nullptr;
}

// Without a row named `after`, the new rows go to the end of the table. `rows` must not be `t`
// itself, since a vector cannot insert a range of its own elements.
void insertAfter(std::vector<FieldDef>& t, std::string_view after, const std::vector<FieldDef>& rows) {
  auto at = std::find_if(t.begin(), t.end(), [&](const FieldDef& d) { return after == d.name; });
  // Moves past the row found, because insert works in front of its position; the end must not be
  // stepped past.
  if (at != t.end()) ++at;
  t.insert(at, rows.begin(), rows.end());
}

// Lets a caller write the rows in braces. The explicit vector picks the overload above, not this
// one again.
void insertAfter(std::vector<FieldDef>& t, std::string_view after, std::initializer_list<FieldDef> rows) {
  insertAfter(t, after, std::vector<FieldDef>(rows));
}

// The new row takes the old one's place, so the table order stays. A name that is not in the table
// changes nothing and gives no sign of it.
void replaceField(std::vector<FieldDef>& t, const FieldDef& row) {
  if (FieldDef* d = findField(t, row.name)) *d = row;
}

// Drops all rows of that name, and does nothing when there are none.
void removeField(std::vector<FieldDef>& t, std::string_view name) {
  std::erase_if(t, [&](const FieldDef& d) { return name == d.name; });
}

// ---------------------------------------------------------------- the field tables

namespace {

// kIn marks the lazy rows of buildTable and kOut the eager ones. The makers below default to kIn,
// so an eager row has to say kOut. A field that is read while the inner fields are still missing
// must be eager.
constexpr unsigned kIn = FF_INTERNAL;
constexpr unsigned kOut = FF_NONE;

// A statement line: whole dollars shown, cents kept.
constexpr FieldDef money(const char* name, const char* label, const char* line, int page, unsigned flags = kIn,
                         const char* start = nullptr) {
  return {name, FT_MONEY, label, line, page, ST_OWN_DECIMALS, 0, start, flags};
}
constexpr FieldDef text(const char* name, const char* label, int page, unsigned flags = kIn, int sub = ST_NONE,
                        const char* start = nullptr) {
  return {name, FT_TEXT, label, "", page, sub, -1, start, flags};
}
constexpr FieldDef typed(const char* name, int type, const char* label, int page, unsigned flags = kIn) {
  return {name, type, label, "", page, 0, -1, nullptr, flags};
}
// A share: held as the fraction to 4 decimals; more than 100 % is refused.
constexpr FieldDef share(const char* name, const char* label, int page) {
  return {name, FT_PERCENT, label, "", page, ST_SHARE_PERCENT, 4, nullptr, kIn};
}
// A line number from the field name ("line9540" → "9540").
const char* lineOf(const char* name) {
  const std::string_view n = name;
  // Any name starting with "line" is cut after four characters, so "line_a" would give "_a". That
  // is why line_a and line_b are made with money and state their letter themselves.
  return n.starts_with("line") ? keep(std::string(n.substr(4))) : "";
}
FieldDef line(const char* name, const char* label, int page, unsigned flags = kIn) {
  return money(name, label, lineOf(name), page, flags);
}

// One entry serves three places: buildTable makes its row, sumOf adds it to the section total and
// add_internal_srcs links it to that total. Filing is separate, so a new line also needs its
// number in kFiledLines.
struct Labelled {
  const char* name;
  const char* label;
};

// line9600 is left out because it is itself the sum of the free rows; farming_income_totalB adds
// it on its own.
constexpr Labelled kOtherIncome[] = {
    {"line9540", "Program payments"},
    {"line9544", "Crop insurance and similar payments"},
    {"line9574", "Resale of commodities purchased"},
    {"line9575", "Rebates"},
    {"line9601", "Agricultural contract work"},
    {"line9605", "Patronage dividends"},
    {"line9607", "Non-arm's length share-crop income"},
    {"line9610", "Insurance proceeds"},
    {"line9611", "Machine rentals"},
    {"line9612", "Gravel"},
    {"line9613", "Trucking"},
    {"line9614", "Wood sales"},
};

// Typed and calculated lines stand together here. line9819, line9829, line9936 and line9896 have a
// _cal method, and the catch-all line9896 is part of the list, so total E needs no extra term.
constexpr Labelled kNonAllowable[] = {
    {"line9760", "Machinery lease"},
    {"line9765", "Machinery repairs"},
    {"line9792", "Advertising and marketing costs"},
    {"line9795", "Building and fence repairs"},
    {"line9796", "Land clearing and draining"},
    {"line9798", "Agricultural contract work"},
    {"line9804", "Other insurance premiums"},
    {"line9805", "Interest and bank charges"},
    {"line9807", "Machinery insurance"},
    {"line9808", "Professional fees"},
    {"line9809", "Legal and accounting fees"},
    {"line9810", "Property taxes"},
    {"line9811", "Rent (land, buildings and pasture)"},
    {"line9816", "Arm's length salaries"},
    {"line9819", "Motor vehicle expenses (excluding CCA)"},
    {"line9820", "Small tools"},
    {"line9821", "Soil testing"},
    {"line9823", "Licences and permits"},
    {"line9824", "Telephone"},
    {"line9825", "Quota rental"},
    {"line9826", "Gravel"},
    {"line9827", "Purchases of commodities resold"},
    {"line9829", "Motor vehicle interest and leasing costs"},
    {"line9936", "Capital cost allowance"},
    {"line9937", "Mandatory inventory adjustment included in 2016"},
    {"line9938", "Optional inventory adjustment included in 2016"},
    {"line9896", "Other non-allowable expenses"},
};

// The lines of total D. A line must stand in just one of the two expense lists, or total_expenses
// would count it twice.
constexpr Labelled kAllowable[] = {
    {"line9661", "Containers and twine"},
    {"line9662", "Fertilizers and lime"},
    {"line9663", "Pesticides"},
    {"line9665", "Commissions and levies"},
    {"line9713", "Veterinary fees, medicine and breeding fees"},
    {"line9714", "Minerals and salts"},
    {"line9764", "Machinery fuel"},
    {"line9799", "Electricity"},
    {"line9801", "Freight and shipping"},
    {"line9802", "Heating fuel and curing fuel"},
    {"line9815", "Arm's length salaries"},
    {"line9822", "Insurance premiums (crop or production)"},
    {"line9836", "Commodity futures losses"},
    {"line9953", "Private crop and production insurance premiums"},
};

// The family's table; `b` gives statement B's.
std::vector<FieldDef> buildTable(bool b) {
  std::vector<FieldDef> t;
  auto add = [&](FieldDef d) { t.push_back(d); };
  // Statement B moves pages 2 to 4 of statement A down by one.
  auto pg = [&](int page) { return b && page >= 2 ? page - 1 : page; };
  // Makes one row for each number from first to last, both included, and hands the maker the ready
  // name and the number.
  auto family = [&](const char* prefix, int first, int last, auto make) {
    for (int r = first; r <= last; ++r) add(make(rowName(prefix, r), r));
  };
  auto label = [](std::string_view what, int r) { return keep(std::string(what) + " " + std::to_string(r)); };

  // ---- eager: what the return, the other forms and the review read
  add(text("netfile", "", 0, kOut));
  // netfile1 holds statement B's own verdict. It is kept apart from netfile, which on B also
  // depends on statement A.
  if (b) add(text("netfile1", "", 0, kOut));
  add(money("only_income", "", "", 0, kOut));
  add(money("earnedIncome", "", "", 0, kOut));
  add(money("line141", "", "141", 0, kOut));
  // Has no calculation of its own here; line141_cal passes its name to storeFarmLoss. It is eager
  // like line141.
  add(money("line141_1", "", "", 0, kOut));
  // The two reconciled amounts chosenIncome picks from. They are eager because line141 is, and
  // start at 0.
  add(money("T1139_lineG", "", "", 0, kOut, "0"));
  add(money("T1139_lineL", "", "", 0, kOut, "0"));
  add(money("line5495", "", "5495", 0, kOut));
  // Asked on statement A only. On B it is calculated from A's copy, hence page 0.
  add(headed("Identification",
             text("province_of_main_farmstead", "Province or territory of the main farmstead", b ? 0 : 1, kOut,
                  ST_PROVINCE_CODE)));
  add(text("communalOrg", "Income of a communal organization", 1, kOut, ST_MARK));
  add(offering("P N F", text("farm_loss_type",
                             "Farm loss: P restricted (farming is not your chief source of income), N not allowed, "
                             "F full",
                             1, kOut)));
  add(text("reconciliation", "Fiscal period reconciled on form T1139", 1, kOut, ST_MARK));
  // Statement B has no such field; its your_PIN reads the one on statement A.
  if (!b) add(typed("participant_id", FT_PIN, "Participant identification number (PIN)", 1, kOut));
  // The end month and day are eager because chosenIncome compares them with December 31. The year
  // plays no part there and stays lazy.
  add(typed("fiscal_to_month", FT_MONTH, "Fiscal period to: month", b ? 1 : 2, kOut));
  add(typed("fiscal_to_day", FT_DAY, "Fiscal period to: day", b ? 1 : 2, kOut));
  add(money("line9959", "Gross farming income", "9959", b ? 3 : 4, kOut));
  // Eager because line141 and line5495 are worked out from it, even while the rows it is built
  // from are not yet made. The page is what pg(4) would give.
  add(money("line9946", "Net income (loss) after adjustments", "9946", b ? 3 : 4, kOut));

  // ---- lazy, page 0: filled by the child forms and the calculations
  if (b) add(noRow(text("SIN", "", 0)));
  // The three parts of line9936, which counts them only when cca is ticked.
  for (const char* n : {"T1175_line_i", "T1175_line_ii", "T1175_areaB_line8"}) add(money(n, "", "", 0, kIn, "0"));
  add(money("net_income", "", "", 0));
  add(money("capitalGain_deduction", "", "", 0));
  // None of the three is calculated here. line9819 and line9829 read the motor amounts, line9896
  // and line9934 the home expense, each only when its mark is ticked.
  for (const char* n : {"motor_expense", "motor_interest", "home_expense"}) add(money(n, "", "", 0, kIn, "0"));
  // These lines have neither a label nor a page, yet they are filed: they close the list in
  // kFiledLines.
  for (const char* n : {"line9925", "line9927", "line9926", "line9928", "line9923", "line9924", "line9929",
                        "line9930", "line9931", "line9932", "line9933"})
    add(line(n, "", 0));

  // ---- lazy, page 1: the participant and the contact (statement A)
  add(text("cca", "Capital cost allowance on form T1175", 1, kIn, ST_MARK));
  add(text("motor", "Motor vehicle expenses on form MOTOR", 1, kIn, ST_MARK));
  if (b) {
    // Typed once here; operation_number3 and operation_number4 repeat it on the two later pages
    // that show it.
    add(text("operation_number2", "Operation number", 1));
  } else {
    add(typed("telephone_day", FT_PHONE, "Telephone (day)", 1));
    add(typed("telephone_night", FT_PHONE, "Telephone (evening)", 1));
    add(typed("fax", FT_PHONE, "Fax", 1));
    add(text("first_name", "First name", 1, kIn, ST_NAME));
    add(text("last_name", "Last name", 1, kIn, ST_NAME));
    add(typed("SIN", FT_SIN, "Social insurance number", 1));
    add(headed("Contact person", text("contact_person", "Contact person (if any)", 1)));
    add(text("contact_first_name", "Contact's first name", 1, kIn, ST_NAME));
    add(text("contact_last_name", "Contact's last name", 1, kIn, ST_NAME));
    add(text("contact_business_name", "Contact's business name", 1));
    add(text("contact_address", "Contact's address", 1, kIn, ST_STREET));
    // The two halves of contact_address, filled by their _cal methods and not typed.
    add(noRow(text("contact_address1", "", 1, kIn, ST_STREET)));
    add(noRow(text("contact_address2", "", 1, kIn, ST_STREET)));
    add(text("contact_city", "Contact's city", 1, kIn, ST_CITY));
    add(text("contact_province", "Contact's province or territory", 1, kIn, ST_PROVINCE_CODE));
    add(text("contact_postal_code", "Contact's postal code", 1, kIn, ST_POSTAL_CODE));
    add(typed("contact_telephone_day", FT_PHONE, "Contact's telephone", 1));
    add(typed("contact_fax", FT_PHONE, "Contact's fax", 1));
    add(text("industry_code", "Industry code", 1));
    add(typed("number_of_years_farm", FT_NUMBER, "Number of years farming", 1));
    // Both boxes of a question carry the same group name, so each question needs a name of its
    // own.
    add(choice("last_year_farming", text("last_year_farming_yes", "Was 2017 your last year of farming? Yes", 1)));
    add(choice("last_year_farming", text("last_year_farming_no", "No", 1)));
    add(choice("cycle_once", text("cycle_once_yes", "Did you complete one production cycle? Yes", 1)));
    add(choice("cycle_once", text("cycle_once_no", "No", 1)));
    add(choice("disaster", text("disaster_yes", "Was your farm affected by a disaster? Yes", 1)));
    add(choice("disaster", text("disaster_no", "No", 1)));
    add(choice("public", text("public_yes", "Did you receive public funds? Yes", 1)));
    add(choice("public", text("public_no", "No", 1)));
  }

  // ---- lazy, page 2: the farm and its income
  const int p2 = pg(2);
  add(headed("Farm identification", text("farm_name", "Farm name", p2)));
  add(typed("business_number", FT_BUSINESS_NUMBER, "Business number", p2));
  add(text("address", "Farm address", p2, kIn, ST_STREET));
  add(text("postal_code", "Postal code", p2, kIn, ST_POSTAL_CODE));
  add(choice("operation", text("sole_proprietorship", "Sole proprietorship", p2)));
  add(choice("operation", text("partnership", "Partnership", p2)));
  add(text("method_of_accounting", "Method of accounting", p2));
  add(typed("fiscal_from_year", FT_YEAR, "Fiscal period from: year", p2));
  add(typed("fiscal_from_month", FT_MONTH, "Fiscal period from: month", p2));
  add(typed("fiscal_from_day", FT_DAY, "Fiscal period from: day", p2));
  // Written out in full because typed has no parameter for a start value.
  add({"fiscal_to_year", FT_YEAR, "Fiscal period to: year", "", p2, 0, -1, "2017", kIn});
  add(text("member_of_feeder_association", "Member of a feeder association", p2));
  add(text("corp_share_landlord", "Crop share: landlord", p2));
  add(text("corp_share_tenant", "Crop share: tenant", p2));
  // A grid is added column by column: all descriptions, then all codes, then all amounts, tied
  // together by the grid name. Only row 1 carries the heading, so it appears once.
  family("commodity_sale", 1, kSaleRows, [&](const char* n, int r) {
    FieldDef d = inGrid("commodity_sale", text(n, label("Commodity sale", r), p2));
    return r == 1 ? headed("Commodity sales", d) : d;
  });
  family("commodity_sale_code", 1, kSaleRows,
         [&](const char* n, int r) { return inGrid("commodity_sale", text(n, label("Commodity code", r), p2)); });
  family("commodity_sale_amount", 1, kSaleRows,
         [&](const char* n, int r) { return inGrid("commodity_sale", money(n, label("Amount", r), "", p2)); });
  add(line("line9950", "Total commodity sales", p2));
  for (const Labelled& l : kOtherIncome) add(line(l.name, l.label, p2));
  // Calculated from the free rows below, so it is not one of the kOtherIncome entries.
  add(line("line9600", "Other income", p2));
  // Rows of a description, its line and its amount: one table of them.
  auto row = [&](std::string_view what, int r, std::string_view column) {
    // ("Other farming income", 2, "line") gives "Other farming income 2: line"; an empty column
    // leaves out the colon and gives "Other farming income 2".
    return keep(std::string(what) + " " + std::to_string(r) + (column.empty() ? "" : ": ") + std::string(column));
  };
  family("other_farming_income", 1, kOtherIncomeRows, [&](const char* n, int r) {
    return inGrid("other_farming_income", text(n, row("Other farming income", r, ""), p2));
  });
  family("other_farming_income_line", 1, kOtherIncomeRows, [&](const char* n, int r) {
    return inGrid("other_farming_income", text(n, row("Other farming income", r, "line"), p2));
  });
  family("other_farming_income_amount", 1, kOtherIncomeRows, [&](const char* n, int r) {
    return inGrid("other_farming_income", money(n, row("Other farming income", r, "amount"), "", p2));
  });
  add(money("farming_income_totalB", "Total other farming income (B)", "B", p2));
  // The summary repeats totals worked out elsewhere: this one copies line9950, and the next copies
  // farming_income_totalB. They must stay plain copies, since gross_farming_income adds the two
  // summary fields.
  add(money("summary_of_income_totalA", "Total commodity sales (A)", "A", p2));
  add(money("summary_of_income_totalB", "Total other farming income (B)", "", p2));
  add(money("gross_farming_income", "Gross farming income (A + B)", "", p2));

  // ---- lazy, page 3: the expenses
  const int p3 = pg(3);
  if (b) add(text("operation_number3", "Operation number", p3));
  family("commodity_purchase", 1, kPurchaseRows, [&](const char* n, int r) {
    FieldDef d = inGrid("commodity_purchase", text(n, label("Commodity purchase", r), p3));
    // On statement A the first purchase row starts filled in. Its code is set in the next family
    // under the same condition, so description and code must change together.
    if (r == 1 && !b) d.start = "Point of Sale Adjustment";
    return r == 1 ? headed("Commodity purchases", d) : d;
  });
  family("commodity_purchase_code", 1, kPurchaseRows, [&](const char* n, int r) {
    FieldDef d = inGrid("commodity_purchase", text(n, label("Commodity code", r), p3));
    if (r == 1 && !b) d.start = "575";
    return d;
  });
  family("commodity_purchase_amount", 1, kPurchaseRows,
         [&](const char* n, int r) { return inGrid("commodity_purchase", money(n, label("Amount", r), "", p3)); });
  add(line("line9960", "Total commodity purchases", p3));
  for (const Labelled& l : kNonAllowable) add(line(l.name, l.label, p3));
  // These rows are numbered from kOtherExpenseFirst, not from 1. line9896 adds the amounts over
  // the same bounds, in its calculation and in its links.
  family("other_non_allowable_expenses", kOtherExpenseFirst, kOtherExpenseLast, [&](const char* n, int r) {
    return inGrid("other_non_allowable", text(n, row("Other non-allowable expense", r, ""), p3));
  });
  family("other_non_allowable_expenses_line", kOtherExpenseFirst, kOtherExpenseLast, [&](const char* n, int r) {
    return inGrid("other_non_allowable", text(n, row("Other non-allowable expense", r, "line"), p3));
  });
  family("other_non_allowable_expenses_amount", kOtherExpenseFirst, kOtherExpenseLast, [&](const char* n, int r) {
    return inGrid("other_non_allowable", money(n, row("Other non-allowable expense", r, "amount"), "", p3));
  });
  add(money("non_allowable_expenses_totalE", "Total non-allowable expenses (E)", "E", p3));
  for (const Labelled& l : kAllowable) add(line(l.name, l.label, p3));
  add(money("allowable_expenses_totalD", "Total allowable expenses (D)", "D", p3));
  add(money("summary_of_expenses_totalC", "Total commodity purchases (C)", "C", p3));
  add(money("summary_of_expenses_totalD", "Total allowable expenses (D)", "", p3));
  add(money("summary_of_expenses_totalE", "Total non-allowable expenses (E)", "", p3));
  add(money("total_expenses", "Total expenses (C + D + E)", "", p3));

  // ---- lazy, page 4: net income and the partnership
  const int p4 = pg(4);
  if (b) add(text("operation_number4", "Operation number", p4));
  add(headed("Net income", line("line9968", "Total expenses", p4)));
  add(line("line9969", "Net income (loss) before adjustments", p4));
  add(money("subtotal1", "Net income (loss) before adjustments (line 9969)", "", p4));
  add(line("line9940", "Other deductions", p4));
  add(money("subtotal2", "Subtotal", "", p4));
  add(line("line9941", "Optional inventory adjustment included in 2017", p4));
  add(line("line9942", "Mandatory inventory adjustment included in 2017", p4));
  // Worked out here and copied into inventory_adjustment_total_1, and it is the copy that line_a
  // reads.
  add(money("inventory_adjustment_total", "Total inventory adjustments", "", p4));
  add(money("inventory_adjustment_total_1", "Total inventory adjustments", "", p4));
  add(money("line_a", "Net income (loss) after inventory adjustments", "a", p4));
  add(money("line_b", "Your share of line a", "b", p4));
  add(line("line9944", "Your share of the net income (loss)", p4));
  add(line("line9934", "Business-use-of-home expenses added back", p4));
  add(money("subtotal3", "Subtotal", "", p4));
  add(line("line9974", "GST/HST rebate for partners received in the year", p4));
  add(headed("Partnership", text("partnership_name", "Partnership name", p4)));
  add(typed("partnership_number", FT_PARTNERSHIP, "Partnership number", p4));
  add(text("your_first_name", "Your first name", p4, kIn, ST_NAME));
  add(text("your_last_name", "Your last name", p4, kIn, ST_NAME));
  // Held as a fraction, so 50 % is 0.5 and line_b can multiply by it directly. Zero or blank means
  // there is no partnership split.
  add(share("your_share", "Your share of the partnership %", p4));
  add(typed("your_PIN", FT_PIN, "Your PIN", p4));
  // Statement B's partner names take any text.
  const int nameRule = b ? ST_NONE : ST_NAME;
  // The number stands inside these names, as in "partner1_first_name", so the ready name is
  // ignored and the maker builds its own.
  family("partner", 1, kPartners, [&](const char*, int r) {
    return inGrid("partner", text(keep("partner" + std::to_string(r) + "_first_name"),
                                  label("Partner first name", r), p4, kIn, nameRule));
  });
  family("partner", 1, kPartners, [&](const char*, int r) {
    return inGrid("partner", text(keep("partner" + std::to_string(r) + "_last_name"), label("Partner last name", r),
                                  p4, kIn, nameRule));
  });
  // Corporation names are one more column of the partner grid, which is why they run over the same
  // kPartners rows.
  family("corporation", 1, kPartners, [&](const char*, int r) {
    return inGrid("partner", text(keep("corporation" + std::to_string(r) + "_name"),
                                  label("Corporation name", r), p4));
  });
  family("partner", 1, kPartners, [&](const char*, int r) {
    return inGrid("partner", share(keep("partner" + std::to_string(r) + "_share"), label("Partner share %", r), p4));
  });
  family("partner", 1, kPartners, [&](const char*, int r) {
    return inGrid("partner",
                  typed(keep("partner" + std::to_string(r) + "_PIN"), FT_PIN, label("Partner PIN", r), p4));
  });
  // These two get their values from init_value, not from a start value in the table.
  add(noRow(typed("Dec31", FT_PLAIN, "", p4)));
  add(noRow(typed("fiscalYearChange", FT_PLAIN, "", p4)));
  return t;
}

// The filed lines of both statements, in filing order; "*" rows read the accessor.
constexpr const char* kFiledLines[] = {
    "9540", "9544", "9574", "9575", "9601", "9605", "9607", "9610", "9611", "9612", "9613", "9614", "9600",
    "9661", "9662", "9663", "9665", "9713", "9714", "9764", "9799", "9801", "9802", "9815", "9822", "9836", "9953",
    "9760", "9765", "9792", "9795", "9796", "9798", "9804", "9805", "9807", "9808", "9809", "9810", "9811", "9816",
    "9819", "9820", "9821", "9823", "9824", "9825", "9826", "9827", "9829", "9936", "9937", "9938", "9896",
    "*9959", "9968", "*9969", "9940", "9941", "9942", "*9944", "9934", "9974", "*9946",
    "9925", "9927", "9926", "9928", "9923", "9924", "9929", "9930", "9931", "9932", "9933",
};
// 13 income lines, 14 allowable and 27 non-allowable expenses, 10 totals and adjustments and 11
// unlabelled lines make 75. Only the count is checked, so a mistyped or misplaced number still
// compiles. Sales and purchases are not in this list; they go out as pairs of code and amount.
static_assert(std::size(kFiledLines) == 75);

}  // namespace

// Each call builds a new vector, so a caller may change its rows without touching the tables
// fieldTable keeps.
std::vector<FieldDef> statementAFields() { return buildTable(false); }
std::vector<FieldDef> statementBFields() { return buildTable(true); }

// ---------------------------------------------------------------- the copy

std::span<const FieldDef> AgriStatement::fieldTable() const {
  // Both tables are built once, on the first call, whichever statement asks. They must be static
  // because the span returned only points into them.
  static const std::vector<FieldDef> a = statementAFields();
  static const std::vector<FieldDef> b = statementBFields();
  return variant.statementB ? b : a;
}

const CalcTable& AgriStatement::calcTable() const {
  static const CalcTable t = familyCalcTable();
  return t;
}

void AgriStatement::add_fields() {
  FormDataSFD::add_fields();
  // The child forms are T1139, T1175 and MOTOR, which Form_Change couples to their marks.
  hasChildForm = true;
  // The inner fields wait for the first use of the form.
  if (!parent->internalField) add_internal_fields();
}

void AgriStatement::add_netfile_fields() {
  // The count starts again at 0, then the lines follow in the order of kFiledLines.
  fieldCount = 0;
  for (const char* code : kFiledLines) {
    const std::string_view c = code;
    if (c.front() == '*')
      add_netfile_field(c.substr(1), "$", keep("$line" + std::string(c.substr(1))));
    else
      add_netfile_field(c, "$", keep("(line" + std::string(c) + ")"));
  }
}

void AgriStatement::add_commodity_sale_fields() {
  // Row 3 files commodity_sale_code3 with commodity_sale_amount3; the description is not part of
  // the pair. All rows are listed, blank ones included.
  commoditySaleCount = 0;
  for (int r = 1; r <= kSaleRows; ++r)
    add_commodity_sale_field(keep("(commodity_sale_code" + std::to_string(r) + ")"), "$",
                             keep("(commodity_sale_amount" + std::to_string(r) + ")"));
}

void AgriStatement::add_commodity_purchase_fields() {
  commodityPurchaseCount = 0;
  for (int r = 1; r <= kPurchaseRows; ++r)
    add_commodity_purchase_field(keep("(commodity_purchase_code" + std::to_string(r) + ")"), "$",
                                 keep("(commodity_purchase_amount" + std::to_string(r) + ")"));
}

void AgriStatement::init_value() {
  // Skips a name this copy does not have, such as a lazy field that is not yet made.
  auto put = [&](std::string_view name, std::string_view value) {
    if (FieldData* f = fieldDatas.find(name)) f->setFieldValue(value);
  };
  put("Dec31", "True");
  put("fiscalYearChange", "False");
  // A partner's name entered as 0 stays shown.
  for (int p = 1; p <= kPartners; ++p)
    if (FieldData* f = fieldDatas.find("partner" + std::to_string(p) + "_first_name")) f->noAutoClear = true;
}

// True when the stored province is one of the blank-separated codes in variant.provinces. A
// missing field counts as an empty one, and empty is never known.
bool AgriStatement::provinceKnown() const {
  const FieldData* f = fieldDatas.find("province_of_main_farmstead");
  const std::string stored = f ? f->value : std::string();
  if (stored.empty()) return false;
  const std::string_view codes = variant.provinces;
  // Compares whole codes, so a part of a code does not match. With "AB BC" and BC stored, the
  // first pass cuts "AB" and moves to position 3; there no blank follows, so the end is the text's
  // length and "BC" matches.
  for (std::size_t at = 0; at < codes.size();) {
    const std::size_t end = std::min(codes.find(' ', at), codes.size());
    if (codes.substr(at, end - at) == stored) return true;
    at = end + 1;
  }
  return false;
}

// A reminder, never a refusal: the entry is stored either way.
bool AgriStatement::form_validate(FieldData& f) {
  // The province itself brings no reminder, since it is the answer being asked for. Other entries
  // bring it each time until the province is known.
  if (f.fieldName == "province_of_main_farmstead") return true;
  if (!provinceKnown()) eng().MsgBox(variant.reminder);
  return true;
}

// Gives 0 for a copy with something to show and -1 otherwise. Both lines are needed: sales of 1000
// against expenses of 1000 leave line9969 at 0 but line9959 at 1000, while expenses of 500 alone
// leave line9959 at 0 but line9969 at -500.
int AgriStatement::printNum() {
  if (parent->internalField) return -1;
  for (const char* name : {"line9959", "line9969"})
    if (const FieldData* f = fieldDatas.find(name); f && f->numValue != 0) return 0;
  return -1;
}

void AgriStatement::Form_Change(FieldData& f) {
  // Runs for every change, before the three marks that are coupled to a child form. Each of those
  // has its own form and number.
  keepChoice(f);
  if (f.fieldName == "reconciliation")
    coupleChildOf(*this, f, "T1139", 1);
  else if (f.fieldName == "cca")
    coupleChildOf(*this, f, "T1175", 2);
  else if (f.fieldName == "motor")
    coupleChildOf(*this, f, "MOTOR", 3);
}

// ---------------------------------------------------------------- calculations

namespace {

// The last row is included. The prefix and bounds given here must match those given to `rows` in
// add_internal_srcs, or a changed row would not bring its total up to date.
double sumRows(const FormData& c, std::string_view prefix, int first, int last) {
  double v = 0;
  for (int r = first; r <= last; ++r) v += c.fv(std::string(prefix) + std::to_string(r));
  return v;
}

double sumOf(const FormData& c, std::span<const Labelled> lines) {
  double v = 0;
  for (const Labelled& l : lines) v += c.fv(l.name);
  return v;
}

// Cuts after the first 30 code points, never inside a character.
constexpr std::size_t kAddressLine = 30;

}  // namespace

// The first letter of the entry, or '\0' when there is none, which equals none of P, N and F. The
// test comes first because front() must not be called on an empty string.
char AgriStatement::lossKind() const {
  const std::string kind = ftext("farm_loss_type");
  return kind.empty() ? '\0' : kind.front();
}

// The income line141 starts from. Without reconciliation it is line9946. With it, a period ending
// December 31 takes T1139_lineL and any other end, such as June 30 or a blank date, takes
// T1139_lineG. A field read here must also be a source of line141.
double AgriStatement::chosenIncome() const {
  if (!ticked("reconciliation")) return fv("line9946");
  const bool dec31 = fv("fiscal_to_month") == 12 && fv("fiscal_to_day") == 31;
  return dec31 ? fv("T1139_lineL") : fv("T1139_lineG");
}

void AgriStatement::first_name_cal() { resultText(ftext("first_name", "ID")); }
void AgriStatement::last_name_cal() { resultText(ftext("last_name", "ID")); }
void AgriStatement::SIN_cal() { resultText(ftext("SIN", "ID")); }
// Reads the ID form directly, not this form's first_name, because statement B has no such field.
void AgriStatement::your_first_name_cal() { resultText(ftext("first_name", "ID")); }
void AgriStatement::your_last_name_cal() { resultText(ftext("last_name", "ID")); }
// The participant number exists on statement A only, so B goes to the form named by variant.first.
void AgriStatement::your_PIN_cal() {
  resultText(variant.statementB ? ftext("participant_id", variant.first) : ftext("participant_id"));
}
void AgriStatement::capitalGain_deduction_cal() { result(fv("line254", "T1")); }
void AgriStatement::contact_address1_cal() {
  const std::string s = ftext("contact_address");
  resultText(std::string_view(s).substr(0, charCut(s, kAddressLine).size()));
}
void AgriStatement::contact_address2_cal() {
  const std::string s = ftext("contact_address");
  resultText(std::string_view(s).substr(charCut(s, kAddressLine).size()));
}

void AgriStatement::line9950_cal() { result(sumRows(*this, "commodity_sale_amount", 1, kSaleRows)); }
void AgriStatement::line9600_cal() { result(sumRows(*this, "other_farming_income_amount", 1, kOtherIncomeRows)); }
// line9600 is added by itself because kOtherIncome does not hold it: 1000 on line9540 and 200 in
// the free rows make 1200.
void AgriStatement::farming_income_totalB_cal() { result(sumOf(*this, kOtherIncome) + fv("line9600")); }
void AgriStatement::summary_of_income_totalA_cal() { result(fv("line9950")); }
void AgriStatement::summary_of_income_totalB_cal() { result(fv("farming_income_totalB")); }
void AgriStatement::gross_farming_income_cal() {
  result(fv("summary_of_income_totalA") + fv("summary_of_income_totalB"));
}
void AgriStatement::line9959_cal() { result(fv("gross_farming_income")); }

void AgriStatement::line9960_cal() { result(sumRows(*this, "commodity_purchase_amount", 1, kPurchaseRows)); }
void AgriStatement::allowable_expenses_totalD_cal() { result(sumOf(*this, kAllowable)); }
// Interest above the vehicle costs may leave this line negative.
void AgriStatement::line9819_cal() {
  if (!ticked("motor")) return resultText("0");
  // The interest is taken out here because line9829 claims it. Expenses of 5000 with 800 of
  // interest give 4200 here and 800 there, so total E counts 5000 once.
  result(fv("motor_expense") - fv("motor_interest"));
}
void AgriStatement::line9829_cal() {
  if (!ticked("motor")) return resultText("0");
  result(fv("motor_interest"));
}
void AgriStatement::line9936_cal() {
  if (!ticked("cca")) return resultText("0");
  // Never below zero: 3000 + 500 - 4000 would be -500 and gives 0.
  result(std::max(0.0, fv("T1175_line_i") + fv("T1175_line_ii") - fv("T1175_areaB_line8")));
}
// The home expense joins the free rows only when cca is ticked. line9934 checks the same mark
// before it adds any of it back.
void AgriStatement::line9896_cal() {
  result(sumRows(*this, "other_non_allowable_expenses_amount", kOtherExpenseFirst, kOtherExpenseLast) +
         (ticked("cca") ? fv("home_expense") : 0));
}
void AgriStatement::non_allowable_expenses_totalE_cal() { result(sumOf(*this, kNonAllowable)); }
void AgriStatement::summary_of_expenses_totalC_cal() { result(fv("line9960")); }
void AgriStatement::summary_of_expenses_totalD_cal() { result(fv("allowable_expenses_totalD")); }
void AgriStatement::summary_of_expenses_totalE_cal() { result(fv("non_allowable_expenses_totalE")); }
void AgriStatement::total_expenses_cal() {
  result(fv("summary_of_expenses_totalC") + fv("summary_of_expenses_totalD") + fv("summary_of_expenses_totalE"));
}
void AgriStatement::line9968_cal() { result(fv("total_expenses")); }

// A loss is negative from here on. Income of 50000 less expenses of 42000 gives 8000; a line9940
// of 1000 makes subtotal2 7000; adjustments of 500 make line_a 7500; with a share of 0.5, line_b
// and line9944 are 3750.
void AgriStatement::line9969_cal() { result(fv("line9959") - fv("line9968")); }
void AgriStatement::subtotal1_cal() { result(fv("line9969")); }
void AgriStatement::subtotal2_cal() { result(fv("line9969") - fv("line9940")); }
void AgriStatement::inventory_adjustment_total_cal() { result(fv("line9941") + fv("line9942")); }
void AgriStatement::inventory_adjustment_total_1_cal() { result(fv("inventory_adjustment_total")); }
void AgriStatement::line_a_cal() { result(fv("subtotal2") + fv("inventory_adjustment_total_1")); }
void AgriStatement::line_b_cal() {
  const double share = fv("your_share");
  // No share leaves line b at 0; line9944 then takes the whole of line a.
  if (share == 0) return resultText("0");
  result(fv("line_a") * share);
}
// Tests the share and not line_b, because a partner's line b may rightly be 0.
void AgriStatement::line9944_cal() { result(fv("your_share") != 0 ? fv("line_b") : fv("line_a")); }
// Home expenses may bring a profit down to nothing, never make or deepen a loss.
void AgriStatement::line9934_cal() {
  // `share` is an amount here, not a fraction. Without a partnership and with home expenses of
  // 1500: a loss of 500 gets 500 back and ends at 0, while a loss of 2000 gets the full 1500 back
  // and keeps the 500 that arose without them.
  const double share = fv("line9944");
  if (share >= 0 || !ticked("cca")) return resultText("0");
  result(std::min(-share, fv("home_expense")));
}
void AgriStatement::subtotal3_cal() { result(fv("line9944") + fv("line9934")); }
// line9974 comes in after the home expense limit, so it has no effect on line9934.
void AgriStatement::line9946_cal() { result(fv("subtotal3") + fv("line9974")); }
void AgriStatement::net_income_cal() { result(fv("line9946")); }

// Stores nothing through result itself: storeFarmLoss gets the income, the kind of loss and the
// name of the second field.
void AgriStatement::line141_cal() { storeFarmLoss(*this, chosenIncome(), lossKind(), "line141_1"); }
// Only a profit counts, and none of it when the income belongs to a communal organization.
void AgriStatement::only_income_cal() {
  const double v = fv("line141");
  if (v <= 0 || ticked("communalOrg")) return resultText("0");
  result(v);
}
// A loss counts as 0. Unlike only_income, the communalOrg mark makes no difference here.
void AgriStatement::earnedIncome_cal() {
  const double v = fv("line141");
  if (v < 0) return resultText("0");
  result(v);
}
// Filled only for a loss of kind P. The sign is turned and no decimals are kept, so -12000 is
// stored as "12000".
void AgriStatement::line5495_cal() {
  const double net = fv("line9946");
  if (lossKind() != 'P' || net >= 0) return resultText("0");
  resultText(formatFixed(-net, 0));
}

// One amount other than 0 is enough, since a later one may come to 0 while an earlier one does
// not: equal income and expenses leave line9946 at 0 but not line9959. The same four names are
// sources of the filing mark in add_internal_srcs.
bool AgriStatement::hasAmounts() const {
  for (const char* name : {"line9959", "subtotal2", "line_a", "line9946"})
    if (fv(name) != 0) return true;
  return false;
}
void AgriStatement::netfile_cal() {
  // A "no" must be the empty text and not "0", because statement B tests A's mark with empty().
  if (!variant.statementB) return resultText(hasAmounts() ? "1" : "");
  // Statement B files only with statement A.
  resultText(!ftext("netfile", variant.first).empty() && !ftext("netfile1").empty() ? "1" : "");
}
void AgriStatement::netfile1_cal() { resultText(hasAmounts() ? "1" : ""); }
// Linked for statement B alone, in add_cal_srcs; on statement A the province is an entry.
void AgriStatement::province_of_main_farmstead_cal() {
  resultText(ftext("province_of_main_farmstead", variant.first));
}
void AgriStatement::operation_number3_cal() { resultText(ftext("operation_number2")); }
void AgriStatement::operation_number4_cal() { resultText(ftext("operation_number2")); }

// Pairs each field name with its _cal method, for both statements; some names, such as netfile1
// and operation_number3, are fields of B only. A new calculation needs an entry here, a higher
// kFamilyCalcCount and links to its sources.
const std::array<CalcEntry, kFamilyCalcCount>& familyCalcEntries() {
  static const CalcEntry raw[] = {
      CALC(AgriStatement, first_name),
      CALC(AgriStatement, last_name),
      CALC(AgriStatement, SIN),
      CALC(AgriStatement, your_first_name),
      CALC(AgriStatement, your_last_name),
      CALC(AgriStatement, your_PIN),
      CALC(AgriStatement, capitalGain_deduction),
      CALC(AgriStatement, contact_address1),
      CALC(AgriStatement, contact_address2),
      CALC(AgriStatement, line9950),
      CALC(AgriStatement, line9600),
      CALC(AgriStatement, farming_income_totalB),
      CALC(AgriStatement, summary_of_income_totalA),
      CALC(AgriStatement, summary_of_income_totalB),
      CALC(AgriStatement, gross_farming_income),
      CALC(AgriStatement, line9959),
      CALC(AgriStatement, line9960),
      CALC(AgriStatement, allowable_expenses_totalD),
      CALC(AgriStatement, line9819),
      CALC(AgriStatement, line9829),
      CALC(AgriStatement, line9936),
      CALC(AgriStatement, line9896),
      CALC(AgriStatement, non_allowable_expenses_totalE),
      CALC(AgriStatement, summary_of_expenses_totalC),
      CALC(AgriStatement, summary_of_expenses_totalD),
      CALC(AgriStatement, summary_of_expenses_totalE),
      CALC(AgriStatement, total_expenses),
      CALC(AgriStatement, line9968),
      CALC(AgriStatement, line9969),
      CALC(AgriStatement, subtotal1),
      CALC(AgriStatement, subtotal2),
      CALC(AgriStatement, inventory_adjustment_total),
      CALC(AgriStatement, inventory_adjustment_total_1),
      CALC(AgriStatement, line_a),
      CALC(AgriStatement, line_b),
      CALC(AgriStatement, line9944),
      CALC(AgriStatement, line9934),
      CALC(AgriStatement, subtotal3),
      CALC(AgriStatement, line9946),
      CALC(AgriStatement, net_income),
      CALC(AgriStatement, line141),
      CALC(AgriStatement, only_income),
      CALC(AgriStatement, earnedIncome),
      CALC(AgriStatement, line5495),
      CALC(AgriStatement, netfile),
      CALC(AgriStatement, netfile1),
      CALC(AgriStatement, province_of_main_farmstead),
      CALC(AgriStatement, operation_number3),
      CALC(AgriStatement, operation_number4),
  };
  // Checked on the plain array, whose size follows from its entries. A std::array given too few
  // would fill the rest with empty entries and still compile.
  static_assert(std::size(raw) == kFamilyCalcCount);
  // Copied once, on the first call; the reference returned stays good because the array is static.
  static const auto entries = [] {
    std::array<CalcEntry, kFamilyCalcCount> a{};
    std::copy(std::begin(raw), std::end(raw), a.begin());
    return a;
  }();
  return entries;
}

// ---------------------------------------------------------------- the form type

AgriStatements::AgriStatements(Taxpayer& t, std::string_view name, std::string_view number, const Variant& v)
    : FormBase(t, std::string(name), std::string(number)), variant(v) {
  formAlias = v.title;
  copiesStandAlone = true;
}

// Links the eager fields, which exist from the start. Inner fields are linked only once they are
// made.
void AgriStatements::add_cal_srcs() {
  if (variant.statementB)
    add_field_src("province_of_main_farmstead", "province_of_main_farmstead", variant.first);
  links("only_income", {"line141", "communalOrg"});
  // Names all that chosenIncome and lossKind read, on both sides of the reconciliation choice, so
  // that changing the mark, the date or either amount works line141 out again.
  links("line141", {"reconciliation", "line9946", "fiscal_to_month", "fiscal_to_day", "T1139_lineG", "T1139_lineL",
                    "farm_loss_type"});
  links("earnedIncome", {"line141"});
  links("line5495", {"farm_loss_type", "line9946"});
  // The same condition as in AgriStatement::add_fields, so links are not made to fields that do
  // not exist yet.
  if (!internalField) add_internal_srcs();
}

void AgriStatements::add_internal_srcs() {
  const bool b = variant.statementB;
  // The counterpart of sumRows: one source for each row, last included.
  auto rows = [&](std::string_view dest, std::string_view prefix, int first, int last) {
    for (int r = first; r <= last; ++r) add_field_src(dest, std::string(prefix) + std::to_string(r));
  };
  // The counterpart of sumOf, reading the same lists, so a line added to a list is summed and
  // linked together.
  auto lines = [&](std::string_view dest, std::span<const Labelled> from) {
    for (const Labelled& l : from) add_field_src(dest, l.name);
  };
  if (b) {
    // "ID+SIN" means the field SIN of the form ID, as ftext("SIN", "ID") reads it. Where the other
    // form's name is held in variant.first, add_field_src takes it as a third argument.
    links("SIN", {"ID+SIN"});
    links("operation_number3", {"operation_number2"});
    links("operation_number4", {"operation_number2"});
  } else {
    links("first_name", {"ID+first_name"});
    links("last_name", {"ID+last_name"});
    links("SIN", {"ID+SIN"});
    links("contact_address1", {"contact_address"});
    links("contact_address2", {"contact_address"});
  }
  rows("line9950", "commodity_sale_amount", 1, kSaleRows);
  rows("line9600", "other_farming_income_amount", 1, kOtherIncomeRows);
  lines("farming_income_totalB", kOtherIncome);
  links("farming_income_totalB", {"line9600"});
  links("summary_of_income_totalA", {"line9950"});
  links("summary_of_income_totalB", {"farming_income_totalB"});
  links("gross_farming_income", {"summary_of_income_totalA", "summary_of_income_totalB"});
  rows("line9960", "commodity_purchase_amount", 1, kPurchaseRows);
  lines("allowable_expenses_totalD", kAllowable);
  // The mark is a source too, so that clearing motor brings the line back to 0 at once.
  links("line9819", {"motor_expense", "motor_interest", "motor"});
  links("line9829", {"motor_interest", "motor"});
  links("line9936", {"T1175_line_i", "T1175_line_ii", "T1175_areaB_line8", "cca"});
  rows("line9896", "other_non_allowable_expenses_amount", kOtherExpenseFirst, kOtherExpenseLast);
  links("line9896", {"home_expense", "cca"});
  lines("non_allowable_expenses_totalE", kNonAllowable);
  links("summary_of_expenses_totalC", {"line9960"});
  links("summary_of_expenses_totalD", {"allowable_expenses_totalD"});
  links("summary_of_expenses_totalE", {"non_allowable_expenses_totalE"});
  links("total_expenses", {"summary_of_expenses_totalC", "summary_of_expenses_totalD", "summary_of_expenses_totalE"});
  links("line9959", {"gross_farming_income"});
  links("line9968", {"total_expenses"});
  links("line9969", {"line9959", "line9968"});
  links("subtotal1", {"line9969"});
  links("subtotal2", {"line9969", "line9940"});
  links("inventory_adjustment_total", {"line9941", "line9942"});
  links("inventory_adjustment_total_1", {"inventory_adjustment_total"});
  links("line_a", {"subtotal2", "inventory_adjustment_total_1"});
  links("line_b", {"your_share", "line_a"});
  // your_share is a direct source as well, because it decides between line_a and line_b.
  links("line9944", {"your_share", "line_a", "line_b"});
  // home_expense reaches this line twice, directly and through line9896 and the totals to
  // line9944. There is no circle, because line9944 does not read line9934.
  links("line9934", {"line9944", "cca", "home_expense"});
  links("subtotal3", {"line9944", "line9934"});
  links("line9946", {"subtotal3", "line9974"});
  links("net_income", {"line9946"});
  // Linked for both statements, straight to the ID form, as the calculations read it.
  links("your_first_name", {"ID+first_name"});
  links("your_last_name", {"ID+last_name"});
  if (b)
    add_field_src("your_PIN", "participant_id", variant.first);
  else
    links("your_PIN", {"participant_id"});
  links("capitalGain_deduction", {"T1+line254"});
  // On statement B the amounts drive netfile1, and netfile follows from that and from A's mark; on
  // statement A they drive netfile directly.
  const char* mark = b ? "netfile1" : "netfile";
  for (const char* s : {"line9959", "subtotal2", "line_a", "line9946"}) add_field_src(mark, s);
  if (b) {
    // Both marks are sources, so a change on either statement decides again whether B is filed.
    add_field_src("netfile", "netfile", variant.first);
    add_field_src("netfile", "netfile1");
  }
}

}  // namespace qbl::agri
