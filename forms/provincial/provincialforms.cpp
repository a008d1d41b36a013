// The provincial and multiple-jurisdiction forms whose fields the return reads
// today (the 428 final tax lines, the refundable credits totals, the Yukon
// First Nations lines): one form shape, its fields taken from the
// table of what T1 reads (t1feeds.h). A form named after a jurisdiction and
// listed there is built here; one named otherwise ("T1129", "T89") has a file
// of its own.
#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "forms/formkit.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {
namespace {

using FieldTables = std::map<std::string, std::vector<FieldDef>, std::less<>>;

// The credits forms that have a file of their own: no stand-in for them.
constexpr std::string_view kOwnFiles[] = {"BC479", "MB479", "NB(S12)", "ON479", "NT479", "NU479", "YT432", "YT479"};
bool hasOwnFile(std::string_view form) {
  return std::find(std::begin(kOwnFiles), std::end(kOwnFiles), form) != std::end(kOwnFiles);
}

// Each form's fields, in the order of the row's columns.
const FieldTables& fieldTables() {
  static std::deque<std::string> texts;  // names, lines and labels; never moved
  static const FieldTables tables = [] {
    FieldTables t;
    auto text = [](std::string_view s) { return texts.emplace_back(s).c_str(); };
    for (const T1Feeds& j : kT1Feeds) {
      const std::pair<FormField, std::string_view> columns[] = {
          {taxOf(j.code), "tax"},
          {creditsOf(j.code, Variant::Resident), "refundable credits"},
          {j.firstNationsAbatement, ""},
          {j.firstNationsTax, ""},
      };
      for (const auto& [f, usual] : columns) {
        if (f.empty() || !f.form.starts_with(j.code)) continue;
        // A 428 with a row of rates is built whole on the shared engine, the
        // multiple-jurisdiction 428s in Form428MJ.cpp.
        if (familyFormOf(f.form)) continue;
        if (hasOwnFile(f.form)) continue;
        t[std::string(f.form)].push_back(
            {text(f.field), FT_MONEY, text(fieldLabel(j.code, f, usual)), text(f.line()), 1});
      }
    }
    return t;
  }();
  return tables;
}

class ProvincialCopy : public FormData {
 public:
  ProvincialCopy(FormBase& t, std::span<const FieldDef> fields) : FormData(t), fields_(fields) {}
  std::span<const FieldDef> fieldTable() const override { return fields_; }

 private:
  std::span<const FieldDef> fields_;
};

class ProvincialFormType : public FormBase {
 public:
  ProvincialFormType(Taxpayer& t, std::string_view name, std::string_view number)
      : FormBase(t, std::string(name), std::string(number)), fields_(fieldTables().find(name)->second) {}
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<ProvincialCopy>(*this, fields_); }

 private:
  std::span<const FieldDef> fields_;
};

std::unique_ptr<FormBase> makeProvincialForm(Taxpayer& t, std::string_view name, std::string_view number) {
  return std::make_unique<ProvincialFormType>(t, name, number);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const auto& entry : fieldTables()) registerFormType(entry.first, makeProvincialForm);
  return true;
}();

}  // namespace
}  // namespace qbl
