/*
 * Writes the entry fields of one form copy and its attached child copies to a text file, and reads
 * such a file back. The text is a run of "[FORM]" sections with "name= value" lines, and sections
 * count by position: the first is the copy itself, the next three are its child slots. Export
 * fills the values into a template, read from a file or built from the copy. Import decodes the
 * bytes, splits them into lines and passes each value through the engine's own entry, so its
 * checks apply. Both work on the engine's current form and copy index, which must be set
 * beforehand.
 */
#include "editor/importexport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/engine.h"
#include "editor/refile.h"

namespace qbl {

namespace {

// Every line written ends this way; splitLines accepts the ending with or without the carriage
// return.
constexpr std::string_view kCrLf = "\r\n";
// The forms the child slots 1 to 3 hold.
constexpr std::array<std::string_view, 3> kSlotForms = {"T1139", "T1175", "MOTOR"};

// Compares plain characters, so the negative char values that UTF-8 bytes can have are no problem,
// as they would be for std::isspace.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The result points into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool blank(std::string_view line) { return trim(line).empty(); }

// Binary mode leaves byte order marks and line endings as they are for decodeText and splitLines.
// An empty file gives an empty string, and only a failure gives nullopt.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Strict check that decodeText relies on to tell UTF-8 from a one-byte encoding. Empty text and
// pure ASCII pass.
bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int more = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence would run past the end: a lead byte in the last position, with more = 1,
    // already fails here.
    if (i + static_cast<std::size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses three- and four-byte forms of code points that fit in fewer bytes, surrogates, and
    // values above U+10FFFF. Overlong two-byte forms cannot get this far, because lead bytes start
    // at C2.
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// Expects the bytes after the byte order mark. An odd last byte is dropped, since the loop needs
// two bytes for a unit.
std::string fromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra
        // step of i skips the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // Only the high half is replaced; the unit after it is read on its own in the next round.
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A low half without a high one before it, or a high half with no full unit after it.
      c = 0xFFFD;
    }
    appendUtf8(out, c);
  }
  return out;
}

enum class LineKind { Blank, Comment, Header, Data };

// The blank test comes first because front() needs a non-empty line. The marks count only in the
// first column, so an indented "#" line is data.
LineKind kindOf(std::string_view line) {
  if (blank(line)) return LineKind::Blank;
  if (line.front() == '#') return LineKind::Comment;
  if (line.front() == '[') return LineKind::Header;
  return LineKind::Data;
}

// "[T2125]" gives T2125; trailing blanks are not part of the header.
std::string headerName(std::string_view line) {
  std::string_view h = line;
  while (!h.empty() && isSpace(h.back())) h.remove_suffix(1);
  // A name needs at least one character between the brackets; for "[]" the empty result makes
  // importText pass over the line without counting a section.
  if (h.size() < 3) return {};
  return std::string(h.substr(1, h.size() - 2));
}

// A child slot's copy while it is attached to its parent copy.
FormData* attachedChild(const FormData& copy, int slot) {
  // Slots count from 1, getChildForm from 0. A pointer alone is not enough: the copy must also
  // still be found in its parent's list.
  FormData* k = copy.getChildForm(slot - 1);
  if (!k || k->parent->indexOf(k) < 0) return nullptr;
  return k;
}

void appendEntryLines(const Engine& e, std::string& out, const FormData& c) {
  for (const FieldData* f : c.fieldDatas)
    if (isEntryField(e, *f)) out += f->fieldName + "= " + std::string(kCrLf);
}

}  // namespace

bool isExportable(std::string_view form) {
  for (std::string_view f : kExportForms)
    if (f == form) return true;
  return false;
}

// Tries the encodings from the surest sign to the weakest: a UTF-16 mark, a UTF-8 mark, then bytes
// that form valid UTF-8. Whatever remains is taken as Latin-1.
std::string decodeText(std::string_view bytes) {
  if (bytes.size() >= 2) {
    const auto a = static_cast<unsigned char>(bytes[0]);
    const auto b = static_cast<unsigned char>(bytes[1]);
    if (a == 0xFF && b == 0xFE) return fromUtf16(bytes.substr(2), false);
    if (a == 0xFE && b == 0xFF) return fromUtf16(bytes.substr(2), true);
  }
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (validUtf8(bytes)) return std::string(bytes);
  std::string out;
  // Each byte is its own code point, so a lone E9 becomes é. Without the cast a negative char
  // would turn into a huge code point.
  for (char ch : bytes) appendUtf8(out, static_cast<unsigned char>(ch));
  return out;
}

