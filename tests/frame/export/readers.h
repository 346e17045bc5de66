/*
 * Takes written export files apart so that tests can compare their contents. BIFF and Lotus
 * streams are first split by records() and then turned by a format's own cell reader into maps
 * keyed by row and column. For a workbook inside a compound file, compoundStream() comes first and
 * returns the bytes of the named stream. The numbers are little-endian, and broken input mostly
 * ends in an exception from at(), which fails the test.
 */
#pragma once
// Small readers of the written formats, to read back what the export wrote.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace readers {

inline std::uint32_t u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Goes from the highest byte down, so 02 00 00 00 gives 2. The cast keeps bytes above 7F from
  // being extended with their sign.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
  return v;
}
inline unsigned u16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s.at(at)) | (static_cast<unsigned char>(s.at(at + 1)) << 8);
}
inline double f64(const std::string& s, std::size_t at) {
  double d;
  // Copies the bytes because the value may not be aligned. The caller must make sure that eight
  // bytes are there.
  std::memcpy(&d, s.data() + at, 8);
  return d;
}

struct Record {
  unsigned type;
  std::string body;
};
// BIFF and Lotus files alike: a type, a length and the body.
inline std::vector<Record> records(const std::string& s) {
  std::vector<Record> out;
  for (std::size_t at = 0; at + 4 <= s.size();) {
    unsigned type = u16(s, at), len = u16(s, at + 2);
    // substr shortens a body that runs past the end, and the next step then ends the loop.
    out.push_back({type, s.substr(at + 4, len)});
    at += 4 + len;
  }
  return out;
}

// Cells of a worksheet as texts (labels) or numbers, by (row, column) from 0.
struct Sheet {
  std::map<std::pair<unsigned, unsigned>, std::string> labels;
  std::map<std::pair<unsigned, unsigned>, double> numbers;
  std::map<std::pair<unsigned, unsigned>, unsigned> formats;  // BIFF: format or XF index
};

inline Sheet biff2Cells(const std::vector<Record>& rs) {
  Sheet sh;
  for (const auto& r : rs) {
    // The text length is a single byte at offset 7, so a label has at most 255 bytes.
    if (r.type == 0x0004) sh.labels[{u16(r.body, 0), u16(r.body, 2)}] = r.body.substr(8, static_cast<unsigned char>(r.body[7]));
    if (r.type == 0x0003) sh.numbers[{u16(r.body, 0), u16(r.body, 2)}] = f64(r.body, 7);
    if (r.type == 0x0003 || r.type == 0x0004) sh.formats[{u16(r.body, 0), u16(r.body, 2)}] = static_cast<unsigned char>(r.body[5]);
  }
  return sh;
}

inline Sheet biff5Cells(const std::vector<Record>& rs) {
  Sheet sh;
  for (const auto& r : rs) {
    // Other record types may have bodies shorter than four bytes, so zeros stand in for them. The
    // real position is set below, for cell records only.
    std::pair<unsigned, unsigned> at{u16(r.body.size() >= 4 ? r.body : std::string(4, '\0'), 0), 0};
    if (r.type == 0x0204 || r.type == 0x0203) at = {u16(r.body, 0), u16(r.body, 2)};
    if (r.type == 0x0204) sh.labels[at] = r.body.substr(8, u16(r.body, 6));
    if (r.type == 0x0203) sh.numbers[at] = f64(r.body, 6);
    if (r.type == 0x0203 || r.type == 0x0204) sh.formats[at] = u16(r.body, 4);
  }
  return sh;
}

inline Sheet lotusCells(const std::vector<Record>& rs) {
  Sheet sh;
  for (const auto& r : rs) {
    // Lotus stores the column before the row, so the two are swapped for the key. The text ends at
    // its zero byte and has no length field.
    if (r.type == 0x000F) sh.labels[{u16(r.body, 3), u16(r.body, 1)}] = std::string(r.body.c_str() + 5);
    if (r.type == 0x000E) sh.numbers[{u16(r.body, 3), u16(r.body, 1)}] = f64(r.body, 5);
    if (r.type == 0x000E || r.type == 0x000F) sh.formats[{u16(r.body, 3), u16(r.body, 1)}] = static_cast<unsigned char>(r.body[0]);
  }
  return sh;
}

// The named stream of a compound document file (FAT from the header's list only).
inline std::string compoundStream(const std::string& f, const std::string& name) {
  const std::uint32_t end = 0xFFFFFFFE;
  // Sector 0 starts right after the 512-byte header.
  auto sector = [&](std::uint32_t s) { return f.substr(512 + static_cast<std::size_t>(s) * 512, 512); };
  std::vector<std::uint32_t> fat;
  std::uint32_t fatSectors = u32(f, 44);
  std::vector<std::uint32_t> fatIds;
  for (std::uint32_t i = 0; i < fatSectors && i < 109; ++i) fatIds.push_back(u32(f, 76 + 4 * i));
  // Beyond 109 entries the list goes on in chained sectors, each with 127 ids and the next
  // sector's number in its last four bytes. With 138 FAT sectors, 29 ids are read here.
  for (std::uint32_t d = u32(f, 68); d != end && fatIds.size() < fatSectors;) {
    std::string s = sector(d);
    for (int i = 0; i < 127 && fatIds.size() < fatSectors; ++i) fatIds.push_back(u32(s, 4 * i));
    d = u32(s, 508);
  }
  for (auto id : fatIds) {
    std::string s = sector(id);
    for (int i = 0; i < 128; ++i) fat.push_back(u32(s, 4 * i));
  }
  // The FAT entry of a sector gives the number of the next one, so the pieces are joined in chain
  // order until the end mark.
  auto chain = [&](std::uint32_t start) {
    std::string out;
    for (std::uint32_t s = start; s != end; s = fat.at(s)) out += sector(s);
    return out;
  };
  std::string dir = chain(u32(f, 48));
  std::string root = dir.substr(0, 128);
  // The first directory entry is the root, whose own chain holds the data of all small streams.
  std::string miniStream = u32(root, 116) == end ? "" : chain(u32(root, 116));
  std::vector<std::uint32_t> miniFat;
  if (u32(f, 60) != end) {
    std::string mf = chain(u32(f, 60));
    for (std::size_t i = 0; i + 4 <= mf.size(); i += 4) miniFat.push_back(u32(mf, i));
  }
  for (std::size_t e = 0; e + 128 <= dir.size(); e += 128) {
    std::string entry = dir.substr(e, 128), n;
    // Names are UTF-16 and their length counts bytes with the final zero: "Book" has 10, so the
    // low bytes at 0, 2, 4 and 6 are taken.
    for (unsigned i = 0; i + 2 < u16(entry, 64); i += 2) n += entry[i];
    if (n != name || entry[66] != 2) continue;
    std::uint32_t size = u32(entry, 120), start = u32(entry, 116);
    std::string out;
    // Streams below the cutoff in the header are pieced together from 64-byte mini sectors, the
    // others from full sectors.
    if (size < u32(f, 56)) {
      for (std::uint32_t s = start; s != end; s = miniFat.at(s)) out += miniStream.substr(static_cast<std::size_t>(s) * 64, 64);
    } else {
      out = chain(start);
    }
    // Chains yield whole sectors, so the padding after the real size is cut off.
    return out.substr(0, size);
  }
  return {};
}

}  // namespace readers
