// What the launcher decides without Windows: the page address, the window
// rectangle, where Edge may be, Edge's arguments and which window is ours.
// Pure functions, unit-tested natively on Linux.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "../platform/text.h"

namespace launcher {

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::string fileURL(const std::string& path);
Rect windowRect(int screenWidth, int screenHeight);

using Lookup = std::function<std::string(const std::string&)>;  // environment variable, "" when unset
using Exists = std::function<bool(const std::string&)>;

std::string localDataDir(const Lookup& env, const std::string& currentDir);
std::vector<std::string> edgeCandidates(const Lookup& env);
std::string findOnSearchPath(const std::string& pathVar, const std::string& name, const Exists& exists);
std::string findEdge(const Lookup& env, const Exists& exists);

std::vector<std::string> edgeArguments(const std::string& pageURL, const Rect& r, const std::string& profileDir);
std::vector<std::string> defaultBrowserArguments(const std::string& pageURL);

platform::wstr lowerCase(const platform::wstr& text);
bool titleMatches(const platform::wstr& title);

}  // namespace launcher
