// Files stored whole in the executable, made at build time by the embed function.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace embedded {

struct File {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
extern const File files[];
extern const std::size_t count;

inline std::optional<std::string> find(const std::string& name) {
  for (std::size_t i = 0; i < count; ++i) {
    if (name == files[i].name) return std::string(reinterpret_cast<const char*>(files[i].data), files[i].size);
  }
  return std::nullopt;
}

}  // namespace embedded
