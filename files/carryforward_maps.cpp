// The statements carried forward field by field through the ".car" maps, and
// the maps shipped for them.
//
// A map line is "field|code|column3": code 0 copies the field, 1 copies a year
// (or count) plus one, 2 copies the field into the field named in column 3
// (a closing balance into this year's opening one), 3 writes column 3 itself.
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/engine.h"
#include "engine/leftempty.h"
#include "files/carryforward.h"
#include "files/returnlist.h"

namespace qbl {

// Carries last year's statement copies into this year's forms by running line-based maps, and
// builds the text of those maps. The builders fill a MapText and carMapText picks the builder, but
// setSelfEmployValues reads its maps from the map folder, so a changed field list here carries
// nothing new until the file in that folder changes too. That step walks this table in order,
// claims a target copy for each prior copy and runs the map's lines on it. T2032, T2124 and T2125
// share one target form, kept apart by keys that begin with the prior form's name.
const std::array<CarMapForm, 10> kCarMapForms = {{
    {"T776", "T776"},
    {"T1163", "T1163"},
    {"T1164", "T1164"},
    {"T1273", "T1273"},
    {"T1274", "T1274"},
    {"T2032", "T2125"},
    {"T2042", "T2042"},
    {"T2121", "T2121"},
    {"T2124", "T2125"},
    {"T2125", "T2125"},
}};

// ---------------------------------------------------------------- the shipped maps

namespace {

// Names and texts go in unchecked: a bar or line break inside one would shift the columns or split
// the line when setSelfEmployValues reads the map back. The adders return the object so that calls
// chain.
class MapText {
 public:
  explicit MapText(std::string_view title) { line("# " + std::string(title)); }
  MapText& copy(std::initializer_list<const char*> fields) {
    for (const char* f : fields) line(std::string(f) + "|0");
    return *this;
  }
  // Rows 1..n of each prefix.
  MapText& copyRows(std::initializer_list<const char*> prefixes, int n) {
    // The row is the outer loop, so a row's fields stay together: areaA_class_number1, rate1,
    // areaA_class_number2, rate2.
    for (int i = 1; i <= n; ++i)
      for (const char* p : prefixes) line(std::string(p) + std::to_string(i) + "|0");
    return *this;
  }
  MapText& nextYear(std::initializer_list<const char*> fields) {
    // Suits only fields that start with a whole number, since the reader adds one to the leading
    // number and writes nothing when it is 0.
    for (const char* f : fields) line(std::string(f) + "|1");
    return *this;
  }
  MapText& move(const char* from, const char* to) {
    // The first name is looked up in last year's copy, the second in this year's:
    // "line8500|2|line8300".
    line(std::string(from) + "|2|" + to);
    return *this;
  }
  MapText& moveRows(const char* from, const char* to, int n) {
    // Both names take the same number, so end_UCC3 goes to start_UCC3. The strings built for the
    // call last until move() returns, and by then their text has been copied.
    for (int i = 1; i <= n; ++i)
      move((std::string(from) + std::to_string(i)).c_str(), (std::string(to) + std::to_string(i)).c_str());
    return *this;
  }
  MapText& fixed(const char* field, const char* text) {
    line(std::string(field) + "|3|" + text);
    return *this;
  }
  MapText& comment(std::string_view text) {
    line("# " + std::string(text));
    return *this;
  }
  // Returns a copy because carMapText calls this on temporaries that are gone at the end of the
  // statement.
  std::string str() const { return text_; }

