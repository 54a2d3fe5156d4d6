// The page travels inside the launcher compressed (zlib stream, made by the build);
// this turns it back into the page's exact bytes in memory.
#pragma once
#include <optional>
#include <string>

namespace launcher {

struct Inflated {
  std::optional<std::string> bytes;  // the whole original, or nothing
  std::string error;                 // why not, when there is nothing
};

// All or nothing: a stream that is damaged, cut short or followed by extra bytes gives
// no bytes at all, so a partial page can never be written.
Inflated inflateStream(const std::string& packed);

}  // namespace launcher
