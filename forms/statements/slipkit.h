// What the information slips share: the other-information area (code and
// amount pairs folded into the boxes of the slip's code list) and the box that
// carries the person's SIN.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "forms/formkit.h"

namespace qbl {

inline constexpr const char* kPairCodeNames[] = {
    "add_box1_num", "add_box2_num", "add_box3_num",  "add_box4_num",  "add_box5_num",  "add_box6_num",
    "add_box7_num", "add_box8_num", "add_box9_num", "add_box10_num", "add_box11_num", "add_box12_num"};
inline constexpr const char* kPairAmountNames[] = {
    "add_box1_amount", "add_box2_amount", "add_box3_amount",  "add_box4_amount",  "add_box5_amount",
    "add_box6_amount", "add_box7_amount", "add_box8_amount", "add_box9_amount", "add_box10_amount",
    "add_box11_amount", "add_box12_amount"};

// The slip's other-information area: N pairs on page 1, each code before its
// amount. CodeType is FT_NUMBER (40) or FT_TEXT ("028").
template <std::size_t N, int CodeType>
constexpr std::array<FieldDef, 2 * N> pairRows() {
  static_assert(N >= 1 && N <= std::size(kPairCodeNames), "at most 12 pairs");
  std::array<FieldDef, 2 * N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    out[2 * i] = FieldDef{kPairCodeNames[i], CodeType, "Other information: box", "", 1};
    out[2 * i + 1] = FieldDef{kPairAmountNames[i], FT_MONEY, "Other information: amount", "", 1};
  }
  return out;
}

// How a slip's pairs fill its boxes.
struct SlipPairs {
  int count;                          // pairs 1..count
  bool textCodes;                     // "028" names box028 as typed; else 40 names box40
  std::span<const char* const> codes;  // the code list: "box" + code is the pair box
};

// trigger_cal: every pair box starts again from zero, then each pair with a
// code of the list adds its amount to that code's box. Codes outside the list
// (a main box included) and empty codes change nothing.
void foldPairs(FormData& copy, const SlipPairs& pairs);

// trigger reads every pair field, in pair order, then the extra fields; every
// pair box reads trigger (which marks it as derived: the page shows it read-only).
void declarePairLinks(FormBase& type, const SlipPairs& pairs, std::initializer_list<std::string_view> extra = {});

// The SIN box follows the person's SIN on "ID" of the same return.
void declareSinBox(FormBase& type, std::string_view box);
void sinBoxCal(FormData& copy);

// The rule of a joint slip's `percentage` (T3, T5): the entered share is
// refused above 100 with the slip's own message. Reads the engine's validValue.
bool jointShareValid(FormData& copy, const FieldData& f);

}  // namespace qbl
