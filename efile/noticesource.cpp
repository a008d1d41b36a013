#include "efile/noticesource.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <array>
#include <cstring>
#include <vector>

#include "efile/tddsource.h"

namespace qbl::efile {
namespace {

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
// A name as the tree takes it: the parser's own copy, which the tree shares.
const xmlChar* D(xmlParserCtxtPtr ctxt, const char* name) { return xmlDictLookup(ctxt->dict, X(name), -1); }

bool is(const xmlChar* name, const char* wanted) { return name && std::strcmp(C(name), wanted) == 0; }

// The kinds of node a tree makes of the parser's events: a run of text
// events is one text node, a run of CDATA sections one CDATA node.
enum class Node { None, Element, Text, Cdata, Other };

// ---------------------------------------------------------------- the file

// The notice start: child 1 of child 1 of child 2 of the reply node, which
// is child 2 of child 1 of child 1 of the root, every child node counted.
constexpr std::array<int, 6> kStartPath{1, 1, 2, 2, 1, 1};
// The notice's children that hold the name and the SIN.
constexpr int kFirstMasked = 13;
constexpr int kMasked = 3;

// Writes the document as the tree's dump would, while it is read.
class NoticeWriter final : public files::SaxFilter {
 public:
  explicit NoticeWriter(const NoticeMask& mask) : mask_{&mask.firstName, &mask.lastName, &mask.sin} {
    out.reserve(1 << 16);
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  }
  std::string out;
  // Each masked child was met.
  bool complete() const { return masked_ == kMasked; }

  void startElement(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix, const xmlChar*,
                    int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                    const xmlChar** attributeList) override {
    if (hidden_ > 0) {
      ++hidden_;
      return;
    }
    Frame frame;
    frame.name = prefix ? std::string(C(prefix)) + ":" + C(localname) : std::string(C(localname));
    if (const std::string* replacement = begins(Node::Element, localname, frame)) {
      frame.replacement = replacement;
      hidden_ = 1;
    }
    out += '<';
    out += frame.name;
    for (int i = 0; i < namespaces; ++i) {
      out += namespaceList[2 * i] ? std::string(" xmlns:") + C(namespaceList[2 * i]) + "=\"" : " xmlns=\"";
      escape(namespaceList[2 * i + 1] ? C(namespaceList[2 * i + 1]) : "", true);
      out += '"';
    }
    for (int i = 0; i < keptAttributes(ctxt, attributes, defaulted); ++i) {
      const xmlChar** a = attributeList + 5 * i;
      out += ' ';
      if (a[1]) out += std::string(C(a[1])) + ":";
      out += C(a[0]);
      out += "=\"";
      escape(std::string_view(C(a[3]), static_cast<std::size_t>(a[4] - a[3])), true);
      out += '"';
    }
    out += '>';
    frames_.push_back(std::move(frame));
  }

  void endElement(xmlParserCtxtPtr, const xmlChar*, const xmlChar*, const xmlChar*) override {
    if (hidden_ > 1) {
      --hidden_;
      return;
    }
    hidden_ = 0;
    if (frames_.back().replacement) escape(*frames_.back().replacement, false);
    out += "</" + frames_.back().name + ">";
    frames_.pop_back();
    if (!frames_.empty()) frames_.back().last = Node::Element;
  }

  void characters(xmlParserCtxtPtr, const xmlChar* text, int length) override {
    if (hidden_ > 0 || frames_.empty()) return;
    if (const std::string* replacement = run(Node::Text)) escape(*replacement, false);
    if (!hiddenRun_) escape(std::string_view(C(text), static_cast<std::size_t>(length)), false);
  }

  void cdata(xmlParserCtxtPtr, const xmlChar* text, int length) override {
    if (hidden_ > 0 || frames_.empty()) return;
    if (const std::string* replacement = run(Node::Cdata)) cdataSection(*replacement);
    if (!hiddenRun_) cdataSection(std::string_view(C(text), static_cast<std::size_t>(length)));
  }

  void comment(xmlParserCtxtPtr, const xmlChar* text) override {
    if (hidden_ > 0) return;
    const std::string* replacement = other();
    out += "<!--";
    out += replacement ? *replacement : std::string(text ? C(text) : "");
    out += "-->";
    if (frames_.empty()) out += '\n';
  }

  void processingInstruction(xmlParserCtxtPtr, const xmlChar* target, const xmlChar* data) override {
    if (hidden_ > 0) return;
    const std::string* replacement = other();
    const std::string content = replacement ? *replacement : std::string(data ? C(data) : "");
    out += "<?";
    out += C(target);
    if (!content.empty()) out += " " + content;
    out += "?>";
    if (frames_.empty()) out += '\n';
  }

