// T1 lines 126 and 160 as filed: a zero line is filed as 1 when the other
// line is not zero or a rental statement copy is marked for filing.
#include <gtest/gtest.h>

#include <string>

#include "efile/map_engine.h"
#include "engine/formlist.h"

namespace qbl::efile {
namespace {

using test::MapEngine;

TEST(RentalLines, AMarkedRentalStatementFilesBothZeroLines) {
  struct Case {
    const char* what;
    const char* line126;
    const char* line160;
    bool marked;  // a T776 copy with figures
    const char* filed126;
    const char* filed160;
  };
  const Case cases[] = {
      {"no rental", "0", "0", false, "", ""},
      {"a marked copy whose lines net to 0", "0", "0", true, "1", "1"},
      {"gross rents, no net", "0", "5000", false, "1", "5000"},
      {"a net loss, no gross", "-800", "0", false, "-800", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapEngine m;
    m.put("ID", "dec31_province_internal", "ON");
    m.put("T1", "line126", c.line126);
    m.put("T1", "line160", c.line160);
    if (c.marked) {
      Taxpayer& t = m.e.current();
      t.addForm("T776");
      // Expenses of 100 and a partner's 100 that nets them out: the return
      // lines stay 0 while the copy has figures to file.
      m.e.setFieldValue("100", "line8690", "T776", 0);
      m.e.setFieldValue("-100", "line18", "T776", 0);
      m.e.setFieldValue("100", "line9974", "T776", 0);
      ASSERT_EQ(m.e.getText("netfile", "T776", 0, 0), "1");
      ASSERT_DOUBLE_EQ(m.e.getNum("line9946", "T776", 0, 0), 0);
    }
    EXPECT_EQ(m.efile("126"), c.filed126);
    EXPECT_EQ(m.efile("160"), c.filed160);
  }
}

}  // namespace
}  // namespace qbl::efile
