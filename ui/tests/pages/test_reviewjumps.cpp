// Every review row that names a field leads to it: the row's jump opens the
// page file the editor shows for the field's page, and that page holds an
// input of the field's name (a block: a cell of the block's name). A row that
// says a field is missing lands on a box that is still empty.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/editforward.h"
#include "editor/navigation.h"
#include "editor/pagenames.h"
#include "efile/actions.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "review/reviewbook.h"

namespace qbl {
namespace {

const QString kPages = QStringLiteral(QBL_PAGES_DIR);

// The names of a page's inputs and the words of its cells' ids, read once.
struct PageNames {
  bool found = false;
  std::set<QString> inputs, cellWords;
};

const PageNames& pageNames(const std::string& page) {
  static std::map<std::string, PageNames> read;
  const auto it = read.find(page);
  if (it != read.end()) return it->second;
  PageNames& p = read[page];
  QFile file(kPages + QLatin1Char('/') + QString::fromStdString(page) + QStringLiteral(".htm"));
  if (!file.open(QIODevice::ReadOnly)) return p;
  p.found = true;
  const QString html = QString::fromUtf8(file.readAll());
  static const QRegularExpression input(R"re(<(?:input|select)\b[^>]*\bname="([^"]*)")re");
  for (auto m = input.globalMatch(html); m.hasNext();) p.inputs.insert(m.next().captured(1));
  static const QRegularExpression cell(R"re(<td\b[^>]*\bid="([^"]*)")re");
  for (auto m = cell.globalMatch(html); m.hasNext();)
    for (const QString& w : m.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) p.cellWords.insert(w);
  return p;
}

// A return of one person in `province`, with every form of its list in use,
// each left as a new copy shows it: many checks find something.
struct ReviewedReturn {
  HeadlessPlatform platform;
  // The built data: the e-file maps the review walks are made by the build.
  Engine e{EngineConfig{.dataDir = QBL_PAGES_DIR "/../..", .platform = &platform}};
  efile::EfileActions efile{e};
  review::ReviewBook book{e};

  explicit ReviewedReturn(const std::string& province) {
    e.startUp();
    e.initDone = true;
    book.exportInReview = [this](review::ReviewBook& b, int method) { efile::exportInReview(b, efile, method); };
    const std::pair<const char*, const char*> id[] = {
        {"first_name", "Marie"}, {"last_name", "Tremblay"}, {"SIN", "046454286"}, {"DOB_year", "1970"},
        {"DOB_month", "4"},      {"DOB_day", "12"},         {"single", "X"},      {"dec31_province", province.c_str()},
    };
    for (const auto& [field, text] : id) enter("ID", field, text);
    // A business statement with its fiscal period begun and its end year typed.
    enter("T2125", "fiscal_from_year", "2017");
    enter("T2125", "fiscal_from_month", "1");
    enter("T2125", "fiscal_from_day", "1");
    enter("T2125", "fiscal_to_year", "2017");
    enter("T2125", "part1", "X");
    enter("T2125", "line_A", "30000");
    formlist& list = e.current().formList;
    for (int i = 0; i < list.iFormcount(); ++i) {
      const std::string& kind = list.getFormType(i);
      if (kind != "D" && kind != "C" && !list.getFormUsed(i)) switchFormOn(e, list.getForm(i));
    }
    book.review_return();
  }

  // As the page's input reports an entry when it loses the focus.
  void enter(const std::string& form, const std::string& field, const std::string& text) {
    const formlist& list = e.current().formList;
    if (const int i = list.find(form); i >= 0 && !list.getFormUsed(i)) switchFormOn(e, form);
    e.currForm = form;
    e.currFormIndex = 0;
    EditForward edit(e);
    edit.eventBlur(field, text);
  }
};

TEST(ReviewJumps, EveryRowThatNamesAFieldMarksThatFieldOnTheShownPage) {
  constexpr std::string_view kMissing = "Mandatory field is missing: ";
  int walked = 0;
  for (const char* province : {"ON", "NT", "BC", "YT", "NL", "QC", "AB"}) {
    SCOPED_TRACE(province);
    ReviewedReturn r(province);
    ASSERT_EQ(r.e.currProvince, province);
    const auto& rows = r.book.rows();
    ASSERT_FALSE(rows.empty());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      const review::ReviewItem item = r.book.itemOf(rows[static_cast<std::size_t>(row)]);
      if (item.field.empty() && item.block.empty()) continue;
      // Rows of the filing record itself name no page.
      if (!r.e.current().form(item.form) && (item.form == "X12" || item.form == "T1013")) continue;
      SCOPED_TRACE(item.form + " " + item.field + item.block + ": " + item.message);
      const review::ReviewLanding land = r.book.jump(row);
      ASSERT_TRUE(land.opens);
      ASSERT_EQ(land.form, item.form);
      r.e.currForm = land.form;
      r.e.currFormIndex = land.copyIndex;
      const std::string page = idFormName(r.e, land.form, land.page <= 1 ? 0 : land.page);
      const PageNames& names = pageNames(page);
      ASSERT_TRUE(names.found) << "no page " << page;
      if (!item.block.empty()) {
        EXPECT_TRUE(names.cellWords.count(QString::fromStdString(land.block))) << page << " has no block " << land.block;
      } else {
        ASSERT_EQ(land.field, item.field) << "the jump marks no field";
        EXPECT_TRUE(names.inputs.count(QString::fromStdString(land.field)))
            << page << " has no input " << land.field;
        if (item.message.starts_with(kMissing)) {
          const FieldData* f = r.e.findField(land.field, land.form, land.copyIndex);
          ASSERT_NE(f, nullptr);
          EXPECT_EQ(f->fieldDispValue(), "") << "the row says missing, the jump lands on a filled box";
        }
      }
      ++walked;
    }
  }
  EXPECT_GT(walked, 100);
}

// The fiscal period typed only as far as its end year: the row of the missing
// end date leads to the end month, the first empty box of that date.
TEST(ReviewJumps, AFiscalPeriodEndWithoutItsMonthLeadsToTheMonth) {
  ReviewedReturn r("ON");
  bool seen = false;
  for (const review::ReviewRow& row : r.book.rows()) {
    const review::ReviewItem& item = r.book.itemOf(row);
    if (item.form != "T2125" || !item.message.starts_with("Mandatory field is missing: Fiscal period end date")) continue;
    seen = true;
    EXPECT_EQ(item.field, "fiscal_to_month");
  }
  EXPECT_TRUE(seen);
  for (const review::ReviewRow& row : r.book.rows())
    EXPECT_NE(r.book.itemOf(row).message.rfind("Mandatory field is missing: Fiscal period start date", 0), 0u)
        << "the start date is whole";
}

}  // namespace
}  // namespace qbl