// A newline at the end adds no empty last line, while empty lines in between are kept:
// "a\r\n\r\nb" gives "a", "" and "b".
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view l = text.substr(start, nl - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
    start = nl + 1;
  }
  return lines;
}

// Builds the template used when none can be read: a comment line, then a section for the copy and
// for its child slots, each entry field as "name= " with nothing after it.
std::string defaultTemplate(const Engine& e, const FormData& copy) {
  std::string out = "# " + copy.formName() + " form data" + std::string(kCrLf);
  out += "[" + copy.formName() + "]" + std::string(kCrLf);
  appendEntryLines(e, out, copy);
  int last = 0;
  for (int slot = 1; slot <= 3; ++slot)
    if (attachedChild(copy, slot)) last = slot;
  // Empty slots before the last attached one still get a header, because readers find a slot by
  // counting headers. With only slot 3 attached, [T1139] and [T1175] stand empty before it.
  for (int slot = 1; slot <= last; ++slot) {
    const FormData* k = attachedChild(copy, slot);
    const std::string name = k ? k->formName() : std::string(kSlotForms[static_cast<std::size_t>(slot - 1)]);
    out += "[" + name + "]" + std::string(kCrLf);
    if (k) appendEntryLines(e, out, *k);
  }
  return out;
}

// Copies the template line by line and appends the value to the end of a data line, so the
// template itself must supply the "= ". Data before the first header or after the fourth section
// stays without a value.
std::string exportText(std::string_view templateText, const FormData& copy) {
  std::string out;
  int section = -1;
  for (const std::string& line : splitLines(templateText)) {
    out += line;
    switch (kindOf(line)) {
      case LineKind::Blank:
      case LineKind::Comment:
        break;
      case LineKind::Header:
        ++section;
        break;
      case LineKind::Data: {
        const auto eq = line.find('=');
        if (eq == std::string::npos) break;
        const FormData* source =
            section == 0 ? &copy : (section >= 1 && section <= 3 ? attachedChild(copy, section) : nullptr);
        if (!source) break;
        // A field the copy lacks is written without a value.
        if (const FieldData* f = source->field(trim(std::string_view(line).substr(0, eq)))) out += f->dispValue;
        break;
      }
    }
    out += kCrLf;
  }
  return out;
}

namespace {

// One data line's value into a field of `target`; true when stored.
bool importValue(Engine& e, FormData& target, FieldData& f, std::string_view value) {
  // The copy shown stays the one imported into; the child's own rules decide.
  ValueGuard<int> taxpayer(e.currTaxpayer, e.currTaxpayer);
  ValueGuard<std::string> form(e.currForm, e.currForm);
  ValueGuard<int> index(e.currFormIndex, e.currFormIndex);
  // Kept to see whether the entry changed the display text, which decides if the change handler is
  // called here.
  const std::string before = f.dispValue;
  if (!e.enterValue(f, trim(value)).accepted) return false;  // the refusal has been shown
  // Every imported field runs its copy's change handler, changed or not.
  if (f.dispValue == before) target.Form_Change(f);
  return true;
}

}  // namespace

// The first named header must match the copy's form. Data before it is skipped, so a mismatch
// returns with nothing stored. Refused values and unknown fields do not stop the run; stored
// counts the accepted values only.
ImportResult importText(Engine& e, std::string_view text, FormData& copy) {
  ImportResult result;
  ValueGuard<bool> importing(e.importing, true);
  int section = -1;
  std::string sectionForm;
  for (const std::string& line : splitLines(text)) {
    const LineKind kind = kindOf(line);
    if (kind == LineKind::Blank || kind == LineKind::Comment) continue;
    if (kind == LineKind::Header) {
      const std::string name = headerName(line);
      if (name.empty()) continue;  // too short to name a form
      ++section;
      sectionForm = name;
      if (section == 0) {
        if (name != copy.formName()) {
          e.MsgBox("Form mismatch.\n\nFirst go to the form to be imported. Add a new " + name + " if needed.");
          result.status = ImportStatus::Mismatch;
          return result;
        }
        result.status = ImportStatus::Imported;
      }
      continue;
    }
    if (section < 0 || section > 3) continue;
    const auto eq = line.find('=');
    // Skips "name=" with nothing after it, which also keeps the substr below within the line.
    // "name= " passes with an empty value, so a field exported empty is entered as empty.
    if (eq == std::string::npos || eq + 1 >= line.size()) continue;
    const std::string name(trim(std::string_view(line).substr(0, eq)));
    const std::string_view value = std::string_view(line).substr(eq + 2);

    FormData* target = &copy;
    if (section > 0) {
      // Only the child copy in that slot, and only when the section names its form.
      target = attachedChild(copy, section);
      if (!target || target->formName() != sectionForm) continue;
      e.importField = target->formName() + " : " + name;
    } else {
      e.importField = name;
    }
    FieldData* f = target->field(name);
    if (!f) {
      e.MsgBox(section == 0 ? "Can't find field " + name + "."
                            : "Can't find field " + target->formName() + " : " + name + ".");
      continue;
    }
    if (!isEntryField(e, *f)) continue;  // calculated and inner fields are the forms' own
    if (importValue(e, *target, *f, value)) ++result.stored;
  }
  return result;
}

