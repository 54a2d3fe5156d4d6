// Windows path joining and cleaning. Pure: unit-tested on Linux.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Joins with backslashes and cleans: doubled separators, "." and ".." are resolved.
// A leading "\\" (network share) and a drive letter are kept.
std::string joinPath(const std::string& base, const std::vector<std::string>& parts);
std::string cleanPath(const std::string& path);
bool isAbsolute(const std::string& path);

}  // namespace platform
