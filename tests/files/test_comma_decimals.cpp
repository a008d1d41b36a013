// A system whose decimal mark is "," and whose groups are "." saves and
// opens its returns whole: every amount by its display, and a typed 0 (which
// shows blank) by a text that fits the separators the file declares.
#include "efile/reader.h"
#include "files/workbook.h"
#include "files_fixture.h"

namespace qbl::filestest {
namespace {

constexpr const char* kGroup = ".";
constexpr const char* kDecimal = ",";

std::string recordText(Engine& e) {
  std::string out;
  for (const efile::RecordLine& l : efile::efileRecord(e)) out += l.code + "\t" + l.value + "\n";
  return out;
}

// The picture of every field shown, and beside it the entries that show
// blank: a typed 0 shows nothing, yet it is an entry.
std::map<std::string, std::string> pictureWithZeros(const Engine& e) {
  std::map<std::string, std::string> out = picture(e);
  for (int r = 0; r < 2; ++r)
    for (const auto& f : e.tp(r).allForms)
      for (int c = 0; c < f->copyCount(); ++c)
        for (const FieldData* fd : f->copy(c)->fieldDatas)
          if (fd->dispValue.empty() && !fd->value.empty() && keepsResultMillionths(fd->fieldType) &&
              (fd->isComputed() ? fd->typedOver : fd->valueType != 2))
            out[std::to_string(r) + "/" + f->formName + "#" + std::to_string(c) + " " + fd->fieldName + " held"] =
                std::string(fd->value);
  return out;
}

// Anne's return as a preparer on such a system types it: a T4 of 52.000,50
// with 9.000 withheld, a T3 whose box 21 is a 0 typed "0,00" (filed as such:
// lines 176, 5334 and 5365), a T5 of 600.000 whose carrying charges of
// 150.000 T691 would count, typed over with "0" there, and a T5008 amount of
// 125,555 (kept as shown, 125,56).
void typeAnnesReturn(Program& p) {
  p.type("ID", "DOB_year", "1970");
  p.type("ID", "single", "X");
  p.type("ID", "dec31_province", "ON");
  p.copies("T4", 1);
  p.type("T4", "box14", "52.000,50");
  p.type("T4", "box22", "9000");
  p.copies("T3", 1);
  p.type("T3", "box21", "0,00");
  p.copies("T5", 1);
  p.type("T5", "box13", "600.000");
  p.type("S4", "carrying_charge11", "150000");
  p.type("T691", "line2", "0");
  p.copies("T5008", 1);
  p.type("T5008", "box20", "125,555");
}

TEST(CommaDecimals, AReturnTypedSavedAndOpenedComesBackFieldByField) {
  ScratchDir dir;
  const std::string path = dir.file("Anne.X17");
  Program p({}, kGroup, kDecimal);
  typeAnnesReturn(p);
  // What was typed, as the rules read it.
  ASSERT_EQ(p.disp("T4", "box14"), "52.000,50");
  ASSERT_EQ(p.disp("T5008", "box20"), "125,56");
  ASSERT_EQ(std::string(p.field("T3", "box21", 0).value), "0.00");
  ASSERT_TRUE(p.field("T691", "line2").typedOver);
  const std::map<std::string, std::string> before = pictureWithZeros(*p);
  const std::string record = recordText(*p);
  for (const char* line : {"176\t1\n", "5334\t1\n", "5365\t1\n"})
    ASSERT_NE(record.find(line), std::string::npos) << line << record;
  ASSERT_TRUE(files::writeXML(*p, path));
  // The typed zeros are kept as the file's separators spell them.
  const std::string text = readAll(path);
  EXPECT_NE(text.find("decimalSep=\",\" groupSep=\".\""), std::string::npos);
  EXPECT_NE(text.find("<field name=\"box21\" type=\"0\">0,00</field>"), std::string::npos);
  EXPECT_NE(text.find("<field name=\"line2\" type=\"0\">0</field>"), std::string::npos);

  Program q({}, kGroup, kDecimal);
  const files::ReadResult r = files::openReturnFile(*q, path);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.whole()) << files::leftOutText(r, *q);
  EXPECT_TRUE(q.platform.alerts.empty()) << q.platform.alerts.front();
  EXPECT_TRUE(q->saved);
  EXPECT_EQ(differences(before, pictureWithZeros(*q)), "");
  EXPECT_TRUE(q.field("T691", "line2").typedOver);
  EXPECT_EQ(recordText(*q), record);
}

// A file an earlier save wrote on such a system kept a typed 0 as "0.00",
// which does not fit its separators; a zero is zero whichever mark is the
// decimal one, so it is read as the 0 it was. Anything else that does not fit
// stays refused.
TEST(CommaDecimals, AZeroEarlierSavesKeptWithAPointIsReadAsZero) {
  ScratchDir dir;
  const std::string path = dir.file("Anne.X17");
  {
    Program p({}, kGroup, kDecimal);
    typeAnnesReturn(p);
    ASSERT_TRUE(files::writeXML(*p, path));
  }
  const std::string written = readAll(path);
  struct Case {
    const char* name;
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"as earlier saves kept it", "0.00", true},
      {"a longer zero", "00.000000", true},
      {"no figure before the point", ".00", false},
      {"a point that groups a figure", "1.00", false},
      {"a zero after a non-zero", "0.01", false},
      {"two points", "0.0.0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = written;
    const std::string zero = "<field name=\"box21\" type=\"0\">0,00</field>";
    const std::size_t at = text.find(zero);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, zero.size(), std::string("<field name=\"box21\" type=\"0\">") + c.text + "</field>");
    writeAll(path, text);
    Program q({}, kGroup, kDecimal);
    const files::ReadResult r = files::openReturnFile(*q, path);
    ASSERT_TRUE(r.ok);
    const std::string record = recordText(*q);
    if (c.read) {
      EXPECT_TRUE(r.whole()) << files::leftOutText(r, *q);
      EXPECT_EQ(q.field("T3", "box21").numValue, 0);
      EXPECT_FALSE(q.field("T3", "box21").value.empty());
      EXPECT_NE(record.find("5334\t1\n"), std::string::npos) << record;
    } else {
      EXPECT_EQ(r.unreadAmounts, std::vector<std::string>{"T3 (1) box21"});
      EXPECT_EQ(std::string(q.field("T3", "box21", 0).value), "");
    }
  }
}

// The same file opened where the marks are the usual "." and ",": the
// amounts and the typed zeros convert.
TEST(CommaDecimals, OpenedWhereTheMarksAreTheOtherWay) {
  ScratchDir dir;
  const std::string path = dir.file("Anne.X17");
  std::string record;
  {
    Program p({}, kGroup, kDecimal);
    typeAnnesReturn(p);
    record = recordText(*p);
    ASSERT_TRUE(files::writeXML(*p, path));
  }
  Program q;
  const files::ReadResult r = files::openReturnFile(*q, path);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.whole()) << files::leftOutText(r, *q);
  EXPECT_EQ(q.disp("T4", "box14"), "52,000.50");
  EXPECT_EQ(q.disp("T5008", "box20"), "125.56");
  EXPECT_EQ(std::string(q.field("T3", "box21").value), "0.00");
  EXPECT_TRUE(q.field("T691", "line2").typedOver);
  EXPECT_EQ(recordText(*q), record);
}

}  // namespace
}  // namespace qbl::filestest
