// The setup program: the one file a farm owner receives. Without a question it ends
// running copies of the application, installs the launcher and the icon per user,
// puts a copy of the launcher on the desktop and starts the installed launcher.
#include <windows.h>

#include "../platform/embedded.h"
#include "../platform/inflate.h"
#include "../platform/paths.h"
#include "../platform/win.h"

namespace {

const char* const kCaption = "Orvanta Pondrix Setup";
const char* const kLauncherName = "ORVANTA-PONDRIX-MANAGEMENT.exe";
const char* const kDesktopName = "Orvanta Pondrix.exe";

void msg(const std::string& text, const std::string& caption) { platform::msgBox(text, caption); }

[[noreturn]] void fail(const std::string& text) {
  msg(text, kCaption);
  ExitProcess(1);
}

// Outcome, output and a failure to start are all of no concern.
void endRunning(const std::string& imageName) {
  if (auto p = platform::startProcess("", {"taskkill.exe", "/IM", imageName, "/F"})) {
    platform::waitForProcess(p->handle);
    platform::closeHandle(p->handle);
  }
}

std::string baseFolder() {
  const std::string base = platform::localAppData(platform::env);
  if (base.empty()) fail("Windows Local AppData পাওয়া যায়নি");
  return base;
}

void copyToDesktop(const std::string& launcher) {
  const std::string home = platform::env("USERPROFILE");
  if (home.empty()) return;
  const std::string desktop = platform::joinPath(home, {"Desktop"});
  if (platform::isFolder(desktop)) platform::writeFile(platform::joinPath(desktop, {kDesktopName}), launcher);
}

// A damaged stream counts as no payload, so nothing partial is ever installed.
std::optional<std::string> payload(const std::string& name) {
  return platform::unpackEmbedded(embedded::find, name).bytes;
}

void startInstalled(const std::string& path) {
  unsigned long error = 0;
  auto started = platform::startProcess(path, {}, &error);
  if (!started) fail("অ্যাপ চালু করা যায়নি: " + platform::systemReason(error));
  platform::closeHandle(started->handle);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  endRunning(kLauncherName);
  endRunning(kDesktopName);

  const std::string installDir = platform::joinPath(baseFolder(), {"Programs", "Orvanta", "Pondrix"});
  if (auto error = platform::createFolders(installDir)) fail("Install folder তৈরি করা যায়নি: " + *error);

  const auto launcher = payload("payload/ORVANTA-PONDRIX-MANAGEMENT.exe");
  if (!launcher) fail("App payload পাওয়া যায়নি");
  const auto icon = embedded::find("payload/favicon.ico");
  if (!icon) fail("Icon payload পাওয়া যায়নি");

  const std::string installed = platform::joinPath(installDir, {kLauncherName});
  if (auto error = platform::writeFile(installed, *launcher)) fail("App install করা যায়নি: " + *error);
  platform::writeFile(platform::joinPath(installDir, {"pondrix.ico"}), *icon);
  copyToDesktop(*launcher);
  startInstalled(installed);
  return 0;
}
