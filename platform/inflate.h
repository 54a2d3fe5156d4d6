// Files that travel compressed inside an executable (one zlib stream each, made by the
// build: the page in the launcher, the launcher in the setup program) are turned back
// into their exact bytes in memory here.
#pragma once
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

}  // namespace platform
