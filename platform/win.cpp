/*
 * Wraps the Windows calls so that callers deal in UTF-8 strings and integer handles. Text is
 * widened on the way in and narrowed on the way out, and failures of file and folder calls come
 * back as text ending in systemReason's wording. A handle from startProcess belongs to the caller,
 * who may pass it to waitForProcess and must do so before closeHandle.
 */
#include "win.h"

#include <windows.h>

#include <algorithm>

#include "lazy.h"
#include "text.h"

namespace platform {

std::wstring wide(const std::string& s) {
  const wstr w = utf16(s);
  // Copying unit by unit is enough because wchar_t is 16 bits on Windows; surrogate pairs pass
  // through unchanged.
  return std::wstring(w.begin(), w.end());
}

std::string narrow(const std::wstring& w) {
  return utf8(wstr(w.begin(), w.end()));
}

// A text holding a NUL cannot be passed as a NUL-terminated string: null pointer.
static const wchar_t* terminatedOrNull(const std::string& s, std::wstring& keep) {
  const std::optional<wstr> text = terminated(s);
  if (!text) return nullptr;
  // The returned pointer points into keep, so keep must outlive its use and stay unmodified.
  keep.assign(text->begin(), text->end());
  return keep.c_str();
}

std::string env(const std::string& name) {
  const std::wstring n = wide(name);
  DWORD size = GetEnvironmentVariableW(n.c_str(), nullptr, 0);
  if (size == 0) return "";
  std::wstring value(size, L'\0');
  size = GetEnvironmentVariableW(n.c_str(), value.data(), size);
  value.resize(size);
  return narrow(value);
}

std::string currentDir() {
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring dir(size, L'\0');
  size = GetCurrentDirectoryW(size, dir.data());
  dir.resize(size);
  return narrow(dir);
}

bool exists(const std::string& path) {
  // Folders count as well as files.
  return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isFolder(const std::string& path) {
  const DWORD a = GetFileAttributesW(wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Tries each prefix that ends at a backslash, then the whole path: for C:\A\B it skips C: and
// creates C:\A, then C:\A\B. A failed step does not stop the walk, since only the state of the
// full path at the end decides.
std::optional<std::string> createFolders(const std::string& path) {
  DWORD lastError = ERROR_PATH_NOT_FOUND;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') {
      const std::string prefix = path.substr(0, i);
      if (!prefix.empty() && prefix.back() != ':' && prefix != "\\" && !isFolder(prefix)) {
        if (!CreateDirectoryW(wide(prefix).c_str(), nullptr)) lastError = GetLastError();
      }
    }
  }
  if (isFolder(path)) return std::nullopt;
  return "mkdir " + path + ": " + systemReason(lastError);
}

std::string systemReason(unsigned long code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer
  // passed, hence the cast and the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone,
  // as no values are supplied for them.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = n ? std::wstring(text, n) : L"error " + std::to_wstring(code);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ')) reason.pop_back();
  return narrow(reason);
}

std::optional<std::string> writeFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "open " + path + ": " + systemReason(GetLastError());
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    // WriteFile takes a 32-bit count, so the data goes out in pieces of at most 1 MiB; 2.5 MiB
    // takes three calls if each is written whole. Treating zero bytes written as a failure keeps
    // the loop from running forever.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
      // Read before closing, because the close can overwrite the last error.
      const DWORD code = GetLastError();
      CloseHandle_(file);
      return "write " + path + ": " + systemReason(code);
    }
    done += wrote;
  }
  if (!CloseHandle_(file)) return "close " + path + ": " + systemReason(GetLastError());
  return std::nullopt;
}

std::optional<Started> startProcess(const std::string& program, const std::vector<std::string>& args,
                                   unsigned long* error) {
  // The child can use the null device only if the handle is inheritable and CreateProcessW is told
  // to inherit. If the device cannot be opened, inheritance is turned off and the start still goes
  // ahead.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = si.hStdOutput = si.hStdError = nul;
  std::wstring line;
  std::wstring app;
  if (program.empty()) {
    // With no program given, args must hold at least the name to search for.
    line = wide(commandLine(args.front(), std::vector<std::string>(args.begin() + 1, args.end())));
  } else {
    app = wide(program);
    line = wide(commandLine(program, args));
  }
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  const BOOL ok = CreateProcessW(app.empty() ? nullptr : app.c_str(), line.data(), nullptr, nullptr,
                                 nul != INVALID_HANDLE_VALUE, 0, nullptr, nullptr, &si, &pi);
  if (!ok && error) *error = GetLastError();
  if (nul != INVALID_HANDLE_VALUE) CloseHandle_(nul);
  if (!ok) return std::nullopt;
  // Nobody uses the thread handle; only the process handle is passed on.
  CloseHandle_(pi.hThread);
  return Started{pi.dwProcessId, reinterpret_cast<std::uintptr_t>(pi.hProcess)};
}

void waitForProcess(std::uintptr_t handle) {
  // There is no time limit, so the call returns only when the process has ended or the wait itself
  // fails.
  WaitForSingleObject(reinterpret_cast<HANDLE>(handle), INFINITE);
}

void closeHandle(std::uintptr_t handle) {
  CloseHandle_(reinterpret_cast<HANDLE>(handle));
}

void msgBox(const std::string& text, const std::string& caption) {
  // These strings own the text behind both pointers and must live until the box is closed.
  std::wstring t, c;
  const wchar_t* tp = terminatedOrNull(text, t);
  const wchar_t* cp = terminatedOrNull(caption, c);
  MessageBoxW_(nullptr, tp, cp, MB_OK | MB_ICONINFORMATION);
}

}  // namespace platform
