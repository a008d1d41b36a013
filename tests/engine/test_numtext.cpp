// Locale-free number helpers.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/numtext.h"

namespace qbl {
namespace {

struct LeadingCase {
  const char* text;
  double expected;
};

TEST(NumText, LeadingNumber) {
  const std::vector<LeadingCase> cases = {
      {"", 0},
      {"0", 0},
      {"12", 12},
      {"  12.5abc", 12.5},
      {"\t 7", 7},
      {"-.5", -0.5},
      {".5", 0.5},
      {"5.", 5},
      {"5.x", 5},
      {"abc", 0},
      {"1e3", 1000},
      {"1E3", 1000},
      {"2.5e-1", 0.25},
      {"1e+2", 100},
      {"1e", 1},
      {"1e+", 1},
      {"1ex", 1},
      {".", 0},
      {"-.", 0},
      {"+5", 5},
      {"-5", -5},
      {"--5", 0},
      {"+-5", 0},
      {"- 5", 0},
      {"1,234.56", 1},
      {"1234.560000", 1234.56},
      {"-12.500000", -12.5},
      {"1.2.3", 1.2},
      {"0x10", 0},
      {"inf", 0},
      {"nan", 0},
      {"infinity", 0},
      {"12.9", 12.9},
      {"$5", 0},
      {"007", 7},
      {"1e99999", DBL_MAX},
      {"-1e99999", -DBL_MAX},
      {"1e-99999", 0},
      {"0.0000e99999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.text), c.expected) << "text: \"" << c.text << "\"";
}

TEST(NumText, LeadingNumberNeverNegativeZero) {
  EXPECT_FALSE(std::signbit(leadingNumber("-0")));
  EXPECT_FALSE(std::signbit(leadingNumber("-0.000000")));
}

TEST(NumText, LeadingInt) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"12.9", 12}, {"-12.9", -12}, {"  42abc", 42}, {"abc", 0},
      {"", 0},      {"1e3", 1000},  {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(leadingInt(text), expected) << "text: \"" << text << "\"";
}

struct RoundCase {
  double v;
  int d;
  double expected;
};

TEST(NumText, RoundHalfAway) {
  const std::vector<RoundCase> cases = {
      {1.005, 2, 1.00},          // 1.005 * 100 is just below 100.5
      {2523.675, 2, 2523.68},
      {2.5, 0, 3},
      {-2.5, 0, -3},
      {0.5, 0, 1},
      {-0.5, 0, -1},
      {1234.5678, 3, 1234.568},
      {1234.56, 0, 1235},
      {0.125, 2, 0.13},          // exact tie: away from zero (printf would say 0.12)
      {-0.125, 2, -0.13},
      {12.3456, -1, 12},         // negative decimals are taken as 0
      {1.0, 30, 1.0},            // beyond the exact powers: no change
      {1e300, 10, 1e300},        // product overflows: value kept
  };
  for (const auto& c : cases)
    EXPECT_EQ(roundHalfAway(c.v, c.d), c.expected) << c.v << " at " << c.d << " decimals";
}

// The rounding spelled out gives the library's round of the product, bit for
// bit: halves of either sign, the double just below a half, the edge of the
// whole doubles at 2^52, and a spread of amounts.
TEST(NumText, RoundHalfAwayIsTheLibrarysRoundOfTheProduct) {
  const auto reference = [](double v, int d) {
    const double p = std::pow(10.0, d);
    const double r = std::round(v * p) / p;
    return r == 0.0 ? 0.0 : r;
  };
  std::vector<double> values = {0.49999999999999994, -0.49999999999999994, 0.5, -0.5, 1.5, -1.5,
                                4503599627370495.5, -4503599627370495.5, 4503599627370496.0,
                                9007199254740993.0, 45035996273704.955, -0.0, 1e-300};
  for (int i = 0; i < 4000; ++i) {
    values.push_back((i * 7919 % 1000003) / 1000.0 - 400.0);
    values.push_back((i * 104729 % 10000019) * 0.005);
    values.push_back(std::nextafter((i % 2000) / 2.0, 0.0));
    values.push_back(std::nextafter((i % 2000) / 2.0, 1e9));
  }
  for (const double v : values)
    for (const int d : {0, 2, 3, 6})
      EXPECT_EQ(std::bit_cast<std::uint64_t>(roundHalfAway(v, d)), std::bit_cast<std::uint64_t>(reference(v, d)))
          << v << " at " << d << " decimals";
}

struct TextRoundCase {
  const char* text;
  int d;
  int shift;
  double expected;
};

// Typed amounts round on their decimal digits: a half cent goes up whatever
// its nearest double is.
TEST(NumText, RoundTextHalfAway) {
  const std::vector<TextRoundCase> cases = {
      {"1.005", 2, 0, 1.01},      // the double 1.005 is just below the half
      {"2.675", 2, 0, 2.68},      // the double 2.675 is just below too
      {"1.015", 2, 0, 1.02},
      {"2523.675", 2, 0, 2523.68},
      {"1.0049", 2, 0, 1.00},
      {"-1.005", 2, 0, -1.01},
      {"-2.5", 0, 0, -3},
      {"2.5", 0, 0, 3},
      {"0.5", 0, 0, 1},
      {"0.4999999", 0, 0, 0},
      {"0.005", 2, 0, 0.01},
      {".005", 2, 0, 0.01},
      {"0.0049", 2, 0, 0},
      {"999.995", 2, 0, 1000},    // the carry reaches a new digit
      {"9.9999", 3, 0, 10},
      {"1234.56", 0, 0, 1235},
      {"1234.5678", 3, 0, 1234.568},
      {"12", 2, 0, 12},
      {"12.5abc", 2, 0, 12.5},    // whatever follows the number is ignored
      {"abc", 2, 0, 0},
      {"", 2, 0, 0},
      {"1.005e1", 1, 0, 10.1},    // 10.05
      {"5e-3", 2, 0, 0.01},
      {"5e-4", 2, 0, 0},
      {"12.345", 4, -2, 0.1235},  // a percent: 12.345 % at 2 decimals
      {"12.5", 2, -2, 0.13},
      {"50", 2, -2, 0.5},
      {"1e99999", 2, 0, DBL_MAX},
      {"1e-99999", 2, 0, 0},
      {"1.005", -1, 0, 1},        // negative decimals are taken as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.d) + " decimals, shift " +
                 std::to_string(c.shift));
    EXPECT_EQ(roundTextHalfAway(c.text, c.d, c.shift), c.expected);
  }
  EXPECT_FALSE(std::signbit(roundTextHalfAway("-0.004", 2)));
  EXPECT_FALSE(std::signbit(roundTextHalfAway("-0", 2)));
}

TEST(NumText, EscapeControls) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abc"},
      {"a\nb", "a\\nb"},
      {"\r\t", "\\r\\t"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1B[31m", "\\x1B[31m"},
      {"\x7F", "\\x7F"},
      {"\xC2\x85", "\\x85"},          // U+0085, a C1 control
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // été stays
      {"\xC2\xA0", "\xC2\xA0"},        // no-break space is no control
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(escapeControls(in), out) << in;
}

TEST(NumText, RoundHalfAwayNeverNegativeZero) {
  EXPECT_FALSE(std::signbit(roundHalfAway(-0.4, 0)));
  EXPECT_FALSE(std::signbit(roundHalfAway(-0.001, 2)));
  EXPECT_FALSE(std::signbit(roundHalfAway(-0.0, 2)));
}

TEST(NumText, FormatF) {
  const std::vector<std::pair<double, const char*>> cases = {
      {1234.56, "1234.560000"}, {0, "0.000000"},       {-12.5, "-12.500000"},
      {1e15, "1000000000000000.000000"},                {0.0000004, "0.000000"},
      {0.0000006, "0.000001"},  {-0.0, "0.000000"},     {-0.0000001, "0.000000"},  // never "-0.000000"
      {-0.0000006, "-0.000001"}, {0.0000005, "0.000000"},  // 5e-7 is just below the tie
  };
  for (const auto& [v, expected] : cases) EXPECT_EQ(formatF(v), expected) << v;
}

// Same digits as glibc "%f" / "%.Nf" in the C locale (except that no "-0" is printed).
TEST(NumText, FormatFMatchesPrintfInCLocale) {
  const std::vector<double> values = {0.1,        0.5,          1.5,        2.5,        1234.56,
                                      2523.675,   1.005,        -1.005,     1e15 + 0.3, 123456789.123456789,
                                      0.0000015,  -42.4242425,  1e-300,     3.0000005,  99999.9999995};
  char buf[512];
  for (double v : values) {
    std::snprintf(buf, sizeof buf, "%f", v);
    EXPECT_EQ(formatF(v), buf) << v;
    for (int d = 0; d <= 8; ++d) {
      std::snprintf(buf, sizeof buf, "%.*f", d, v);
      EXPECT_EQ(formatFixed(v, d), buf) << v << " at " << d;
    }
  }
}

// Amounts of every size, exact ties among them, around the 2^63 where the
// whole-number road ends and subnormals: the digits stay printf's.
TEST(NumText, FormatFixedMatchesPrintfOverManyAmounts) {
  std::mt19937_64 random(2017);
  std::uniform_real_distribution<double> amount(-1e9, 1e9);
  std::vector<double> values = {9.2233720368547e18, 9.2233720368548e18, -9.3e18, 4.9e-324, -2.2e-308, 0.125, 0.375};
  for (int i = 0; i < 20000; ++i) {
    const double v = amount(random);
    values.push_back(v);
    values.push_back(std::round(v * 1000) / 8000);  // binary ties at 2 and 3 decimals
    values.push_back(std::ldexp(v, static_cast<int>(random() % 80) - 40));
  }
  char buf[512];
  for (double v : values) {
    for (int d = 0; d <= 7; ++d) {
      std::snprintf(buf, sizeof buf, "%.*f", d, v);
      std::string expected = buf;
      if (expected[0] == '-' && expected.find_first_not_of("0.", 1) == std::string::npos) expected.erase(0, 1);
      ASSERT_EQ(formatFixed(v, d), expected) << v << " at " << d;
    }
  }
}

// Every "%f" text a calculation stores, and typed amounts of every length,
// read back as the correctly rounded decimal: the same double from_chars gives,
// around 2^53 and the exact powers of ten too, where a short road would round twice.
TEST(NumText, LeadingNumberReadsAsFromChars) {
  std::mt19937_64 random(2017);
  std::uniform_real_distribution<double> amount(-1e9, 1e9);
  std::vector<std::string> texts = {
      "9007199254740992",     "9007199254740993",        "9007199254740995",       "900719925474099.3",
      "9007199254740993e3",   "0.1",                     "0.3",                    "1e22",
      "1e23",                 "8e22",                    "9007199254740993e-22",   "123456789012345678",
      "4503599627370497.5",   "0.000001",                "1.7976931348623157e308", "2.2250738585072014e-308",
      "00000000000000000001.5", "1234567.8901234567"};
  for (int i = 0; i < 20000; ++i) {
    const double v = amount(random);
    texts.push_back(formatF(v));
    texts.push_back(formatF(std::ldexp(v, static_cast<int>(random() % 60) - 30)));
    const int decimals = static_cast<int>(random() % 9);
    const int exponent = static_cast<int>(random() % 50) - 25;
    texts.push_back(formatFixed(v, decimals) + "e" + std::to_string(exponent));
  }
  for (const std::string& t : texts) {
    const std::string_view digits = std::string_view(t).substr(t[0] == '-' ? 1 : 0);
    double expected = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), expected);
    if (t[0] == '-') expected = -expected;
    ASSERT_EQ(leadingNumber(t), expected == 0 ? 0.0 : expected) << t;
  }
}

// "%f" is std::to_chars(fixed, 6) without "-0.000000", and the number read
// back with it is leadingNumber's: over the cases where a short road goes
// wrong (ties at the sixth decimal, a carry through every digit, 2^53 and
// 2^63 millionths, the largest and the smallest doubles) and many amounts.
TEST(NumText, FormatFTextMatchesToCharsOverHardCases) {
  std::vector<double> values = {
      0.0, -0.0, 0.0000005, -0.0000005, 0.0000015, 0.0000025, 9.9999995, -9.9999995, 99999.9999995,
      999999.9999996, 0.9999995, 0.9999994, 1e15, 1e15 + 0.5, -1e15 - 0.25, 1e16, 9007199254.740993,
      9007199254.740992, 9223372036854.775807, 9.2233720368547e18, 9.2233720368548e18, 1.8446744073709552e19,
      -1e22, 1e300, DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324, -4.9e-324, 1e-7, 5e-7, 5.000001e-7, -0.004999999,
      0.125, 1.005, 2.675, 1234.56, -1234.565, 1e9 + 0.0000005, 4503599627370495.5, 0.3,
  };
  // Around 2^52 and 2^53 millionths, where the whole product stops being exact.
  for (const double edge : {4503599627.370495, 4503599627.370496, 4503599627.3704965, 4503599627.370497,
                            9007199254.740991, 9007199254.740992, -4503599627.370496})
    values.push_back(edge);
  std::mt19937_64 random(2017);
  std::uniform_real_distribution<double> amount(-1e9, 1e9);
  for (int i = 0; i < 20000; ++i) {
    const double v = amount(random);
    values.push_back(v);
    values.push_back(std::round(v * 100) / 100);                       // cents, as results are
    values.push_back(std::round(v * 1000) / 1000 + 5e-7);             // near a tie at the sixth decimal
    values.push_back(std::ldexp(v, static_cast<int>(random() % 140) - 70));
    values.push_back(std::bit_cast<double>(random()));                // any bit pattern but inf and nan
  }
  char buf[400];
  for (const double v : values) {
    if (!std::isfinite(v)) continue;
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    std::string expected(buf, res.ptr);
    if (expected[0] == '-' && expected.find_first_not_of("0.", 1) == std::string::npos) expected.erase(0, 1);
    double readBack = -1;
    const NumberText text = formatFText(v, readBack);
    ASSERT_EQ(text.view(), expected) << v;
    ASSERT_EQ(formatF(v), expected) << v;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(readBack), std::bit_cast<std::uint64_t>(leadingNumber(expected))) << v;
    // The same text kept as its millionths, below 2^53 of them.
    FixedUnits fixed;
    double unitsBack = -1;
    if (fixedUnitsOf(v, fixed, unitsBack)) {
      char kept[32];
      ASSERT_EQ(std::string_view(kept, fixedTextChars(fixed, kept)), expected) << v;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(unitsBack), std::bit_cast<std::uint64_t>(readBack)) << v;
    } else {
      ASSERT_GE(std::fabs(v), 9007199254.7409915) << v;
    }
  }
}

