// A reader for calculation methods: the sum over a form's copies of what each
// copy gives from two of its own fields (one box of a slip limited by another
// of the same slip), which the plain sums of the two fields cannot give. Read
// as fieldSumValue reads: both fields are declared sources of the field being
// computed, and a form switched off gives nothing.
#pragma once

#include <string_view>

namespace qbl {

class FormData;

double fieldSumOfPairs(const FormData& reader, std::string_view a, std::string_view b, std::string_view form,
                       double (*each)(double a, double b));

}  // namespace qbl
