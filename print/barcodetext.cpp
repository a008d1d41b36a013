#include "print/barcodetext.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "efile/fieldmaps.h"
#include "efile/reader.h"
#include "efile/x12.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formsfd.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "forms/statements/statementdata.h"
#include "print/latin1form.h"
#include "engine/characters.h"

namespace qbl::print {

void BarcodeTexts::clear() {
  for (std::string& t : barcodes) t.clear();
  barcodeSplit.fill(false);
}

bool BarcodeTexts::anyText() const {
  for (const std::string& t : barcodes)
    if (!t.empty()) return true;
  return false;
}

Stored storeText(BarcodeTexts& b, int page, const std::string& text) {
  const auto first = static_cast<std::size_t>(BarcodeTexts::entry(page, 0)), second = first + 1;
  const BarcodeSymbolTexts parts = splitBarcodeText(text);
  b.barcodes[first] = parts.first;
  b.barcodes[second] = parts.second;
  b.barcodeSplit[first] = b.barcodeSplit[second] = parts.split;
  return parts.tooLong ? Stored::None : parts.split ? Stored::Split : Stored::One;
}

std::vector<LayoutLine> parseLayout(std::string_view text) {
  std::vector<LayoutLine> out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> cols;
    for (;;) {
      const auto bar = line.find('|');
      cols.emplace_back(line.substr(0, bar));
      if (bar == std::string_view::npos) break;
      line.remove_prefix(bar + 1);
    }
    cols.resize(std::max<std::size_t>(cols.size(), 5));
    out.push_back({leadingInt(cols[0]), cols[1], cols[2], cols[3], cols[4]});
  }
  return out;
}

std::string helpFolder(const Engine& e) { return e.dataDir() + "/config/HelpFiles"; }

std::vector<LayoutLine> readLayout(const Engine& e, std::string_view name) {
  std::ifstream in(helpFolder(e) + "/" + std::string(name), std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return parseLayout(all.str());
}

std::string layoutNumber(double v, bool cutCents) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : formatFixed(v, 2);
  if (s == "-0") s = "0";
  const auto dot = s.find('.');
  if (cutCents && dot != std::string::npos && s.size() > dot + 3) s.resize(dot + 3);
  return s;
}

namespace {

// Widths count characters: "Hélène" takes six places of its twelve.
std::string cutOrBlanks(const std::string& v, std::size_t w, bool fill = true) {
  return fill ? charFit(v, w) : charCut(v, w);
}

std::string zeros(Engine& e, const LayoutLine& l, std::string v, bool fill) {
  const auto w = static_cast<std::size_t>(std::max(l.width, 0));
  if (charLength(v) > w) {
    e.MsgBox("Field over size: " + l.argument);
    return v;
  }
  return fill ? charPadLeft(v, w, '0') : v;
}

std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

std::string valueText(const Value& v, bool cutCents) {
  if (v.isNum()) return layoutNumber(v.num, cutCents);
  return v.isText() ? v.text : std::string();
}

// A field of copy 0 of a form of the current return, as a layout reads it.
Value returnField(Engine& e, std::string_view field, std::string_view form) {
  const FormBase* t = e.current().form(form);
  if (!t || t->internalField) return Value::null();
  const FormData* c = t->copy(0);
  const FieldData* f = c ? c->field(field) : nullptr;
  return f ? f->fieldValue() : Value::null();
}

std::pair<std::string, std::string> fieldAndForm(std::string_view arg) {
  const auto comma = arg.find(',');
  if (comma == std::string_view::npos) return {std::string(arg), {}};
  return {std::string(arg.substr(0, comma)), std::string(arg.substr(comma + 1))};
}

// The header of the return or of the T1013: each line's value fetched and
// fitted; the value of the line before stands in for an unknown source.
std::vector<std::string> headerValues(Engine& e, Layout which, const std::vector<LayoutLine>& lines) {
  std::vector<std::string> out;
  std::string value;
  for (const LayoutLine& l : lines) {
    if (l.source == "0") {
      value = l.argument;
    } else if (l.source == "1") {
      const auto [field, form] = fieldAndForm(l.argument);
      value = valueText(returnField(e, field, form), true);
    } else if (l.source == "2") {
      value = efile::x12(e, l.argument).value_or(std::string());
    } else {
      e.MsgBox("Undefined second parameter: " + l.source);
    }
    // Written as the symbol carries it before the width is taken.
    out.push_back(fitValue(e, which, l, latin1Form(value)));
  }
  return out;
}

const char* const kMarkedOne[] = {"T776", "T2125", "T2121", "T2042", "T5013"};
const char* const kMarkedTwo[] = {"T777", "TL2", "T2091(IND)", "T1255"};

bool netfileIs(const FormData& c, std::string_view want) {
  const FieldData* f = c.field("netfile");
  if (!f) return false;
  const Value v = f->fieldValue();
  return v.isNum() ? layoutNumber(v.num, false) == want : v.text == want;
}

}  // namespace

