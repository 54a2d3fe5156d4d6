/*
 * Checks the launcher's decisions as plain functions: page address, window size, where Edge and
 * the data folder are, Edge's switches and which window titles count. None of these tests touches
 * the real system, because environment lookups and file checks are passed in as functions. Most
 * tests are tables of input and expected result, so a new rule usually means a new row. The order
 * of the lists matters, since whole vectors are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../../launcher/logic.h"

using namespace launcher;

TEST(FileURL, EscapesPathsIntoFileAddresses) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Users\\Farm Owner\\AppData\\Local\\Orvanta\\Pondrix\\offline-app-v2\\app.html",
       "file:///C:/Users/Farm%20Owner/AppData/Local/Orvanta/Pondrix/offline-app-v2/app.html"},
      {"\\\\server\\share\\app.html", "file:////server/share/app.html"},
      {"C:\\মাছ\\a.html", "file:///C:/%E0%A6%AE%E0%A6%BE%E0%A6%9B/a.html"},
      {"C:\\a?b%c#d\\-_.~$&+,;=@:x", "file:///C:/a%3Fb%25c%23d/-_.~$&+,;=@:x"},
      {"C:\\tab\tq\"", "file:///C:/tab%09q%22"},
      {"relative\\x", "file://relative/x"},
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(fileURL(path), url) << path;
}

// On every real screen here the window is centred: for 1280x720 the size is 1160x650, so x =
// (1280-1160)/2 = 60 and y = (720-650)/2 = 35. The size stops growing at 1180x700. A screen of 0x0
// gets that full size at a fixed place, as centring would give negative coordinates.
TEST(WindowRect, AllScreensOfTheTable) {
  const std::vector<std::pair<std::pair<int, int>, Rect>> cases = {
      {{1920, 1080}, {370, 190, 1180, 700}}, {{1536, 864}, {178, 82, 1180, 700}},
      {{1366, 768}, {93, 70, 1180, 628}},    {{1280, 720}, {60, 35, 1160, 650}},
      {{1024, 768}, {20, 70, 984, 628}},     {{800, 600}, {20, 30, 760, 540}},
      {{0, 0}, {60, 45, 1180, 700}},
  };
  for (const auto& [screen, rect] : cases) {
    EXPECT_EQ(windowRect(screen.first, screen.second), rect) << screen.first << "x" << screen.second;
  }
}

namespace {
// The map is captured by value because the lookup outlives this call. An unset variable reads as
// "", just like an empty one, and names are matched with exact case, unlike on Windows.
Lookup envOf(std::map<std::string, std::string> vars) {
  return [vars](const std::string& n) { auto it = vars.find(n); return it == vars.end() ? "" : it->second; };
}
}  // namespace

TEST(Edge, CandidatesInOrderSkippingEmptyVariables) {
  EXPECT_EQ(edgeCandidates(envOf({{"PROGRAMFILES(X86)", "C:\\PF86"}, {"PROGRAMFILES", "C:\\PF"}, {"LOCALAPPDATA", "C:\\L"}})),
            (std::vector<std::string>{"C:\\PF86\\Microsoft\\Edge\\Application\\msedge.exe",
                                      "C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe",
                                      "C:\\L\\Microsoft\\Edge\\Application\\msedge.exe"}));
  // An empty and an unset variable are both left out, so no candidate starts at "\Microsoft".
  EXPECT_EQ(edgeCandidates(envOf({{"PROGRAMFILES(X86)", ""}, {"LOCALAPPDATA", "C:\\L"}})),
            (std::vector<std::string>{"C:\\L\\Microsoft\\Edge\\Application\\msedge.exe"}));
}

TEST(Edge, FirstExistingCandidateThenTheSearchPathWithoutTheCurrentFolder) {
  const auto env = envOf({{"PROGRAMFILES", "C:\\PF"}, {"LOCALAPPDATA", "C:\\L"}, {"PATH", ".;;relative;C:\\Tools;D:\\Edge"}});
  std::vector<std::string> asked;
  // The inner lambda must copy present, a parameter that is gone once existsIn returns, while
  // asked is shared so that the test can read the order of the questions.
  auto existsIn = [&](std::vector<std::string> present) {
    return [&, present](const std::string& p) {
      asked.push_back(p);
      return std::find(present.begin(), present.end(), p) != present.end();
    };
  };
  EXPECT_EQ(findEdge(env, existsIn({"C:\\L\\Microsoft\\Edge\\Application\\msedge.exe"})),
            "C:\\L\\Microsoft\\Edge\\Application\\msedge.exe");
  asked.clear();
  // The bare and the relative msedge.exe are present too, yet must not win: ".", the empty entry
  // and "relative" in PATH are passed over. The next check shows that they are not even asked
  // about.
  EXPECT_EQ(findEdge(env, existsIn({"D:\\Edge\\msedge.exe", "msedge.exe", "relative\\msedge.exe"})), "D:\\Edge\\msedge.exe");
  EXPECT_EQ(asked, (std::vector<std::string>{"C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe",
                                             "C:\\L\\Microsoft\\Edge\\Application\\msedge.exe",
                                             "C:\\Tools\\msedge.exe", "D:\\Edge\\msedge.exe"}));
  EXPECT_EQ(findEdge(env, existsIn({})), "");
}

TEST(DataDir, LocalAppDataThenAppDataThenTheCurrentFolder) {
  EXPECT_EQ(localDataDir(envOf({{"LOCALAPPDATA", "C:\\U\\Local"}, {"AppData", "C:\\U\\Roaming"}}), "C:\\cwd"),
            "C:\\U\\Local\\Orvanta\\Pondrix");
  EXPECT_EQ(localDataDir(envOf({{"LOCALAPPDATA", ""}, {"AppData", "C:\\U\\Roaming"}}), "C:\\cwd"),
            "C:\\U\\Roaming\\Orvanta\\Pondrix");
  EXPECT_EQ(localDataDir(envOf({}), "C:\\cwd"), "C:\\cwd\\Orvanta\\Pondrix");
}

// The Rect holds x, y, width, height, but the size switch comes before the position switch. The
// blank in the profile path stays unquoted, since each element is one whole argument.
TEST(EdgeArguments, TheNineSwitchesInOrder) {
  EXPECT_EQ(edgeArguments("file:///C:/a.html", {60, 35, 1160, 650}, "C:\\U\\Farm Owner\\edge-profile-offline-v2"),
            (std::vector<std::string>{"--app=file:///C:/a.html", "--window-size=1160,650", "--window-position=60,35",
                                      "--user-data-dir=C:\\U\\Farm Owner\\edge-profile-offline-v2", "--no-first-run",
                                      "--no-default-browser-check", "--disable-sync", "--disable-background-mode",
                                      "--disable-features=msEdgeSync,msImplicitSignin,msEdgeSidebarV2"}));
}

// U+212A, the Kelvin sign, lower-cases to a plain k, so that title becomes "orvanta pondrik" and
// still does not match. A doubled blank or one word alone is not enough either.
TEST(Title, ProductNameExactOrLowerCased) {
  const std::vector<std::pair<std::u16string, bool>> cases = {
      {u"Pondrix — Orvanta - Microsoft Edge", true}, {u"pondrix", false}, {u"PONDRIX", false},
      {u"ORVANTA PONDRIX Management", true}, {u"OrVaNtA pOnDrIx", true}, {u"Orvanta  pondrix", false},
      {u"ORVANTA PONDRI\u212A", false}, {u"\u212Aelda — Orvanta", false}, {u"orvanta pondri\u212A", false},
      {u"মাছের খামার — Orvanta", false}, {u"", false},
  };
  for (const auto& [title, match] : cases) EXPECT_EQ(titleMatches(title), match);
  EXPECT_EQ(lowerCase(u"ORVANTA PONDRI\u212A"), u"orvanta pondrik");
  EXPECT_EQ(lowerCase(u"ÀÉ ΑΩ ДЯ Ё"), u"àé αω дя ё");
}
