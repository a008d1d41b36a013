/*
 * Turns the tab-separated map files of a data folder into checked rows and feeds them to the
 * hidden forms. Each file is parsed on first request and then served from a cache kept per folder;
 * one mutex covers the caches. A "$name" expression becomes a function pointer while its row is
 * read, so an unknown method fails the load and not a later calculation. MapCopy takes the cached
 * rows into its own table, keeps the pointers by row position, and gives the value methods their
 * readers on the current return.
 */
#include "efile/fieldmaps.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formregistry.h"
#include "engine/taxpayer.h"
#include "engine/severaljurisdictions.h"
#include "forms/formkit.h"

namespace qbl::efile {

// One object for the whole process, with no lock. The value methods of the T1 map only raise the
// two condense flags and never lower them, so the caller has to clear them between rows.
Flags& flags() {
  static Flags f;
  return f;
}

std::string amountText(double v) { return formatFixed(v, 2); }
std::string wholeText(double v) { return formatFixed(v, 0); }

std::span<const ValueMethod> fieldMethods();
std::span<const ValueMethod> sfieldMethods();
std::span<const ValueMethod> condenseMethods();

// The tables sit in the files that define the methods and are reached through functions, so a new
// method needs a line in its own table only.
std::span<const ValueMethod> valueMethods(MapKind kind) {
  switch (kind) {
    case MapKind::Field: return fieldMethods();
    case MapKind::Sfield: return sfieldMethods();
    case MapKind::Condense: return condenseMethods();
  }
  return {};
}

// Scans the table in order, so the first of two equal names wins. The null result is what readRows
// reports as an error and callMethod turns into nullopt.
MethodFn findMethod(MapKind kind, std::string_view name) {
  for (const ValueMethod& m : valueMethods(kind))
    if (m.name == name) return m.fn;
  return nullptr;
}

namespace {

const char* fileName(MapKind kind) {
  switch (kind) {
    case MapKind::Field: return "Field";
    case MapKind::Sfield: return "Sfield";
    case MapKind::Condense: return "Condense";
  }
  return "";
}

// Strips spaces only, not tabs. The early return is needed because a text of nothing but spaces
// has no first position to cut from.
std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Keeps empty pieces: "a", tab, tab, "b" gives three, and a trailing tab gives an empty last one.
// The column counts rely on this, since optional columns may be blank; an empty text still gives
// one piece.
std::vector<std::string> splitOn(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = s.find(sep, at);
    out.emplace_back(s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return out;
    at = end + 1;
  }
}

bool registeredForm(std::string_view name) {
  return std::ranges::any_of(formRegistry(), [&](const FormRegistration& r) { return r.name == name; });
}

// A name of a province list: a registered form, or one the province rule
// reads through another form ("T2203…" and "…479MJ").
bool provinceListName(std::string_view name) {
  if (registeredForm(name)) return true;
  // At least two characters must follow "T2203"; what they are is not checked here.
  if (name.starts_with("T2203") && name.size() >= 7) return true;
  // "ON479MJ" passes when "ON479", its first five characters, is a registered form.
  return name.size() == 7 && name.ends_with("479MJ") && registeredForm(name.substr(0, 5));
}

// Each non-comment line of a shipped map file, with its line number.
template <class Fn>
void eachLine(const std::string& path, const std::string& shown, Fn fn) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw MapError(shown + ": cannot be read");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the number in an error is the one an
    // editor shows.
    ++number;
    // The file is opened in binary mode, so a CRLF ending leaves its CR here; kept, it would
    // become part of the last column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    fn(line, number);
  }
}

// The "Field" file stands for the whole folder. Without it every table is empty and no error is
// raised; with it, any other map file that cannot be opened is a MapError.
bool hasMaps(const std::string& dataDir) {
  std::ifstream probe(dataDir + "/maps/Field");
  return static_cast<bool>(probe);
}

