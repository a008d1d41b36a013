// The headless driver: reads commands line by line and drives both returns
// as the program's editor and form list do.
#pragma once

#include <iosfwd>
#include <string>

#include "files/carryforward.h"

namespace qbl {

class Engine;
class HeadlessPlatform;

class Driver {
 public:
  Driver(Engine& engine, HeadlessPlatform& platform, std::ostream& out, std::ostream& err);
  // Runs every command; returns the exit status (0, or 2 at the first bad command).
  int run(std::istream& in);
  // Runs one line; false on a bad command (message already on err).
  bool runLine(const std::string& line);

 private:
  // Switches the form on or adds a copy as the navigation pane's form list
  // does, and prints the copy.
  bool add(const std::string& name);
  // Deletes a copy as the editor's delete command does: its refusals, its question.
  void deleteCopy(const std::string& name, int copy);
  // Reports a bad command on err; always false.
  bool fail(const std::string& message);

  Engine& e_;
  HeadlessPlatform& p_;
  std::ostream& out_;
  std::ostream& err_;
  // Remembers the copies carried into each return, so a second carry-forward
  // of the same file lands on them; forgotten by new and open.
  CarryForward carry_;
};

}  // namespace qbl
