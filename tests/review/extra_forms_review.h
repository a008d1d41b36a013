// The stand-in review engine with more forms in place: a family's own
// stand-ins (taking the place of forms built so far without the fields its
// checks read) come before the shared ones. Fields named in `keepZero` show
// an entered 0, as their real forms make them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "standin_review.h"

namespace qbl::reviewtest {

using FormDefs = std::map<std::string, std::vector<FieldDef>, std::less<>>;

struct ExtraFormsReview {
  std::chrono::system_clock::time_point now = localTime(2018, 3, 1, 10, 0);
  HeadlessPlatform platform;
  Engine e;
  review::ReviewBook book{e};
  std::set<std::string, std::less<>> keepZero;  // "FORM field"

  explicit ExtraFormsReview(const FormDefs& extra)
      : e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                       .platform = &platform,
                       .clock = [this] { return now; },
                       .formFactory = [&extra](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                         for (const FormDefs* forms : {&extra, &standInForms()}) {
                           const auto it = forms->find(name);
                           if (it != forms->end())
                             return std::make_unique<StandInType>(t, std::string(name), it->second);
                         }
                         return nullptr;
                       }}) {
    e.startUp();
    e.initDone = true;
  }

  void put(const Put& p) {
    if (!p.field) {
      e.current().addForm(p.form);
      return;
    }
    FieldData* f = e.findField(p.field, p.form, p.copy, p.ret);
    if (!f) throw std::runtime_error(std::string("no field ") + p.form + " " + p.field);
    if (keepZero.contains(std::string(p.form) + " " + p.field)) f->noAutoClear = true;
    e.setFieldValue(p.text, p.field, p.form, p.copy, p.ret);
  }

  std::vector<std::string> run(std::string_view check) {
    book.clearReviewList();
    const review::CheckFn fn = review::findCheck(check);
    if (!fn) return {"no check " + std::string(check)};
    fn(book);
    std::vector<std::string> out;
    for (const review::ReviewItem& i : book.items()) out.push_back(ReviewEngine::line(i));
    return out;
  }
};

// Runs a family's table over an engine with its own stand-ins.
inline void runCases(const FormDefs& extra, const std::set<std::string, std::less<>>& keepZero,
                     const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExtraFormsReview r(extra);
    r.keepZero = keepZero;
    if (c.joint) r.e.addSpouseReturn();
    for (const Put& p : c.puts) r.put(p);
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

}  // namespace qbl::reviewtest
