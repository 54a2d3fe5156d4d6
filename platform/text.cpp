/*
 * Converts between UTF-8 and UTF-16 and translates argument lists to and from one command line.
 * commandLine passes the program and its arguments through quoteArgument, and parseCommandLine
 * undoes that by the same backslash rules. Both quoting and parsing must change together, or
 * arguments would not come back as they went in.
 */
#include "text.h"

namespace platform {

// A byte that cannot start a sequence gives U+FFFD and reading goes on with the next; a sequence
// cut off by the end of the text gives one U+FFFD and stops.
wstr utf16(const std::string& s) {
  wstr out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    char32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1f; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; len = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xfffd); ++i; continue; }
    if (i + len > s.size()) { out.push_back(0xfffd); break; }
    // Each further byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as U+20AC.
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    i += len;
    if (cp >= 0x10000) {
      // Beyond 16 bits a surrogate pair is needed: U+1F41F leaves 0xF41F, which splits into D83D
      // and DC1F.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf8(const wstr& w) {
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    char32_t cp = w[i];
    // A surrogate without its partner falls through to the three-byte form, which utf16 turns back
    // into the same unit.
    if (cp >= 0xd800 && cp < 0xdc00 && i + 1 < w.size() && w[i + 1] >= 0xdc00 && w[i + 1] < 0xe000) {
      cp = 0x10000 + ((cp - 0xd800) << 10) + (w[i + 1] - 0xdc00);
      ++i;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xc0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xe0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }
  return out;
}

std::optional<wstr> terminated(const std::string& s) {
  if (s.find('\0') != std::string::npos) return std::nullopt;
  return utf16(s);
}

// Backslashes are literal except before a quote: 2n backslashes + quote -> n and a
// closing/opening quote; 2n+1 + quote -> n and a literal quote.
std::string quoteArgument(const std::string& arg) {
  // An empty argument needs quotes too, or it would vanish from the line.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    // Backslashes are held back until the next character shows whether they must be doubled.
    if (c == '\\') { ++slashes; continue; }
    // One backslash before a quote becomes three, then the quote: the first two stand for the
    // backslash, the third escapes the quote.
    if (c == '"') out.append(slashes * 2 + 1, '\\');
    else out.append(slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  out += '"';
  return out;
}

std::string commandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = quoteArgument(program);
  for (const auto& a : args) line += ' ' + quoteArgument(a);
  return line;
}

// The first element is the program name, present but empty for an empty line.
std::vector<std::string> parseCommandLine(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  // The program name: quotes delimit it, backslashes are literal.
  std::string first;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') { quoted = !quoted; continue; }
    if (!quoted && (c == ' ' || c == '\t')) break;
    first += c;
  }
  out.push_back(first);
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool inQuotes = false;
    while (i < line.size() && (inQuotes || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        size_t n = 0;
        while (i < line.size() && line[i] == '\\') { ++n; ++i; }
        const bool quoteFollows = i < line.size() && line[i] == '"';
        // Three backslashes and a quote give one backslash and a literal quote; four give two
        // backslashes and leave the quote to open or close.
        arg.append(quoteFollows ? n / 2 : n, '\\');
        if (quoteFollows && n % 2) { arg += '"'; ++i; }
      } else if (line[i] == '"') {
        // A doubled quote inside quotes is one literal quote and does not close them: "a""b" reads
        // as a"b.
        if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') { arg += '"'; i += 2; continue; }
        inQuotes = !inQuotes;
        ++i;
      } else {
        arg += line[i++];
      }
    }
    out.push_back(arg);
  }
  return out;
}

}  // namespace platform
