// The generators write a file only when its text changed, so an unchanged
// page keeps its time stamp and nothing downstream rebuilds.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qbl::tools {

inline bool writeIfChanged(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace qbl::tools