// The grouped display is roundHalfAway's number printed as "%.*f" and grouped:
// over cents, ties, amounts past 2^50 units and the largest, at 0 to 7 decimals,
// and the same when written over a longer or shorter display.
TEST(NumText, NumberFormatterMatchesRoundedPrintf) {
  const auto group = [](std::string fixed, const std::string& sep, const std::string& point) {
    const bool negative = fixed[0] == '-';
    if (negative) fixed.erase(0, 1);
    const std::size_t dot = fixed.find('.');
    const std::string whole = fixed.substr(0, dot);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) out += sep;
      out += whole[i];
    }
    if (dot != std::string::npos) out += point + fixed.substr(dot + 1);
    return out;
  };
  std::vector<double> values = {0.0,    -0.0,    0.005,     -0.005,   0.015,      1.005,    2.675,   999.995,
                                -999.5, 1e12,    1e15,      1e16 + 2, 0x1p50,     0x1p51,   -0x1p52, 123456789.125,
                                DBL_MAX, 4.9e-324, 0.0000005, 9.9999995, 11258999068426.24};
  std::mt19937_64 random(2017);
  std::uniform_real_distribution<double> amount(-1e9, 1e9);
  for (int i = 0; i < 5000; ++i) {
    const double v = amount(random);
    values.push_back(v);
    values.push_back(std::round(v * 1000) / 1000);  // ties at 2 decimals
    values.push_back(std::ldexp(v, static_cast<int>(random() % 80) - 40));
  }
  const NumberFormatter comma;
  const NumberFormatter space("\u00a0", ",");
  std::string reused = "a display longer than any of them: 123,456,789,012.34";
  char buf[400];
  for (const double v : values) {
    for (int d = 0; d <= 7; ++d) {
      std::snprintf(buf, sizeof buf, "%.*f", d, roundHalfAway(v, d));
      std::string fixed = buf;
      if (fixed[0] == '-' && fixed.find_first_not_of("0.", 1) == std::string::npos) fixed.erase(0, 1);
      ASSERT_EQ(comma.format(v, d), group(fixed, ",", ".")) << v << " at " << d;
      space.formatInto(reused, v, d);
      ASSERT_EQ(reused, group(fixed, "\u00a0", ",")) << v << " at " << d;
    }
  }
}