 private:
  struct Frame {
    std::string name;
    int children = 0;
    Node last = Node::None;
    bool onPath = false;   // an element on the way to the notice start
    bool startParent = false;  // the notice start is its child
    int startIndex = 0;
    bool notice = false;
    const std::string* replacement = nullptr;  // a masked element's
  };

  // A node of `kind` begins in the innermost element (or, for the root, the
  // document); for an element, its frame is filled in. The replacement of
  // its content when it is a masked child.
  const std::string* begins(Node kind, const xmlChar* localname, Frame& element) {
    hiddenRun_ = false;
    if (frames_.empty()) {
      if (kind == Node::Element) element.onPath = true;
      return nullptr;
    }
    Frame& parent = frames_.back();
    parent.last = kind;
    const int n = ++parent.children;
    const std::size_t level = frames_.size() - 1;
    if (parent.onPath && level + 1 < kStartPath.size() && n == kStartPath[level]) {
      element.onPath = kind == Node::Element;
    } else if (parent.onPath && level + 1 == kStartPath.size() && n == kStartPath[level]) {
      parent.startParent = true;
      parent.startIndex = n;
    } else if (parent.startParent && !noticeChosen_ && n - parent.startIndex <= 3) {
      // The first of the three nodes after the start named T1Notice, else
      // the third, whatever it is.
      const bool named = kind == Node::Element && is(localname, "T1Notice");
      if (named || n - parent.startIndex == 3) {
        noticeChosen_ = true;
        element.notice = kind == Node::Element;
      }
    } else if (parent.notice && n >= kFirstMasked && n < kFirstMasked + kMasked) {
      ++masked_;
      return mask_[static_cast<std::size_t>(n - kFirstMasked)];
    }
    return nullptr;
  }

  // A text or CDATA event: it goes on with the node under way or begins one.
  const std::string* run(Node kind) {
    if (frames_.back().last == kind) return nullptr;
    Frame unused;
    const std::string* replacement = begins(kind, nullptr, unused);
    hiddenRun_ = replacement != nullptr;
    return replacement;
  }

  const std::string* other() {
    if (frames_.empty()) return nullptr;
    Frame unused;
    return begins(Node::Other, nullptr, unused);
  }

  void escape(std::string_view s, bool attribute) { files::appendXmlEscaped(out, s, attribute); }

  // A CDATA section; a "]]>" in the text is split over two, as the dump
  // writes it.
  void cdataSection(std::string_view s) {
    std::size_t from = 0;
    for (std::size_t at = s.find("]]>"); at != std::string_view::npos; at = s.find("]]>", at + 1)) {
      out += "<![CDATA[";
      out += s.substr(from, at + 2 - from);
      out += "]]>";
      from = at + 2;
    }
    out += "<![CDATA[";
    out += s.substr(from);
    out += "]]>";
  }

  std::array<const std::string*, kMasked> mask_;
  std::vector<Frame> frames_;
  int hidden_ = 0;         // depth inside a masked element
  bool hiddenRun_ = false;  // the text or CDATA under way is a masked child
  bool noticeChosen_ = false;
  int masked_ = 0;
};

// ---------------------------------------------------------------- the page's tree

// The namespace a notice's element in a namespace takes when it is named
// "T1Notice": the style sheet shows only those in none.
constexpr const char* kOtherNs = "urn:quellbridgelite:other";

class NoticeSource final : public files::SaxFilter {
 public:
  void startElement(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int,
                    const xmlChar**, int, int, const xmlChar**) override {
    if (frames_.empty()) {
      // The page's own element holds the reply's root and the count.
      std::array<const xmlChar*, 2> ns{X("q"), X(kLeftOutNs)};
      xmlSAX2StartElementNs(ctxt, D(ctxt, "Page"), ns[0], ns[1], 1, ns.data(), 0, 0, nullptr);
    }
    Frame& parent = frames_.empty() ? document_ : frames_.back();
    const bool firstElement = !parent.hasElement;
    parent.hasElement = true;
    if (firstElement && parent.built) {
      // Not an item: a heading, in a notice shown.
      parent.text.clear();
      lines_ += parent.heading - parent.rows;
    }
    const bool named = !uri && !prefix && is(localname, "T1Notice");
    Frame frame;
    frame.shown = named && !parent.noticeChild;
    if (named) parent.noticeChild = true;
    frame.notices = parent.notices + (frame.shown ? 1 : 0);
    frame.rows = parent.notices;
    frame.heading = parent.shown ? 1 : 0;
    // An element of a notice is built while the page has room, and so is
    // the first element inside one built: an element keeps its items.
    const bool room = lines_ < kMaxNoticeLines || (parent.built && parent.notices > 0 && firstElement);
    if (frame.notices > 0 && !parent.dropped && room) {
      buildPath(ctxt);
      lines_ += frame.rows + (frame.shown ? 1 : 0);
      frame.built = true;
      build(ctxt, localname, prefix, uri);
    } else if (frame.notices > 0) {
      frame.dropped = true;
    }
    frames_.push_back(std::move(frame));
  }

