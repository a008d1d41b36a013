/*
 * Turns the HTML of a loaded interview page into a list of operations that a small page script
 * then carries out. The markup is parsed into a flat list of elements, and a planner goes over
 * that list several times, matching tags and ids against the engine's current return and the
 * panel's chosen copy. It records which tag and id pairs already have an operation, and looks up
 * the page's form only when a span asks for it. The finished plan is written as JSON for the
 * script; one form's list can also be refreshed alone by the same rules.
 */
#include "interview/filler.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <cmath>
#include <set>
#include <utility>

#include "editor/navigation.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/numtext.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "interview/callbacks.h"
#include "interview/flags.h"

namespace qbl {

namespace {

// Each fragment starts with a semicolon because the script appends it to whatever the style
// attribute already holds, which need not end in one.
constexpr std::string_view kGreen = ";color:#00FF00";
constexpr std::string_view kBlue = ";color:#0000FF";
constexpr std::string_view kHidden = ";display:none";
constexpr std::string_view kSpouseBackground = ";background:#FFFFC0";

void jsonString(std::string& out, std::string_view s) { out += jsonQuote(s); }

// A missing attribute and an empty one both come back as an empty string. xmlGetProp hands out an
// allocated copy, which has to be freed here once its text is taken over.
std::string attr(xmlNode* node, const char* name) {
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!v) return {};
  std::string out(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The markup inside an element as the parser read it.
std::string innerHtml(xmlDoc* doc, xmlNode* node) {
  xmlBuffer* buf = xmlBufferCreate();
  if (!buf) return {};
  for (xmlNode* c = node->children; c; c = c->next) htmlNodeDump(buf, doc, c);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}

struct Element {
  std::string tag;
  std::string id;
  std::string type;
  std::string content;  // "ul" only
};

// Lists the elements in document order, parents before children, as copies that outlive the libxml
// tree freed at the end. A tree without a root gives an empty list with parsed still true.
std::vector<Element> elements(std::string_view html, bool& parsed) {
  std::vector<Element> out;
  const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.htm", nullptr, options);
  parsed = doc != nullptr;
  if (!doc) return out;
  // A lambda has no name to call itself by, so it receives itself as an argument. The loop handles
  // siblings and recursion only children, so the stack grows with the nesting, not with the length
  // of the page.
  auto walk = [&](auto& self, xmlNode* node) -> void {
    for (xmlNode* n = node; n; n = n->next) {
      if (n->type == XML_ELEMENT_NODE) {
        Element e{lower(reinterpret_cast<const char*>(n->name)), attr(n, "id"), lower(attr(n, "type")), {}};
        if (e.tag == "ul") e.content = innerHtml(doc, n);
        out.push_back(std::move(e));
      }
      if (n->children) self(self, n->children);
    }
  };
  walk(walk, xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  return out;
}

// A field's value read as a whole number: amounts truncated, texts by their leading digits.
bool wholeZero(const Value& v) {
  // 0.75 and -0.75 both truncate to zero and count as zero; 1.2 does not.
  if (v.isNum()) return std::trunc(v.num) == 0;
  if (v.isText()) return leadingInt(v.text) == 0;
  return true;
}

// Builds one plan. done_ is never cleared, so a second plan from the same object would miss the
// pairs the first one served; fillPage and formListPlan each make a fresh Filler.
class Filler {
 public:
  Filler(Interview_callbacks& cb, std::string_view pageName) : cb_(cb), eng_(cb.eng), pageName_(pageName) {}

  FillPlan plan(std::string_view html) {
    FillPlan p;
    const std::vector<Element> all = elements(html, p.parsed);
    if (!p.parsed) return p;
    for (const Element& e : all)
      if (e.tag == "span") span(p, e.id);
    if (eng_.currTaxpayer == 1) add(p, "body", "").style = kSpouseBackground;
    for (const Element& e : all)
      if (e.tag == "ul" && e.id.starts_with("form_")) formList(p, e.id.substr(5), e.content, e.id);
    if (eng_.taxpayerNumber == 1) {
      for (const Element& e : all) {
        if ((e.tag == "a" && e.id == "couple") || (e.tag == "tr" && e.id == "second"))
          if (FillOp* op = once(p, e.tag, e.id)) op->style = kHidden;
      }
    }
    p.stage = stageDigit(pageName_);
    // An op with an empty id would hit the first input of the page instead of this one, so inputs
    // without an id are passed over.
    for (const Element& e : all)
      if (e.tag == "input" && !e.id.empty()) input(p, e);
    return p;
  }

  // The lists are compared by how often they name the form, not as text, because the present one
  // may have been rewritten by a parser and differ in case or quoting while showing the same
  // copies. Besides its title, a copy with a go_ link but no split link names the form three
  // times, so one more copy raises the count.
  void formList(FillPlan& p, std::string_view form, std::string_view present, const std::string& id) {
    if (!formListShown(cb_, form)) return;
    std::string list = formListHtml(cb_, form);
    // An unchanged count of the form's name keeps the list as it is.
    if (countStr(present, form) == countStr(list, form)) return;
    if (FillOp* op = once(p, "ul", id)) op->html = std::move(list);
  }

 private:
  Interview_callbacks& cb_;
  Engine& eng_;
  std::string pageName_;
  std::set<std::pair<std::string, std::string>> done_;
  // Tells "not looked up yet" from "looked up, no form", since node_ is null in both cases.
  bool pageRead_ = false;
  const InterviewPages* node_ = nullptr;
  // Not owned, like node_. It can be null while node_ is set, when the form has no such copy.
  FormData* copy_ = nullptr;

  // The reference points into the ops vector and holds only until the next op is added, so callers
  // fill it in straight away.
  static FillOp& add(FillPlan& p, std::string tag, std::string id) {
    FillOp& op = p.ops.emplace_back();
    op.tag = std::move(tag);
    op.id = std::move(id);
    return op;
  }
  // An op applies to every element of its tag and id: one op per pair.
  FillOp* once(FillPlan& p, const std::string& tag, const std::string& id) {
    if (!done_.emplace(tag, id).second) return nullptr;
    return &add(p, tag, id);
  }

  // The page's node when it names a form; nullptr otherwise.
  const InterviewPages* formPage() {
    if (!pageRead_) {
      pageRead_ = true;
      node_ = eng_.current().interviewPages.findPage2(pageName_);
      if (node_ && !node_->formName.empty())
        copy_ = pageCopy(cb_, *node_);
      else
        node_ = nullptr;
    }
    return node_;
  }

  void span(FillPlan& p, const std::string& id) {
    // Past this check once cannot return nullptr for this span, which is why its result is used
    // untested here and in named. With one taxpayer, couple and couple2 fall through to named,
    // match no prefix and stay as they are.
    if (id.empty() || done_.contains({"span", id})) return;
    const bool joint = eng_.taxpayerNumber != 1;
    const bool spouseShown = eng_.currTaxpayer == 1;
    if (id == "couple" && joint) {
      FillOp* op = once(p, "span", id);
      op->text = taxpayerName(eng_, eng_.currTaxpayer);
      op->style = spouseShown ? kBlue : kGreen;
    } else if (id == "couple1") {
      FillOp* op = once(p, "span", id);
      op->text = taxpayerName(eng_, 0);
      op->style = kGreen;
    } else if (id == "couple2" && joint) {
      FillOp* op = once(p, "span", id);
      op->text = taxpayerName(eng_, 1);
      op->style = kBlue;
    } else if (id == "formAlias") {
      FillOp* op = once(p, "span", id);
      // The op is added even when the label is empty, so on a page without a form the span is
      // cleared.
      op->text = aliasText(cb_, eng_.current().interviewPages.findPage2(pageName_));
      op->style = spouseShown ? kBlue : kGreen;
    } else {
      named(p, id);
    }
  }

  // The ids that name a field or a function of the page's form copy. On a
  // page without a form the span is left as it is.
  void named(FillPlan& p, const std::string& id) {
    enum Kind { None, ShowField, FieldValue, FunctionValue, ShowFunction } kind = None;
    std::string name;
    // The name starts one character after the prefix, and that character is skipped whatever it
    // is: showfield has 9 letters, so showfield_L10 gives L10. The length test demands at least
    // one character of name.
    if (id.starts_with("showfield") && id.size() > 10) {
      kind = ShowField;
      name = id.substr(10);
    } else if (id.starts_with("fieldvalue") && id.size() > 11) {
      kind = FieldValue;
      name = id.substr(11);
    } else if (id.starts_with("functionvalue") && id.size() > 14) {
      kind = FunctionValue;
      name = id.substr(14);
    } else if (id.starts_with("showfunction") && id.size() > 13) {
      kind = ShowFunction;
      name = id.substr(13);
    }
    // formPage has to run before node_ and copy_ are read below, because it fills them. An id
    // without a known prefix does not cause the lookup.
    if (kind == None || !formPage()) return;
    const FieldData* f = kind == ShowField || kind == FieldValue ? (copy_ ? copy_->field(name) : nullptr) : nullptr;
    const CallbackArg arg{const_cast<InterviewPages*>(node_), copy_};
    switch (kind) {
      case ShowField:
        // An unknown field or a missing copy is read as null and hides the children, just as 0 or
        // 0.75 does.
        if (wholeZero(f ? f->fieldValue() : Value::null())) once(p, "span", id)->hideChildren = true;
        break;
      case FieldValue:
        if (f && !f->dispValue.empty()) once(p, "span", id)->text = f->dispValue;
        break;
      case FunctionValue:
        if (std::optional<std::string> v = cb_.value(name + ":", arg)) once(p, "span", id)->text = std::move(*v);
        break;
      case ShowFunction:
        if (!cb_.yesNo(name + ":", arg)) once(p, "span", id)->hideChildren = true;
        break;
      case None:
        break;
    }
  }

  void input(FillPlan& p, const Element& e) {
    if (e.type == "checkbox") {
      if (FillOp* op = once(p, "input", e.id)) {
        // Both states are written even when false, so a box that the markup has checked or
        // disabled is set back to match the engine.
        op->checked = eng_.getFlag(e.id);
        op->disabled = eng_.getDisabled(e.id);
      }
    } else if (e.type == "radio") {
      // A radio button is only ever checked here, never unchecked.
      const std::string_view id = e.id;
      bool check = false;
      // The flag's name is the id without its suffix: for a flag partC, partCNo is checked when it
      // is off and partCYes when it is on. Checking one button of a group makes the browser clear
      // the others.
      if (id.ends_with("No"))
        check = !eng_.getFlag(id.substr(0, id.size() - 2));
      else if (id.ends_with("Yes"))
        check = eng_.getFlag(id.substr(0, id.size() - 3));
      if (check)
        if (FillOp* op = once(p, "input", e.id)) op->checked = true;
    }
  }
};

}  // namespace

// Unset members are left out, and the script takes an absent one as no change. An empty text or a
// false checked still has to be sent, which is why those are optionals, while an empty style or a
// false hideChildren has nothing to send.
std::string FillPlan::json() const {
  std::string out = "{\"stage\":" + std::to_string(stage) + ",\"ops\":[";
  bool firstOp = true;
  for (const FillOp& op : ops) {
    if (!firstOp) out += ',';
    firstOp = false;
    out += "{\"tag\":";
    jsonString(out, op.tag);
    if (!op.id.empty()) {
      out += ",\"id\":";
      jsonString(out, op.id);
    }
    if (op.text) {
      out += ",\"text\":";
      jsonString(out, *op.text);
    }
    if (op.html) {
      out += ",\"html\":";
      jsonString(out, *op.html);
    }
    if (op.hideChildren) out += ",\"hideChildren\":true";
    if (!op.style.empty()) {
      out += ",\"style\":";
      jsonString(out, op.style);
    }
    if (op.checked) out += *op.checked ? ",\"checked\":true" : ",\"checked\":false";
    if (op.disabled) out += *op.disabled ? ",\"disabled\":true" : ",\"disabled\":false";
    out += '}';
  }
  out += "]}";
  return out;
}

// The pointers lead into ops, so they go stale when ops grows or the plan is destroyed.
std::vector<const FillOp*> FillPlan::find(std::string_view tag, std::string_view id) const {
  std::vector<const FillOp*> out;
  for (const FillOp& op : ops)
    if (op.tag == tag && op.id == id) out.push_back(&op);
  return out;
}

FillPlan fillPage(Interview_callbacks& cb, std::string_view pageName, std::string_view html) {
  return Filler(cb, pageName).plan(html);
}

FillPlan formListPlan(Interview_callbacks& cb, std::string_view form, std::string_view presentContent) {
  FillPlan p;
  // formList does not read the page name, so it can be empty here. The plan's stage keeps its 0,
  // which leaves the tabs alone.
  Filler(cb, {}).formList(p, form, presentContent, "form_" + std::string(form));
  return p;
}

std::string formListHtml(Interview_callbacks& cb, std::string_view form) {
  Engine& eng = cb.eng;
  std::string out;
  const FormBase* type = eng.current().form(form);
  if (type) {
    const std::string f = htmlEscape(form);
    const std::string title = htmlEscape(type->formAlias.empty() ? std::string(form) : type->formAlias);
    const bool slip = isSlip(form);
    // Only a return with two taxpayers gets split links, and there only S3A, T3 and T5, each on
    // the matching side of the slip test.
    const bool split = eng.taxpayerNumber == 2 && ((!slip && form == "S3A") || (slip && (form == "T3" || form == "T5")));
    for (int i = 0; i < type->copyCount(); ++i) {
      const std::string n = std::to_string(i + 1);
      // Copies count from 0 inside and from 1 on the page. The link has the same id as the list
      // around it; ops also match the tag, so one for the ul leaves the links alone.
      out += "<LI><A href=\"errorNext.htm\" id=\"form_" + f + "\">" + title + " (" + n + ")</A>\r\n";
      if (!slip && form != "T1135A")
        out += "&nbsp;&nbsp;<A href=\"errorNext.htm\" id=\"go_" + f +
               "\"><img border=\"0\" src=\"images/circle3.bmp\" title=\"go_" + f + "_" + n +
               "\" align=\"absmiddle\"></a>";
      if (split) {
        out += "&nbsp;&nbsp;<A href=\"errorNext.htm\" id=\"split_" + f +
               "\"><img border=\"0\" src=\"images/couple6.bmp\" title=\"split_" + f + "_" + n;
        // The icon is faded unless the copy's spouseForm is set.
        out += type->copy(i)->spouseForm ? "\" align=\"absmiddle\"></a>"
                                         : "\" align=\"absmiddle\" style=\"opacity:.3;\"></a>";
      }
      out += "</li>";
    }
  }
  return out + "<br>";
}

bool formListShown(Interview_callbacks& cb, std::string_view form) {
  const formlist& list = cb.eng.current().formList;
  const int i = list.find(form);
  if (i < 0) return false;
  return list.getFormType(i) == "D" || list.getFormUsed(i);
}

int countStr(std::string_view text, std::string_view name) {
  // An empty name would be found at every position.
  if (name.empty()) return 0;
  int count = 0;
  std::size_t pos = 0;
  // Each search starts one character past the last hit. For aa in aaaa the hits are at 1 and 2, so
  // the result is 2.
  while (pos + 1 < text.size()) {
    const std::size_t at = text.find(name, pos + 1);
    if (at == std::string_view::npos) break;
    pos = at;
    ++count;
  }
  return count;
}

std::string taxpayerName(Engine& eng, int ret) {
  const std::string first = eng.getText("first_name", "ID", 0, ret);
  const std::string last = eng.getText("last_name", "ID", 0, ret);
  if (!first.empty() && !last.empty()) return first + " " + last;
  return "Taxpayer " + std::to_string(ret + 1);
}

std::string aliasText(Interview_callbacks& cb, const InterviewPages* node) {
  if (!node || node->formName.empty()) return {};
  const FormBase* type = cb.eng.current().form(node->formName);
  const std::string title = type ? type->formAlias : node->formName;
  const std::int64_t index = cb.host.panel.interviewFormIndex;
  // No copy chosen yet: the page reads copy 0.
  const std::int64_t number = index == InterviewPanelState::kNoCopy ? 1 : index + 1;
  // Title and number are joined without a space: the title Rental with index 1 gives (Rental2).
  return "(" + title + std::to_string(number) + ")";
}

int stageDigit(std::string_view pageName) {
  // The length is tested first, so an empty name is never indexed. I3mn01 gives 3.
  if (pageName.size() < 2 || pageName[1] < '0' || pageName[1] > '9') return 0;
  return pageName[1] - '0';
}

int pageCopyIndex(Interview_callbacks& cb, const InterviewPages& node) {
  Engine& eng = cb.eng;
  const InterviewPages* current = eng.current().interviewPages.currPage;
  // fixFormIndex is read from the current page, not from node; without a current page only the
  // form comparison decides.
  if ((current && current->fixFormIndex) || node.formName != eng.currForm) {
    const std::int64_t index = cb.host.panel.interviewFormIndex;
    // The panel's index is 64 bits wide, so its range is checked before it is narrowed to int.
    if (index == InterviewPanelState::kNoCopy || index < 0 || index > INT32_MAX) return 0;
    return static_cast<int>(index);
  }
  return eng.currFormIndex;
}

FormData* pageCopy(Interview_callbacks& cb, const InterviewPages& node) {
  if (node.formName.empty()) return nullptr;
  const FormBase* type = cb.eng.current().form(node.formName);
  return type ? type->copy(pageCopyIndex(cb, node)) : nullptr;
}

std::string_view fillScript() {
  // The view is of a string literal, so it stays valid for the whole run. The script only returns
  // the stage; moving the tabs is left to its caller.
  return R"JS(window.qblFill = function (plan) {
  var ops = plan.ops || [];
  var targets = ops.map(function (op) {
    var all = document.getElementsByTagName(op.tag);
    var out = [];
    for (var i = 0; i < all.length; ++i) {
      if (op.id === undefined) { out.push(all[i]); break; }
      if (all[i].id === op.id) out.push(all[i]);
    }
    return out;
  });
  function addStyle(el, s) { el.setAttribute("style", (el.getAttribute("style") || "") + s); }
  ops.forEach(function (op, k) {
    targets[k].forEach(function (el) {
      if (op.text !== undefined) el.textContent = op.text;
      if (op.html !== undefined) el.innerHTML = op.html;
      if (op.hideChildren)
        for (var c = el.firstElementChild; c; c = c.nextElementSibling) addStyle(c, ";display:none");
      if (op.style) addStyle(el, op.style);
      if (op.checked !== undefined) el.checked = op.checked;
      if (op.disabled !== undefined) el.disabled = op.disabled;
    });
  });
  return plan.stage || 0;
};
)JS";
}

}  // namespace qbl