 private:
  void line(const std::string& l) { text_ += l + "\r\n"; }
  std::string text_;
};

// Last year's business or professional statement into this year's T2125.
MapText businessMap(std::string_view title) {
  // Shared by the T2032, T2124 and T2125 maps, so a field added here reaches the three of them.
  // part1, part2 and line_in_T1 are treated differently by each and are added in carMapText.
  MapText m(title);
  m.comment("identification");
  m.copy({"employer_id",
          "communalOrg",
          "business_name",
          "business_number",
          "business_address",
          "city",
          "postal_code",
          "main_product",
          "industry_code",
          "tax_shelter_id_number",
          "partnership_id_number",
          "percentage_of_partnership",
          "person_preparing_form",
          "accounting_method_cash",
          "accounting_method_accrual",
          "website_number",
          "url1",
          "url2",
          "url3",
          "url4",
          "url5",
          "website_percentage"});
  m.comment("fiscal period: the same dates one year later");
  m.copy({"fiscal_from_month", "fiscal_from_day", "fiscal_to_month", "fiscal_to_day"});
  m.nextYear({"fiscal_from_year", "fiscal_to_year"});
  m.comment("partners");
  for (int i = 1; i <= 8; ++i) {
    const std::string p = "partner" + std::to_string(i);
    // The pointer from c_str() is good only to the end of this statement; copy() has put the name
    // into the text by then.
    for (const char* f : {"_first_name", "_last_name", "_percentage", "_address"}) m.copy({(p + f).c_str()});
  }
  m.comment("closing inventory and undepreciated capital cost open this year");
  m.move("line8500", "line8300");
  m.copyRows({"areaA_class_number", "rate"}, 8);
  // The row count matches the class numbers and rates copied above, so each opening balance lands
  // beside its own class. Moves read last year's file and write this year's copy, so the order of
  // these lines does not affect the amounts.
  m.moveRows("end_UCC", "start_UCC", 8);
  return m;
}

MapText rentalMap() {
  MapText m("Rental statement T776 into T776");
  m.comment("identification");
  m.copy({"business_name", "from_month", "from_day", "to_month", "to_day", "accounting_method_cash",
          "accounting_method_accrual", "partnership_id_number", "person_preparing_form", "postal_code",
          "business_address", "address_of_person_preparing_form", "tax_shelter_id_number", "account_number",
          "business_number", "percentage_of_partnership"});
  m.nextYear({"from_year", "to_year"});
  m.comment("co-owners and partners");
  for (int i = 1; i <= 8; ++i) {
    const std::string p = "partner" + std::to_string(i);
    for (const char* f : {"_first_name", "_last_name", "_percentage"}) m.copy({(p + f).c_str()});
  }
  m.comment("properties");
  for (int i = 1; i <= 3; ++i) {
    const std::string p = "property" + std::to_string(i);
    for (const char* f : {"_address", "_postal_code", "_number_of_units"}) m.copy({(p + f).c_str()});
  }
  m.comment("undepreciated capital cost opens this year");
  m.copyRows({"areaA_class_number", "areaA_rate"}, 4);
  m.moveRows("areaA_end_UCC", "areaA_start_UCC", 4);
  return m;
}

MapText farmingMap() {
  MapText m("Farming statement T2042 into T2042");
  m.comment("identification");
  m.copy({"farm_name",
          "farm_address",
          "industry_code",
          "main_product",
          "township",
          "postal_code",
          "tax_shelter_id_number",
          "partnership_id_number",
          "person_preparing_form",
          "business_number",
          "percentage_of_partnership",
          "accounting_method_cash",
          "accounting_method_accrual",
          "website_number",
          "url1",
          "url2",
          "url3",
          "url4",
          "url5",
          "website_percentage",
          "fiscal_from_month",
          "fiscal_from_day"});
  m.nextYear({"fiscal_from_year", "fiscal_to_year"});
  m.comment("partners");
  for (int i = 1; i <= 8; ++i) {
    const std::string p = "partner" + std::to_string(i);
    for (const char* f : {"_first_name", "_last_name", "_percentage", "_address"}) m.copy({(p + f).c_str()});
  }
  m.comment("undepreciated capital cost opens this year");
  m.copyRows({"areaA_partXI_class_number", "areaA_partXI_rate"}, 6);
  m.moveRows("areaA_partXI_end_UCC", "areaA_partXI_start_UCC", 6);
  return m;
}

MapText fishingMap() {
  MapText m("Fishing statement T2121 into T2121");
  m.comment("identification");
  m.copy({"boat_name",
          "CFV_licence",
          "industry_code",
          "main_species",
          "city_province",
          "postal_code",
          "partnership_id_number",
          "person_preparing_form1",
          "person_preparing_form2",
          "person_preparing_form3",
          "tax_shelter_id_number",
          "business_number",
          "percentage_of_partnership",
          "accounting_method_cash",
          "accounting_method_accrual",
          "website_number",
          "url1",
          "url2",
          "url3",
          "url4",
          "url5",
          "website_percentage",
          "fiscal_from_month",
          "fiscal_from_day"});
  m.nextYear({"fiscal_from_year", "fiscal_to_year"});
  m.comment("undepreciated capital cost opens this year");
  m.copyRows({"areaA_class_number", "areaA_rate"}, 6);
  m.moveRows("areaA_end_UCC", "areaA_start_UCC", 6);
  return m;
}

// AgriStability and AgriInvest statements A and B (harmonized or not).
MapText agriMap(std::string_view title, bool statementA, bool harmonized) {
  // Two switches give four maps: T1163 is statement A, T1164 is B, T1273 is A harmonized and T1274
  // is B harmonized.
  MapText m(title);
  m.comment("farm identification");
  m.copy({"communalOrg", "farm_loss_type", "farm_name", "business_number", "address", "postal_code",
          "sole_proprietorship", "partnership", "method_of_accounting", "fiscal_from_month", "fiscal_from_day",
          "fiscal_to_month", "fiscal_to_day", "member_of_feeder_association", "corp_share_landlord",
          "corp_share_tenant"});
  m.nextYear({"fiscal_from_year", "fiscal_to_year"});
  if (statementA) {
    m.comment("participant and contact");
    m.copy({"province_of_main_farmstead", "participant_id", "telephone_day", "telephone_night", "fax", "contact_person",
            "contact_first_name", "contact_last_name", "contact_business_name", "contact_address", "contact_address1",
            "contact_address2", "contact_city", "contact_province", "contact_postal_code", "contact_telephone_day",
            "contact_fax", "industry_code"});
    // A count takes the same code as a year: 12 becomes 13.
    m.nextYear({"number_of_years_farm"});
  } else {
    m.copy({"operation_number2"});
  }
  if (harmonized) {
    m.copy({"partnership_number", "your_share"});
    m.copyRows({"contract_number"}, 6);
  }
  m.comment("partners");
  for (int i = 1; i <= 8; ++i) {
    const std::string p = std::to_string(i);
    // The number sits inside these names, as in partner3_first_name, so copyRows, which puts it at
    // the end, cannot build them.
    m.copy({("partner" + p + "_first_name").c_str(), ("partner" + p + "_last_name").c_str()});
    if (harmonized)
      m.copy({("corporation" + p + "_name").c_str(), ("partner" + p + "_share").c_str(),
              ("partner" + p + "_PIN").c_str()});
  }
  return m;
}

}  // namespace

// Has a branch for each prior form in kCarMapForms; another name gives an empty text. The target
// named in a title is only a comment in the map, as the real target comes from the table.
std::string carMapText(std::string_view priorForm) {
  if (priorForm == "T776") return rentalMap().str();
  if (priorForm == "T1163") return agriMap("AgriStability statement A T1163 into T1163", true, false).str();
  if (priorForm == "T1164") return agriMap("AgriStability statement B T1164 into T1164", false, false).str();
  if (priorForm == "T1273") return agriMap("Harmonized AgriStability statement A T1273 into T1273", true, true).str();
  if (priorForm == "T1274") return agriMap("Harmonized AgriStability statement B T1274 into T1274", false, true).str();
  // part2 is set to X whatever last year's copy holds, while the T2125 map copies its part fields
  // from that copy.
  if (priorForm == "T2032") return businessMap("Professional activities T2032 into T2125").fixed("part2", "X").str();
  if (priorForm == "T2042") return farmingMap().str();
  if (priorForm == "T2121") return fishingMap().str();
  if (priorForm == "T2124")
    return businessMap("Business activities T2124 into T2125").fixed("part1", "X").fixed("line_in_T1", "135").str();
  if (priorForm == "T2125")
    return businessMap("Business or professional activities T2125 into T2125")
        .copy({"part1", "part2", "line_in_T1"})
        .str();
  return {};
}

// ---------------------------------------------------------------- applying a map

namespace {

// Empty columns are kept, so "a||b" gives three, and a line without a bar gives itself as the one
// column. The columns are views into the line and last only as long as its text.
std::vector<std::string_view> splitBars(std::string_view line) {
  std::vector<std::string_view> cols;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find('|', start);
    cols.push_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return cols;
    start = bar + 1;
  }
}

}  // namespace

