// The name index of fields and form types: every name found after the table
// grows, and a name declared again replaces the object.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/nametable.h"

namespace qbl {
namespace {

struct Named {
  std::string name;
};
std::string_view nameOf(const Named& n) { return n.name; }
using Table = NameTable<Named, &nameOf>;

TEST(NameTable, FindsEveryNameAfterGrowingAndNothingElse) {
  std::deque<Named> items;
  Table table;
  for (int i = 0; i < 3000; ++i) items.push_back({"line" + std::to_string(i)});
  items.push_back({""});
  items.push_back({"x"});
  for (Named& n : items) EXPECT_EQ(table.put(&n), nullptr);
  EXPECT_EQ(table.size(), items.size());
  for (Named& n : items) EXPECT_EQ(table.find(n.name), &n) << n.name;
  for (const char* missing : {"line3000", "line-1", "line0 ", "lin", "X", "column2_ON"})
    EXPECT_EQ(table.find(missing), nullptr) << missing;
}

TEST(NameTable, ANameDeclaredAgainReplacesTheObject) {
  Named first{"line150"}, second{"line150"}, other{"line105"};
  Table table;
  table.put(&first);
  table.put(&other);
  EXPECT_EQ(table.put(&second), &first);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.find("line150"), &second);
  EXPECT_EQ(table.find("line105"), &other);
}

}  // namespace
}  // namespace qbl
