// Presses OK on message boxes: for up to <seconds>, finds each visible dialog box,
// appends "caption|text" to <log> once and clicks OK. Ends after <count> boxes
// have been found and have closed.
// Usage: closer.exe <log> <count> <seconds>
#include <set>

#include "helpers.h"

static std::wstring logFile;
static std::set<HWND> seen;

static bool isVisibleBox(HWND w) {
  wchar_t cls[64];
  return IsWindow(w) && IsWindowVisible(w) && GetClassNameW(w, cls, 64) && std::wstring(cls) == L"#32770";
}

// The click is posted, not sent: a send would wait on the box's thread, and a
// box that is still being set up must not hold the closer. A box that stays
// visible is clicked again on the next round.
static BOOL CALLBACK visit(HWND w, LPARAM) {
  if (!isVisibleBox(w)) return TRUE;
  if (seen.insert(w).second) {
    wchar_t caption[256], text[1024];
    GetWindowTextW(w, caption, 256);
    GetDlgItemTextW(w, 0xFFFF, text, 1024);
    appendLine(logFile, toUtf8(caption) + "|" + toUtf8(text));
  }
  PostMessageW(w, WM_COMMAND, IDOK, 0);
  return TRUE;
}

static bool allClosed() {
  for (HWND w : seen) if (isVisibleBox(w)) return false;
  return true;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  logFile = argv[1];
  const size_t count = static_cast<size_t>(_wtoi(argv[2]));
  const ULONGLONG end = GetTickCount64() + 1000ULL * _wtoi(argv[3]);
  while (!(seen.size() >= count && allClosed()) && GetTickCount64() < end) {
    EnumWindows(visit, 0);
    Sleep(100);
  }
  return seen.size() >= count ? 0 : 1;
}
