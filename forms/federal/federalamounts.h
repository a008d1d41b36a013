// The 2017 federal amounts that more than one form caps or computes with:
// the worksheet's age amount, Schedule 1's disability amount, and the
// provincial spouse schedules that take the federal caps where a
// jurisdiction has none of its own.
#pragma once

namespace qbl::federal {

inline constexpr double kAgeAmount = 7225;                 // line 301 at most; line 353 of Schedule 2
inline constexpr double kDisabilityAmount = 8113;          // line 316 (318, 357) without the supplement
inline constexpr double kDisabilityWithSupplement = 12846; // line 316 (357) with the under-18 supplement

}  // namespace qbl::federal
