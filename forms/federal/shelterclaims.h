// The losses and deductions a return's partnership slips (T5013, T5013_,
// T5013A_) and tax-shelter slips (T5003) claim through form T5004, in the
// order the form lists them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qbl {

class Taxpayer;

struct ShelterClaim {
  double amount = 0;
  std::string id;    // identification number of the shelter or partnership
  std::string name;  // its name
  std::string line;  // the T1 line the amount is claimed on
};

// The return's qualifying amounts, walking the slips copy by copy; at most
// `limit` of them (the form holds nine; one more tells that some are left out).
std::vector<ShelterClaim> shelterClaims(const Taxpayer& t, std::size_t limit);

// The rows form T5004 has for them.
inline constexpr std::size_t kShelterRows = 9;

}  // namespace qbl
