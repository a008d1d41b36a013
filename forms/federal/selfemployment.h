// What the T1 and Schedule 1 both take from self-employment, given once: the
// CPP or QPP contributions on self-employment and other earnings (deducted on
// T1 line 222, a credit on S1 line 310) and the self-employment total that
// decides how the employment contributions count (T1 line 448, S1 line 308).
#pragma once

#include <string_view>

#include "forms/formrows.h"

namespace qbl {

// Net self-employment and partnership income, with the CPT20 earnings.
inline constexpr Term kSelfEmploymentTotal[] = {
    {"T1", "line135", 1, kFirst}, {"T1", "line137", 1, kFirst}, {"T1", "line139", 1, kFirst},
    {"T1", "line141", 1, kFirst}, {"T1", "line143", 1, kFirst}, {"T1", "line122", 1, kFirst},
    {"CPT20", "line11", 1, kFirst}};

// The contributions on self-employment and other earnings: from RC381 when a
// T4 shows contributions to the other plan (QPP outside Quebec, CPP in it),
// else from Schedule 8, part 4 or part 5.
inline double selfEmployedContributions(const FormData& c) {
  if (c.quebec()) {
    if (c.fieldSumValue("box16", "T4") != 0) return c.fv("part4_line32", "RC381");
    return c.fv("line5548", "S8") == 0 ? c.fv("QCpart3_line8", "S8") : c.fv("QCpart4_line23", "S8");
  }
  if (c.fieldSumValue("box17", "T4") != 0) return c.fv("part3_line33", "RC381");
  return c.fv("line5549", "S8") == 0 ? c.fv("part4_line8", "S8") : c.fv("part5_line24", "S8");
}

inline void declareSelfEmployedContributions(FormBase& type, std::string_view dest) {
  type.links(dest, {"ID+dec31_province_internal", "T4+box16", "T4+box17", "RC381+part4_line32", "RC381+part3_line33",
                    "S8+line5548", "S8+line5549", "S8+QCpart3_line8", "S8+QCpart4_line23", "S8+part4_line8",
                    "S8+part5_line24"});
}

}  // namespace qbl
