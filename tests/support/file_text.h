#pragma once
// A whole file's bytes as a string, for comparing what a program wrote ("" when unreadable).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvel::test {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace korvel::test