std::vector<MapRow> readRows(const std::string& dataDir, MapKind kind) {
  std::vector<MapRow> rows;
  if (!hasMaps(dataDir)) return rows;
  const std::string shown = std::string("maps/") + fileName(kind);
  eachLine(dataDir + "/" + shown, shown, [&](const std::string& line, int number) {
    const auto bad = [&](const std::string& why) {
      // Always throws, so the checks after a call to bad can rely on the condition it tested.
      throw MapError(shown + " line " + std::to_string(number) + ": " + why);
    };
    const std::vector<std::string> c = splitOn(line, '\t');
    if (c.size() != 3 && c.size() != 6) bad("a row has 3 or 6 columns");
    MapRow r{c[0], c[1], c[2], c.size() == 6 ? c[3] : "", c.size() == 6 ? c[4] : "", c.size() == 6 ? c[5] : ""};
    if (r.code.empty() || !std::isdigit(static_cast<unsigned char>(r.code[0]))) bad("bad code \"" + r.code + "\"");
    static const std::set<std::string, std::less<>> types = {"$", "$/C", "N", "A", "M"};
    if (!types.contains(r.type)) bad("bad type \"" + r.type + "\"");
    if (r.expr.starts_with("$")) {
      const std::string name = trimmed(std::string_view(r.expr).substr(1));
      r.method = findMethod(kind, name);
      if (!r.method) bad("no value method \"" + name + "\"");
    } else if (r.expr.starts_with("(")) {
      // The size test refuses "()", which has both brackets but nothing between them.
      if (!r.expr.ends_with(")") || r.expr.size() < 3) bad("bad expression \"" + r.expr + "\"");
      // "(line101, T1)" splits into "line101" and " T1", hence the trimming of each part. The
      // parts are only checked; the row keeps its expression as written. An expression starting
      // with neither "$" nor "(" is taken unchecked.
      const std::vector<std::string> p = splitOn(std::string_view(r.expr).substr(1, r.expr.size() - 2), ',');
      if (p.size() < 2 || trimmed(p[0]).empty()) bad("bad expression \"" + r.expr + "\"");
      // With "province" in second place, the form names start at the third part and each one must
      // pass the wider province rule.
      if (trimmed(p[1]) == "province") {
        if (p.size() < 3) bad("no form in \"" + r.expr + "\"");
        for (std::size_t i = 2; i < p.size(); ++i)
          if (!provinceListName(trimmed(p[i]))) bad("unregistered form \"" + trimmed(p[i]) + "\"");
      } else {
        if (p.size() != 2) bad("bad expression \"" + r.expr + "\"");
        if (!registeredForm(trimmed(p[1]))) bad("unregistered form \"" + trimmed(p[1]) + "\"");
      }
    }
    for (const MapRow& seen : rows)
      if (seen.code == r.code) bad("code " + r.code + " twice");
    rows.push_back(std::move(r));
  });
  // The row count has to stay below kNetfileRows; a file with exactly that many rows is refused
  // too.
  if (rows.size() >= static_cast<std::size_t>(FormDataSFD::kNetfileRows))
    throw MapError(shown + ": more rows than the table holds");
  return rows;
}

// The mutex is not recursive: code that runs while a cache is being filled must not call mapRows,
// mjFields or headerTable.
std::mutex& loadLock() {
  static std::mutex m;
  return m;
}

}  // namespace

const std::vector<MapRow>& mapRows(const std::string& dataDir, MapKind kind) {
  static std::map<std::pair<std::string, int>, std::vector<MapRow>> cache;
  std::lock_guard lock(loadLock());
  const auto key = std::make_pair(dataDir, static_cast<int>(kind));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Entries of a std::map stay in place when others are added and none is erased, so the returned
  // reference remains valid. If readRows throws, nothing is stored and the next call reads the
  // file again.
  return cache.emplace(key, readRows(dataDir, kind)).first->second;
}

const std::vector<MJRow>& mjFields(const std::string& dataDir) {
  static std::map<std::string, std::vector<MJRow>> cache;
  std::lock_guard lock(loadLock());
  if (auto it = cache.find(dataDir); it != cache.end()) return it->second;
  std::vector<MJRow> rows;
  if (hasMaps(dataDir)) {
    eachLine(dataDir + "/maps/MJFields", "maps/MJFields", [&](const std::string& line, int number) {
      const std::vector<std::string> c = splitOn(line, '\t');
      // A row is a two-character code and eight numbers of exactly four digits; the loop stops at
      // the first column that fails.
      bool ok = c.size() == 9 && c[0].size() == 2;
      for (std::size_t i = 1; ok && i < c.size(); ++i)
        ok = c[i].size() == 4 && c[i].find_first_not_of("0123456789") == std::string::npos;
      if (!ok) throw MapError("maps/MJFields line " + std::to_string(number) + ": a jurisdiction and eight lines");
      MJRow r{c[0], {}};
      std::copy(c.begin() + 1, c.end(), r.lines.begin());
      rows.push_back(std::move(r));
    });
  }
  return cache.emplace(dataDir, std::move(rows)).first->second;
}

