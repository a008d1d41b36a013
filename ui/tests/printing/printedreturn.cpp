/*
 * Sets up a tax return inside the test process and works it through the driver's text commands,
 * reading replies from string streams. The base fixture builds the engine and then the driver,
 * both on one fixed clock; the derived one first points the print folder variable into the
 * temporary folder. Filling a form and reading it back share the same one-line command path and
 * take their fields from the names on the print page.
 */
#include "printedreturn.h"

#include <QByteArray>

#include <filesystem>
#include <iostream>
#include <set>

#include "engine/fielddata.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "print/print_clock.h"
#include "print/printlists.h"
#include "printedsheets.h"

namespace qbl::printqt::printtest {

namespace fs = std::filesystem;

void DrivenReturn::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  EngineConfig config;
  config.dataDir = QBL_BUILD_DATA_DIR;
  config.platform = &platform_;
  auto clock = std::make_shared<ScriptClock>();
  clock->fixed = print::march20();
  // The lambda holds the clock by shared pointer, so engine and driver go on reading the same time
  // after this function returns.
  config.clock = [clock] { return clock->now(); };
  engine_ = std::make_unique<Engine>(std::move(config));
  engine_->startUp();
  engine_->initDone = true;
  driver_ = std::make_unique<Driver>(*engine_, platform_, out_, err_);
  driver_->setClock(clock);
}

std::string DrivenReturn::script(const std::vector<std::string>& lines) {
  out_.str({});
  // A refused line fails the test without stopping it, so the lines after it still run.
  for (const std::string& l : lines) EXPECT_TRUE(driver_->runLine(l)) << l << ": " << err_.str();
  return out_.str();
}

void PrintedReturn::SetUp() {
  // The skip returns before the variable is set and the engine built, so engine_ and driver_ stay
  // null.
  if (!fs::exists(shippedPrintDir() / "print.stamp")) GTEST_SKIP() << "no shipped print pages in this build";
  // To look at the PDFs after a failure.
  if (qEnvironmentVariableIsSet("QBL_KEEP_PRINTS")) {
    dir_.setAutoRemove(false);
    std::cerr << "prints kept in " << dir_.path().toStdString() << "\n";
  }
  qputenv("QBL_PRINT_DIR", QByteArray(dir_.path().toUtf8() + "/user"));
  DrivenReturn::SetUp();
}

void PrintedReturn::TearDown() { qunsetenv("QBL_PRINT_DIR"); }

// The driver's verdict is dropped on purpose; a refusal's reason stays in err_ until the next call
// clears it.
std::string PrintedReturn::tryLine(const std::string& line) {
  out_.str({});
  err_.str({});
  driver_->runLine(line);
  return out_.str();
}

std::string PrintedReturn::pdf(const std::string& name) const {
  return (fs::path(dir_.path().toStdString()) / (name + ".pdf")).string();
}

std::string PrintedReturn::pageOf(const std::string& form, int copy) {
  return print::pageNameForAll(*engine_, form, copy);
}

// Amounts grow with n, so no two are alike: the third field, if money, gets 100 + 21 and 10 + 3,
// that is 121.13. The cents run from 10 to 99 and so keep two digits.
void PrintedReturn::fillForm(const std::string& form, int copyIndex) {
  const FormBase* type = engine_->current().form(form);
  ASSERT_NE(type, nullptr) << form;
  const FormData* copy = type->copy(copyIndex);
  ASSERT_NE(copy, nullptr) << form;
  const std::string target = form + "#" + std::to_string(copyIndex);
  int n = 0;
  for (const std::string& name : valueNames(pageOf(form, copyIndex))) {
    const FieldData* f = copy->fieldDatas.find(name);
    if (!f || f->fieldSubType == ST_MARK || f->fieldSubType == ST_POSTAL_CODE) continue;
    ++n;
    if (f->fieldType == FT_MONEY)
      tryLine("set " + target + " " + name + " " + std::to_string(100 + 7 * n) + "." + std::to_string(10 + n % 90));
    else if (f->fieldType == FT_TEXT)
      tryLine("set " + target + " " + name + " Txt" + std::to_string(n));
    // The parts of a date, each in its own box (S8's CPT30 election).
    else if (f->fieldType == FT_YEAR)
      tryLine("set " + target + " " + name + " 2016");
    else if (f->fieldType == FT_MONTH)
      tryLine("set " + target + " " + name + " 06");
    else if (f->fieldType == FT_DAY)
      tryLine("set " + target + " " + name + " 15");
  }
}

// A dump line is cut at its first space, first tab and last tab: the name lies between the first
// two, the display text after the last. The form and the copy must exist, as neither pointer is
// checked.
std::map<std::string, std::string> PrintedReturn::shownValues(const std::string& form, int copyIndex,
                                                              const std::string& page) {
  std::map<std::string, std::string> values;
  const FormData* copy = engine_->current().form(form)->copy(copyIndex);
  const std::set<std::string> names = valueNames(page.empty() ? pageOf(form, copyIndex) : page);
  const std::string dump = tryLine("dump " + form + "#" + std::to_string(copyIndex));
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' '), tab1 = line.find('\t');
    if (space == std::string::npos || tab1 == std::string::npos) continue;
    const std::string name = line.substr(space + 1, tab1 - space - 1);
    const std::string display = line.substr(line.rfind('\t') + 1);
    const FieldData* f = copy->fieldDatas.find(name);
    // A box of blanks alone shows nothing.
    if (!names.count(name) || !f || display.find_first_not_of(' ') == std::string::npos || f->fieldSubType == ST_MARK ||
        f->fieldSubType == ST_POSTAL_CODE || name.find("province") != std::string::npos)
      continue;
    values[name] = display;
  }
  return values;
}

}  // namespace qbl::printqt::printtest
