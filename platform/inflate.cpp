/*
 * Fetches an embedded file by name and, when only the packed copy exists, inflates it in chunks
 * into one string. A result counts only if the zlib stream ends exactly at the last input byte.
 */
#include "inflate.h"

#include <zlib.h>

namespace platform {

Inflated inflateStream(const std::string& packed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {std::nullopt, "inflate: cannot start"};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());

  std::string out;
  char chunk[64 * 1024];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    // Only the filled part of the chunk is taken; the last round rarely fills it.
    out.append(chunk, sizeof chunk - stream.avail_out);
    // Input used up before the stream's end: the payload was cut short.
    if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
      // Input used up with a full chunk is not yet an error: zlib may hold more output, so another
      // round runs.
      status = Z_DATA_ERROR;
      break;
    }
  }
  const std::string reason = stream.msg ? stream.msg : "truncated";
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return {std::nullopt, "inflate: " + reason};
  if (!whole) return {std::nullopt, "inflate: extra bytes after the end"};
  return {std::move(out), ""};
}

Inflated unpackEmbedded(const FindEmbedded& find, const std::string& name) {
  // The plain copy wins when both exist.
  if (auto bytes = find(name)) return {std::move(bytes), ""};
  const auto packed = find(name + ".z");
  if (!packed) return {std::nullopt, "not found"};
  return inflateStream(*packed);
}

}  // namespace platform
