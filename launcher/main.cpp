// The desktop launcher: one copy per logon session, writes the page beside its
// icons, shows it in an Edge app window with a private profile and lives as long
// as that window. Takes no arguments, reads no configuration, always exits 0.
#include <windows.h>

#include "../platform/embedded.h"
#include "../platform/win.h"
#include "startup.h"
#include "window.h"

namespace {

class WindowsPlatform : public launcher::Platform {
 public:
  launcher::Lock acquireSingleInstance(const std::string& name) override { return launcher::acquireSingleInstance(name); }
  void closeHandle(std::uintptr_t handle) override { platform::closeHandle(handle); }
  void msgBox(const std::string& text, const std::string& caption) override { platform::msgBox(text, caption); }
  std::string env(const std::string& name) override { return platform::env(name); }
  std::string currentDir() override { return platform::currentDir(); }
  bool exists(const std::string& path) override { return platform::exists(path); }
  void createFolders(const std::string& path) override { platform::createFolders(path); }
  std::optional<std::string> embedded(const std::string& name) override { return embedded::find(name); }
  std::optional<std::string> writeFile(const std::string& path, const std::string& bytes) override {
    return platform::writeFile(path, bytes);
  }
  std::pair<int, int> screenSize() override { return launcher::screenSize(); }
  std::optional<launcher::Process> start(const std::string& program, const std::vector<std::string>& args) override {
    // rundll32 is found the Windows way (own folder, system folder, PATH).
    const bool search = program.find('\\') == std::string::npos;
    std::vector<std::string> all = args;
    if (search) all.insert(all.begin(), program);
    const auto started = platform::startProcess(search ? "" : program, all);
    if (!started) return std::nullopt;
    return launcher::Process{started->pid, started->handle};
  }
  void waitForExit(const launcher::Process& process) override { platform::waitForProcess(process.handle); }
  std::uintptr_t waitForAppWindow(std::uint32_t pid, int limitMs) override { return launcher::waitForAppWindow(pid, limitMs); }
  void placeWindow(std::uintptr_t window, const launcher::Rect& rect, const std::string& iconPath) override {
    launcher::placeWindow(window, rect, iconPath);
  }
  bool isWindow(std::uintptr_t window) override { return launcher::isWindow(window); }
  void sleep(int ms) override { Sleep(ms); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  WindowsPlatform windows;
  return launcher::run(windows);
}