std::string fitValue(Engine& e, Layout which, const LayoutLine& l, std::string value) {
  const bool fill = which == Layout::Return;
  const auto w = static_cast<std::size_t>(std::max(l.width, 0));
  if (l.format == "@") return cutOrBlanks(std::move(value), w);
  if (l.format == "A") return cutOrBlanks(removeAll(value, "."), w, fill);
  if (l.format == "N") return zeros(e, l, std::move(value), fill);
  if (l.format == "$+") {
    if (value.starts_with('-')) value = std::string(w, '0');
    return zeros(e, l, std::move(value), fill);
  }
  e.MsgBox("Undefined third parameter: " + l.format);
  return value;
}

std::string fitStatementValue(Engine& e, std::string_view form, const LayoutLine& l, std::string value) {
  const auto w = static_cast<std::size_t>(std::max(l.width, 0));
  if (l.format == "A ") return cutOrBlanks(trimmed(value), w);
  if (l.format == "A+") {
    const std::string t = trimmed(value);
    return t.empty() ? std::string(w, '0') : cutOrBlanks(t, w);
  }
  if (l.format == "N ") {
    if (trimmed(value).empty() || value == "0") return std::string(w, ' ');
    return zeros(e, l, std::move(value), true);
  }
  if (l.format == "N+") return zeros(e, l, std::move(value), true);
  if (l.format == "$+") {
    if (value.starts_with('-')) value = std::string(w, '0');
    return zeros(e, l, std::move(value), true);
  }
  e.MsgBox("Undefined third parameter: " + std::string(form) + " " + l.format);
  return value;
}

std::string withLength(std::string_view body) {
  const std::size_t chars = charLength(body);
  std::string p = std::to_string(chars + 8);
  // A prefix past four digits lengthens the text it counts.
  while (p.size() > 4 && std::to_string(chars + 4 + p.size()) != p) p = std::to_string(chars + 4 + p.size());
  if (p.size() < 4) p.insert(0, 4 - p.size(), '0');
  return p + std::string(body) + "-EOD";
}

std::string returnText(Engine& e) {
  efile::Flags& f = efile::flags();
  const bool was = f.in2D;
  f.in2D = true;
  std::string body;
  for (const std::string& v : headerValues(e, Layout::Return, readLayout(e, "2D"))) body += v;
  bool first = true;
  for (const efile::RecordLine& item : efile::twoDRecord(e)) {
    if (!first) body += '-';
    body += latin1Form(item.code + item.value);
    first = false;
  }
  f.in2D = was;
  return withLength(body);
}

std::string t1013Text(Engine& e) {
  const std::vector<LayoutLine> lines = readLayout(e, "T1013.2D");
  const std::vector<std::string> values = headerValues(e, Layout::T1013, lines);
  std::string text = "1013+1*";
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!values[i].empty()) text += lines[i].code + values[i] + "*";
  return text + "EOD";
}

