// A real return over the built data folder (where the EFILE maps, templates
// and schemas are generated), with a clock the test sets and the user's
// entries typed as the editor takes them.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl::efile::test {

inline std::string builtDataDir() { return std::string(QBL_BUILD_DIR) + "/data"; }

inline std::chrono::system_clock::time_point localTime(int y, int m, int d, int hh = 0, int mm = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = hh;
  tm.tm_min = mm;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of its own, removed with the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "qbl-efile-XXXXXX").string();
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
    path = t;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct EfileReturn {
  std::chrono::system_clock::time_point now = localTime(2018, 3, 20, 10, 0);
  HeadlessPlatform platform;
  Engine e;

  explicit EfileReturn(std::string dataDir = builtDataDir())
      : e(EngineConfig{.dataDir = std::move(dataDir), .platform = &platform, .clock = [this] { return now; }}) {
    e.startUp();
    e.initDone = true;
  }
  // As a user types it; throws when refused, so a test never runs on a gap.
  void enter(const std::string& form, const std::string& field, const std::string& text, int copy = 0) {
    FieldData* f = e.findField(field, form, copy);
    if (!f) throw std::runtime_error("no field " + form + " " + field);
    const EntryResult r = e.enterValue(*f, text);
    if (!r.accepted) throw std::runtime_error("refused " + form + " " + field + ": " + r.message);
  }
  // A single Ontario employee at a mailing address: T4 box 14 of the amount.
  void ontarioEmployee(const std::string& box14) {
    enter("ID", "dec31_province", "ON");
    enter("ID", "first_name", "Anne");
    enter("ID", "last_name", "Tremblay");
    enter("ID", "SIN", "046454286");
    enter("ID", "single", "X");
    enter("ID", "DOB_year", "1980");
    enter("ID", "DOB_month", "1");
    enter("ID", "DOB_day", "1");
    enter("ID", "street", "12 Elm St");
    enter("ID", "city", "Ottawa");
    enter("ID", "prov", "ON");
    enter("ID", "postal_code", "K1A0B1");
    e.current().addForm("T4");
    enter("T4", "province", "ON");
    enter("T4", "box14", box14);
  }
  // The review's verdict, as its Done leaves it.
  void markReviewed(bool clean = true) {
    e.current().returnReviewed = true;
    e.current().reviewDone = clean;
  }
};

}  // namespace qbl::efile::test
