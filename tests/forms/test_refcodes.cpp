// The reference-code table as compiled in: every list's count, bounds and the
// codes and ranges the guides name, the province bits and perishable flags of
// the inventory lists, the postal-code provinces, and the count test run on
// lists whose aligned arrays do not match.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "forms/statements/industrycodes.h"

namespace qbl {
namespace {

// Compares the compiled code table with counts, ranges and flags written out here. Most tests read
// a list through codes(), which keeps table order, and then count it, group it by leading digits
// or compare it as a set. Lists 9 and 10 also have aligned arrays, matched to their codes by
// position alone, so the tests walk list and array with one index. The last tests cover the
// lookups by code and by postal prefix, and build tables from altered texts to see which
// mismatches are reported.
const Industry_code& table() { return industry_code(); }

// Keeps duplicates and the order of the table, on which the size, order and alignment checks below
// rely.
std::vector<std::string> codes(int list) {
  std::vector<std::string> out;
  for (const auto& e : table().list(list)) out.push_back(e.code);
  return out;
}

int distinct(int list) {
  // Held in a variable because codes() builds a new vector on each call, and begin() and end()
  // must come from the same one.
  const auto c = codes(list);
  return static_cast<int>(std::set<std::string>(c.begin(), c.end()).size());
}

// Codes of the list per leading digits (two or three).
std::map<std::string, int> per(int list, std::size_t digits) {
  std::map<std::string, int> out;
  // The map's operator[] starts a new prefix at 0, so the first code under it counts as 1.
  for (const std::string& c : codes(list)) ++out[c.substr(0, digits)];
  return out;
}

// Both ends of a range belong to it; a single code is written as a pair of equal numbers.
bool inRanges(int code, std::initializer_list<std::pair<int, int>> ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [&](auto r) { return code >= r.first && code <= r.second; });
}

TEST(RefCodes, ListCountsAndBounds) {
  struct Row {
    int list, entries, distinctCodes;
    const char* lowest;
    const char* highest;
  };
  // Entries and distinct codes differ only in lists 7 and 8, where 250 entries carry 248 codes and
  // 113 carry 111. Removing duplicates there would therefore fail the entry count.
  const Row rows[] = {
      {1, 883, 883, "113110", "919110"}, {2, 40, 40, "111110", "112999"}, {3, 2, 2, "114113", "114114"},
      {4, 1, 1, "", ""},                 {5, 1, 1, "", ""},               {6, 14, 14, "9661", "9953"},
      {7, 250, 248, "002", "734"},       {8, 113, 111, "401", "632"},     {9, 690, 690, "4990", "7206"},
      {10, 342, 342, "7502", "8976"},    {11, 84, 84, "100", "199"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("list " + std::to_string(r.list));
    const auto c = codes(r.list);
    // Fatal, because the minimum and maximum below are dereferenced and an empty list has neither.
    ASSERT_EQ(static_cast<int>(c.size()), r.entries);
    EXPECT_EQ(distinct(r.list), r.distinctCodes);
    // Codes compare as text, which agrees with their numeric order only while all have one width;
    // the loop below checks that width.
    EXPECT_EQ(*std::min_element(c.begin(), c.end()), r.lowest);
    EXPECT_EQ(*std::max_element(c.begin(), c.end()), r.highest);
    // One width per list.
    for (const std::string& code : c) EXPECT_EQ(code.size(), std::string(r.lowest).size()) << code;
  }
  for (int n = 12; n <= 20; ++n) EXPECT_TRUE(table().list(n).empty()) << n;
  // The aligned arrays follow their lists entry by entry.
  EXPECT_EQ(table().provinceBits(1).size(), 690u);
  // provinceBits(1) and perishable() both go with list 9, provinceBits(2) with list 10. Equal
  // sizes are what allow later tests to index code and flag together.
  EXPECT_EQ(table().perishable().size(), 690u);
  EXPECT_EQ(table().provinceBits(2).size(), 342u);
}

TEST(RefCodes, BusinessCodesBySectorAndSubsector) {
  const auto c = codes(1);
  // The sector checks need this order: front() and back() of a sector are its lowest and highest
  // code only if the list is sorted.
  EXPECT_TRUE(std::is_sorted(c.begin(), c.end()));
  struct Sector {
    const char* sector;
    int count;
    const char* first;
    const char* last;
  };
  const Sector sectors[] = {
      {"11", 8, "113110", "115310"},   {"21", 29, "211113", "213119"},  {"22", 10, "221111", "221330"},
      {"23", 29, "236110", "238990"},  {"31", 70, "311111", "316990"},  {"32", 83, "321111", "327990"},
      {"33", 107, "331110", "339990"}, {"41", 72, "411110", "419120"},  {"44", 46, "441110", "448320"},
      {"45", 27, "451110", "454390"},  {"48", 51, "481110", "488990"},  {"49", 7, "491110", "493190"},
      {"51", 29, "511110", "519190"},  {"52", 49, "521110", "526989"},  {"53", 22, "531111", "533110"},
      {"54", 40, "541110", "541990"},  {"55", 2, "551113", "551114"},   {"56", 34, "561110", "562990"},
      {"61", 12, "611110", "611710"},  {"62", 37, "621110", "624410"},  {"71", 34, "711111", "713990"},
      {"72", 18, "721111", "722410"},  {"81", 38, "811111", "814110"},  {"91", 29, "911110", "919110"},
  };
  const auto bySector = per(1, 2);
  // The loop below visits the expected sectors only; comparing the sizes catches a sector the
  // table has in addition.
  EXPECT_EQ(bySector.size(), std::size(sectors));
  for (const Sector& s : sectors) {
    SCOPED_TRACE(s.sector);
    EXPECT_EQ(bySector.at(s.sector), s.count);
    std::vector<std::string> in;
    std::copy_if(c.begin(), c.end(), std::back_inserter(in), [&](const std::string& x) { return x.starts_with(s.sector); });
    // Must come before front() and back(), which are undefined on an empty vector.
    ASSERT_FALSE(in.empty());
    EXPECT_EQ(in.front(), s.first);
    EXPECT_EQ(in.back(), s.last);
  }
  // Compared as whole maps, so a subsector missing, added or miscounted fails. The counts add up
  // to those of the sectors: 113, 114 and 115 give 4 + 1 + 3 = 8 for sector 11.
  const std::map<std::string, int> subsectors = {
      {"113", 4},  {"114", 1},  {"115", 3},  {"211", 2},  {"212", 23}, {"213", 4},  {"221", 10}, {"236", 3},
      {"237", 6},  {"238", 20}, {"311", 33}, {"312", 6},  {"313", 7},  {"314", 4},  {"315", 17}, {"316", 3},
      {"321", 14}, {"322", 12}, {"323", 6},  {"324", 4},  {"325", 20}, {"326", 15}, {"327", 12}, {"331", 13},
      {"332", 21}, {"333", 17}, {"334", 9},  {"335", 12}, {"336", 18}, {"337", 10}, {"339", 7},  {"411", 4},
      {"412", 1},  {"413", 10}, {"414", 18}, {"415", 6},  {"416", 8},  {"417", 10}, {"418", 13}, {"419", 2},
      {"441", 6},  {"442", 5},  {"443", 3},  {"444", 6},  {"445", 9},  {"446", 5},  {"447", 2},  {"448", 10},
      {"451", 6},  {"452", 4},  {"453", 9},  {"454", 8},  {"481", 3},  {"482", 3},  {"483", 4},  {"484", 12},
      {"485", 7},  {"486", 4},  {"487", 3},  {"488", 15}, {"491", 1},  {"492", 2},  {"493", 4},  {"511", 6},
      {"512", 9},  {"515", 3},  {"517", 5},  {"518", 1},  {"519", 5},  {"521", 1},  {"522", 12}, {"523", 9},
      {"524", 14}, {"526", 13}, {"531", 10}, {"532", 11}, {"533", 1},  {"541", 40}, {"551", 2},  {"561", 29},
      {"562", 5},  {"611", 12}, {"621", 16}, {"622", 4},  {"623", 9},  {"624", 8},  {"711", 17}, {"712", 6},
      {"713", 11}, {"721", 12}, {"722", 6},  {"811", 14}, {"812", 14}, {"813", 9},  {"814", 1},  {"911", 12},
      {"912", 8},  {"913", 7},  {"914", 1},  {"919", 1}};
  EXPECT_EQ(per(1, 3), subsectors);
  // The named rows: restaurants, telecommunications, non-store retail, funds.
  for (const char* code : {"722110", "722210", "722310", "722320", "722330", "722410", "517111", "517112", "517210",
                           "517410", "517910", "454111", "454112", "454113", "454210", "454311", "454312", "454319",
                           "454390", "526111", "526989", "914110", "919110", "114210"})
    EXPECT_TRUE(table().code_found(1, code)) << code;
  for (const std::string& code : c)
    if (code.starts_with("526")) EXPECT_TRUE(code >= "526111" && code <= "526989") << code;
  // Crop and animal production and fishing are lists 2 and 3 only.
  for (const std::string& code : c) EXPECT_FALSE(code.starts_with("111") || code.starts_with("112") || code.starts_with("1141")) << code;
}

TEST(RefCodes, MembershipAnswers) {
  struct Row {
    int list;
    const char* code;
    bool found;
  };
  // A code matches whole or not at all: "11111", "111110 " with its blank, and "3" for "003" are
  // not found. List numbers outside the table, such as 0, 21 and -1, answer false.
  const Row rows[] = {
      {2, "111110", true},  {2, "112999", true},   {2, "113110", false},  {2, "11111", false},
      {2, "111110 ", false}, {1, "113110", true},  {1, "411110", true},   {1, "919110", true},
      {1, "111110", false}, {1, "114113", false},  {1, "114114", false},  {3, "114114", true},
      {3, "114210", false}, {4, "", true},         {4, "1", false},       {5, "", true},
      {5, "113110", false}, {7, "3", false},       {7, "003", true},      {7, "734", true},
      {7, "735", false},    {6, "9661", true},     {6, "9660", false},    {6, "9661 ", false},
      {8, "410", true},     {8, "632", true},      {8, "400", false},     {11, "106", true},
      {11, "199", true},    {11, "107", false},    {11, "200", false},    {11, "099", false},
      {12, "", false},      {20, "113110", false}, {0, "113110", false},  {21, "", false},
      {-1, "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("list " + std::to_string(r.list) + " \"" + r.code + "\"");
    EXPECT_EQ(table().code_found(r.list, r.code), r.found);
  }
}

TEST(RefCodes, AgriStabilityListContents) {
  const std::vector<std::string> expense = {"9661", "9662", "9663", "9665", "9713", "9714", "9764",
                                            "9799", "9801", "9802", "9815", "9822", "9836", "9953"};
  // Compares vectors, so the order of list 6 counts here; the set comparisons further down ignore
  // order and duplicates.
  EXPECT_EQ(codes(6), expense);
  // Lists 7, 8 and 11 hold exactly the codes of their ranges.
  auto expand = [](std::initializer_list<std::pair<int, int>> ranges) {
    std::set<std::string> out;
    for (auto [a, b] : ranges)
      for (int i = a; i <= b; ++i) {
        std::string s = std::to_string(i);
        // Pads to three digits, so 2 becomes "002" as in list 7. The min() keeps the unsigned
        // subtraction from wrapping round if a number had more than three digits.
        out.insert(std::string(3 - std::min<std::size_t>(3, s.size()), '0') + s);
      }
    return out;
  };
  const auto set7 = expand({{2, 4},     {6, 8},     {10, 15},   {23, 25},   {30, 30},   {36, 51},   {53, 56},
                            {60, 60},   {65, 76},   {81, 88},   {91, 97},   {101, 108}, {110, 111}, {113, 123},
                            {125, 140}, {142, 142}, {144, 144}, {147, 147}, {150, 158}, {160, 171}, {173, 177},
                            {179, 187}, {190, 195}, {197, 198}, {201, 209}, {211, 214}, {221, 221}, {223, 223},
                            {227, 227}, {230, 230}, {233, 237}, {239, 244}, {246, 247}, {259, 259}, {263, 264},
                            {267, 269}, {282, 283}, {310, 310}, {312, 313}, {316, 319}, {322, 328}, {332, 334},
                            {338, 338}, {341, 344}, {350, 356}, {366, 367}, {369, 381}, {570, 574}, {576, 577},
                            {589, 592}, {706, 706}, {712, 712}, {719, 723}, {734, 734}});
  const auto set8 = expand({{401, 402}, {406, 406}, {410, 412}, {418, 421}, {425, 427}, {435, 435}, {441, 441},
                            {457, 457}, {463, 463}, {466, 466}, {468, 471}, {473, 475}, {478, 489}, {491, 499},
                            {551, 565}, {569, 569}, {578, 585}, {587, 588}, {593, 604}, {606, 632}});
  // Starts from all 100 numbers from 100 to 199; taking out the 16 below leaves the 84 codes
  // counted for list 11.
  std::set<std::string> set11 = expand({{100, 199}});
  for (const char* gone : {"107", "110", "114", "120", "131", "133", "134", "135", "139", "146", "147", "148", "174",
                           "179", "185", "189"})
    set11.erase(gone);
  // The set hides the repeated codes of lists 7 and 8; ListCountsAndBounds is the test that counts
  // them.
  const auto asSet = [](int list) {
    const auto c = codes(list);
    return std::set<std::string>(c.begin(), c.end());
  };
  EXPECT_EQ(asSet(7), set7);
  EXPECT_EQ(asSet(8), set8);
  EXPECT_EQ(asSet(11), set11);
}

TEST(RefCodes, InventoryListsOrderAndHundreds) {
  // List 9 is not sorted, so its order is checked at the start, at the end and at one jump in the
  // middle.
  const auto a = codes(9);
  const std::vector<std::string> headA = {"4990", "4991", "4992", "4993", "4994", "4995", "4996", "4997", "4998", "5000"};
  const std::vector<std::string> tailA = {"7128", "7129", "7130", "7132", "7134"};
  EXPECT_TRUE(std::equal(headA.begin(), headA.end(), a.begin()));
  // The offset must equal the length of tailA: std::equal reads as many entries of the list as
  // tailA holds and does not check for its end.
  EXPECT_TRUE(std::equal(tailA.begin(), tailA.end(), a.end() - 5));
  const auto after = std::find(a.begin(), a.end(), "7206");
  ASSERT_NE(after, a.end());
  // There is an entry after 7206, since the check above puts 7134 last; the codes drop back to
  // 5560 there.
  EXPECT_EQ(*(after + 1), "5560");
  const std::map<std::string, int> hundredsA = {
      {"49", 9},  {"50", 54}, {"51", 15}, {"52", 35}, {"53", 43}, {"54", 37}, {"55", 44}, {"56", 55},
      {"57", 48}, {"58", 38}, {"59", 36}, {"60", 17}, {"61", 10}, {"63", 12}, {"64", 14}, {"65", 16},
      {"66", 10}, {"67", 20}, {"68", 39}, {"69", 51}, {"70", 62}, {"71", 21}, {"72", 4}};
  EXPECT_EQ(per(9, 2), hundredsA);

  // List 10 is out of numeric order too: it opens at 7600 although it holds codes from 75, and
  // closes at 8791 although it holds codes from 89.
  const auto b = codes(10);
  const std::vector<std::string> headB = {"7600", "7603", "7604", "7606", "7608", "7610", "7616"};
  const std::vector<std::string> tailB = {"8774", "8776", "8789", "8791"};
  EXPECT_TRUE(std::equal(headB.begin(), headB.end(), b.begin()));
  EXPECT_TRUE(std::equal(tailB.begin(), tailB.end(), b.end() - 4));
  const std::map<std::string, int> hundredsB = {{"75", 10}, {"76", 24}, {"77", 24}, {"78", 44}, {"79", 9},
                                                {"80", 43}, {"81", 16}, {"82", 43}, {"83", 16}, {"84", 31},
                                                {"85", 28}, {"86", 16}, {"87", 16}, {"88", 5},  {"89", 17}};
  EXPECT_EQ(per(10, 2), hundredsB);
}

// Every province-bit value of list 9 and list 10: the named codes, the
// Manitoba-and-BC ranges, and 63 for the rest.
TEST(RefCodes, ProvinceBitsOfEveryCode) {
  // These codes lie outside the ranges tested below, for instance 6725 between 6723 and 6726, so
  // looking them up first does not hide a range.
  const std::map<std::string, int> namedA = {
      {"5007", 57}, {"5100", 47}, {"5200", 47}, {"5215", 47}, {"5260", 47}, {"5274", 47}, {"6000", 47},
      {"6820", 47}, {"6825", 47}, {"4990", 38}, {"4991", 38}, {"4992", 38}, {"4993", 38}, {"4994", 38},
      {"5195", 32}, {"5727", 32}, {"5728", 32}, {"6725", 32}, {"6937", 32}, {"6949", 32}, {"5031", 31},
      {"7130", 31}, {"7132", 31}, {"5457", 30}, {"5006", 25}, {"5101", 16}, {"5102", 16}, {"6001", 16},
      {"6002", 16}, {"5368", 14}, {"5405", 14}, {"5095", 6},  {"5096", 6},  {"5097", 6},  {"5098", 6},
      {"5099", 6}};
  const auto a = codes(9);
  const auto bitsA = table().provinceBits(1);
  std::map<int, int> tally;
  // Code and bits belong together by position only; an entry inserted into one of them alone would
  // shift the pairs that follow it.
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int code = std::stoi(a[i]);
    // 63 is 32 + 16 + 8 + 4 + 2 + 1, all six bits set, and stands for a code that neither the
    // names nor the ranges mention.
    int want = 63;
    if (auto it = namedA.find(a[i]); it != namedA.end())
      want = it->second;
    else if (inRanges(code, {{5105, 5175}, {5204, 5211}, {5220, 5246}, {5262, 5266}, {5276, 5280}, {5300, 5303},
                             {5310, 5314}, {5322, 5325}, {5350, 5354}, {5370, 5374}, {5376, 5380}, {5386, 5390},
                             {5396, 5400}, {5406, 5410}, {5416, 5420}, {5426, 5430}, {5436, 5440}, {5448, 5452},
                             {5458, 5462}, {5504, 5506}, {5510, 5512}, {5760, 5766}, {5772, 5778}, {5784, 5790},
                             {5796, 5802}, {5808, 5814}, {5822, 5822}, {5850, 5856}, {5862, 5868}, {5876, 5882},
                             {5930, 5930}, {5952, 5954}, {5960, 5962}, {6005, 6723}, {6726, 6815}}))
      want = 48;
    EXPECT_EQ(std::stoi(bitsA[i]), want) << a[i];
    ++tally[want];
  }
  // The tallies guard the expectations themselves: 443 codes at 63, 211 at 48 and the 36 named
  // ones make the 690 of the list.
  EXPECT_EQ(tally[63], 443);
  EXPECT_EQ(tally[48], 211);
  // The loop above walks the list, so a named code missing from it would go unnoticed without this
  // check.
  for (const auto& [code, bits] : namedA) EXPECT_TRUE(table().code_found(9, code)) << code;

  const auto b = codes(10);
  const auto bitsB = table().provinceBits(2);
  std::map<int, int> tallyB;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const int code = std::stoi(b[i]);
    int want = 63;
    // 49 is 32 + 16 + 1, and the 14 of the other ranges is 8 + 4 + 2.
    if (inRanges(code, {{8452, 8454}, {8456, 8456}, {8460, 8460}, {8462, 8462}, {8469, 8470}, {8474, 8474},
                        {8476, 8476}}))
      want = 49;
    else if (inRanges(code, {{8423, 8427}, {8430, 8434}, {8436, 8436}}))
      want = 14;
    EXPECT_EQ(std::stoi(bitsB[i]), want) << b[i];
    ++tallyB[want];
  }
  // Comparing the whole map also rules out a fourth value; 11 + 10 + 321 gives the 342 entries of
  // list 10.
  EXPECT_EQ(tallyB, (std::map<int, int>{{14, 11}, {49, 10}, {63, 321}}));
}

