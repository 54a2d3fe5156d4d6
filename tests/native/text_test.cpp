#include <gtest/gtest.h>

#include <map>

#include "../../platform/paths.h"
#include "../../platform/text.h"

using namespace platform;

TEST(Text, Utf8RoundTripsThroughUtf16) {
  for (const std::string s : {"", "abc", "মাছের ফার্ম", "C:\\Users\\ফার্ম মালিক", "🐟 emoji"}) {
    EXPECT_EQ(utf8(utf16(s)), s);
  }
  // The fish lies above U+FFFF, so UTF-16 needs a surrogate pair, D83D DC1F.
  EXPECT_EQ(utf16("🐟").size(), 2u);
  // The explicit length keeps the embedded zero, which terminated must refuse.
  EXPECT_FALSE(terminated(std::string("a\0b", 3)).has_value());
  EXPECT_TRUE(terminated("ab").has_value());
}

// Each argument must come back exactly through the C runtime's parsing rules.
TEST(Text, QuotingRoundTripsThroughTheStandardParsing) {
  const std::vector<std::string> args = {
      "plain", "with blank", "tab\there", "", "quote\"inside", "\"quoted\"", "trailing\\", "trailing blank\\",
      "two\\\\", "back\\\\\"slash", "C:\\Program Files\\x\\", "--user-data-dir=C:\\Users\\Farm Owner\\edge", "a\\b c\\\\",
  };
  const std::string line = commandLine("C:\\Program Files\\Edge\\msedge.exe", args);
  const auto parsed = parseCommandLine(line);
  ASSERT_EQ(parsed.size(), args.size() + 1);
  EXPECT_EQ(parsed[0], "C:\\Program Files\\Edge\\msedge.exe");
  for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(parsed[i + 1], args[i]) << line;
  EXPECT_EQ(quoteArgument("--no-first-run"), "--no-first-run");
  // The last backslash is doubled; single, it would escape the closing quote.
  EXPECT_EQ(quoteArgument("a b\\"), "\"a b\\\\\"");
}

TEST(Text, ParsingFollowsTheDocumentedRules) {
  // The examples of the Microsoft C runtime documentation.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"p \"a b c\" d e", {"a b c", "d", "e"}},
      {"p \"ab\\\"c\" \"\\\\\" d", {"ab\"c", "\\", "d"}},
      {"p a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},
      {"p a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},
      {"p a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}},
  };
  for (const auto& [line, expected] : cases) {
    auto parsed = parseCommandLine(line);
    // Drops the program name "p", which the expected lists leave out.
    parsed.erase(parsed.begin());
    EXPECT_EQ(parsed, expected) << line;
  }
}

// ".." removes the folder before it but cannot climb above a drive root. In a relative path it is
// kept once nothing is left to remove: "..\a\..\..\b" loses only "a" and becomes "..\..\b".
TEST(Paths, JoinAndClean) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Users\\A\\AppData\\Local\\\\Orvanta\\.\\Pondrix", "C:\\Users\\A\\AppData\\Local\\Orvanta\\Pondrix"},
      {"C:/a/b/../c/", "C:\\a\\c"},
      {"C:\\..\\a", "C:\\a"},
      {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
      {"..\\a\\..\\..\\b", "..\\..\\b"},
      {".", "."},
      {"", "."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(cleanPath(in), out) << in;
  EXPECT_EQ(joinPath("C:\\Users\\A\\AppData\\Local\\", {"Orvanta", "Pondrix"}), "C:\\Users\\A\\AppData\\Local\\Orvanta\\Pondrix");
  EXPECT_TRUE(isAbsolute("C:\\x"));
  EXPECT_TRUE(isAbsolute("\\\\s\\x"));
  EXPECT_FALSE(isAbsolute("x\\y"));
  // A drive without a backslash means that drive's current folder.
  EXPECT_FALSE(isAbsolute("C:x"));
}

TEST(Paths, LocalAppDataFallsBackToAppData) {
  using Env = std::map<std::string, std::string>;
  const std::pair<Env, std::string> cases[] = {
      {{{"LOCALAPPDATA", "C:\\U\\Local"}, {"AppData", "C:\\U\\Roaming"}}, "C:\\U\\Local"},
      {{{"LOCALAPPDATA", ""}, {"AppData", "C:\\U\\Roaming"}}, "C:\\U\\Roaming"},
      {{{"AppData", "C:\\U\\Roaming"}}, "C:\\U\\Roaming"},
      {{}, ""},
  };
  for (const auto& [vars, expected] : cases) {
    const auto env = [&vars](const std::string& name) {
      const auto at = vars.find(name);
      return at == vars.end() ? std::string() : at->second;
    };
    EXPECT_EQ(localAppData(env), expected);
  }
}

