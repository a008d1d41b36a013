// Both returns as start-up left them, kept so an engine can go back there
// without starting again (start-up makes every form, field and link, a
// hundred times the work of going back). What was made since goes: copies,
// inner fields built on first use, links; every field, link, copy, form in
// use and interview page kept at start-up comes back as it was. The engine
// keeps one for New and Open (a client starts from what a program just
// started holds); the fuzz targets read input after input this way.
#pragma once

#include <memory>

namespace qbl {

class Engine;
class FieldData;

class StartState {
 public:
  // Keeps the engine's returns as they stand: call it right after start-up.
  explicit StartState(Engine& e);
  ~StartState();
  StartState(const StartState&) = delete;
  StartState& operator=(const StartState&) = delete;

  // Brings the returns back to what was kept. False, with nothing changed,
  // when it cannot: a copy kept at start-up was freed since (an open or New
  // frees a first copy that was deleted); start a new engine then.
  bool restore();
  // The same for the returns alone (New and Open): the program's own state,
  // its flags, counters and what it learned since, stays as it is.
  bool restoreReturns();
  // Whether the field is one start-up made and holds what it held then.
  bool holdsStartUpValue(const FieldData& f) const;

 private:
  bool bringBack(bool programToo);
  struct Kept;
  Engine& e_;
  std::unique_ptr<Kept> kept_;
};

}  // namespace qbl
