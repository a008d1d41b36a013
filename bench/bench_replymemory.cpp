// A 16 MB tax-data reply of each shape imported by build/qbl (tdd import,
// then save) and the return opened again, each in a child process: its time
// and its peak resident memory (goal: seconds, under 300 MB for any shape).
// The replies are made here, for the SIN 046454286. To measure another build:
// QBL_BENCH_QBL=/path/to/its/qbl.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "benchkit.h"
#include "childrun.h"

namespace qbl::bench {
namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  const char* open;
  const char* unit;  // repeated until the reply is 16 MB: "#" its number, "{}" `count` times `inner`
  const char* close;
  const char* inner = "";
  int count = 0;
};

// 0 to 6: "unknown" is about 2.8 million elements the page never shows,
// "inside" as many inside one box; "carry", "slips" and "boxes" make a page
// of a million rows. 7 to 9: the page's limits met many times over: slips of
// 2,000 other-information pairs each, a thousand different slips of 700
// boxes, slips each of its own type.
constexpr Shape kShapes[] = {
    {"unknown", "<Extra>", "<x>1</x><y/>", "</Extra>"},
    {"carry", "<CarryForward>", "<CNIL>1</CNIL>", "</CarryForward>"},
    {"slips", "<Slips>", "<Slip type=\"T4\"><Issuer>A</Issuer><Box code=\"14\">1</Box><Box code=\"22\">1</Box></Slip>",
     "</Slips>"},
    {"boxes", "<Slips><Slip type=\"T4\"><Issuer>A</Issuer>", "<Box code=\"14\">1</Box>", "</Slip></Slips>"},
    {"inside", "<Slips><Slip type=\"T4\"><Issuer>A</Issuer><Box code=\"14\">", "<x>1</x><y a=\"b\"/>",
     "</Box></Slip></Slips>"},
    {"crlf", "<Slips><Slip type=\"T4\"><Issuer>", "\r\n", "</Issuer></Slip></Slips>"},
    {"cr", "<Slips><Slip type=\"T4\"><Issuer>", "\r", "</Issuer></Slip></Slips>"},
    {"others", "<Slips>", "<Slip type=\"T4\"><Issuer>A#</Issuer>{}</Slip>", "</Slips>",
     "<Other code=\"40\">1</Other>", 2000},
    {"slipboxes", "<Slips>", "<Slip type=\"T4\"><Issuer>A</Issuer>{}</Slip>", "</Slips>",
     "<Box code=\"14\">#</Box>", 700},
    {"types", "<Slips>", "<Slip type=\"X#\"><Issuer>A</Issuer><Box code=\"14\">1</Box></Slip>", "</Slips>"},
};

// The unit's text for its n-th time.
std::string unitText(const Shape& s, int n) {
  std::string inner;
  for (int i = 0; i < s.count; ++i) inner += s.inner;
  std::string out;
  for (const char* c = s.unit; *c; ++c) {
    if (*c == '{' && c[1] == '}') {
      out += inner;
      ++c;
    } else {
      out += *c;
    }
  }
  const std::string number = std::to_string(n);
  for (std::size_t at = out.find('#'); at != std::string::npos; at = out.find('#', at + number.size()))
    out.replace(at, 1, number);
  return out;
}

std::string reply(const Shape& s) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
      "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><TaxDataDeliveryResponse>"
      "<Status>Delivered</Status><TaxData><Header><TaxYear>2017</TaxYear><Language>E</Language><Individual>"
      "<SINDigest>1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2</SINDigest></Individual>"
      "</Header>" +
      std::string(s.open);
  const std::string tail =
      std::string(s.close) + "</TaxData></TaxDataDeliveryResponse></soapenv:Body></soapenv:Envelope>\n";
  std::string out = head;
  out.reserve(16u << 20);
  for (int n = 1;; ++n) {
    const std::string unit = unitText(s, n);
    if (out.size() + unit.size() + tail.size() > (16u << 20)) break;
    out += unit;
  }
  return out + tail;
}

std::string qblPath() {
  if (const char* other = std::getenv("QBL_BENCH_QBL"); other && *other) return other;
  return besideQbl();
}

void BM_ImportSixteenMegabyteReply(benchmark::State& state) {
  const Shape& shape = kShapes[state.range(0)];
  state.SetLabel(shape.name);
  const fs::path dir = fs::temp_directory_path() / ("qbl-bench-reply-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "reply.xml", std::ios::binary) << reply(shape);
  std::ofstream(dir / "import.qbl") << "set ID SIN 046454286\ntdd import " << (dir / "reply.xml").string()
                                    << "\nsave " << (dir / "A.X17").string() << "\n";
  std::ofstream(dir / "open.qbl") << "open " << (dir / "A.X17").string() << "\nget ID SIN\n";
  const std::string qbl = qblPath();
  ChildRun import, reopen;
  for (auto _ : state) {
    import = runQbl(qbl, dir / "import.qbl");
    reopen = runQbl(qbl, dir / "open.qbl");
    state.SetIterationTime(import.seconds);
  }
  if (!import.ok || !reopen.ok) state.SkipWithError("build/qbl failed");
  state.counters["import_peak_MB"] = import.peakMB;
  state.counters["reopen_s"] = reopen.seconds;
  state.counters["reopen_peak_MB"] = reopen.peakMB;
  fs::remove_all(dir);
}
BENCHMARK(BM_ImportSixteenMegabyteReply)
    ->DenseRange(0, 9)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qbl::bench
