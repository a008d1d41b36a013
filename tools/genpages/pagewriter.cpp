#include "tools/genpages/pagewriter.h"

#include <array>

#include "engine/fieldstore.h"

namespace qbl::pages {
namespace {

struct VoucherItem {
  const char* field;
  int left, top;  // points; the editor moves them to the user's print positions
  int size;       // narrow enough not to run into the next item
};

// The voucher's nine items at their default print positions.
constexpr std::array<VoucherItem, 9> kVoucherItems = {{
    {"first_name", 108, 428, 30},
    {"last_name", 108, 452, 30},
    {"address", 108, 476, 30},
    {"POBox", 108, 500, 30},
    {"city", 108, 524, 20},
    {"prov", 262, 524, 4},
    {"postal_code", 314, 524, 7},
    {"SIN", 410, 428, 11},
    {"amount", 410, 524, 14},
}};

bool isVoucherItem(std::string_view name) {
  for (const VoucherItem& v : kVoucherItems)
    if (name == v.field) return true;
  return false;
}

std::string inputHtml(const PageField& f, int size, std::string_view placeholder = {}) {
  const std::string name = escapeHtml(f.name);
  std::string cls = inputClass(f.type, f.subType);
  if (f.readOnly) cls += " calc";
  std::string s = "<input name=\"" + name + "\" id=\"" + name + "\" size=\"" + std::to_string(size) +
                  "\" class=\"" + cls + "\"";
  if (!placeholder.empty()) s += " placeholder=\"" + escapeHtml(placeholder) + "\"";
  if (f.readOnly) s += " readonly";
  s += " autocomplete=\"off\" spellcheck=\"false\">";
  return s;
}

std::string rowHtml(const PageField& f) {
  std::string s = "<tr><td class=\"line\">" + escapeHtml(f.line) + "</td>";
  if (f.label.empty())
    s += "<td class=\"label nolabel\">" + escapeHtml(f.name) + "</td>";
  else
    s += "<td class=\"label\">" + escapeHtml(f.label) + "</td>";
  s += "<td class=\"entry\">" + inputHtml(f, inputSize(f.type, f.subType)) + "</td></tr>\n";
  return s;
}

// The voucher preview: each item sits in a "pos_" block the editor places.
std::string voucherHtml(const FormPage& page) {
  std::string s = "<div class=\"voucher-page\">\n<div class=\"voucher-slip\"></div>\n";
  for (const VoucherItem& v : kVoucherItems) {
    s += "<div id=\"pos_" + std::string(v.field) + "\" class=\"pos\" style=\"left:" + std::to_string(v.left) +
         "pt;top:" + std::to_string(v.top) + "pt\">";
    for (const PageField& f : page.fields)
      if (f.name == v.field) s += inputHtml(f, v.size, f.label.empty() ? f.name : f.label);
    s += "</div>\n";
  }
  s += "</div>\n";
  return s;
}

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

int inputSize(int type, int subType) {
  switch (type) {
    case FT_MONEY: return 14;
    case FT_NUMBER: return 12;
    case FT_PERCENT: return 8;
    case FT_SIN: return 11;
    case FT_YEAR: return 4;
    case FT_YEAR2:
    case FT_MONTH:
    case FT_DAY: return 2;
    case FT_PHONE: return 14;
    case FT_PIN: return 9;
    case FT_PARTNERSHIP:
    case FT_PARTNERSHIP_DUAL:
    case FT_BUSINESS_NUMBER: return 17;
    case FT_TAX_SHELTER: return 10;
    default: break;
  }
  switch (subType) {
    case ST_MARK: return 1;
    case ST_POSTAL_CODE: return 7;
    case ST_US_ZIP: return 10;
    case ST_INTL_PHONE: return 18;
    case ST_INTL_POSTAL_CODE: return 12;
    default: return 30;
  }
}

std::string inputClass(int type, int subType) {
  if (type == FT_MONEY || type == FT_NUMBER || type == FT_PERCENT) return "amount";
  if ((type == FT_TEXT || type == FT_PLAIN) && subType == ST_MARK) return "box";
  return "text";
}

std::string pageHtml(const FormPage& page) {
  const bool blank = page.form == "BLANK";
  std::string s =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escapeHtml(page.form) +
      (page.title.empty() ? "" : " - " + escapeHtml(page.title)) +
      "</title>\n<link rel=\"stylesheet\" href=\"forms.css\">\n"
      "<script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script>\n<script src=\"forms.js\"></script>\n"
      "</head>\n";
  if (blank) return s + "<body class=\"blank\">\n</body>\n</html>\n";

  s += "<body>\n<div class=\"form-head\">\n<div class=\"form-id\"><span class=\"form-name\">" +
       escapeHtml(page.form) + "</span>";
  if (!page.number.empty()) s += " <span class=\"form-number\">" + escapeHtml(page.number) + "</span>";
  s += "</div>\n<h1>" + escapeHtml(page.title.empty() ? page.form : page.title) + "</h1>\n";
  if (page.pageCount > 1)
    s += "<div class=\"page-no\">Page " + std::to_string(page.page) + " of " + std::to_string(page.pageCount) +
         "</div>\n";
  s += "</div>\n";

  const bool voucher = page.form == "T7DR(A)";
  if (voucher) s += voucherHtml(page);

  std::string rows;
  for (const PageField& f : page.fields)
    if (!voucher || !isVoucherItem(f.name)) rows += rowHtml(f);
  if (!rows.empty())
    s += "<table class=\"form-lines\">\n" + rows + "</table>\n";
  else if (!page.formHasFields)
    s += "<p class=\"empty\">This form has no entry fields yet.</p>\n";
  else if (!voucher)
    s += "<p class=\"empty\">This page has no entry fields.</p>\n";
  s += "</body>\n</html>\n";
  return s;
}

}  // namespace qbl::pages
