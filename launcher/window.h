// Win32 operations of the launcher: the lock, the screen and the app window.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "startup.h"

namespace launcher {

Lock acquireSingleInstance(const std::string& name);
std::pair<int, int> screenSize();
std::uintptr_t findVisibleWindow(std::uint32_t pid, bool byTitle);
std::uintptr_t waitForAppWindow(std::uint32_t pid, int limitMs);
void applyWindowIcon(std::uintptr_t window, const std::string& iconPath);
void placeWindow(std::uintptr_t window, const Rect& rect, const std::string& iconPath);
bool isWindow(std::uintptr_t window);

}  // namespace launcher
