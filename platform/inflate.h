// Files that travel compressed inside an executable (one zlib stream each, made by the
// build: the page in the launcher, the launcher in the setup program) are turned back
// into their exact bytes in memory here.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct Inflated {
  std::optional<std::string> bytes;  // the whole original, or nothing
  std::string error;                 // why not, when there is nothing
};

// All or nothing: a stream that is damaged, cut short or followed by extra bytes gives
// no bytes at all, so a partial page can never be written.
Inflated inflateStream(const std::string& packed);

// A file an executable carries as it is, or packed under its name with ".z". find gives
// the bytes carried under a name, or nothing.
using FindEmbedded = std::function<std::optional<std::string>(const std::string&)>;
Inflated unpackEmbedded(const FindEmbedded& find, const std::string& name);

}  // namespace platform
