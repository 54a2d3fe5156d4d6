// The start-up sequence driven through a fake platform that records every call.
#include <gtest/gtest.h>

#include <map>

#include "../../launcher/startup.h"

using namespace launcher;

namespace {

// Set the knobs before calling run, then compare log. Only calls with an effect or a wait are
// logged; env, currentDir, exists, embedded, screenSize and isWindow leave no line, so the
// launcher may ask them more often without breaking a test.
class FakePlatform : public Platform {
 public:
  // Knobs
  Lock lock{7, false};
  std::map<std::string, std::string> vars{{"LOCALAPPDATA", "C:\\U\\Local"}, {"PROGRAMFILES", "C:\\PF"}};
  std::vector<std::string> present{"C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe"};
  std::string failWrite;  // name of the asset whose write fails
  std::optional<std::string> packedPage;  // the page carried compressed, as the real launcher carries it
  std::map<std::string, std::string> written;
  bool edgeStarts = true;
  // 0 stands for no window found.
  std::uintptr_t window = 42;
  int windowLives = 3;  // isWindow answers true this many times

  // Record
  std::vector<std::string> log;

  Lock acquireSingleInstance(const std::string& name) override { log.push_back("lock " + name); return lock; }
  void closeHandle(std::uintptr_t h) override { log.push_back("close " + std::to_string(h)); }
  void msgBox(const std::string& text, const std::string& caption) override { log.push_back("msg " + caption + ": " + text); }
  std::string env(const std::string& n) override { auto it = vars.find(n); return it == vars.end() ? "" : it->second; }
  std::string currentDir() override { return "C:\\cwd"; }
  bool exists(const std::string& p) override { return std::find(present.begin(), present.end(), p) != present.end(); }
  void createFolders(const std::string& p) override { log.push_back("mkdir " + p); }
  // With packedPage set, the plain page is hidden and only "app.html.z" exists. Other names ending
  // in ".z" are absent, so the remaining assets come as the made-up text and are never taken for a
  // compressed stream.
  std::optional<std::string> embedded(const std::string& name) override {
    if (packedPage && name == "app.html") return std::nullopt;
    if (packedPage && name == "app.html.z") return packedPage;
    if (name.size() > 2 && name.substr(name.size() - 2) == ".z") return std::nullopt;
    return "bytes of " + name;
  }
  std::optional<std::string> writeFile(const std::string& path, const std::string& bytes) override {
    // Matches the end of the path. The empty check is needed because an empty suffix fits every
    // path, and the size check because the subtraction would otherwise wrap round and make compare
    // throw. A failed write returns before it is logged.
    if (!failWrite.empty() && path.size() >= failWrite.size() && path.compare(path.size() - failWrite.size(), failWrite.size(), failWrite) == 0)
      return "open " + path + ": Access is denied.";
    log.push_back("write " + path);
    written[path] = bytes;
    return std::nullopt;
  }
  std::pair<int, int> screenSize() override { return {1280, 720}; }
  // The attempt is logged even when it fails. rundll32 is answered before edgeStarts is looked at,
  // so the fallback works while Edge does not, and the differing handles 99 and 55 show in the log
  // which process was closed.
  std::optional<Process> start(const std::string& program, const std::vector<std::string>& args) override {
    std::string line = "start " + program;
    for (const auto& a : args) line += " | " + a;
    log.push_back(line);
    if (program == "rundll32") return Process{2, 99};
    if (!edgeStarts) return std::nullopt;
    return Process{1234, 55};
  }
  void waitForExit(const Process& p) override { log.push_back("wait " + std::to_string(p.pid)); }
  std::uintptr_t waitForAppWindow(std::uint32_t pid, int ms) override {
    log.push_back("find " + std::to_string(pid) + " " + std::to_string(ms));
    return window;
  }
  void placeWindow(std::uintptr_t w, const Rect& r, const std::string& icon) override {
    log.push_back("place " + std::to_string(w) + " " + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                  std::to_string(r.width) + "," + std::to_string(r.height) + " " + icon);
  }
  // Counts down on each question: with 3 it answers true for 3, 2 and 1, then false at 0.
  bool isWindow(std::uintptr_t) override { return windowLives-- > 0; }
  // Returns at once, so the watching loop costs the tests no time.
  void sleep(int ms) override { log.push_back("sleep " + std::to_string(ms)); }
};

const std::string kPage = "C:\\U\\Local\\Orvanta\\Pondrix\\offline-app-v2";
const std::string kURL = "file:///C:/U/Local/Orvanta/Pondrix/offline-app-v2/app.html";
// Must equal the line that start() builds, with " | " before each argument. The numbers follow
// from the fake's 1280x720 screen. kURL has to be defined above, as these strings are initialised
// in order.
const std::string kEdge = "start C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe | --app=" + kURL +
                          " | --window-size=1160,650 | --window-position=60,35 | --user-data-dir=C:\\U\\Local\\Orvanta\\Pondrix\\edge-profile-offline-v2"
                          " | --no-first-run | --no-default-browser-check | --disable-sync | --disable-background-mode"
                          " | --disable-features=msEdgeSync,msImplicitSignin,msEdgeSidebarV2";

// The log of every run that gets as far as having all assets written. The lock comes first, so a
// second copy stops before touching any folder or file.
std::vector<std::string> preparing() {
  std::vector<std::string> out = {"lock Local\\OrvantaPondrixOfflineAppV2", "mkdir " + kPage,
                                  "mkdir C:\\U\\Local\\Orvanta\\Pondrix\\edge-profile-offline-v2"};
  for (const auto& n : kAssetNames) out.push_back("write " + kPage + "\\" + n);
  return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// windowLives is 3, hence three sleeps. The lock handle 7 is closed last, so it is held for as
// long as the window is open.
TEST(Startup, WindowFoundPlacedAndWatchedUntilClosed) {
  FakePlatform p;
  EXPECT_EQ(run(p), 0);
  EXPECT_EQ(p.log, concat(preparing(), {kEdge, "find 1234 8000", "place 42 60,35,1160,650 " + kPage + "\\favicon.ico",
                                        "sleep 500", "sleep 500", "sleep 500", "close 7"}));
}

// The handle 9 is closed even though the lock belongs to the other copy, and no folder is made.
TEST(Startup, AnotherCopyRunning) {
  FakePlatform p;
  p.lock = {9, true};
  EXPECT_EQ(run(p), 0);
  EXPECT_EQ(p.log, (std::vector<std::string>{"lock Local\\OrvantaPondrixOfflineAppV2",
                                             "msg ORVANTA PONDRIX Management: মাছের ফার্ম অ্যাপ ইতিমধ্যে চালু আছে।", "close 9"}));
}

TEST(Startup, NoMutexRunsUnlocked) {
  FakePlatform p;
  p.lock = {0, false};
  p.windowLives = 0;
  EXPECT_EQ(run(p), 0);
  // With windowLives at 0 there is no sleep, and a zero lock handle is not closed, so placing the
  // window is the last entry.
  EXPECT_EQ(p.log.back(), "place 42 60,35,1160,650 " + kPage + "\\favicon.ico");
}

TEST(Startup, AssetWriteFailsShowsTheErrorAndStops) {
  FakePlatform p;
  p.failWrite = "icon-192.png";
  EXPECT_EQ(run(p), 0);
  auto expected = preparing();
  // Keeps the lock, two folders and the first two writes. This relies on icon-192.png being third
  // in kAssetNames; if that order changes, so must the number.
  expected.resize(5);
  expected.push_back("msg ORVANTA PONDRIX Management: অফলাইন অ্যাপ ফাইল প্রস্তুত করা যায়নি: open " + kPage +
                     "\\icon-192.png: Access is denied.");
  expected.push_back("close 7");
  EXPECT_EQ(p.log, expected);
}

TEST(Startup, ThePackedPageIsWrittenInflated) {
  FakePlatform p;
  // "<p>" + 300 x "farm " in one zlib stream, made with Node's zlib.
  const unsigned char packed[] = {0x78, 0xda, 0xb3, 0x29, 0xb0, 0x4b, 0x4b, 0x2c, 0xca, 0x55, 0x18, 0x25, 0x46, 0x89,
                                  0x51, 0x62, 0x94, 0x18, 0x25, 0x86, 0x15, 0x01, 0x00, 0x0d, 0xff, 0x15, 0x11};
  // The length is passed because the stream contains a zero byte, at which a C string would end.
  p.packedPage = std::string(reinterpret_cast<const char*>(packed), sizeof packed);
  std::string page = "<p>";
  for (int i = 0; i < 300; ++i) page += "farm ";
  // extractAssets is called directly; nullopt means success. The page is 3 + 300 x 5 = 1503 bytes
  // long.
  EXPECT_EQ(extractAssets(p, kPage), std::nullopt);
  EXPECT_EQ(p.written[kPage + "\\app.html"], page);
  EXPECT_EQ(p.written[kPage + "\\favicon.ico"], "bytes of favicon.ico");
}

// One stream breaks off early, the other has no valid header. Five entries are the lock, two
// folders, the message and the close: the page must be unpacked before any asset is written, or
// written would not be empty.
TEST(Startup, ADamagedPageIsNeverWrittenAndTheLauncherTells) {
  for (const std::string damaged : {std::string("\x78\xda\xb3\x29\xb0\x4b"), std::string("not packed at all")}) {
    FakePlatform p;
    p.packedPage = damaged;
    EXPECT_EQ(run(p), 0);
    // Has to be an ASSERT, since log[3] is read next.
    ASSERT_EQ(p.log.size(), 5u);
    EXPECT_EQ(p.log[3].rfind(std::string("msg ORVANTA PONDRIX Management: ") + kAssetsFailed + "read embedded app.html: inflate: ", 0), 0u)
        << p.log[3];
    EXPECT_TRUE(p.written.empty());
  }
}

// The browser is started before the message appears, so the page does not wait for someone to
// press OK. No window is searched for on this path.
TEST(Startup, NoEdgeOpensTheDefaultBrowserThenTells) {
  FakePlatform p;
  p.present.clear();
  EXPECT_EQ(run(p), 0);
  EXPECT_EQ(p.log, concat(preparing(), {"start rundll32 | url.dll,FileProtocolHandler | " + kURL, "close 99",
                                        "msg ORVANTA PONDRIX Management: Microsoft Edge পাওয়া যায়নি। অ্যাপটি ডিফল্ট ব্রাউজারে খোলা হয়েছে।",
                                        "close 7"}));
}

TEST(Startup, EdgeThatWillNotStartFallsBackSilently) {
  FakePlatform p;
  p.edgeStarts = false;
  EXPECT_EQ(run(p), 0);
  EXPECT_EQ(p.log, concat(preparing(), {kEdge, "start rundll32 | url.dll,FileProtocolHandler | " + kURL, "close 99", "close 7"}));
}

// Without a window to watch, the Edge process itself is waited for, and only then is the lock
// released.
TEST(Startup, NoWindowWaitsForEdgeHoldingTheLock) {
  FakePlatform p;
  p.window = 0;
  EXPECT_EQ(run(p), 0);
  EXPECT_EQ(p.log, concat(preparing(), {kEdge, "find 1234 8000", "wait 1234", "close 7"}));
}
