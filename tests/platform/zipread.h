/*
 * Unpacks a zip held in memory into a map from name to content. It finds the end record, walks the
 * central directory it points to, and inflates what is deflated.
 */
#pragma once
// Reads the members of a zip archive (stored or deflated), enough to look into a workbook.
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/frame/export/readers.h"

namespace zipread {

using readers::u16;
using readers::u32;

inline std::string inflateRaw(const std::string& in, std::size_t size) {
  // The caller must pass the exact unpacked size, since the output never grows.
  std::string out(size, '\0');
  z_stream z{};
  // Negative window bits mean raw deflate: zip members carry no zlib header or checksum.
  inflateInit2(&z, -MAX_WBITS);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return out;
}

// Member name -> its content.
inline std::map<std::string, std::string> members(const std::string& zip) {
  std::map<std::string, std::string> out;
  // Searched from the back, because the end record closes the archive.
  std::size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos) return out;
  std::size_t at = u32(zip, eocd + 16);
  for (unsigned n = u16(zip, eocd + 10); n > 0; --n) {
    unsigned method = u16(zip, at + 10);
    std::uint32_t csize = u32(zip, at + 20), usize = u32(zip, at + 24);
    unsigned nameLen = u16(zip, at + 28), extra = u16(zip, at + 30), comment = u16(zip, at + 32);
    std::uint32_t local = u32(zip, at + 42);
    std::string name = zip.substr(at + 46, nameLen);
    // The local header has name and extra lengths of its own, which may differ from the central
    // ones.
    std::size_t data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
    std::string raw = zip.substr(data, csize);
    out[name] = method == 8 ? inflateRaw(raw, usize) : raw;
    at += 46 + nameLen + extra + comment;
  }
  return out;
}

}  // namespace zipread
