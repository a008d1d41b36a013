// A 16 MB CRA reply met by the return file: whether the file can keep it is
// decided from sizes (goal: any 16 MB reply in at most 2 s), with what its
// import would add (goal: at most 2 s more), and one kept with CR LF line
// ends is written in seconds (goal: at most 5 s).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "benchkit.h"
#include "efile/tdimport.h"
#include "engine/engine.h"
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

// A 16 MB tax-data reply met on arrival with what importing it would add
// (its page made in memory and counted; goal: at most 2 s beside the keep
// decision): 0, a thousand T5 slips of 16 KB issuers; 1, small T4 slips,
// as many as the page shows.
std::string sixteenMegabyteTaxData(int shape) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Envelope><Body><Response><Status>Delivered</Status><TaxData>"
      "<Header><TaxYear>2017</TaxYear><Language>E</Language><Individual><SINDigest>"
      "1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2</SINDigest></Individual></Header><Slips>";
  const std::string issuer(shape == 0 ? 16000 : 10, 'B');
  for (int i = 1; out.size() < (16u << 20) - 200; ++i)
    out += "<Slip type=\"" + std::string(shape == 0 ? "T5" : "T4") + "\"><Issuer>" + issuer + std::to_string(i) +
           "</Issuer><Box code=\"" + (shape == 0 ? "13" : "14") + "\">412.50</Box></Slip>";
  return out + "</Slips></TaxData></Response></Body></Envelope>\n";
}

void BM_CountImportOfReply(benchmark::State& state) {
  const std::string reply = sixteenMegabyteTaxData(static_cast<int>(state.range(0)));
  auto platform = std::make_unique<HeadlessPlatform>();
  auto e = startedEngine(platform.get());
  files::installReturnFileHooks(*e);
  e->setFieldValue("046454286", "SIN", "ID", 0);
  const std::string helpDir = std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles";
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = efile::taxDataImportBytes(*e, reply, helpDir);
    benchmark::DoNotOptimize(files::fileCanKeepReply(*e, 0, &Taxpayer::AFRXML, reply, bytes));
  }
  state.counters["counted_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CountImportOfReply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
