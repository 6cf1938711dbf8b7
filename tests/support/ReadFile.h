#pragma once
// A whole file as it is on disk (empty when it cannot be read): reports, scripts, tables and
// generated assets the tests look into.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
