// The page as the build packs it, and payloads damaged on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../platform/inflate.h"

#include <map>

using platform::inflateStream;
using platform::unpackEmbedded;

namespace {

// Binary mode keeps Windows from translating line ends, which would spoil a byte comparison. A
// missing file is recorded as a failure, but reading goes on, because gtest's ASSERT macros cannot
// be used in a function that returns a value.
std::string readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Inflate, TheBuildsPackedPageComesBackByteForByte) {
  const std::string page = readWhole(PONDRIX_PAGE);
  const std::string packed = readWhole(PONDRIX_PACKED_PAGE);
  // Stops on a missing or stub page, where the comparisons below would prove little.
  ASSERT_GT(page.size(), 100000u);
  EXPECT_LT(packed.size() * 3, page.size()) << "the page should shrink well over three times";
  const auto result = inflateStream(packed);
  ASSERT_TRUE(result.bytes) << result.error;
  EXPECT_TRUE(*result.bytes == page);
}

TEST(Inflate, DamagedPayloadsGiveNothingAndSayWhy) {
  const std::string packed = readWhole(PONDRIX_PACKED_PAGE);
  std::string flipped = packed;
  // XOR with a non-zero value is bound to change the byte.
  flipped[flipped.size() / 2] ^= 0x5a;
  std::string badSum = packed;
  // A zlib stream ends with its checksum, so here the compressed data itself stays intact.
  badSum.back() ^= 1;
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"header only", packed.substr(0, 2)},
      {"cut in the middle", packed.substr(0, packed.size() / 2)},
      {"last byte missing", packed.substr(0, packed.size() - 1)},
      {"a byte changed in the middle", flipped},
      {"checksum changed", badSum},
      {"bytes after the end", packed + "xyz"},
      {"not compressed at all", "<!DOCTYPE html><html></html>"},
  };
  for (const auto& [name, payload] : cases) {
    const auto result = inflateStream(payload);
    EXPECT_FALSE(result.bytes) << name;
    // rfind from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(result.error.rfind("inflate: ", 0), 0u) << name << ": " << result.error;
  }
}

// A file is found as it is, or packed under its name with ".z"; a damaged packed file and a
// missing one give nothing, each with its reason.
TEST(Inflate, AnEmbeddedFileAsItIsOrPacked) {
  const std::map<std::string, std::string> carried = {
      {"icon.png", "PNG"}, {"app.html.z", readWhole(PONDRIX_PACKED_PAGE)}, {"broken.z", "not a stream"}};
  const platform::FindEmbedded find = [&](const std::string& name) -> std::optional<std::string> {
    const auto at = carried.find(name);
    if (at == carried.end()) return std::nullopt;
    return at->second;
  };
  EXPECT_EQ(unpackEmbedded(find, "icon.png").bytes, std::optional<std::string>("PNG"));
  EXPECT_EQ(unpackEmbedded(find, "app.html").bytes, std::optional<std::string>(readWhole(PONDRIX_PAGE)));
  const auto missing = unpackEmbedded(find, "manifest.webmanifest");
  EXPECT_FALSE(missing.bytes);
  EXPECT_EQ(missing.error, "not found");
  const auto broken = unpackEmbedded(find, "broken");
  EXPECT_FALSE(broken.bytes);
  EXPECT_EQ(broken.error.rfind("inflate: ", 0), 0u) << broken.error;
}

}  // namespace
