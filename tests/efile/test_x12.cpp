// The "X12" header and identification values.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "efile/x12.h"

#include "efile/map_engine.h"

namespace qbl::efile {
namespace {

using test::MapEngine;

TEST(X12, FinancialDataBlocks) {
  MapEngine m;
  EXPECT_EQ(*x12(m.e, "SFDCount"), "0");
  EXPECT_EQ(*x12(m.e, "SFDCountXML"), "00");
  EXPECT_EQ(*x12(m.e, "IsSFD"), "NO");
  m.put("T1273", "netfile", "1");
  m.put("T1273", "CAIS", "3");
  EXPECT_EQ(*x12(m.e, "SFDCount"), "2");
  m.put("T1273", "CAIS", "1");
  EXPECT_EQ(*x12(m.e, "SFDCount"), "1");
  m.put("T2125", "netfile", "1");
  m.put("T2125", "netfile", "2", 1);
  EXPECT_EQ(*x12(m.e, "SFDCount"), "2");
  EXPECT_EQ(*x12(m.e, "IsSFD"), "YES");
  m.put("APPENDIX", "preBankrupt", "X");
  EXPECT_EQ(*x12(m.e, "SFDCount"), "0");
}

std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s, int ms) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

TEST(X12, UniqueDocumentNumber) {
  MapEngine m;
  m.put("ID", "SIN", "123456782");
  const struct {
    int h, s, ms;
    const char* udn;
  } cases[] = {
      {15, 9, 250, "1234567822018002150709250"},
      {3, 9, 250, "1234567822018002030709250"},  // 3 a.m. and 3 p.m. differ
      {15, 9, 999, "1234567822018002150709999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.udn);
    m.clock = localTime(2018, 1, 2, c.h, 7, c.s, c.ms);
    EXPECT_EQ(*x12(m.e, "UDN"), c.udn);
  }
  // 0.9995 s stays in its second: 25 characters.
  m.clock = localTime(2018, 1, 2, 15, 7, 9, 0) + std::chrono::microseconds(999500);
  EXPECT_EQ(*x12(m.e, "UDN"), "1234567822018002150709999");
}

TEST(X12, ProductNumbersAndDates) {
  MapEngine m;
  m.clock = localTime(2018, 3, 9, 14, 5, 0, 0);
  const struct {
    const char* name;
    const char* answer;
  } cases[] = {
      {"productNum", "104B"},          {"productNumLong", "104B      "}, {"productNumXML", "104F"},
      {"productNumXMLReFile", "104R"}, {"productNumT1135", "104K"},     {"productNumT1013XML", "104H"},
      {"productNum_2D", "104F"},       {"productNumT1013_2D", "104H"},  {"releaseDate", "20180309"},
      {"releaseDateXML", "2018-03-09"}, {"releaseYearXML", "2018"},     {"releaseMonthXML", "03"},
      {"releaseDayXML", "09"},         {"tax_year", "2017"},            {"currDate", "180309"},
      {"currLongDate", "20180309"},    {"currTime", "1405"},            {"IsQ1A", "NO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(x12(m.e, c.name).value_or("(none)"), c.answer);
  }
  checkBoxes() = {"2G"};
  EXPECT_EQ(*x12(m.e, "IsQ2G"), "YES");
  EXPECT_EQ(*x12(m.e, "IsQ2F"), "NO");
  checkBoxes().clear();
  EXPECT_FALSE(x12(m.e, "noSuchValue"));
}

// Each case enters its fields into a fresh return and reads one value.
TEST(X12, IdentificationValues) {
  using Entries = std::vector<std::array<const char*, 3>>;
  const struct {
    const char* name;
    Entries entries;
    const char* answer;
  } cases[] = {
      {"area_code", {{"T1", "telephone", "0001234567"}}, ""},
      {"local_number", {{"T1", "telephone", "0001234567"}}, "1234567"},
      {"local_number", {{"T1", "telephone", "613555123"}}, ""},
      {"telephone", {}, "0000000000"},
      {"spouse_first_name", {{"ID", "married", "X"}, {"ID", "spouse_first_name", "Al"}}, "Al  "},
      {"spouse_first_name", {{"ID", "married", "X"}, {"ID", "spouse_first_name", "Maximiliano"}}, "Maxi"},
      {"spouse_SIN", {{"ID", "married", "X"}}, "000000000"},
      {"spouse_SIN", {{"ID", "single", "X"}}, ""},
      {"IsMarried",
       {{"ID", "single", "X"}, {"APPENDIX", "marriageChange", "X"}, {"APPENDIX", "marriedThisYear", "X"},
        {"S1", "line303", "5000"}},
       "YES"},
      {"IsMarried",
       {{"ID", "single", "X"}, {"APPENDIX", "marriageChange", "X"}, {"APPENDIX", "marriedThisYear", "X"},
        {"S1", "line326", "5000"}},
       "NO"},
      {"election_canada", {{"ID", "election_canada_yes", "X"}}, "01"},
      {"canadian_citizen", {}, "0"},
      {"IsCanadianCitizen", {}, "YES"},
      {"IsYTAboriginalLands", {{"ID", "dec31_province_internal", "YT"}, {"ID", "YT_first_nation_no", "X"}}, "YES"},
      {"aboriginal_lands", {{"ID", "dec31_province_internal", "YT"}, {"ID", "YT_first_nation_no", "X"}}, "2"},
      {"IsYTFirstNationID", {{"ID", "dec31_province_internal", "YT"}, {"ID", "YT_first_nation_no", "X"}}, "NO"},
      {"aboriginal_lands", {{"ID", "dec31_province_internal", "NT"}, {"ID", "YT_first_nation_no", "X"}}, ""},
      {"death_date", {{"ID", "deceased_year", "2017"}, {"ID", "deceased_day", "4"}}, ""},
      {"death_date_2D", {{"ID", "deceased_year", "2017"}, {"ID", "deceased_day", "4"}}, "00000000"},
      {"IsDeceased", {{"ID", "deceased_year", "2017"}, {"ID", "deceased_day", "4"}}, "YES"},
      {"death_date", {{"ID", "deceased_year", "2017"}, {"ID", "deceased_month", "3"}, {"ID", "deceased_day", "4"}},
       "2017-03-04"},
      {"postBankruptcyNetIncome", {{"APPENDIX", "preBankrupt", "X"}}, "0"},
      {"postBankruptcyNetIncome_2D", {{"APPENDIX", "preBankrupt", "X"}}, "1"},
      {"postBankruptcyNetIncome",
       {{"APPENDIX", "preBankrupt", "X"}, {"APPENDIX", "postBankruptcyNetIncome", "-1500"}}, "-1500"},
      {"postBankruptcyNetIncome_2D",
       {{"APPENDIX", "preBankrupt", "X"}, {"APPENDIX", "postBankruptcyNetIncome", "-1500"}}, "0"},
      {"street", {{"ID", "street", "12 Elm St"}, {"ID", "PO_box", "44"}, {"ID", "RR", "2"}}, "12 Elm St Box 44 RR 2"},
      {"street_2D", {{"ID", "street", "12 Elm St"}, {"ID", "PO_box", "44"}, {"ID", "RR", "2"}},
       "12 Elm St RR 2 PO Box 44"},
      {"street", {{"ID", "PO_box", "44"}}, "Box 44"},
      {"year10", {{"T1013", "year10", "2015"}, {"T1013", "level10", "2"}}, "2015+10"},
      {"level10", {{"T1013", "year10", "2015"}, {"T1013", "level10", "2"}}, "2+10"},
      {"year4", {{"T1013", "year4", "2015"}}, ""},
      {"level10", {{"T1013", "level10", "2"}}, ""},
      {"IsExpiryDate", {{"T1013", "expiry_year", "2019"}}, "YES"},
      {"expiry_year", {{"T1013", "expiry_year", "2019"}}, "2019"},
      {"expiry_month", {{"T1013", "expiry_year", "2019"}}, ""},
      {"expiry_date", {{"T1013", "expiry_year", "2019"}}, ""},
      {"groupID", {{"T1013", "groupID", "G123"}}, "GG123"},
      {"groupID", {}, ""},
      {"PAD_amount", {{"PAD", "amount", "1234.5"}}, "1234.50"},
      {"PAD_amount", {}, ""},
      {"PAD_date", {}, "0000-00-00"},
      {"IsOTHAddressT1135", {}, "YES"},
      {"IsCANAddressT1135", {}, "NO"},
      {"IsOTHAddressT1135", {{"T1135", "country_code", "FRA"}}, "YES"},
      {"IsCANAddressT1135", {{"T1135", "country_code", "CAN"}}, "YES"},
      {"IsOTHAddressT1135", {{"T1135", "country_code", "CAN"}}, "NO"},
      {"IsForeignPropertyDetailedData", {{"T1135", "simplified", "X"}, {"T1135", "partB", "X"}}, "YES"},
      {"IsForeignPropertySimplifiedData", {{"T1135", "simplified", "X"}, {"T1135", "partB", "X"}}, "NO"},
      {"nameChange", {}, "1"},
      {"streetT1135", {{"T1135", "street", "Main St"}}, "Main St"},
      {"streetT1135", {{"T1135", "street_number", "12"}, {"T1135", "street", "Main St"}}, "12 Main St"},
      {"IsNonResidentTrustInterest", {{"T1135", "chart4_capital_received_total", "300"}}, "YES"},
      {"IsNonResidentTrustInterest", {}, "NO"},
      {"period_toT1135", {{"T1135", "to_year", "2017"}, {"T1135", "to_month", "12"}}, ""},
      {"period_toT1135", {{"T1135", "to_year", "2017"}, {"T1135", "to_month", "12"}, {"T1135", "to_day", "31"}}, "2017-12-31"},
      {"PAD_date", {{"T183", "pad_year", "2018"}, {"T183", "pad_month", "4"}, {"T183", "pad_day", "30"}}, "2018-04-30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapEngine m;
    for (const auto& [form, field, text] : c.entries) m.put(form, field, text);
    EXPECT_EQ(x12(m.e, c.name).value_or("(none)"), c.answer);
  }
}

TEST(X12, DebitAmountIgnoresTheDisplaySeparators) {
  MapEngine m;
  m.e.setSeparators(" ", ",");
  m.put("PAD", "amount", "12345.6");
  EXPECT_EQ(*x12(m.e, "PAD_amount"), "12345.60");
}

}  // namespace
}  // namespace qbl::efile
