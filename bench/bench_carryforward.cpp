// Carry-forward of last year's return with 1,050 and 2,000 dependants
// against the open of the same file, each run by build/qbl in a child
// process: its time and its peak resident memory (goals: the carry-forward
// a few times the open at most, and 400 MB at most for either). The file is
// made here. To measure another build in the same run beside this one:
// QBL_BENCH_BASE_QBL=/path/to/its/qbl (its figures get the prefix "base_").
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "benchkit.h"
#include "childrun.h"
#include "engine/validate.h"

namespace qbl::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kPeakLimitMB = 400;

std::string field(const char* name, const std::string& text) {
  return "<field name=\"" + std::string(name) + "\" type=\"0\">" + text + "</field>";
}

// A valid SIN made from a number: eight digits and their check digit.
std::string sinOf(int n) {
  std::string digits = std::to_string(100000000 + n * 10).substr(0, 8) + "0";
  digits.back() = static_cast<char>('0' + mod10(digits));
  return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6, 3);
}

// An Ontario return with `dependants` copies of S5A, as this program writes one.
std::string returnFile(int dependants) {
  std::ifstream in(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml", std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string tmpl = all.str();
  std::string out = tmpl.substr(0, tmpl.find("<file "));
  out += "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/><interviewFlag/>"
         "<interviewPage/><form name=\"ID\"><formData index=\"1\">" +
         field("first_name", "Avery") + field("last_name", "Tremblay") + field("SIN", "046-454-286") +
         field("DOB_year", "1970") + field("DOB_month", "06") + field("DOB_day", "15") +
         field("dec31_province", "ON") + field("single", "X") + "</formData></form><form name=\"S5A\">";
  for (int i = 1; i <= dependants; ++i)
    out += "<formData index=\"" + std::to_string(i) + "\">" + field("chart2_SIN", sinOf(i)) +
           field("chart2_first_name", "Child") + field("chart2_last_name", "N" + std::to_string(i)) +
           field("chart2_address1", "12 Maple Street") + field("chart2_relationship", "child") +
           field("chart2_year", "2005") + field("chart2_month", "09") + field("chart2_day", "01") + "</formData>";
  return out + "</form></return></file>\n";
}

// The carry-forward and the open of the same file by one build: the
// figures as counters named with `prefix`; false when a run failed or, for
// the build held to it (`held`), went past the memory limit.
bool measure(benchmark::State& state, const std::string& qbl, const fs::path& dir, const std::string& prefix,
             bool held, double& carrySeconds) {
  const ChildRun carry = runQbl(qbl, dir / "carry.qbl");
  const ChildRun open = runQbl(qbl, dir / "open.qbl");
  carrySeconds = carry.seconds;
  state.counters[prefix + "carry_s"] = carry.seconds;
  state.counters[prefix + "carry_peak_MB"] = carry.peakMB;
  state.counters[prefix + "open_s"] = open.seconds;
  state.counters[prefix + "open_peak_MB"] = open.peakMB;
  state.counters[prefix + "carry_per_open"] = open.seconds > 0 ? carry.seconds / open.seconds : 0;
  if (!carry.ok || !open.ok) {
    state.SkipWithError((prefix + "build/qbl failed").c_str());
    return false;
  }
  if (held && (carry.peakMB > kPeakLimitMB || open.peakMB > kPeakLimitMB)) {
    state.SkipWithError((prefix + "peak memory over 400 MB").c_str());
    return false;
  }
  return true;
}

void BM_CarryForwardAgainstOpen(benchmark::State& state) {
  const int dependants = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("qbl-bench-carry-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = returnFile(dependants);
  std::ofstream(dir / "Prior.X16", std::ios::binary) << file;
  std::ofstream(dir / "Prior.X17", std::ios::binary) << file;
  std::ofstream(dir / "carry.qbl") << "carryforward " << (dir / "Prior.X16").string() << "\nget S5A#0 chart2_SIN\n";
  std::ofstream(dir / "open.qbl") << "open " << (dir / "Prior.X17").string() << "\nget S5A#0 chart2_SIN\n";
  const char* base = std::getenv("QBL_BENCH_BASE_QBL");
  for (auto _ : state) {
    double seconds = 0;
    if (base && *base && !measure(state, base, dir, "base_", false, seconds)) break;
    if (!measure(state, besideQbl(), dir, "", true, seconds)) break;
    state.SetIterationTime(seconds);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_CarryForwardAgainstOpen)->Arg(1050)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qbl::bench
