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

struct ExtraFormsReview : ReviewEngine {
  std::set<std::string, std::less<>> keepZero;  // "FORM field"

  explicit ExtraFormsReview(const FormDefs& extra) : ReviewEngine({&extra, &standInForms()}) {}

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
