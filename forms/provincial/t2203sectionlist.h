// The credit sections of "T2203" as the jurisdiction families read them: a
// section's lines, its lines by role, and the list of registered sections.
// How a section is built and computed is MJ/t2203section.h; the sections are
// registered by MJ/ at start-up and looked up here by code.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/formdata.h"

namespace qbl {

class SectionCalc;

using SectionFn = std::function<void(const SectionCalc&)>;

// One field of a section: how it is declared, and for a computed line its
// calculation and sources in the order they are linked.
struct SectionLine {
  std::string field;
  int type = FT_MONEY;
  int dec = -1;       // -1: the type's default
  std::string start;  // a starting value makes an entry-less field preset
  std::string label;
  bool work = false;  // a work line: on no page
  bool noRow = false;  // carries an amount on its page, printed on no row of its own
  SectionFn compute;  // none: entered, or preset
  std::vector<std::string> sources;
};

struct Section {
  std::string code;
  int page = 0;
  std::string total;  // the section total, the jurisdiction's non-refundable credits
  std::vector<SectionLine> lines;  // in the form's order; the work lines first
  // The lines of the amounts the tuition schedule counts by the role the
  // 428 gives them: the dependants' charts 5820 and 5840, the disability
  // amount for self and the one transferred from dependants.
  std::string chart5820, chart5840, disability, chart5848;
  // Amounts stored after the fields are declared, in order.
  std::vector<std::pair<std::string, std::string>> starts;
  std::size_t linkCount() const;
};

// Registers a jurisdiction's section; its maker runs once, when the form's
// fields are first needed. Returns true, for a static initialiser.
using SectionMaker = Section (*)();
bool registerT2203Section(std::string_view code, SectionMaker make);

// The registered sections in the form's order (NL, PE, NS, NB, ON, MB, SK, AB,
// BC, YT, NT, NU); a section by its code.
const std::vector<Section>& t2203SectionList();
const Section* t2203Section(std::string_view code);

}  // namespace qbl
