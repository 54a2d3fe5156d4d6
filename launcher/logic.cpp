/*
 * Works out, without calling Windows itself, what the launcher needs to show its page: where the
 * data goes, the page's address, the window's size and place, and how to start a browser. The
 * environment and the file system come in as the callbacks env and exists, so a result depends on
 * the arguments alone. findEdge asks edgeCandidates for the usual install folders first and falls
 * back to findOnSearchPath; an empty string means not found. titleMatches relies on lowerCase to
 * compare titles whatever their case.
 */
#include "logic.h"

#include <algorithm>

#include "../platform/paths.h"

namespace launcher {

using platform::joinPath;

std::string fileURL(const std::string& path) {
  std::string p = path;
  for (char& c : p) if (c == '\\') c = '/';
  if (p.size() >= 2 && p[1] == ':') p = "/" + p;
  static const char* hex = "0123456789ABCDEF";
  static const std::string kept = "-_.~$&+,/:;=@";
  std::string out = "file://";
  // The bytes must be unsigned: a UTF-8 byte above 0x7F would otherwise be negative and index
  // before the start of hex.
  for (unsigned char c : p) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || kept.find(c) != std::string::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Aims for 1180 by 700 and shrinks to keep a margin. On 1920 by 1080 the result is 1180 by 700 at
// 370, 190. An unknown size of 0 by 0 gives the full size at 60, 45.
Rect windowRect(int w, int h) {
  int width = (w > 0 && w - 120 < 1180) ? w - 120 : 1180;
  int height = (h > 0 && h - 140 < 700) ? h - 140 : 700;
  // A screen too narrow for the wide margin gets a thinner one: for a width of 1024, 904 is under
  // 920, so 984 is used and x is 20. The floors of 760 and 540 may exceed a tiny screen; x and y
  // then take their fixed values.
  if (width < 920) width = std::max(w - 40, 760);
  if (height < 600) height = std::max(h - 70, 540);
  const int x = w > width ? (w - width) / 2 : 60;
  const int y = h > height ? (h - height) / 2 : 45;
  return {x, y, width, height};
}

std::string localDataDir(const Lookup& env, const std::string& currentDir) {
  std::string base = platform::localAppData(env);
  // Without either variable the folder is the current one, made absolute so that
  // the page address names a real place.
  if (base.empty()) base = currentDir;
  return joinPath(base, {"Orvanta", "Pondrix"});
}

std::vector<std::string> edgeCandidates(const Lookup& env) {
  std::vector<std::string> out;
  for (const char* var : {"PROGRAMFILES(X86)", "PROGRAMFILES", "LOCALAPPDATA"}) {
    const std::string base = env(var);
    // An unset variable is skipped because joinPath on an empty base gives a path from the root of
    // the current drive.
    if (!base.empty()) out.push_back(joinPath(base, {"Microsoft", "Edge", "Application", "msedge.exe"}));
  }
  return out;
}

// Only absolute entries count: a relative one would find the file in the current folder.
std::string findOnSearchPath(const std::string& pathVar, const std::string& name, const Exists& exists) {
  size_t start = 0;
  // The bound includes the size itself, so the last entry, which has no semicolon after it, is
  // handled before start moves past the end.
  while (start <= pathVar.size()) {
    size_t end = pathVar.find(';', start);
    if (end == std::string::npos) end = pathVar.size();
    std::string dir = pathVar.substr(start, end - start);
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"') dir = dir.substr(1, dir.size() - 2);
    if (!dir.empty() && platform::isAbsolute(dir)) {
      const std::string candidate = joinPath(dir, {name});
      if (exists(candidate)) return candidate;
    }
    start = end + 1;
  }
  return "";
}

std::string findEdge(const Lookup& env, const Exists& exists) {
  for (const auto& candidate : edgeCandidates(env)) {
    if (exists(candidate)) return candidate;
  }
  return findOnSearchPath(env("PATH"), "msedge.exe", exists);
}

// The arguments are plain text; quoting happens later, when the command line is built. The
// separate user-data-dir matters beyond privacy: on a profile already in use, Edge hands the page
// to the running browser and the new process ends, leaving its pid without a window.
std::vector<std::string> edgeArguments(const std::string& pageURL, const Rect& r, const std::string& profileDir) {
  return {
      "--app=" + pageURL,
      "--window-size=" + std::to_string(r.width) + "," + std::to_string(r.height),
      "--window-position=" + std::to_string(r.x) + "," + std::to_string(r.y),
      "--user-data-dir=" + profileDir,
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-sync",
      "--disable-background-mode",
      "--disable-features=msEdgeSync,msImplicitSignin,msEdgeSidebarV2",
  };
}

std::vector<std::string> defaultBrowserArguments(const std::string& pageURL) {
  return {"url.dll,FileProtocolHandler", pageURL};
}

// Simple Unicode lower-case mapping for the ranges a window title can bring that
// could spell the product's name: Basic Latin, Latin-1, Latin Extended-A, Greek,
// Cyrillic, and the Kelvin sign (which lower-cases to an ASCII k).
platform::wstr lowerCase(const platform::wstr& text) {
  platform::wstr out;
  for (char16_t c : text) {
    // 0xD7 is the multiplication sign, which sits among the Latin-1 capitals but has no small
    // form.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 32;
    else if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
      // Capitals and small letters alternate here, but the parity of the capital changes: 0x100
      // becomes 0x101, while 0x139 becomes 0x13A.
      const bool evenUpper = (c < 0x139) || (c > 0x148 && c < 0x179);
      if ((c % 2 == 0) == evenUpper) c += 1;
    } else if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) c += 32;
    else if (c >= 0x410 && c <= 0x42F) c += 32;
    else if (c >= 0x400 && c <= 0x40F) c += 80;
    else if (c == 0x212A) c = u'k';
    else if (c == 0x130) { out += u"i\u0307"; continue; }
    out += c;
  }
  return out;
}

// The bare name must match in exact case, while the two-word name matches in any case: "PONDRIX"
// alone fails, "ORVANTA PONDRIX" passes.
bool titleMatches(const platform::wstr& title) {
  return title.find(u"Pondrix") != platform::wstr::npos ||
         lowerCase(title).find(u"orvanta pondrix") != platform::wstr::npos;
}

}  // namespace launcher
