#include "support/FormatFixtures.h"

#include <ctime>
#include <stdexcept>

#include "demo/SevenZipWriter.h"
#include "platform/Files.h"
#include "support/LittleEndianBytes.h"
#include "support/UmodFixtures.h"
#include "support/ZipFixtures.h"

namespace formatfixture {
namespace {

using testbytes::Put16;
using testbytes::Put32;

// RAR 5's variable-length integer: 7 bits a byte, high bit "more".
void PutVint(std::string& out, uint64_t v) {
  do {
    unsigned char b = static_cast<unsigned char>(v & 0x7F);
    v >>= 7;
    if (v != 0) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (v != 0);
}

uint32_t DosDateTime(int64_t mtime) {
  const time_t t = static_cast<time_t>(mtime);
  struct tm tm {};
  localtime_r(&t, &tm);
  const uint32_t date = static_cast<uint32_t>(((tm.tm_year + 1900 - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  const uint32_t time = static_cast<uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return date << 16 | time;
}

std::string SevenZip(const std::vector<Member>& members, int64_t mtime) {
  std::vector<demo::SevenZipEntry> entries;
  for (const Member& m : members) entries.push_back({m.name, m.data, mtime, m.link});
  return demo::BuildSevenZip(entries);
}

// RAR 4: the marker, an archive header, one stored file header and its
// data per member, and the end block. Each header's checksum is the low
// half of the CRC-32 of its bytes after the checksum.
std::string Rar4(const std::vector<Member>& members, int64_t mtime) {
  auto block = [](const std::string& body) {
    std::string out;
    Put16(out, zipfixture::Crc32(body) & 0xFFFF);
    return out + body;
  };
  std::string out("Rar!\x1A\x07\x00", 7);
  std::string archiveHeader("\x73", 1);
  Put16(archiveHeader, 0);
  Put16(archiveHeader, 13);
  Put16(archiveHeader, 0);
  Put32(archiveHeader, 0);
  out += block(archiveHeader);
  for (const Member& m : members) {
    std::string header("\x74", 1);
    Put16(header, 0x8000 | (m.encrypted ? 0x04 : 0));
    Put16(header, static_cast<uint32_t>(32 + m.name.size()));
    Put32(header, static_cast<uint32_t>(m.data.size()));                                    // packed
    Put32(header, static_cast<uint32_t>(m.unpackedSize ? m.unpackedSize : m.data.size()));  // unpacked
    header.push_back(3);                                                                    // made on Unix
    Put32(header, zipfixture::Crc32(m.data) ^ (m.wrongCrc ? 1u : 0u));
    Put32(header, DosDateTime(mtime));
    header.push_back(20);                            // version 2.0
    header.push_back(m.unpackedSize ? 0x33 : 0x30);  // packed (normal) or stored
    Put16(header, static_cast<uint32_t>(m.name.size()));
    Put32(header, m.link ? 0120777 : 0100644);
    header += m.name;
    out += block(header) + m.data;
  }
  std::string end("\x7B", 1);
  Put16(end, 0x4000);
  Put16(end, 7);
  return out + block(end);
}

// RAR 5: the marker, then blocks of CRC-32, size and header, the size and
// the header's fields as variable-length integers.
std::string Rar5(const std::vector<Member>& members, int64_t mtime) {
  auto block = [](const std::string& header) {
    std::string sized;
    PutVint(sized, header.size());
    sized += header;
    std::string out;
    Put32(out, zipfixture::Crc32(sized));
    return out + sized;
  };
  std::string out("Rar!\x1A\x07\x01\x00", 8);
  std::string main;
  PutVint(main, 1);  // main archive header
  PutVint(main, 0);  // no extra area, no data
  PutVint(main, 0);  // archive flags
  out += block(main);
  for (const Member& m : members) {
    std::string header;
    PutVint(header, 2);     // file header
    PutVint(header, 0x02);  // a data area follows
    PutVint(header, m.data.size());
    PutVint(header, 0x02 | 0x04);  // modification time and data CRC-32 present
    PutVint(header, m.unpackedSize ? m.unpackedSize : m.data.size());
    PutVint(header, m.link ? 0120777 : 0100644);
    Put32(header, static_cast<uint32_t>(mtime));
    Put32(header, zipfixture::Crc32(m.data) ^ (m.wrongCrc ? 1u : 0u));
    PutVint(header, m.unpackedSize ? 3 << 7 : 0);  // version 0, not solid, method 3 or stored
    PutVint(header, 1);                            // made on Unix
    PutVint(header, m.name.size());
    header += m.name;
    out += block(header) + m.data;
  }
  std::string end;
  PutVint(end, 5);  // end of archive
  PutVint(end, 0);
  PutVint(end, 0);
  return out + block(end);
}

}  // namespace

std::vector<Kind> AllKinds() { return {Kind::Package, Kind::SevenZip, Kind::Rar4, Kind::Rar5}; }

std::string ExtensionOf(Kind kind) {
  switch (kind) {
    case Kind::Package: return ".umod";
    case Kind::SevenZip: return ".7z";
    default: return ".rar";
  }
}

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Package: return "Package";
    case Kind::SevenZip: return "SevenZip";
    case Kind::Rar4: return "Rar4";
    default: return "Rar5";
  }
}

std::string ArchiveBytes(Kind kind, const std::vector<Member>& members, int64_t mtime) {
  switch (kind) {
    case Kind::Package: {
      std::vector<umodfixture::Member> packed;
      for (const Member& m : members)
        packed.push_back({m.name, m.data, m.name.find("Manifest.") != std::string::npos ? 3u : 0u});
      return umodfixture::MakeUmod(packed);
    }
    case Kind::SevenZip: return SevenZip(members, mtime);
    case Kind::Rar4: return Rar4(members, mtime);
    default: return Rar5(members, mtime);
  }
}

void WriteArchive(Kind kind, const std::string& path, const std::vector<Member>& members, int64_t mtime) {
  files::WriteFileAtomic(path, ArchiveBytes(kind, members, mtime));
  files::SetFileTime(path, mtime);
}

}  // namespace formatfixture
