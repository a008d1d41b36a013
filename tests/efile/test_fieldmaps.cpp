// The shipped field maps and the loader that checks them at start-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "efile/fieldmaps.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl::efile {
namespace {

// Maps read directly and the engines started on the shipped data both use this folder, and BadMaps
// copies its unchanged files from here.
const std::string kData = QBL_SOURCE_DATA_DIR;

// A type gets an entry only when some row has it, so comparing the whole result also catches a
// type nobody expected, not just a wrong count.
std::map<std::string, int> typeCounts(MapKind k) {
  std::map<std::string, int> out;
  for (const MapRow& r : mapRows(kData, k)) ++out[r.type];
  return out;
}

TEST(FieldMaps, ShippedMapsHaveTheirRowsByType) {
  EXPECT_NO_THROW(checkMaps(kData));
  EXPECT_EQ(mapRows(kData, MapKind::Field).size(), 225u);
  EXPECT_EQ(mapRows(kData, MapKind::Sfield).size(), 572u);
  EXPECT_EQ(mapRows(kData, MapKind::Condense).size(), 31u);
  // The counts by type add up to the row totals above: 162 + 43 + 14 + 4 + 2 = 225, and likewise
  // 572 and 31 for the other two maps. A row added to a map changes both figures.
  EXPECT_EQ(typeCounts(MapKind::Field),
            (std::map<std::string, int>{{"$", 162}, {"$/C", 43}, {"N", 14}, {"A", 4}, {"M", 2}}));
  EXPECT_EQ(typeCounts(MapKind::Sfield), (std::map<std::string, int>{{"$", 414}, {"$/C", 107}, {"N", 51}}));
  EXPECT_EQ(typeCounts(MapKind::Condense), (std::map<std::string, int>{{"$", 8}, {"$/C", 7}, {"N", 16}}));
  int methods = 0, province = 0;
  for (const MapRow& r : mapRows(kData, MapKind::Sfield)) {
    methods += r.method != nullptr;
    // The commas on both sides match "province" only as a whole argument between two others, as in
    // (line5819,province,ON428,ZZ999), not as part of a longer field name.
    province += r.expr.find(",province,") != std::string::npos;
  }
  EXPECT_EQ(methods, 204);
  EXPECT_EQ(province, 270);
  EXPECT_EQ(mjFields(kData).size(), 12u);
}

TEST(FieldMaps, OutOfOrderCodesStayWhereTheyAre) {
  const auto& rows = mapRows(kData, MapKind::Sfield);
  // Rows count from 1 here, so row 48 is rows[47] and its predecessor is rows[46]. An empty
  // `before` leaves the predecessor unchecked.
  const struct {
    std::size_t row;  // from 1
    const char* code;
    const char* before;
  } cases[] = {{48, "5276", "5282"}, {204, "5829", "5832"}, {346, "6106", "6148"}, {393, "6266", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(rows[c.row - 1].code, c.code);
    if (*c.before) EXPECT_EQ(rows[c.row - 2].code, c.before);
  }
  const auto& field = mapRows(kData, MapKind::Field);
  // These indexes count from 0, so code 369 is row 153 and 367 follows it. Sorting the map by code
  // would break this.
  EXPECT_EQ(field[152].code, "369");
  EXPECT_EQ(field[153].code, "367");
}

TEST(FieldMaps, OnlyRow266CarriesTheMandatoryColumns) {
  for (const MapRow& r : mapRows(kData, MapKind::Field)) {
    SCOPED_TRACE(r.code);
    if (r.code == "266") {
      EXPECT_EQ(r.mandatory, "M");
      EXPECT_EQ(r.message, "Field 266 at top of form T1");
      EXPECT_EQ(r.location, "foreign_property_yes,T1");
    } else {
      // The joined text is empty only if all three columns are.
      EXPECT_EQ(r.mandatory + r.message + r.location, "");
    }
  }
}

TEST(FieldMaps, BothReturnsCarryTheRows) {
  HeadlessPlatform platform;
  Engine e(EngineConfig{.dataDir = kData, .platform = &platform});
  e.startUp();
  for (int ret : {0, 1}) {
    SCOPED_TRACE(ret);
    auto* field = dynamic_cast<MapCopy*>(e.tp(ret).form("Field")->copy(0));
    auto* sfield = dynamic_cast<MapCopy*>(e.tp(ret).form("Sfield")->copy(0));
    auto* condense = dynamic_cast<MapCopy*>(e.tp(ret).form("Condense")->copy(0));
    // A failed cast gives null, so this must stop the test before the pointers are used below.
    ASSERT_TRUE(field && sfield && condense);
    EXPECT_EQ(field->fieldCount, 225);
    EXPECT_EQ(sfield->fieldCount, 572);
    EXPECT_EQ(condense->fieldCount, 31);
    EXPECT_EQ(field->getNetfileFieldName(0), "101");
    EXPECT_EQ(field->getNetfileFieldValueType(0), "(line101,T1)");
    EXPECT_EQ(sfield->getNetfileFieldName(571), "9972");
    EXPECT_EQ(condense->getNetfileFieldName(5), "399_S8");
  }
}

// A data folder whose Field map holds the given rows after one good row.
struct BadMaps {
  // The process id keeps test processes running at once apart, and the counter separates the cases
  // within one process. The folder lasts as long as the object.
  std::filesystem::path dir;
  explicit BadMaps(const std::string& rows) {
    dir = std::filesystem::temp_directory_path() /
          ("qbl_maps_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::create_directories(dir / "maps");
    // The other files are the shipped ones, so an error can come only from the Field map.
    for (const char* name : {"Sfield", "Condense", "MJFields", "header"})
      std::filesystem::copy_file(kData + "/maps/" + name, dir / "maps" / name);
    std::ofstream(dir / "maps" / "Field") << "# test\n101\t$\t(line101,T1)\n" << rows;
  }
  ~BadMaps() { std::filesystem::remove_all(dir); }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

TEST(FieldMaps, ABadRowIsAStartUpErrorNamingFileAndLine) {
  const struct {
    const char* rows;
    const char* message;
  } cases[] = {
      {"102\t$\n", "maps/Field line 3: a row has 3 or 6 columns"},
      {"102\tX\t(line102,T1)\n", "maps/Field line 3: bad type \"X\""},
      {"102\t$\t$line999\n", "maps/Field line 3: no value method \"line999\""},
      {"102\t$\t(line102,NOFORM)\n", "maps/Field line 3: unregistered form \"NOFORM\""},
      {"102\t$\t(line5819,province,ON428,ZZ999)\n", "maps/Field line 3: unregistered form \"ZZ999\""},
      {"\n101\t$\t(line101,T1)\n", "maps/Field line 4: code 101 twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    BadMaps maps(c.rows);
    try {
      checkMaps(maps.dir.string());
      // Reached only when checkMaps accepts the bad row; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const MapError& err) {
      EXPECT_EQ(std::string(err.what()), c.message);
    }
    // The engine must refuse the same folder at start-up, not only when checkMaps is called
    // directly. The platform is declared first because the engine keeps a pointer to it.
    HeadlessPlatform platform;
    Engine e(EngineConfig{.dataDir = maps.dir.string(), .platform = &platform});
    EXPECT_THROW(e.startUp(), MapError);
  }
}

TEST(FieldMaps, HeaderConstants) {
  EXPECT_EQ(headerConstant(kData, "softwareNumber"), "104");
  EXPECT_EQ(headerConstant(kData, "releaseDate"), "20180309");
  EXPECT_EQ(headerConstant(kData, "releaseDateXML"), "2018-03-09");
  // A name the header lacks gives an empty string, not an exception.
  EXPECT_EQ(headerConstant(kData, "nothing"), "");
}

}  // namespace
}  // namespace qbl::efile
