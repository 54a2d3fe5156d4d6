// Starts a program with exactly the environment changes given, waits for it and
// appends "exit=<code> tick=<end>" to <log>.
// Usage: runner.exe <log> <program> [NAME=VALUE | -NAME]...
#include "helpers.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  for (int i = 3; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a[0] == L'-') { SetEnvironmentVariableW(a.substr(1).c_str(), nullptr); continue; }
    const size_t eq = a.find(L'=');
    SetEnvironmentVariableW(a.substr(0, eq).c_str(), a.substr(eq + 1).c_str());
  }
  std::wstring line = L"\"" + std::wstring(argv[2]) + L"\"";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(argv[2], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    appendLine(argv[1], "start failed " + std::to_string(GetLastError()));
    return 1;
  }
  appendLine(argv[1], "started tick=" + std::to_string(GetTickCount64()));
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  appendLine(argv[1], "exit=" + std::to_string(code) + " tick=" + std::to_string(GetTickCount64()));
  return 0;
}
