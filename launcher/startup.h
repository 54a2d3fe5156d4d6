// The launcher's start-up sequence, written against the few operations it needs,
// so that a fake can drive it in a native test. The Win32 implementation is shipped.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logic.h"

namespace launcher {

extern const char* const kMutexName;
extern const char* const kCaption;
extern const char* const kAlreadyRunning;
extern const char* const kAssetsFailed;
extern const char* const kEdgeMissing;
extern const std::vector<std::string> kAssetNames;

struct Lock {
  std::uintptr_t handle;  // 0 when the mutex could not be created
  bool alreadyRunning;
};

struct Process {
  std::uint32_t pid;
  std::uintptr_t handle;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Lock acquireSingleInstance(const std::string& name) = 0;
  virtual void closeHandle(std::uintptr_t handle) = 0;
  virtual void msgBox(const std::string& text, const std::string& caption) = 0;
  virtual std::string env(const std::string& name) = 0;
  virtual std::string currentDir() = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual void createFolders(const std::string& path) = 0;  // failures ignored
  // The embedded file of that name, or nothing.
  virtual std::optional<std::string> embedded(const std::string& name) = 0;
  // Whole-file write; the error text (operation, path, reason) or nothing.
  virtual std::optional<std::string> writeFile(const std::string& path, const std::string& bytes) = 0;
  virtual std::pair<int, int> screenSize() = 0;
  virtual std::optional<Process> start(const std::string& program, const std::vector<std::string>& args) = 0;
  virtual void waitForExit(const Process& process) = 0;
  virtual std::uintptr_t waitForAppWindow(std::uint32_t pid, int limitMs) = 0;
  virtual void placeWindow(std::uintptr_t window, const Rect& rect, const std::string& iconPath) = 0;
  virtual bool isWindow(std::uintptr_t window) = 0;
  virtual void sleep(int ms) = 0;
};

std::optional<std::string> extractAssets(Platform& p, const std::string& pageDir);
void openDefaultBrowser(Platform& p, const std::string& pageURL);
// The whole life of a launcher process; the exit code is always 0.
int run(Platform& p);

}  // namespace launcher
