// A 16 MB CRA reply met by the return file: whether the file can keep it is
// decided from sizes (goal: any 16 MB reply in at most 2 s), and one kept
// with CR LF line ends is written in seconds (goal: at most 5 s).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "benchkit.h"
#include "engine/taxpayer.h"
#include "files/replyroom.h"
#include "files/returnfile.h"
#include "files/returnwriter.h"

namespace qbl::bench {
namespace {

std::string sixteenMegabytesOf(std::string_view unit) {
  std::string s;
  s.reserve(16u << 20);
  while (s.size() < (16u << 20)) s += unit;
  return s;
}

void BM_KeepOrRefuseReply(benchmark::State& state) {
  const std::string reply = sixteenMegabytesOf(state.range(0) == 0 ? "\r\n" : state.range(0) == 1 ? "\r" : "<a>&amp;");
  auto platform = std::make_unique<HeadlessPlatform>();
  auto e = startedEngine(platform.get());
  files::installReturnFileHooks(*e);
  for (auto _ : state) benchmark::DoNotOptimize(files::fileCanKeepReply(*e, 0, &Taxpayer::AFRXML, reply));
}
// 0: CR LF lines (kept), 1: CRs alone (refused), 2: markup without line ends (kept).
BENCHMARK(BM_KeepOrRefuseReply)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SaveReplyOfLineEnds(benchmark::State& state) {
  auto platform = std::make_unique<HeadlessPlatform>();
  auto e = startedEngine(platform.get());
  files::installReturnFileHooks(*e);
  e->current().AFRXML = sixteenMegabytesOf("\r\n");
  e->current().AFRTimeStamp = "2018-03-20 10:00:00";
  const std::string path = (std::filesystem::temp_directory_path() / "qbl-bench-reply.X17").string();
  for (auto _ : state)
    if (!files::writeXML(*e, path)) state.SkipWithError("the file was not written");
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveReplyOfLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qbl::bench
