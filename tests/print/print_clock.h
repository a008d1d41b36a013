// The print tests' fixed "today": March 20, 2018, 10:00 local time.
#pragma once

#include <chrono>
#include <ctime>

namespace qbl::print {

inline std::chrono::system_clock::time_point march20() {
  std::tm tm{};
  tm.tm_year = 2018 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 20;
  tm.tm_hour = 10;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace qbl::print
