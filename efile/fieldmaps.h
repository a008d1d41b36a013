// The e-file field maps: the hidden forms "Field", "Sfield", "Condense" and
// "X12" every return carries. The rows of the first three are shipped data
// (data/maps/), read once per data folder and checked at start-up; their
// "$name" expressions resolve to value methods registered in tables here.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formsfd.h"

namespace qbl {

class Engine;

namespace efile {

// Program-wide advice of a value method to the condensed return, for one
// layout line; and whether the 2D text is being built.
struct Flags {
  bool condenseField = false;
  bool condenseNoField = false;
  bool in2D = false;
};
Flags& flags();

// A map file that cannot be used: the message names the file and the line.
class MapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MapCopy;
using MethodFn = std::string (*)(MapCopy&);
struct ValueMethod {
  std::string_view name;
  MethodFn fn;
};

enum class MapKind { Field, Sfield, Condense };

// The registered value methods of a map, by name.
std::span<const ValueMethod> valueMethods(MapKind kind);
MethodFn findMethod(MapKind kind, std::string_view name);

struct MapRow {
  std::string code, type, expr, mandatory, message, location;
  MethodFn method = nullptr;  // "$name" rows: resolved once at load
};

// The rows of a map as shipped in dataDir/maps/NAME; empty when the folder
// has no maps. Throws MapError for a malformed row, an unknown method or an
// unregistered form name.
const std::vector<MapRow>& mapRows(const std::string& dataDir, MapKind kind);

// The multiple-jurisdiction line table: each jurisdiction with its eight
// "T2203" line numbers, position by position.
struct MJRow {
  std::string code;
  std::array<std::string, 8> lines;
};
const std::vector<MJRow>& mjFields(const std::string& dataDir);

// The build constants of the document headers (software number, product
// letters, release date), by name; "" for an unknown name.
std::string headerConstant(const std::string& dataDir, std::string_view name);

// Every check of the shipped maps at once; throws MapError at the first fault.
void checkMaps(const std::string& dataDir);

// The copy class of the three row maps.
class MapCopy : public FormDataSFD {
 public:
  MapCopy(FormBase& parent, MapKind kind) : FormDataSFD(parent), kind_(kind) {}
  void add_netfile_fields() override;
  MapKind kind() const { return kind_; }
  // The resolved method of a row (none for a field expression).
  MethodFn methodOf(int row) const;
  // Calls the map's method by name; nullopt when it has none.
  std::optional<std::string> callMethod(std::string_view name);

  // Readers the value methods share; all on the current return.
  Engine& e() const { return eng(); }
  double num(std::string_view field, std::string_view form) const { return getRoundValue(field, form); }
  std::string text(std::string_view field, std::string_view form) const;
  bool filled(std::string_view field, std::string_view form) const { return !text(field, form).empty(); }
  double sum(std::string_view field, std::string_view form) const;
  double count(std::string_view field, std::string_view form) const;
  double maxOf(std::string_view field, std::string_view form) const;
  std::string province() const;
  bool multipleJurisdictions() const;
  // A form name made at run time that may not exist: 0 when it does not.
  double numIfForm(std::string_view field, std::string_view form) const;

 private:
  MapKind kind_;
  std::vector<MethodFn> methods_;
};

// One of the twelve jurisdictions besides Quebec.
bool isJurisdiction(std::string_view province);
// The transfer line of a jurisdiction's S2 form ("line9", "line8" for NB ...).
std::string s2CheckLine(std::string_view province);
// Whether the current return's province S2 form transfers an amount.
bool provinceS2Transfers(const MapCopy& m);

// Amount text ("%.2f") and whole text ("%.0f"), locale-free.
std::string amountText(double v);
std::string wholeText(double v);

}  // namespace efile
}  // namespace qbl
