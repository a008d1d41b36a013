// Matching a read's form and field names against a link's key, without
// building the key: every source read of a calculation passes here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qbl::linkkeys {

// A word of a name's characters, from any address (the name index hashes by them too).
template <class Word>
inline Word wordAt(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Short keys: a few word compares, the last one overlapping the one before,
// beat a call to the library's compare.
[[gnu::always_inline]] inline bool sameChars(const char* a, const char* b, std::size_t n) {
  using W8 = std::uint64_t;
  using W4 = std::uint32_t;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (wordAt<W8>(a + i) != wordAt<W8>(b + i)) return false;
    return wordAt<W8>(a + n - 8) == wordAt<W8>(b + n - 8);
  }
  if (n >= 4) return wordAt<W4>(a) == wordAt<W4>(b) && wordAt<W4>(a + n - 4) == wordAt<W4>(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Keys of one length often share their start ("line150", "line236"): the
// last character tells most of them apart before the whole key is compared.
[[gnu::always_inline]] inline bool sameKey(std::string_view k, std::string_view key) {
  return k.size() == key.size() &&
         (key.empty() || (k.back() == key.back() && sameChars(k.data(), key.data(), key.size() - 1)));
}

// Whether a key is "form+field", or "field" when form is empty.
[[gnu::always_inline]] inline bool keyOf(std::string_view k, std::string_view form, std::string_view field) {
  if (form.empty()) return sameKey(k, field);
  const char last = field.empty() ? '+' : field.back();
  return k.size() == form.size() + 1 + field.size() && k.back() == last && k[form.size()] == '+' &&
         sameChars(k.data() + form.size() + 1, field.data(), field.size()) &&
         sameChars(k.data(), form.data(), form.size());
}

}  // namespace qbl::linkkeys
