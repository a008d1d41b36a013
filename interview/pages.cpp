// Building one person's tree of interview pages from the page rows.
#include "interview/flags.h"

namespace qbl {

std::shared_ptr<InterviewPages> makePage(const PageRow& row, InterviewPages* parent) {
  auto page = std::make_shared<InterviewPages>(std::string(row.name), parent);
  page->title = row.title;
  page->formName = row.form;
  page->spousePage = row.has(kSpouse);
  page->multiCopy = row.has(kMultiCopy);
  page->fixFormIndex = row.has(kFixIndex);
  page->condition_show = row.has(kCondition);
  page->childForm = row.has(kChildForm);
  page->bothTaxPayers = row.has(kBoth);
  page->noJump = row.has(kNoJump);
  page->dynamic = row.has(kDynamic);
  page->QJreRun = row.has(kReRun);
  page->childFormNum = row.childFormNum();
  return page;
}

namespace {

// Adds the rows below `top` (rows of deeper levels name their parent) in row order.
void addRows(InterviewPages& top, std::span<const PageRow> rows, int topLevel) {
  for (const PageRow& r : rows) {
    if (r.level == topLevel) continue;
    InterviewPages* parentNode = r.level == topLevel + 1 ? &top : top.findPage2(r.parent);
    if (!parentNode) continue;
    parentNode->children.push_back(makePage(r, parentNode));
  }
}

void numberPositions(InterviewPages& node, int depth) {
  if (depth == 0) return;
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    node.children[i]->currIndex = static_cast<int>(i);
    numberPositions(*node.children[i], depth - 1);
  }
}

// The province subtrees, the closing pages, every position and goPageName.
void initProvince(InterviewPages& root) {
  root.provincePages.clear();
  root.provinceCodes.clear();
  for (const ProvincePages& prov : kProvincePages) {
    auto topic = makePage(prov.topic(), &root);
    addRows(*topic, prov.rows, 1);
    numberPositions(*topic, 3);
    root.provincePages.push_back(std::move(topic));
    root.provinceCodes.emplace_back(prov.code);
  }
  for (const PageRow& r : kClosingPages) root.children.push_back(makePage(r, &root));
  numberPositions(root, 4);
  for (const GoPage& g : kGoPages) root.goPageName.emplace(g.form, g.page);
}

}  // namespace

void init_pages(InterviewPages& root) {
  // The federal rows stand in tree order, each parent before its children.
  for (const PageRow& r : kFederalPages) {
    InterviewPages* parentNode = r.level == 1 ? &root : root.findPage2(r.parent);
    if (!parentNode) continue;
    parentNode->children.push_back(makePage(r, parentNode));
  }
  root.currPage = root.children.front().get();
  if (InterviewPages* p = root.child("I2mn1")) p->showed = true;
  initProvince(root);
}

}  // namespace qbl
