// Stand-in for msedge.exe (and for rundll32.exe): records the arguments as the C
// runtime parsed them into "<own name>.log" beside itself, one per line after a
// "start pid=" line, then behaves as FAKE_EDGE says:
//   window (default): show a window titled like the page; close it after FAKE_EDGE_MS
//   maximized: the same, shown maximised
//   nowindow: no window; exit after FAKE_EDGE_MS
//   other: start a copy of itself that shows the window (another process), then exit
// When the window closes, "closed tick=.. rect=x,y,w,h zoomed=.. iconic=.." is logged.
#include "helpers.h"

static std::wstring logFile;
static UINT_PTR closeTimer = 1;

static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) { DestroyWindow(w); return 0; }
  if (msg == WM_DESTROY) {
    RECT r;
    GetWindowRect(w, &r);
    appendLine(logFile, "closed tick=" + std::to_string(GetTickCount64()) + " rect=" + std::to_string(r.left) + "," +
                            std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
                            std::to_string(r.bottom - r.top) + " zoomed=" + std::to_string(IsZoomed(w) ? 1 : 0) +
                            " iconic=" + std::to_string(IsIconic(w) ? 1 : 0));
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

static int showWindow(int show, int lifetime) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"FakeEdge";
  RegisterClassW(&wc);
  const std::wstring title = envW(L"FAKE_EDGE_TITLE").empty() ? L"Pondrix — Orvanta - Microsoft Edge" : envW(L"FAKE_EDGE_TITLE");
  HWND w = CreateWindowExW(0, L"FakeEdge", title.c_str(), WS_OVERLAPPEDWINDOW, 200, 150, 400, 300, nullptr, nullptr,
                           wc.hInstance, nullptr);
  ShowWindow(w, show);
  appendLine(logFile, "window shown");
  SetTimer(w, closeTimer, lifetime, nullptr);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) { TranslateMessage(&m); DispatchMessageW(&m); }
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring name(self);
  name = name.substr(name.find_last_of(L'\\') + 1);
  logFile = besideSelf((name.substr(0, name.find_last_of(L'.')) + L".log").c_str());
  const std::wstring mode = envW(L"FAKE_EDGE");
  const int lifetime = envW(L"FAKE_EDGE_MS").empty() ? 3000 : _wtoi(envW(L"FAKE_EDGE_MS").c_str());
  if (argc > 1 && std::wstring(argv[1]) == L"--child-window") return showWindow(SW_SHOWNORMAL, lifetime);

  appendLine(logFile, "start pid=" + std::to_string(GetCurrentProcessId()) + " argc=" + std::to_string(argc - 1));
  for (int i = 1; i < argc; ++i) appendLine(logFile, toUtf8(argv[i]));
  if (mode == L"nowindow") { Sleep(lifetime); appendLine(logFile, "exit tick=" + std::to_string(GetTickCount64())); return 0; }
  if (mode == L"other") {
    std::wstring line = L"\"" + std::wstring(self) + L"\" --child-window";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    return 0;
  }
  if (name == L"rundll32.exe") return 0;
  return showWindow(mode == L"maximized" ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL, lifetime);
}
