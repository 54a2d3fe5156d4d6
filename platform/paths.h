// Windows path joining and cleaning. Pure: unit-tested on Linux.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Joins with backslashes and cleans: doubled separators, "." and ".." are resolved.
// A leading "\\" (network share) and a drive letter are kept.
std::string joinPath(const std::string& base, const std::vector<std::string>& parts);
std::string cleanPath(const std::string& path);
bool isAbsolute(const std::string& path);

// The user's local application-data folder: LOCALAPPDATA, or AppData where Windows left
// that unset; "" when neither is set. env gives a variable's value, "" when unset.
std::string localAppData(const std::function<std::string(const std::string&)>& env);

}  // namespace platform