std::string statementText(Engine& e, const FormData& copy, int k) {
  const std::string& form = copy.formName();
  std::string body;
  std::string value;
  for (const LayoutLine& l : readLayout(e, form + ".2D")) {
    if (l.source == "0") {
      value = l.argument == "SFD_number" ? std::to_string(k + 1) : l.argument;
    } else if (l.source == "1") {
      const auto [field, other] = fieldAndForm(l.argument);
      const FieldData* own = other.empty() ? copy.field(field) : nullptr;
      value = valueText(other.empty() ? (own ? own->fieldValue() : Value::null()) : returnField(e, field, other), false);
    } else if (l.source == "2") {
      const auto a = statements::callAccessor(copy, trimmed(l.argument));
      value = a ? a->shown() : std::string();
    } else {
      e.MsgBox("Undefined second parameter: " + form + " " + l.source);
    }
    body += fitStatementValue(e, form, l, latin1Form(value));
  }
  if (const auto* sfd = dynamic_cast<const FormDataSFD*>(&copy)) {
    bool first = true;
    for (int row = 0; row < sfd->fieldCount; ++row) {
      const std::string& type = sfd->getNetfileFieldType(row);
      const std::string& expr = sfd->getNetfileFieldValueType(row);
      Value v;
      if (expr.starts_with("(")) {
        const std::string inner = expr.substr(1, expr.find_first_of(",)") - 1);
        const FieldData* f = copy.field(inner);
        v = Value::number(f ? f->fieldValue().asNumber() : 0);
      } else if (expr.starts_with("$")) {
        const auto a = statements::callAccessor(copy, trimmed(std::string_view(expr).substr(1)));
        const std::string text = a ? a->shown() : std::string();
        v = type == "A" ? Value::str(text) : Value::number(leadingNumber(text));
      } else {
        v = type == "A" ? Value::str(expr) : Value::number(leadingNumber(expr));
      }
      std::optional<std::string> item = efile::twoDItem(type, v, false);
      if (type != "A" && type != "$" && type != "$/C" && type != "N" && type != "M") {
        e.MsgBox("Undefined field type on form Field: " + form + " " + type);
        item = std::string();
      }
      if (!item) continue;
      if (!first) body += '-';
      body += latin1Form(sfd->getNetfileFieldName(row) + *item);
      first = false;
    }
  }
  return withLength(body);
}

bool isMarkedStatement(const FormBase& type, const FormData& copy) {
  const std::string_view name = type.formName;
  for (const char* p : kMarkedOne)
    if (name.starts_with(p)) return netfileIs(copy, "1");
  for (const char* p : kMarkedTwo)
    if (name.starts_with(p)) return netfileIs(copy, "2");
  return false;
}

void generate2D(Engine& e, BarcodeTexts& b) {
  const std::string text = returnText(e);
  if (storeText(b, 0, text) == Stored::None) e.MsgBox(barcodeTooLongMessage(charLength(text)));
}

int generate2DSFD(Engine& e, const FormData& copy, int k, BarcodeTexts& b) {
  const std::string text = statementText(e, copy, k);
  const std::size_t length = charLength(text);
  if (length > static_cast<std::size_t>(kBarcodeLengthLimit)) {
    storeText(b, 1, {});
    e.MsgBox(barcodeTooLongMessage(length));
    return 0;
  }
  if (length > static_cast<std::size_t>(kBarcodeSplitLength)) {
    storeText(b, 1, text);
    return 2;
  }
  b.barcodes[static_cast<std::size_t>(BarcodeTexts::entry(1, k))] = text;
  return 1;
}

void runGenerateSFD2D(Engine& e, BarcodeTexts& b) {
  int k = 0;
  for (const auto& type : e.current().allForms) {
    for (const FormData* c : type->formDatas) {
      if (isMarkedStatement(*type, *c)) k += k < 2 ? generate2DSFD(e, *c, k, b) : 1;
      if (k == 0 || k > 2) storeText(b, 1, {});
    }
  }
}

void generateT1013_2D(Engine& e, BarcodeTexts& b) {
  const std::string text = t1013Text(e);
  if (storeText(b, 0, text) == Stored::None) e.MsgBox(barcodeTooLongMessage(charLength(text)));
}

}  // namespace qbl::print
