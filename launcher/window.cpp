// Finding, placing and watching the app window: the Win32 half of the launcher
// that only a real Windows (or Wine) can exercise.
#include "window.h"

#include "../platform/lazy.h"
#include "../platform/win.h"
#include "logic.h"

namespace launcher {

using namespace platform;

namespace {

// Travels to the callback as an LPARAM. It can live on the caller's stack because EnumWindows
// returns after its last callback.
struct SearchContext {
  DWORD pid;
  bool byTitle;
  HWND result;
};

// TRUE asks for the next window and FALSE ends the search, so the first match in enumeration order
// wins.
BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
  auto* ctx = reinterpret_cast<SearchContext*>(param);
  if (!IsWindowVisible_(window)) return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId_(window, &owner);
  // The process id counts in both modes; byTitle adds a second way to match.
  if (owner == ctx->pid) { ctx->result = window; return FALSE; }
  if (!ctx->byTitle) return TRUE;
  // A longer title is cut to 511 characters plus the NUL before it is compared.
  wchar_t buffer[512];
  const int n = GetWindowTextW_(window, buffer, 512);
  if (n <= 0) return TRUE;
  platform::wstr title;
  for (int i = 0; i < n && buffer[i]; ++i) title += static_cast<char16_t>(buffer[i]);
  if (!titleMatches(title)) return TRUE;
  ctx->result = window;
  return FALSE;
}

}  // namespace

std::uintptr_t findVisibleWindow(std::uint32_t pid, bool byTitle) {
  SearchContext ctx{pid, byTitle, nullptr};
  // The return value says nothing useful here, as a callback that stops early also makes it FALSE;
  // the answer is in ctx.
  EnumWindows_(matchWindow, reinterpret_cast<LPARAM>(&ctx));
  return reinterpret_cast<std::uintptr_t>(ctx.result);
}

// Each round looks through the windows by process id before it accepts a title, so a window of the
// started process is preferred to one that merely has a fitting name. Returns 0 when the time runs
// out.
std::uintptr_t waitForAppWindow(std::uint32_t pid, int limitMs) {
  const ULONGLONG deadline = GetTickCount64() + limitMs;
  while (GetTickCount64() < deadline) {
    if (auto w = findVisibleWindow(pid, false)) return w;
    if (auto w = findVisibleWindow(pid, true)) return w;
    Sleep(120);
  }
  return 0;
}

// The icon handle is kept for the launcher's life: the window shows it.
void applyWindowIcon(std::uintptr_t window, const std::string& iconPath) {
  // c_str() would end at the NUL and name a different file.
  if (iconPath.find('\0') != std::string::npos) return;
  const std::wstring path = wide(iconPath);
  // Zero sizes without LR_DEFAULTSIZE load the icon at its own size.
  HANDLE icon = LoadImageW_(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
  if (!icon) return;
  HWND w = reinterpret_cast<HWND>(window);
  SendMessageW_(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW_(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void placeWindow(std::uintptr_t window, const Rect& r, const std::string& iconPath) {
  HWND w = reinterpret_cast<HWND>(window);
  // Restoring comes first, because a maximised or minimised window would not properly take the new
  // rectangle.
  ShowWindow_(w, SW_RESTORE);
  MoveWindow_(w, r.x, r.y, r.width, r.height, TRUE);
  applyWindowIcon(window, iconPath);
}

bool isWindow(std::uintptr_t window) {
  return IsWindow_(reinterpret_cast<HWND>(window)) != 0;
}

std::pair<int, int> screenSize() {
  // Should a function fail to bind, the sizes are 0, which windowRect answers with its default
  // rectangle.
  return {GetSystemMetrics_(SM_CXSCREEN), GetSystemMetrics_(SM_CYSCREEN)};
}

Lock acquireSingleInstance(const std::string& name) {
  const std::wstring n = wide(name);
  // FALSE leaves the mutex unowned: what signals a running copy is that the name exists.
  HANDLE handle = CreateMutexW_(nullptr, FALSE, n.c_str());
  // Must directly follow the creation, before another call can change the last error.
  const bool exists = GetLastError() == ERROR_ALREADY_EXISTS;
  return {reinterpret_cast<std::uintptr_t>(handle), exists};
}

}  // namespace launcher
