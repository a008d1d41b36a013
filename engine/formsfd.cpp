/*
 * Fills and reads the row tables a copy carries, and answers value lookups on other forms.
 * Declaring the fields empties all three tables and then runs the filling overrides, whose adders
 * share one bounded append; the cell readers share one bounds-checked lookup. The value readers go
 * from a return to a form, a copy and a field, and fall back to a default where a step finds
 * nothing.
 */
#include "engine/formsfd.h"

#include <iostream>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"

namespace qbl {

namespace {
// Readers return a reference, so a cell outside the table needs a string that outlives the call.
const std::string kEmpty;

// The tables grow as rows are added, up to their capacity: most copies file
// a few dozen rows, and many copies none.
template <std::size_t N>
bool addRow(std::vector<std::array<std::string, N>>& table, std::size_t capacity, int& count,
            std::array<std::string_view, N> cells, const char* what) {
  // The count is public and signed, so a negative one is turned away before the cast below makes
  // it a huge index. With a capacity of 600, count 599 still takes the last row and 600 is
  // refused, leaving table and count unchanged.
  if (count < 0 || count >= static_cast<int>(capacity)) {
    // A form's rows outgrew the table: refuse rather than write past it.
    std::cerr << "qbl: " << what << " table full, row " << cells[0] << " refused\n";
    return false;
  }
  const auto at = static_cast<std::size_t>(count);
  // Where a filler has set the count back to 0, rows already there are overwritten in place; the
  // table grows only past its end.
  if (at >= table.size()) table.resize(at + 1);
  auto& row = table[at];
  for (std::size_t i = 0; i < N; ++i) row[i].assign(cells[i]);
  ++count;
  return true;
}

template <std::size_t N>
const std::string& cellOf(const std::vector<std::array<std::string, N>>& table, int row, int column) {
  // Bounded by the rows the table holds, not by the count.
  if (row < 0 || row >= static_cast<int>(table.size()) || column < 0 || column >= static_cast<int>(N))
    return kEmpty;
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}
}  // namespace

FormDataSFD::FormDataSFD(FormBase& p) : FormData(p) {}

void FormDataSFD::resetTables() {
  // A row not added reads as empty cells.
  netfileFields_.clear();
  commoditySaleFields_.clear();
  commodityPurchaseFields_.clear();
  fieldCount = commoditySaleCount = commodityPurchaseCount = 0;
}

void FormDataSFD::add_fields() {
  FormData::add_fields();
  // Emptying first keeps a shorter refill from leaving rows of an earlier one readable behind it.
  resetTables();
  add_netfile_fields();
  add_commodity_sale_fields();
  add_commodity_purchase_fields();
}

bool FormDataSFD::add_netfile_field(std::string_view code, std::string_view type, std::string_view valueExpr,
                                    std::string_view mandatory, std::string_view message,
                                    std::string_view location) {
  return addRow<kNetfileColumns>(netfileFields_, kNetfileRows, fieldCount,
                                 {code, type, valueExpr, mandatory, message, location}, "e-file field");
}

bool FormDataSFD::add_commodity_sale_field(std::string_view code, std::string_view type,
                                           std::string_view valueExpr) {
  return addRow<kCommodityColumns>(commoditySaleFields_, kCommodityRows, commoditySaleCount,
                                   {code, type, valueExpr}, "commodity sale");
}

bool FormDataSFD::add_commodity_purchase_field(std::string_view code, std::string_view type,
                                               std::string_view valueExpr) {
  return addRow<kCommodityColumns>(commodityPurchaseFields_, kCommodityRows, commodityPurchaseCount,
                                   {code, type, valueExpr}, "commodity purchase");
}

const std::string& FormDataSFD::netfileCell(int row, int column) const {
  return cellOf(netfileFields_, row, column);
}
const std::string& FormDataSFD::saleCell(int row, int column) const {
  return cellOf(commoditySaleFields_, row, column);
}
const std::string& FormDataSFD::purchaseCell(int row, int column) const {
  return cellOf(commodityPurchaseFields_, row, column);
}

namespace {
// The form type read by a field map's value reader: the given return, else the current one.
const FormBase* readForm(const Engine& e, std::string_view form, std::optional<int> ret) {
  const int r = ret.value_or(e.currTaxpayer);
  // The engine is asked only for return 0 or 1; another index reads as a missing form.
  if (r < 0 || r > 1) return nullptr;
  return e.tp(r).form(form);
}
}  // namespace

double FormDataSFD::getRoundValue(std::string_view field, std::string_view form, std::optional<int> copy,
                                  std::optional<int> ret) const {
  const FormBase* t = readForm(eng(), form, ret);
  if (!t || t->internalField) return 0;
  const FormData* c = t->copy(copy.value_or(0));
  const FieldData* f = c ? c->field(field) : nullptr;
  return f ? f->fieldRoundValue().asNumber() : 0;
}

Value FormDataSFD::getStringValue(std::string_view field, std::string_view form, std::optional<int> copy,
                                  std::optional<int> ret) const {
  const FormBase* t = readForm(eng(), form, ret);
  if (!t || t->internalField) return Value::str("");
  const FormData* c = t->copy(copy.value_or(0));
  const FieldData* f = c ? c->field(field) : nullptr;
  // A missing copy ends here too, and so gives null rather than the empty text of a missing form.
  return f ? f->fieldValue() : Value::null();
}

double FormDataSFD::roundSumValue(std::string_view field, std::string_view form) const {
  // Starts from this copy's own return, so the engine's current one has no bearing, unlike in the
  // two readers above.
  const FormBase* t = form.empty() ? parent : taxpayer().form(form);
  double sum = 0;
  if (t)
    for (const FormData* c : t->formDatas)
      if (const FieldData* f = c->field(field)) sum += f->fieldValue().asNumber();
  return sum;
}

}  // namespace qbl
