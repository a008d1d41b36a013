// Form "T7DR(A)": the remittance voucher. Repeats the person's name, address
// and SIN from "ID" in capitals, and the balance owing from the T1, for
// printing at the voucher's print positions.
#include <string>
#include <string_view>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"first_name", FT_TEXT, "First name", "", 1, ST_NAME},
    {"last_name", FT_TEXT, "Last name", "", 1, ST_NAME},
    {"address", FT_TEXT, "Address", "", 1, ST_STREET},
    {"POBox", FT_TEXT, "PO Box, RR", "", 1},
    {"city", FT_TEXT, "City", "", 1, ST_CITY},
    {"prov", FT_TEXT, "Province or territory", "", 1},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE},
    {"SIN", FT_TEXT, "Social insurance number", "", 1},
    {"amount", FT_MONEY, "Amount paid", "", 1},
};

// The voucher's address line holds 30 characters.
constexpr std::size_t kAddressWidth = 30;

// Upper case of ASCII and of the Latin letters of French and other names
// (U+00E0-U+00FE, U+00FF, U+0153), which the voucher prints as well.
std::string upper(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7) {  // à..þ but ÷
      out += static_cast<char>(c);
      out += static_cast<char>(next - 0x20);
      ++i;
    } else if (c == 0xC3 && next == 0xBF) {  // ÿ -> Ÿ
      out += "\xC5\xB8";
      ++i;
    } else if (c == 0xC5 && next == 0x93) {  // œ -> Œ
      out += "\xC5\x92";
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The first `width` characters (UTF-16 units, as the editor counts them),
// never splitting a character.
std::string firstCharacters(std::string_view s, std::size_t width) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    const std::size_t u = len == 4 ? 2 : 1;
    if (units + u > width) break;
    units += u;
    i += len;
  }
  return std::string(s.substr(0, std::min(i, s.size())));
}

class FormT7DR_A_ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // Printed on its own only, never in the print runs.
  int printNum() override { return -1; }

  void first_name_cal() { resultText(upper(ftext("first_name", "ID"))); }
  void last_name_cal() { resultText(upper(ftext("last_name", "ID"))); }
  void address_cal() { resultText(firstCharacters(upper(ftext("street", "ID")), kAddressWidth)); }
  void POBox_cal() {
    std::string s;
    if (const std::string box = ftext("PO_box", "ID"); !box.empty()) s += "P.O. Box " + box;
    if (const std::string rr = ftext("RR", "ID"); !rr.empty()) s += (s.empty() ? "" : " ") + ("R.R. " + rr);
    resultText(upper(s));
  }
  void city_cal() { resultText(upper(ftext("city", "ID"))); }
  void prov_cal() { resultText(upper(ftext("prov", "ID"))); }
  void postal_code_cal() { resultText(upper(ftext("postal_code", "ID"))); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void amount_cal() { result(fv("line485", "T1")); }
};

const CalcTable& FormT7DR_A_::calcTable() const {
  static const CalcTable t = {
      CALC(FormT7DR_A_, first_name), CALC(FormT7DR_A_, last_name),   CALC(FormT7DR_A_, address),
      CALC(FormT7DR_A_, POBox),      CALC(FormT7DR_A_, city),        CALC(FormT7DR_A_, prov),
      CALC(FormT7DR_A_, postal_code), CALC(FormT7DR_A_, SIN),        CALC(FormT7DR_A_, amount),
  };
  return t;
}

class FormT7DR_A_s : public FormTypeOf<FormT7DR_A_> {
 public:
  using FormTypeOf::FormTypeOf;
  // Completed on first use, though its fields and links are made at once.
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    links("first_name", {"ID+first_name"});
    links("last_name", {"ID+last_name"});
    links("address", {"ID+street"});
    links("POBox", {"ID+PO_box", "ID+RR"});
    links("city", {"ID+city"});
    links("prov", {"ID+prov"});
    links("postal_code", {"ID+postal_code"});
    links("SIN", {"ID+SIN"});
    links("amount", {"T1+line485"});
  }
};

}  // namespace

QBL_REGISTER_FORM("T7DR(A)", FormT7DR_A_s);

}  // namespace qbl