TEST(RefCodes, PerishableFlagsFollowTheirRanges) {
  const auto a = codes(9);
  const auto flags = table().perishable();
  int perishable = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool want = inRanges(std::stoi(a[i]), {{4990, 5000}, {5004, 5004}, {5006, 5010}, {5012, 5020}, {5022, 5067},
                                                 {5095, 5099}, {6920, 6922}, {6946, 6951}, {6970, 6986}, {6990, 6991},
                                                 {6994, 6998}, {7008, 7072}, {7074, 7099}, {7200, 7206}});
    // Flags are the texts "1" and "0", not numbers, so an empty flag would fail as well.
    EXPECT_EQ(flags[i], want ? "1" : "0") << a[i];
    perishable += want;
  }
  EXPECT_EQ(perishable, 133);
  // These codes sit in the gaps between the ranges. Being in the list, they were really tested for
  // "0" above.
  for (const char* code : {"5001", "5005", "5011", "5021", "7073"}) EXPECT_TRUE(table().code_found(9, code)) << code;
}

TEST(RefCodes, ProvinceBitAndPerishableLookups) {
  struct Bits {
    int list, array;
    const char* code;
    int mask;
    bool found;
  };
  // The bits of a code are tested against the mask: 4990 carries 38 = 32 + 4 + 2, so mask 2 is
  // found and 16 is not. Mask 0 finds nothing even on 7600, whose bits are all set, and a code
  // absent from the list answers false whatever the mask.
  const Bits bits[] = {
      {9, 1, "5101", 16, true},  {9, 1, "5101", 32, false}, {9, 1, "4990", 2, true},   {9, 1, "4990", 16, false},
      {9, 1, "5007", 4, false},  {10, 2, "8423", 8, true},  {10, 2, "8423", 32, false}, {10, 2, "8452", 1, true},
      {10, 2, "8452", 4, false}, {10, 2, "7600", 32, true}, {10, 2, "7600", 16, true}, {10, 2, "7600", 8, true},
      {10, 2, "7600", 4, true},  {10, 2, "7600", 2, true},  {10, 2, "7600", 1, true},  {10, 2, "7600", 0, false},
      {9, 1, "7600", 63, false}, {9, 1, "", 63, false},     {9, 1, "5101 ", 16, false},
      // Pairings no caller makes answer no rather than read another list's entries.
      {9, 2, "5101", 63, false}, {10, 1, "7600", 63, false}, {2, 1, "111110", 63, false}, {21, 1, "5101", 63, false},
      {9, 3, "5101", 63, false}, {0, 0, "", 63, false},
  };
  for (const Bits& r : bits) {
    SCOPED_TRACE(std::to_string(r.list) + "/" + std::to_string(r.array) + " " + r.code + " mask " +
                 std::to_string(r.mask));
    EXPECT_EQ(table().province_bit_found(r.list, r.array, r.code, r.mask), r.found);
  }
  struct Perish {
    int list;
    const char* code;
    bool found;
  };
  // Only list 9 has perishable flags, so 7600 is refused in list 9, which lacks it, and in list
  // 10, which has it.
  const Perish perish[] = {{9, "4990", true},  {9, "5067", true},  {9, "7206", true},  {9, "5001", false},
                           {9, "5100", false}, {9, "7073", false}, {9, "7600", false}, {10, "7600", false},
                           {7, "003", false},  {21, "4990", false}, {-3, "4990", false}};
  for (const Perish& r : perish) {
    SCOPED_TRACE(std::to_string(r.list) + " " + r.code);
    EXPECT_EQ(table().perishable_found(r.list, r.code), r.found);
  }
}