// Returns 0 once the text was imported and -1 otherwise. A mismatch gets no message here because
// importText has already shown one.
int loadImportFile(Engine& e, const std::string& path) {
  const std::optional<std::string> bytes = readFile(path);
  if (!bytes) {
    e.MsgBox("Unable to read the file " + path + ".");
    return -1;
  }
  FormBase* type = e.current().form(e.currForm);
  FormData* copy = type ? type->copy(e.currFormIndex) : nullptr;
  if (!copy) return -1;
  const ImportResult r = importText(e, decodeText(*bytes), *copy);
  if (r.status == ImportStatus::Mismatch) return -1;
  if (r.status == ImportStatus::NoFormData) {
    e.MsgBox("The file " + path + " holds no form data.");
    return -1;
  }
  e.platform().chartChanged();
  // Reached even when no value was stored: a matching header is enough to mark the return as
  // changed.
  e.saved = false;
  e.stampAmended(e.currTaxpayer);
  return 0;
}

// Returns true only when the file was written. Leaving the panel without a path gives false and no
// message.
bool exportForm(Engine& e, const std::string& helpDir, const std::string& homeDir) {
  if (!isExportable(e.currForm)) {
    e.MsgBox(
        "Please first go to the form to be exported.\n\nOnly following forms can be exported:\n\nS3A, T776, T1163, "
        "T1163, T1273, T1274, T2042, T2121, and T2125.");
    return false;
  }
  FormBase* type = e.current().form(e.currForm);
  FormData* copy = type ? type->copy(e.currFormIndex) : nullptr;
  if (!copy) return false;
  const std::optional<std::string> kvs = readFile(helpDir + "/" + e.currForm + ".kvs");
  // A missing or unreadable template file is no error; the template is then built from the copy.
  const std::string templateText = kvs ? decodeText(*kvs) : defaultTemplate(e, *copy);

  FilePanelRequest request;
  request.title = "Export Form Data";
  request.directory = homeDir;
  request.extensions = {"IO7"};
  std::optional<std::string> path = e.platform().savePanel(request);
  if (!path || path->empty()) return false;
  const std::string ext = std::filesystem::path(*path).extension().string();
  // The extension includes its dot, hence four characters, and any letter case passes: "a.io7"
  // stays, "a.txt" becomes "a.txt.IO7".
  if (ext.size() != 4 || (ext[1] != 'I' && ext[1] != 'i') || (ext[2] != 'O' && ext[2] != 'o') || ext[3] != '7')
    *path += ".IO7";
  if (!writeFileReplacing(*path, exportText(templateText, *copy))) {
    e.MsgBox("Unable to write the file " + *path + ".");
    return false;
  }
  return true;
}

int importForm(Engine& e, const std::string& homeDir) {
  FilePanelRequest request;
  request.title = "Import Form Data";
  request.directory = e.platform().defaultText("StartingDirectory").value_or(homeDir);
  request.extensions = {"IO7"};
  const std::optional<std::string> path = e.platform().openPanel(request);
  if (!path || path->empty()) return -1;
  // Remembered before loading, so the next panel opens in this folder even if the import fails.
  e.platform().setDefaultText("StartingDirectory", std::filesystem::path(*path).parent_path().string());
  return loadImportFile(e, *path);
}

}  // namespace qbl