TEST(NumText, FormatFIgnoresProcessLocale) {
  // A comma-decimal C locale must not change the output (when the locale exists).
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "fr_CA.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") ||
      std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(formatF(1234.56), "1234.560000");
    EXPECT_EQ(leadingNumber("1234.56"), 1234.56);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumText, FormatFixed) {
  EXPECT_EQ(formatFixed(1234.5678, 2), "1234.57");
  EXPECT_EQ(formatFixed(1234.5678, 0), "1235");
  EXPECT_EQ(formatFixed(2.5, 0), "2");  // printf semantics: exact ties to even
  EXPECT_EQ(formatFixed(-0.0, 2), "0.00");
  EXPECT_EQ(formatFixed(3, -1), "3");
  EXPECT_EQ(formatFixed(1234567.0, 1), "1234567.0");
}

struct PaddedCase {
  double v;
  int width;
  const char* expected;
};

TEST(NumText, FormatPadded) {
  const std::vector<PaddedCase> cases = {
      {65, 4, "0065"},
      {0, 2, "00"},
      {7, 2, "07"},
      {2024, 2, "2024"},
      {4165550199.0, 10, "4165550199"},
      {5550199, 10, "0005550199"},
      {1234, 8, "00001234"},
      {0, 8, "00000000"},
      {-65, 4, "-0065"},
      {6.5, 2, "07"},   // rounded half away first
      {-0.4, 2, "00"},  // no "-00"
      {12345, 0, "12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatPadded(c.v, c.width), c.expected) << c.v << " width " << c.width;
}

struct FormatCase {
  double v;
  int d;
  const char* expected;
};

TEST(NumText, NumberFormatterDefault) {
  const NumberFormatter fmt;
  const std::vector<FormatCase> cases = {
      {1234.56, 2, "1,234.56"},
      {1000, 2, "1,000.00"},
      {0, 2, "0.00"},
      {0, 0, "0"},
      {1, 0, "1"},
      {999, 0, "999"},
      {1000, 0, "1,000"},
      {123456, 0, "123,456"},
      {1234567.891, 2, "1,234,567.89"},
      {-1234.56, 2, "-1,234.56"},
      {-999.5, 0, "-1,000"},
      {2523.675, 2, "2,523.68"},
      {1.005, 2, "1.00"},
      {0.125, 2, "0.13"},  // rounded half away, unlike printf
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {1234.5678, 3, "1,234.568"},
      {-0.001, 2, "0.00"},  // never "-0.00"
      {1234.56, -2, "1,235"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt.format(c.v, c.d), c.expected) << c.v << " at " << c.d;
}

TEST(NumText, NumberFormatterInjectedSeparators) {
  const NumberFormatter space(" ", ",");
  EXPECT_EQ(space.format(1234.56, 2), "1 234,56");
  EXPECT_EQ(space.format(-1234567.5, 1), "-1 234 567,5");
  const NumberFormatter nbsp("\u00a0", ",");
  EXPECT_EQ(nbsp.format(1234.56, 2), "1\u00a0234,56");
  const NumberFormatter dot(".", ",");
  EXPECT_EQ(dot.format(1234567.25, 2), "1.234.567,25");
  NumberFormatter changed;
  changed.setSeparators("'", ".");
  EXPECT_EQ(changed.format(1234.5, 2), "1'234.50");
  EXPECT_EQ(changed.groupSep(), "'");
  EXPECT_EQ(changed.decimalSep(), ".");
}

TEST(NumText, ReplaceAndRemove) {
  EXPECT_EQ(replaceAll("a%%b%%", "%%", "%"), "a%b%");
  EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(replaceAll("", "a", "b"), "");
  EXPECT_EQ(removeAll("1,234,567", ","), "1234567");
  EXPECT_EQ(removeAll("1\u00a0234", "\u00a0"), "1234");
  EXPECT_EQ(removeAll("abc", ""), "abc");
  EXPECT_EQ(removeAll("$$", "$"), "");
}

TEST(NumText, ValueReaders) {
  EXPECT_EQ(Value::null().asNumber(), 0);
  EXPECT_EQ(Value::null().asText(), "");
  EXPECT_EQ(Value::number(1234.56).asText(), "1234.560000");
  EXPECT_EQ(Value::str("  12.5abc").asNumber(), 12.5);
  EXPECT_EQ(Value::str("x").asText(), "x");
}

}  // namespace
}  // namespace qbl