TEST(RefCodes, PostalPrefixProvinces) {
  struct Row {
    const char* prefix;
    const char* province;
  };
  // The first letter settles the province except under X, where the whole prefix counts: X0A, X0B
  // and X0C are NU, X0E, X0G and X1A are NT, and X0D or X alone gives an empty answer. Lower case
  // is accepted.
  const Row rows[] = {
      {"A1A", "NL"}, {"B3H", "NS"}, {"C1A", "PE"}, {"E1C", "NB"}, {"G1R", "QC"}, {"H2X", "QC"}, {"J4B", "QC"},
      {"K1A", "ON"}, {"L5B", "ON"}, {"M5V", "ON"}, {"N2L", "ON"}, {"P3A", "ON"}, {"R3C", "MB"}, {"S4P", "SK"},
      {"T5J", "AB"}, {"V6B", "BC"}, {"Y1A", "YT"}, {"X0A", "NU"}, {"X0B", "NU"}, {"X0C", "NU"}, {"X0E", "NT"},
      {"X0G", "NT"}, {"X1A", "NT"}, {"X0D", ""},   {"X1B", ""},   {"D1A", ""},   {"W1A", ""},   {"Z9Z", ""},
      {"123", ""},   {"k1a", "ON"}, {"x0a", "NU"}, {"x1a", "NT"}, {"X0a", "NU"}, {"", ""},      {"X", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.prefix + "\"");
    EXPECT_EQ(Industry_code::province_from_postal_code(r.prefix), r.province);
  }
  EXPECT_TRUE(Industry_code::postal_code_province_found("X1A", "NT"));
  EXPECT_TRUE(Industry_code::postal_code_province_found("K1A", "ON"));
  EXPECT_FALSE(Industry_code::postal_code_province_found("X1A", "NU"));
  EXPECT_FALSE(Industry_code::postal_code_province_found("K1A", "QC"));
  // A prefix without a province matches an empty province, so a caller with both unknown gets
  // true.
  EXPECT_TRUE(Industry_code::postal_code_province_found("D1A", ""));
  // The engine's self-employment province test reads this table.
  ASSERT_NE(postalCodeProvinceFound, nullptr);
  EXPECT_TRUE(postalCodeProvinceFound("H2X", "QC"));
  EXPECT_FALSE(postalCodeProvinceFound("H2X", "ON"));
}

