// A return typed and printed through the driver's commands, in process, over
// the shipped print pages in the real web engine; the PDFs go into a folder
// of the test's own. Shared by the print tests that read sheets back.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"

namespace qbl::printqt::printtest {

// An engine on the build's data at the print runs' clock, and the driver
// over it, with a folder of the test's own.
class DrivenReturn : public ::testing::Test {
 protected:
  void SetUp() override;

  // Lines that must all be taken: what they printed.
  std::string script(const std::vector<std::string>& lines);

  QTemporaryDir dir_;
  HeadlessPlatform platform_;
  std::unique_ptr<Engine> engine_;
  std::ostringstream out_, err_;
  std::unique_ptr<Driver> driver_;
};

class PrintedReturn : public DrivenReturn {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A preparer's line, refused or not: what it printed.
  std::string tryLine(const std::string& line);

  std::string pdf(const std::string& name) const;

  // Every amount, text and date box of the copy's page that takes an entry
  // gets one of its own; the values the form shows afterwards are those
  // printed.
  void fillForm(const std::string& form, int copy = 0);

  // The display texts of the copy for the fields its page (by default its
  // Print All page) prints as boxes of text, as the editor shows them
  // (`dump`), by field name.
  std::map<std::string, std::string> shownValues(const std::string& form, int copy = 0,
                                                 const std::string& page = {});

  // The Print All page of the copy.
  std::string pageOf(const std::string& form, int copy = 0);
};

}  // namespace qbl::printqt::printtest
