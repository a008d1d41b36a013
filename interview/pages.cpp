// Building one person's tree of interview pages from the page rows.
#include "interview/flags.h"

namespace qbl {

InterviewPages::InterviewPages(const PageRow& row, InterviewPages* parent)
    : title(row.title), pageName(row.name), formName(row.form), parent(parent) {
  spousePage = row.has(kSpouse);
  multiCopy = row.has(kMultiCopy);
  fixFormIndex = row.has(kFixIndex);
  condition_show = row.has(kCondition);
  childForm = row.has(kChildForm);
  bothTaxPayers = row.has(kBoth);
  noJump = row.has(kNoJump);
  dynamic = row.has(kDynamic);
  QJreRun = row.has(kReRun);
  childFormNum = row.childFormNum();
}

InterviewPages& InterviewPages::addChild(std::string name) {
  children.push_back(std::make_shared<InterviewPages>(std::move(name), this));
  return *children.back();
}

InterviewPages* InterviewPages::child(std::string_view name) const {
  for (const auto& c : children)
    if (c->pageName == name) return c.get();
  return nullptr;
}

namespace {

// Adds the rows below `top` (rows of deeper levels name their parent) in row order.
void addRows(InterviewPages& top, std::span<const PageRow> rows, int topLevel) {
  for (const PageRow& r : rows) {
    if (r.level == topLevel) continue;
    InterviewPages* parentNode = r.level == topLevel + 1 ? &top : top.findPage2(r.parent);
    if (!parentNode) continue;
    parentNode->children.push_back(std::make_shared<InterviewPages>(r, parentNode));
  }
}

void numberPositions(InterviewPages& node, int depth) {
  if (depth == 0) return;
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    node.children[i]->currIndex = static_cast<int>(i);
    numberPositions(*node.children[i], depth - 1);
  }
}

void clearPages(InterviewPages& node, int depth) {
  if (depth == 0) return;
  for (const auto& c : node.children) {
    c->showed = false;
    clearPages(*c, depth - 1);
  }
}

InterviewPages* findBelow(const InterviewPages& node, std::string_view name, int depth) {
  if (depth == 0) return nullptr;
  for (const auto& c : node.children) {
    if (c->pageName == name) return c.get();
    if (InterviewPages* p = findBelow(*c, name, depth - 1)) return p;
  }
  return nullptr;
}

}  // namespace

void InterviewPages::init_pages() {
  // The federal rows stand in tree order, each parent before its children.
  for (const PageRow& r : kFederalPages) {
    InterviewPages* parentNode = r.level == 1 ? this : findPage2(r.parent);
    if (!parentNode) continue;
    parentNode->children.push_back(std::make_shared<InterviewPages>(r, parentNode));
  }
  currPage = children.front().get();
  if (InterviewPages* p = child("I2mn1")) p->showed = true;
  init_province();
}

void InterviewPages::init_province() {
  for (std::size_t i = 0; i < std::size(kProvincePages); ++i) {
    const ProvincePages& prov = kProvincePages[i];
    auto topic = std::make_shared<InterviewPages>(prov.topic(), this);
    addRows(*topic, prov.rows, 1);
    numberPositions(*topic, 3);
    provincePages[i] = std::move(topic);
  }
  for (const PageRow& r : kClosingPages) children.push_back(std::make_shared<InterviewPages>(r, this));
  numberPositions(*this, 4);
  addGoPages();
}

void InterviewPages::addGoPages() {
  for (const GoPage& g : kGoPages) goPageName.emplace(g.form, g.page);
}

void InterviewPages::clearAll() { clearPages(*this, 4); }

InterviewPages* InterviewPages::findPage2(std::string_view name) const {
  if (name.empty()) return nullptr;
  return findBelow(*this, name, 4);
}

int InterviewPages::provinceSlot() const {
  // Both the placeholder and a linked topic page sit right after "I4mn36".
  for (std::size_t i = 0; i + 1 < children.size(); ++i)
    if (children[i]->pageName == "I4mn36") return static_cast<int>(i + 1);
  return -1;
}

InterviewPages* InterviewPages::provinceTopic(std::string_view code) const {
  for (std::size_t i = 0; i < std::size(kProvincePages); ++i)
    if (kProvincePages[i].code == code) return provincePages[i].get();
  return nullptr;
}

bool InterviewPages::linkProvince(std::string_view code) {
  const int slot = provinceSlot();
  if (slot < 0) return false;
  for (std::size_t i = 0; i < std::size(kProvincePages); ++i) {
    if (kProvincePages[i].code != code || !provincePages[i]) continue;
    children[slot] = provincePages[i];
    children[slot]->currIndex = slot;
    return true;
  }
  return false;
}

std::string InterviewPages::goPage(std::string_view form) const {
  const auto it = goPageName.find(form);
  return it == goPageName.end() ? std::string() : it->second;
}

}  // namespace qbl