// A list 9 one line short of its aligned arrays: the first two count tests
// speak, in order, and the table is built all the same.
TEST(RefCodes, CountTestReportsShortLists) {
  // Holds views, not copies of the texts, so whatever text is put into a slot must stay alive
  // while the slot is read.
  std::vector<std::string_view> texts(compiledRefcodeLists().begin(), compiledRefcodeLists().end());
  std::vector<std::string> alerts;
  const auto collect = [&](const std::string& m) { alerts.push_back(m); };
  Industry_code::init(texts, collect);
  // The unaltered lists must raise nothing; otherwise the counts of alerts below would prove
  // little.
  EXPECT_TRUE(alerts.empty());

  // Slot 8 is list 9, as the slots count from 0. The string is a named variable because a view of
  // a temporary would dangle.
  const std::string shortened = std::string(texts[8]) + "9999\tExtra\t\n";  // no bits, no flag
  texts[8] = shortened;
  const Industry_code t = Industry_code::init(texts, collect);
  // Fatal, since the two messages are read by index next.
  ASSERT_EQ(alerts.size(), 2u);
  // The message counts from 0 as well: industry_code[8] is list 9 and province_bits[0] is what
  // provinceBits(1) returns.
  EXPECT_EQ(alerts[0], "Count mismatch: industry_code[8] = 691 province_bits[0] = 690");
  EXPECT_EQ(alerts[1], "Count mismatch: industry_code[8] = 691 perishable = 690");
  EXPECT_TRUE(t.code_found(9, "9999"));
  // The added code has no flag at its position, and the lookup answers false instead of reading
  // past the array.
  EXPECT_FALSE(t.perishable_found(9, "9999"));

  alerts.clear();
  // Puts list 9 back, so that the one alert expected below can come from list 10 only.
  texts[8] = compiledRefcodeLists()[8];
  const std::string shortB = std::string(texts[9]) + "9000\n";
  texts[9] = shortB;
  Industry_code::init(texts, collect);
  // The wording differs for this pair, "Ubound" where list 9 has "Count". Comparing the whole
  // vector also shows that no second alert follows.
  EXPECT_EQ(alerts, std::vector<std::string>{"Ubound mismatch: industry_code[9] = 343 province_bits[1] = 342"});
}

// A description shipped beside a code.
TEST(RefCodes, DescriptionsShipBesideCodes) {
  const auto* restaurant = table().entry(1, "722110");
  // entry() gives a null pointer for a code it does not find, as 722111 shows below, so the
  // pointer is tested before use.
  ASSERT_NE(restaurant, nullptr);
  EXPECT_EQ(restaurant->description, "Full-service restaurants");
  EXPECT_EQ(table().entry(1, "722111"), nullptr);
}

}  // namespace
}  // namespace qbl
