// A copy that carries, besides its fields, the table of how it is reported to
// the CRA (one row per reported line) and the AgriStability/AgriInvest
// commodity tables; with the value readers the e-file field maps call.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formdata.h"

namespace qbl {

class FormDataSFD : public FormData {
 public:
  static constexpr int kNetfileRows = 600;
  static constexpr int kCommodityRows = 100;
  static constexpr int kNetfileColumns = 6;  // code, type, value expression, mandatory mark, message, location
  static constexpr int kCommodityColumns = 3;  // code, type, value expression

  explicit FormDataSFD(FormBase& parent);

  // Declares the fields, then fills the tables afresh by the three filling
  // operations below. Overrides call it first, as for every copy.
  void add_fields() override;

  // Filling: each deriving copy overrides what it needs; every override sets
  // its table's count to 0 and then adds its rows in order.
  virtual void add_netfile_fields() {}
  virtual void add_commodity_sale_fields() {}
  virtual void add_commodity_purchase_fields() {}

  // Add one row after the rows in use. A full table refuses the row (false):
  // the capacity is never written past.
  bool add_netfile_field(std::string_view code, std::string_view type, std::string_view valueExpr,
                         std::string_view mandatory, std::string_view message, std::string_view location);
  bool add_netfile_field(std::string_view code, std::string_view type, std::string_view valueExpr) {
    return add_netfile_field(code, type, valueExpr, "", "", "");
  }
  bool add_commodity_sale_field(std::string_view code, std::string_view type, std::string_view valueExpr);
  bool add_commodity_purchase_field(std::string_view code, std::string_view type, std::string_view valueExpr);

  int fieldCount = 0;
  int commoditySaleCount = 0;
  int commodityPurchaseCount = 0;

  // Reading by row (from 0). A row or column outside the table reads "".
  const std::string& getNetfileFieldName(int row) const { return netfileCell(row, 0); }
  const std::string& getNetfileFieldType(int row) const { return netfileCell(row, 1); }
  const std::string& getNetfileFieldValueType(int row) const { return netfileCell(row, 2); }
  const std::string& netfileCell(int row, int column) const;
  const std::string& getCommoditySaleFieldName(int row) const { return saleCell(row, 0); }
  const std::string& getCommoditySaleFieldType(int row) const { return saleCell(row, 1); }
  const std::string& getCommoditySaleFieldValueType(int row) const { return saleCell(row, 2); }
  const std::string& saleCell(int row, int column) const;
  const std::string& getCommodityPurchaseFieldName(int row) const { return purchaseCell(row, 0); }
  const std::string& getCommodityPurchaseFieldType(int row) const { return purchaseCell(row, 1); }
  const std::string& getCommodityPurchaseFieldValueType(int row) const { return purchaseCell(row, 2); }
  const std::string& purchaseCell(int row, int column) const;

  // Value readers of the field maps. The return is the current one unless
  // given; the copy is 0 unless given. A form whose inner fields are not built
  // yet reads 0 / "" and is not built by reading.
  // The field's rounded value as a number; 0 for a missing form or field.
  double getRoundValue(std::string_view field, std::string_view form, std::optional<int> copy = {},
                       std::optional<int> ret = {}) const;
  // The field's value (number or text); "" for a missing form, nothing for a missing field.
  Value getStringValue(std::string_view field, std::string_view form, std::optional<int> copy = {},
                       std::optional<int> ret = {}) const;
  // The field's value summed over every copy of the form (this copy's own form
  // type when none is named) in the return that owns this copy, to the cent.
  double roundSumValue(std::string_view field, std::string_view form = {}) const;

 private:
  void resetTables();
  std::vector<std::array<std::string, kNetfileColumns>> netfileFields_;
  std::vector<std::array<std::string, kCommodityColumns>> commoditySaleFields_;
  std::vector<std::array<std::string, kCommodityColumns>> commodityPurchaseFields_;
};

}  // namespace qbl