namespace {
const std::map<std::string, std::string, std::less<>>& headerTable(const std::string& dataDir) {
  static std::map<std::string, std::map<std::string, std::string, std::less<>>> cache;
  std::lock_guard lock(loadLock());
  if (auto it = cache.find(dataDir); it != cache.end()) return it->second;
  std::map<std::string, std::string, std::less<>> table;
  if (hasMaps(dataDir)) {
    eachLine(dataDir + "/maps/header", "maps/header", [&](const std::string& line, int number) {
      const std::vector<std::string> c = splitOn(line, '\t');
      if (c.size() != 2 || c[0].empty())
        throw MapError("maps/header line " + std::to_string(number) + ": a name and a value");
      // A repeated name overwrites the earlier value, unlike a repeated code in the row maps,
      // which is an error.
      table[c[0]] = c[1];
    });
  }
  return cache.emplace(dataDir, std::move(table)).first->second;
}
}  // namespace

std::string headerConstant(const std::string& dataDir, std::string_view name) {
  const auto& t = headerTable(dataDir);
  const auto it = t.find(name);
  return it == t.end() ? std::string() : it->second;
}

void checkMaps(const std::string& dataDir) {
  for (MapKind k : {MapKind::Field, MapKind::Sfield, MapKind::Condense}) mapRows(dataDir, k);
  mjFields(dataDir);
  headerTable(dataDir);
}

// ---- the map copy

void MapCopy::add_netfile_fields() {
  // Starts from zero, so that a second call replaces the rows instead of adding to them.
  fieldCount = 0;
  methods_.clear();
  for (const MapRow& r : mapRows(eng().dataDir(), kind_)) {
    add_netfile_field(r.code, r.type, r.expr, r.mandatory, r.message, r.location);
    // Pushed for field expressions too, as null, to keep methods_ in step with the map rows that
    // methodOf indexes.
    methods_.push_back(r.method);
  }
}

MethodFn MapCopy::methodOf(int row) const {
  return row >= 0 && row < static_cast<int>(methods_.size()) ? methods_[static_cast<std::size_t>(row)] : nullptr;
}

// nullopt means that the map has no such method; a method that ran and gave an empty text returns
// "".
std::optional<std::string> MapCopy::callMethod(std::string_view name) {
  if (MethodFn fn = findMethod(kind_, name)) return fn(*this);
  return std::nullopt;
}

std::string MapCopy::text(std::string_view field, std::string_view form) const {
  const Value v = getStringValue(field, form);
  // A numeric zero reads as empty, so filled() is false for a field holding 0.
  if (v.isNum()) return v.num == 0 ? std::string() : formatF(v.num);
  return v.text;
}

double MapCopy::sum(std::string_view field, std::string_view form) const {
  return eng().getFieldSumValue(field, form);
}
double MapCopy::count(std::string_view field, std::string_view form) const {
  return eng().getFieldCountValue(field, form);
}
double MapCopy::maxOf(std::string_view field, std::string_view form) const {
  return eng().getFieldMaxValue(field, form);
}

std::string MapCopy::province() const {
  const Value v = getStringValue("dec31_province_internal", "ID");
  // A value that is not text gives "", which then fails every comparison with a province code.
  return v.isText() ? v.text : std::string();
}

bool MapCopy::multipleJurisdictions() const { return filesInSeveralJurisdictions(eng(), eng().currTaxpayer); }

double MapCopy::numIfForm(std::string_view field, std::string_view form) const {
  // The form is looked up first because its name may be built from a province code and be absent
  // from the return.
  return eng().current().form(form) ? getRoundValue(field, form) : 0;
}

namespace {

// One copy, no page, never printed; the rows come from the shipped files
// ("Sfield", which also has fields of its own, is in sfield.cpp).
template <MapKind K>
class RowMap : public MapCopy {
 public:
  // The kind is fixed by the type, so the copies of each form take rows and methods from their own
  // map.
  explicit RowMap(FormBase& p) : MapCopy(p, K) {}
};

class FormFields : public FormTypeOf<RowMap<MapKind::Field>> {
 public:
  using FormTypeOf::FormTypeOf;
};
class FormCondenses : public FormTypeOf<RowMap<MapKind::Condense>> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace
}  // namespace qbl::efile

namespace qbl {
using efile::FormCondenses;
using efile::FormFields;
QBL_REGISTER_FORM("Field", FormFields);
QBL_REGISTER_FORM("Condense", FormCondenses);
}  // namespace qbl
