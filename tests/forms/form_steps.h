// The rows of a table test that types into forms: what is typed, in order, as
// a preparer would, and the amounts the forms must then hold.
#pragma once

namespace qbl::formtest {

struct Step {
  const char* form;
  const char* field;
  const char* text;
  int copy = 0;
};

struct Check {
  const char* form;
  const char* field;
  double value;
  int copy = 0;
};

}  // namespace qbl::formtest