  void endElement(xmlParserCtxtPtr ctxt, const xmlChar*, const xmlChar*, const xmlChar*) override {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.dropped) leftOut_ += (frame.hasElement ? frame.heading : frame.rows) + (frame.shown ? 1 : 0);
    if (frame.built) {
      if (!frame.hasElement) frame.text.addTo(ctxt);
      xmlSAX2EndElementNs(ctxt, nullptr, nullptr, nullptr);
    }
    if (!frames_.empty()) {
      frames_.back().text.cut();
      return;
    }
    if (leftOut_ > 0) {
      const std::string count = std::to_string(leftOut_);
      std::array<const xmlChar*, 5> attribute{D(ctxt, "count"), nullptr, nullptr, X(count.c_str()),
                                              X(count.c_str()) + count.size()};
      xmlSAX2StartElementNs(ctxt, D(ctxt, "LeftOut"), X("q"), X(kLeftOutNs), 0, nullptr, 1, 0, attribute.data());
      xmlSAX2EndElementNs(ctxt, nullptr, nullptr, nullptr);
    }
    xmlSAX2EndElementNs(ctxt, nullptr, nullptr, nullptr);
  }

  void characters(xmlParserCtxtPtr, const xmlChar* text, int length) override {
    if (Frame* f = leaf()) f->text.text(text, length);
  }
  void cdata(xmlParserCtxtPtr, const xmlChar* text, int length) override {
    if (Frame* f = leaf()) f->text.cdata(text, length);
  }
  void comment(xmlParserCtxtPtr, const xmlChar*) override { cut(); }
  void processingInstruction(xmlParserCtxtPtr, const xmlChar*, const xmlChar*) override { cut(); }

 private:
  // An element, and the lines of the page it makes: a notice shown makes
  // one (its table), an item a row in each notice around it, and an element
  // of items right inside a notice a heading.
  struct Frame {
    bool built = false;        // in the page's tree
    bool dropped = false;      // of a notice, past the page's lines
    bool shown = false;        // a notice shown
    int notices = 0;           // notices shown among it and the elements around it
    int rows = 0;              // its rows when an item
    int heading = 0;           // its heading when not
    bool noticeChild = false;  // a "T1Notice" child met: only the first is shown
    bool hasElement = false;
    SheetText text;  // built and no element inside yet: its text
  };

  // The innermost element when its text may be an item's.
  Frame* leaf() {
    if (frames_.empty() || !frames_.back().built || frames_.back().hasElement) return nullptr;
    return &frames_.back();
  }
  void cut() {
    if (Frame* f = leaf()) f->text.cut();
  }

  // The elements on the way to a notice stand in under a plain name: the
  // style sheet reads them for the notices inside them alone.
  void buildPath(xmlParserCtxtPtr ctxt) {
    for (Frame& f : frames_) {
      if (f.built) continue;
      f.built = true;
      xmlSAX2StartElementNs(ctxt, D(ctxt, "e"), nullptr, nullptr, 0, nullptr, 0, 0, nullptr);
    }
  }

  // An element of a notice under the name the style sheet reads: its local
  // name (with a prefix no namespace was declared for, the whole name), in
  // no namespace unless it is a "T1Notice", which the style sheet does not
  // show then.
  static void build(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    if (uri && is(localname, "T1Notice")) {
      std::array<const xmlChar*, 2> ns{X("n"), X(kOtherNs)};
      xmlSAX2StartElementNs(ctxt, localname, ns[0], ns[1], 1, ns.data(), 0, 0, nullptr);
      return;
    }
    const xmlChar* name = !uri && prefix ? xmlDictQLookup(ctxt->dict, prefix, localname) : localname;
    xmlSAX2StartElementNs(ctxt, name, nullptr, nullptr, 0, nullptr, 0, 0, nullptr);
  }

  Frame document_;
  std::vector<Frame> frames_;
  long long lines_ = 0;  // of the page's tree
  long long leftOut_ = 0;
};

}  // namespace

std::optional<std::string> maskedNoticeFile(std::string_view reply, const NoticeMask& mask) {
  NoticeWriter writer(mask);
  if (!files::parseSafely(reply, writer) || !writer.complete()) return std::nullopt;
  return std::move(writer.out);
}

files::XmlDocPtr noticeSource(std::string_view bytes, files::ParseFailure* why) {
  NoticeSource source;
  return files::parseSafely(bytes, source, why);
}

}  // namespace qbl::efile
