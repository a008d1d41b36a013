// Opening a return file of many slips: the cost must grow with the file
// (goal: 1,000 T4 copies in at most 1 s, and at most 12 times 100 copies).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchkit.h"
#include "files/returnfile.h"

namespace qbl::bench {
namespace {

// A file of one return with `copies` T4 slips, each of a different amount,
// written once per size into the temporary folder.
std::string t4File(int copies) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("qbl-bench-t4-" + std::to_string(copies) + ".X17")).string();
  std::ifstream in(std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles/return.xml");
  const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = t.substr(0, t.find("<file ")) +
                     "<file decimalSep=\".\" groupSep=\",\"><return><efileResults/><attachments/>"
                     "<interviewFlag/><interviewPage/><form name=\"ID\"><formData index=\"1\">"
                     "<field name=\"dec31_province\" type=\"0\">ON</field></formData></form><form name=\"T4\">";
  for (int i = 1; i <= copies; ++i)
    text += "<formData index=\"" + std::to_string(i) + "\"><field name=\"box14\" type=\"0\">" +
            std::to_string(500 + i) + ".00</field><field name=\"box22\" type=\"0\">" + std::to_string(50 + i) +
            ".00</field></formData>";
  std::ofstream(path, std::ios::binary) << text << "</form></return></file>\n";
  return path;
}

void BM_OpenT4Copies(benchmark::State& state) {
  const std::string path = t4File(static_cast<int>(state.range(0)));
  std::uint64_t recomputed = 0;
  for (auto _ : state) {
    // Each open in a program just started, as a preparer opens a file; the
    // start and the closing are not the open's.
    state.PauseTiming();
    auto platform = std::make_unique<HeadlessPlatform>();
    auto e = startedEngine(platform.get());
    files::installReturnFileHooks(*e);
    e->clearForms();
    const std::uint64_t before = e->calcCount;
    state.ResumeTiming();
    const files::ReadResult r = files::loadXML(*e, path);
    state.PauseTiming();
    recomputed += e->calcCount - before;
    if (!r.ok) state.SkipWithError("the file did not open");
    e.reset();
    platform.reset();
    state.ResumeTiming();
  }
  // Proportional opening recomputes about as many fields per copy whatever the count.
  state.counters["recomputed_per_copy"] =
      static_cast<double>(recomputed) / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenT4Copies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qbl::bench
