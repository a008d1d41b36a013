// The designation of a property as a principal residence: one implementation
// for the individual's form ("T2091(IND)") and the legal representative's
// ("T1255"). They differ in eight lines only: the individual's form shows
// its part 2 lines only while "part2" is filled, and its worksheet's lines 14
// and 15 only while line 7 exceeds line 10; the representative's form always
// shows them. What either form files, prints and puts on Schedule 3 is the
// same for the same entries.
#pragma once

#include <memory>
#include <string_view>

namespace qbl {

class FormBase;
class Taxpayer;

enum class DesignationBy { Individual, LegalRepresentative };

std::unique_ptr<FormBase> makeDesignationType(Taxpayer& t, std::string_view name, std::string_view number,
                                              DesignationBy by);

}  // namespace qbl
