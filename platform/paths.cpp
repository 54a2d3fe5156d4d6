/*
 * Handles Windows paths as text only, never touching the disk, so a result may name something that
 * does not exist.
 */
#include "paths.h"

namespace platform {

// C:\a and \\server pass; C:a and \a do not, as both still depend on the current folder or drive.
bool isAbsolute(const std::string& p) {
  return (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) ||
         (p.size() >= 2 && (p[0] == '\\' || p[0] == '/') && (p[1] == '\\' || p[1] == '/'));
}

std::string cleanPath(const std::string& path) {
  if (path.empty()) return ".";
  std::string p = path;
  for (char& c : p) if (c == '/') c = '\\';
  std::string prefix;
  size_t i = 0;
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') { prefix = "\\\\"; i = 2; }
  else if (p.size() >= 2 && p[1] == ':') {
    prefix = p.substr(0, 2); i = 2;
    if (i < p.size() && p[i] == '\\') { prefix += '\\'; ++i; }
  } else if (p[0] == '\\') { prefix = "\\"; i = 1; }
  const bool rooted = !prefix.empty() && prefix.back() == '\\';
  std::vector<std::string> parts;
  while (i <= p.size()) {
    size_t end = p.find('\\', i);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(i, end - i);
    // A ".." removes the part before it. With none left it is dropped under a root and kept
    // otherwise: C:\..\a becomes C:\a, but ..\a stays.
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!rooted) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = end + 1;
  }
  std::string out = prefix;
  for (size_t k = 0; k < parts.size(); ++k) out += (k ? "\\" : "") + parts[k];
  return out.empty() ? "." : out;
}

// Every part gets a separator in front, so callers must check for an empty base: it would turn "a"
// into \a.
std::string joinPath(const std::string& base, const std::vector<std::string>& parts) {
  std::string p = base;
  for (const auto& part : parts) p += "\\" + part;
  return cleanPath(p);
}

std::string localAppData(const std::function<std::string(const std::string&)>& env) {
  const std::string local = env("LOCALAPPDATA");
  return local.empty() ? env("AppData") : local;
}

}  // namespace platform
