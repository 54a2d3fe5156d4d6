// Presses OK on message boxes: for up to <seconds>, finds each visible dialog box,
// appends "caption|text" to <log> and clicks OK. Ends after <count> boxes.
// Usage: closer.exe <log> <count> <seconds>
#include "helpers.h"

static std::wstring logFile;
static int handled = 0;

static BOOL CALLBACK visit(HWND w, LPARAM) {
  wchar_t cls[64];
  if (!IsWindowVisible(w) || !GetClassNameW(w, cls, 64) || std::wstring(cls) != L"#32770") return TRUE;
  wchar_t caption[256], text[1024];
  GetWindowTextW(w, caption, 256);
  GetDlgItemTextW(w, 0xFFFF, text, 1024);
  appendLine(logFile, toUtf8(caption) + "|" + toUtf8(text));
  SendMessageW(w, WM_COMMAND, IDOK, 0);
  ++handled;
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  logFile = argv[1];
  const int count = _wtoi(argv[2]);
  const ULONGLONG end = GetTickCount64() + 1000ULL * _wtoi(argv[3]);
  while (handled < count && GetTickCount64() < end) {
    EnumWindows(visit, 0);
    Sleep(100);
  }
  return handled >= count ? 0 : 1;
}
