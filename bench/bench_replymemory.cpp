// The CRA's replies taken in by build/qbl, each run in a child process: its
// time and its peak resident memory. No 16 MB input of any shape may take
// more than 400 MB (a run past it fails), and the time grows with the input.
// - a 16 MB tax-data reply of each shape imported (tdd import, then save) and
//   the return opened again;
// - a tax-data reply of 500 and 1,000 slips of different employers imported,
//   against the open of the return it makes;
// - Show NOA of a 16 MB notice of each shape (noa show).
// The replies are made here, for the SIN 046454286. To measure another build:
// QBL_BENCH_QBL=/path/to/its/qbl.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "benchkit.h"
#include "childrun.h"

namespace qbl::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kMaxPeakMB = 400;
constexpr std::size_t kSixteenMB = 16u << 20;

struct Shape {
  const char* name;
  const char* open;
  // Repeated until the reply is 16 MB: "#" its number; "{}" `count` times
  // `inner`, in which "@" is the repetition's number.
  const char* unit;
  const char* close;
  const char* inner = "";
  int count = 0;
};

// The unit's text for its n-th time.
std::string unitText(const Shape& s, int n) {
  std::string inner;
  for (int i = 0; i < s.count; ++i) {
    std::string one = s.inner;
    for (std::size_t at = one.find('@'); at != std::string::npos; at = one.find('@', at))
      one.replace(at, 1, std::to_string(i));
    inner += one;
  }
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

// head + open + units + close + tail, 16 MB at most; unit(n) is the n-th unit.
std::string sixteenMegabytes(const std::string& head, const std::string& open,
                             const std::function<std::string(int)>& unit, const std::string& close) {
  std::string out = head + open;
  out.reserve(kSixteenMB);
  for (int n = 1;; ++n) {
    const std::string next = unit(n);
    if (out.size() + next.size() + close.size() > kSixteenMB) break;
    out += next;
  }
  return out + close;
}

constexpr const char* kDigest = "1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2";

std::string taxDataHead() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
             "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><TaxDataDeliveryResponse>"
             "<Status>Delivered</Status><TaxData><Header><TaxYear>2017</TaxYear><Language>E</Language><Individual>"
             "<SINDigest>") +
         kDigest + "</SINDigest></Individual></Header>";
}
constexpr const char* kTaxDataTail = "</TaxData></TaxDataDeliveryResponse></soapenv:Body></soapenv:Envelope>\n";

// 0 to 6: "unknown" is about 2.8 million elements the page never shows,
// "inside" as many inside one box; "carry", "slips" and "boxes" make a page
// of a million rows. 7 to 11, the heavy ones: slips of 2,000 other-information
// pairs each, a thousand different slips of 700 boxes, slips each of its own
// type, elements of 10,000 namespace declarations, elements of 1,000
// attributes.
constexpr Shape kTaxDataShapes[] = {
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
    {"declarations", "<Extra>", "<n{}/>", "</Extra>", " xmlns:a@=\"u\"", 10000},
    {"attributes", "<Extra>", "<n{}/>", "</Extra>", " a@=\"1\"", 1000},
};

std::string noticeHead() {
  std::string items;
  for (int i = 1; i <= 12; ++i) items += "<Item" + std::to_string(i) + ">1</Item" + std::to_string(i) + ">";
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Envelope><Body><Response><Status>Delivered</Status>"
             "<Notice><Header><TaxYear>2017</TaxYear><Language>E</Language><Individual><SINDigest>") +
         kDigest + "</SINDigest></Individual></Header><Content><Wrap><Start/><Other>x</Other><T1Notice>" + items +
         "<FirstName>A</FirstName><LastName>B</LastName><SIN>999 999 999</SIN><Balance>-412.50</Balance>";
}
constexpr const char* kNoticeTail = "</Notice></Response></Body></Envelope>\n";

struct NoticeShape {
  std::string name, open, unit, close;
};

// Inside the notice unless the shape closes it first: small unknown elements
// around it, items of the notice, items inside one of its elements, CR LF and
// a long text in one item, elements of 10,000 namespace declarations, notices
// in elements of their own, items of notices nested 240 deep.
std::vector<NoticeShape> noticeShapes() {
  const std::string end = "</T1Notice></Wrap></Content>";
  std::string nest, unnest, declarations = "<n";
  for (int i = 0; i < 240; ++i) {
    nest += "<T1Notice>";
    unnest += "</T1Notice>";
  }
  for (int i = 0; i < 10000; ++i) declarations += " xmlns:a" + std::to_string(i) + "=\"u\"";
  return {
      {"unknown", end + "<Extra>", "<x>1</x><y/>", "</Extra>"},
      {"items", "", "<x>1</x><y/>", end},
      {"inside", "<Group>", "<x>1</x><y a=\"b\"/>", "</Group>" + end},
      {"crlf", "<Memo>", "\r\n", "</Memo>" + end},
      {"long", "<Memo>", "Boulangerie H\u00e9l\u00e8ne et fils ", "</Memo>" + end},
      {"declarations", "", declarations + "/>", end},
      {"notices", end + "<More>", "<a><T1Notice><x>1</x></T1Notice></a>", "</More>"},
      {"nested", nest, "<x>1</x><y/>", unnest + end},
  };
}

