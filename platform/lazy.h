// Windows functions bound on first call by library and function name.
// Keeps the import table to kernel32 basics and lets a missing function fail soft
// (the call returns a zero result) instead of stopping the program at load.
#pragma once
#include <windows.h>

namespace platform {

template <typename Fn>
class Lazy;

template <typename R, typename... A>
class Lazy<R(WINAPI*)(A...)> {
 public:
  constexpr Lazy(const wchar_t* library, const char* name) : library_(library), name_(name) {}
  R operator()(A... args) {
    if (!bound_) bind();
    if (!fn_) return R{};
    return fn_(args...);
  }

 private:
  void bind() {
    bound_ = true;
    if (HMODULE module = LoadLibraryW(library_)) {
      fn_ = reinterpret_cast<R(WINAPI*)(A...)>(reinterpret_cast<void*>(GetProcAddress(module, name_)));
    }
  }
  const wchar_t* library_;
  const char* name_;
  bool bound_ = false;
  R(WINAPI* fn_)(A...) = nullptr;
};

#define PLATFORM_LAZY(library, fn) inline Lazy<decltype(&::fn)> fn##_{L##library, #fn}

// The functions the programs call by name.
PLATFORM_LAZY("kernel32.dll", CreateMutexW);
PLATFORM_LAZY("kernel32.dll", CloseHandle);
PLATFORM_LAZY("user32.dll", MessageBoxW);
PLATFORM_LAZY("user32.dll", GetSystemMetrics);
PLATFORM_LAZY("user32.dll", EnumWindows);
PLATFORM_LAZY("user32.dll", GetWindowThreadProcessId);
PLATFORM_LAZY("user32.dll", IsWindowVisible);
PLATFORM_LAZY("user32.dll", IsWindow);
PLATFORM_LAZY("user32.dll", ShowWindow);
PLATFORM_LAZY("user32.dll", MoveWindow);
PLATFORM_LAZY("user32.dll", GetWindowTextW);
PLATFORM_LAZY("user32.dll", LoadImageW);
PLATFORM_LAZY("user32.dll", SendMessageW);

#undef PLATFORM_LAZY

}  // namespace platform