// A value last year's file holds, even empty, is carried; a field it does
// not hold keeps this year's starting value (its line on the T1, its period),
// and any other field is emptied as before.
void CarryForwardSteps::carryHeld(CarryForward& cf, const std::optional<std::string>& held, std::string_view field,
                                  std::string_view form, int copy, const std::string& key) {
  // None and an empty text differ here: a stored empty value goes on to replace the starting
  // value, an absent one does not. Going through leaveAsItIs rather than just returning marks the
  // field, so the next carry-forward can tell whether it was typed since.
  if (!held) {
    const FieldData* target = cf.e_.findField(field, form, copy, cf.e_.currTaxpayer);
    if (target && target->hasStartingValue()) return cf.leaveAsItIs(field, form, copy, key);
  }
  // An absent value becomes an empty text, which clears what an earlier carry-forward left in the
  // same copy.
  cf.store(held.value_or(std::string()), field, form, copy, &key);
}

namespace {

// A file that cannot be opened gives the same empty text as an empty file. The caller then has no
// lines to run, yet it still claims the copies.
std::string readMap(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

void CarryForwardSteps::setSelfEmployValues(CarryForward& cf, int n) {
  Engine& e = cf.e_;
  const ReturnFileValues& v = *cf.v_;
  const int cur = e.currTaxpayer;
  for (const CarMapForm& m : kCarMapForms) {
    // By the place each copy takes when the file is opened: an empty one was
    // not stored.
    cf.notePastPlaces(m.prior, n);
    // These are places, not positions in the list: places 1 and 3 give the keys "T2124#1" and
    // "T2124#3". The key must come out the same on a later run to find the same copy again.
    const std::vector<int> copies = v.copyPlaces(m.prior, n);
    if (copies.empty()) continue;
    const std::string text = readMap(cf.mapFolder + "/" + m.prior + ".car");
    for (const int j : copies) {
      // Each of last year's copies keeps its own copy this year.
      const std::string key = std::string(m.prior) + "#" + std::to_string(j);
      FormData* target = cf.claimCopy(key, m.target);
      if (!target) continue;
      // This year's copy number need not equal j. Reads go by m.prior and j, writes by m.target
      // and b.
      const int b = target->copyIndex();
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Lets a last line without a line end still be run.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // A CR left on would make the code "0\r" match nothing and would end a column 3 field
        // name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank test comes first, so front() is not reached on an empty line. A # marks a
        // comment only as the very first character.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
        const auto cols = splitBars(line);
        if (cols.size() < 2) continue;
        const std::string field(cols[0]);
        const std::string_view code = cols[1];
        // A prior amount the editor would refuse in its field this year leaves
        // that field as it was.
        const auto judged = [&](std::string_view now, const std::string& text) {
          // The judge is this year's field, so a closing balance has to suit the opening field it
          // goes to.
          FieldData* judge = e.findField(now, m.target, b, cur);
          return cf.judged(text, judge, judge);
        };
        // A value holding an element leaves its field as it was, named; so
        // does one the editor refuses there. Typed since, it is the preparer's.
        const std::string_view into = code == "2" && cols.size() >= 3 ? cols[2] : std::string_view(field);
        // For code 2 the field left is the one in column 3: a refused end_UCC3 leaves start_UCC3
        // as it was.
        const auto leave = [&] { cf.leaveAsItIs(into, m.target, b, key); };
        // Code 3 is not tested because it reads nothing from last year's file.
        if ((code == "0" || code == "1" || code == "2") && !cf.readable(field, m.prior, j, n)) {
          leave();
          continue;
        }
        if (code == "0") {
          std::optional<std::string> held = v.heldValue(field, m.prior, j, n, m.target);
          // The judged text replaces the raw one, so what is stored is in the form this year's
          // field takes. An absent value skips the judging and reaches carryHeld as none.
          if (held && !(held = judged(field, *held))) {
            leave();
            continue;
          }
          carryHeld(cf, held, field, m.target, b, key);
        } else if (code == "1") {
          // Last year's year, judged before it is counted on.
          const std::optional<std::string> prior = judged(field, v.value(field, m.prior, j, n, m.target));
          if (!prior) {
            leave();
            continue;
          }
          const long long year = leadingInt(*prior);
          // "2023" is stored as "2024". A year that reads as 0 is skipped, since counting on would
          // store "1"; the field then keeps what it holds.
          if (year != 0) cf.store(std::to_string(year + 1), field, m.target, b, &key);
        } else if (code == "2" && cols.size() >= 3) {
          std::optional<std::string> held = v.heldValue(field, m.prior, j, n, m.target, cols[2]);
          // Read under the name in column 1 but judged and stored under the name in column 3.
          if (held && !(held = judged(cols[2], *held))) {
            leave();
            continue;
          }
          carryHeld(cf, held, cols[2], m.target, b, key);
        } else if (code == "3" && cols.size() >= 3) {
          // The map's own text is stored without being judged, but the key still goes along, so a
          // value typed on the carried copy is kept.
          cf.store(std::string(cols[2]), field, m.target, b, &key);
        }
      }
    }
  }
}

}  // namespace qbl
