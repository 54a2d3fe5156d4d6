/*
 * Runs the launcher from lock to exit, reaching the system only through Platform. run takes the
 * lock and hands over to launch, which writes the assets to disk, turns the page's path into an
 * address and starts Edge on it. The lock is held until launch returns, and launch stays as long
 * as the app window or, if none was found, the Edge process. Without a usable Edge the page goes
 * to the default browser and launch returns without waiting for it.
 */
#include "startup.h"

#include "../platform/paths.h"
#include "../platform/inflate.h"

namespace launcher {

const char* const kMutexName = "Local\\OrvantaPondrixOfflineAppV2";
const char* const kCaption = "ORVANTA PONDRIX Management";
const char* const kAlreadyRunning = "মাছের ফার্ম অ্যাপ ইতিমধ্যে চালু আছে।";
const char* const kAssetsFailed = "অফলাইন অ্যাপ ফাইল প্রস্তুত করা যায়নি: ";
const char* const kEdgeMissing = "Microsoft Edge পাওয়া যায়নি। অ্যাপটি ডিফল্ট ব্রাউজারে খোলা হয়েছে।";
// The page and the files beside it, as assets/companions.txt lists them.
const std::vector<std::string> kAssetNames = {
#include "asset_names.inc"
};

constexpr int kWindowSearchMs = 8000;
// The launcher notices a closed window only at the next check, so the lock can outlast the window
// by about this long.
constexpr int kWatchMs = 500;

// An asset is carried as it is, or compressed under its name with ".z" (the page,
// which shrinks four to five times). A damaged payload is an error before anything
// of that file is written.
std::optional<std::string> readAsset(Platform& p, const std::string& name, std::string& error) {
  platform::Inflated file = platform::unpackEmbedded([&p](const std::string& n) { return p.embedded(n); }, name);
  if (!file.bytes) error = "read embedded " + name + ": " + file.error;
  return std::move(file.bytes);
}

// Nothing returned means success. The first failure stops the loop, and files already written stay
// in place. pageDir must exist by then, since writeFile creates no folders.
std::optional<std::string> extractAssets(Platform& p, const std::string& pageDir) {
  for (const auto& name : kAssetNames) {
    std::string error;
    const auto bytes = readAsset(p, name, error);
    if (!bytes) return error;
    if (auto failed = p.writeFile(platform::joinPath(pageDir, {name}), *bytes)) return failed;
  }
  return std::nullopt;
}

// The handle is closed straight away because nobody waits for this process; a failed start is
// silent.
void openDefaultBrowser(Platform& p, const std::string& pageURL) {
  if (auto browser = p.start("rundll32", defaultBrowserArguments(pageURL))) p.closeHandle(browser->handle);
}

namespace {

// Everything after the lock; returns when the launcher is to end.
void launch(Platform& p) {
  const std::string dataDir = localDataDir([&](const std::string& n) { return p.env(n); }, p.currentDir());
  const std::string pageDir = platform::joinPath(dataDir, {"offline-app-v2"});
  const std::string profileDir = platform::joinPath(dataDir, {"edge-profile-offline-v2"});
  // Failures are not reported here. If pageDir is missing afterwards, the first write in
  // extractAssets fails and its error text reaches the user.
  p.createFolders(pageDir);
  p.createFolders(profileDir);

  if (auto error = extractAssets(p, pageDir)) {
    p.msgBox(kAssetsFailed + *error, kCaption);
    return;
  }
  const std::string pageURL = fileURL(platform::joinPath(pageDir, {"app.html"}));

  const std::string edge = findEdge([&](const std::string& n) { return p.env(n); },
                                    [&](const std::string& path) { return p.exists(path); });
  if (edge.empty()) {
    // The browser comes first because the message says the app has already been opened there.
    openDefaultBrowser(p, pageURL);
    p.msgBox(kEdgeMissing, kCaption);
    return;
  }

  const auto [w, h] = p.screenSize();
  const Rect rect = windowRect(w, h);
  // The same rect goes to placeWindow later, so the requested and the final position agree.
  const auto process = p.start(edge, edgeArguments(pageURL, rect, profileDir));
  if (!process) {
    openDefaultBrowser(p, pageURL);
    return;
  }

  const std::uintptr_t window = p.waitForAppWindow(process->pid, kWindowSearchMs);
  if (!window) {
    // No window turned up within the limit, but Edge may still be running, so the lock is kept
    // until its process ends.
    p.waitForExit(*process);
    return;
  }
  p.placeWindow(window, rect, platform::joinPath(pageDir, {"favicon.ico"}));
  while (p.isWindow(window)) p.sleep(kWatchMs);
}

}  // namespace

int run(Platform& p) {
  const Lock lock = p.acquireSingleInstance(kMutexName);
  // Only alreadyRunning decides; a handle of 0 alone does not stop the launch.
  if (lock.alreadyRunning) p.msgBox(kAlreadyRunning, kCaption);
  else launch(p);
  if (lock.handle) p.closeHandle(lock.handle);
  return 0;
}

}  // namespace launcher