// A reply of `count` T4 slips, each of another employer and other amounts.
std::string distinctSlips(int count) {
  std::string out = taxDataHead() + "<Slips>";
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    out += "<Slip type=\"T4\"><Issuer>Employer " + n + "</Issuer><Box code=\"14\">" + std::to_string(30000 + i) +
           ".00</Box><Box code=\"16\">" + std::to_string(1000 + i) + ".00</Box><Box code=\"18\">" +
           std::to_string(400 + i) + ".00</Box><Box code=\"22\">" + n + ".00</Box></Slip>";
  }
  return out + "</Slips>" + kTaxDataTail;
}

std::string qblPath() {
  if (const char* other = std::getenv("QBL_BENCH_QBL"); other && *other) return other;
  return besideQbl();
}

// A folder of the benchmark's own for its reply and scripts.
struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("qbl-bench-reply-" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
};

// Fails the run past the memory allowed; the figures stay in the message.
bool withinMemory(benchmark::State& state, const ChildRun& run, const char* what) {
  if (run.peakMB <= kMaxPeakMB) return true;
  state.SkipWithError((std::string(what) + " peaked at " + std::to_string(static_cast<int>(run.peakMB)) +
                       " MB, over 400 MB (" + std::to_string(run.seconds) + " s)")
                          .c_str());
  return false;
}

// Imports the reply, saves the return and opens it again.
void importAndReopen(benchmark::State& state, const std::string& reply) {
  const Scratch scratch;
  const fs::path replyFile = scratch.write("reply.xml", reply);
  const fs::path saved = scratch.dir / "A.X17";
  const fs::path import = scratch.write("import.qbl", "set ID SIN 046454286\nset ID dec31_province ON\ntdd import " +
                                                          replyFile.string() + "\nsave " + saved.string() + "\n");
  const fs::path open = scratch.write("open.qbl", "open " + saved.string() + "\nget ID SIN\n");
  const std::string qbl = qblPath();
  ChildRun imported, reopened;
  for (auto _ : state) {
    imported = runQbl(qbl, import);
    reopened = runQbl(qbl, open);
    state.SetIterationTime(imported.seconds);
  }
  state.counters["import_peak_MB"] = imported.peakMB;
  state.counters["reopen_s"] = reopened.seconds;
  state.counters["reopen_peak_MB"] = reopened.peakMB;
  if (!imported.ok || !reopened.ok) return state.SkipWithError("build/qbl failed");
  if (withinMemory(state, imported, "the import")) withinMemory(state, reopened, "the reopen");
}

void BM_ImportSixteenMegabyteReply(benchmark::State& state) {
  const Shape& shape = kTaxDataShapes[state.range(0)];
  state.SetLabel(shape.name);
  importAndReopen(state, sixteenMegabytes(taxDataHead(), shape.open, [&shape](int n) { return unitText(shape, n); },
                                          shape.close + std::string(kTaxDataTail)));
}
BENCHMARK(BM_ImportSixteenMegabyteReply)
    ->DenseRange(0, static_cast<int>(std::size(kTaxDataShapes)) - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The import of N slips against the open of the return it made (reopen_s):
// each grows with N.
void BM_ImportDistinctSlips(benchmark::State& state) {
  state.SetLabel(std::to_string(state.range(0)) + " T4 slips");
  importAndReopen(state, distinctSlips(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ImportDistinctSlips)->Arg(500)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ShowSixteenMegabyteNotice(benchmark::State& state) {
  const NoticeShape shape = noticeShapes()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(shape.name);
  const Scratch scratch;
  const fs::path reply = scratch.write(
      "notice.xml", sixteenMegabytes(noticeHead(), shape.open, [&shape](int) { return shape.unit; },
                                     shape.close + kNoticeTail));
  const fs::path script = scratch.write("noa.qbl", "set ID SIN 046454286\nnoa show " + reply.string() + "\n");
  const std::string qbl = qblPath();
  ChildRun shown;
  for (auto _ : state) {
    shown = runQbl(qbl, script);
    state.SetIterationTime(shown.seconds);
  }
  state.counters["peak_MB"] = shown.peakMB;
  if (!shown.ok) return state.SkipWithError("build/qbl failed");
  withinMemory(state, shown, "Show NOA");
}
BENCHMARK(BM_ShowSixteenMegabyteNotice)
    ->DenseRange(0, 7)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qbl::bench
