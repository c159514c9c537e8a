/*
 * Writes a ZIP archive into one string, starting from any stub bytes so that every offset counts
 * from the start of the whole file. Each entry gets a local header followed by its stored or
 * raw-deflated body while its central-directory record is gathered in a second string. The central
 * directory is then appended, followed by the end record with the entry count, the directory's
 * size and offset, and the comment.
 */
#include "demo/ZipWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace demo {
namespace {

void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

std::string Deflate(const std::string& data) {
  z_stream zs{};
  // Negative window bits (-15) make zlib write a raw deflate stream with no zlib header or
  // trailer, which is what ZIP method 8 holds.
  if (deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // deflateBound plus slack leaves room for the whole output, so a single Z_FINISH call must end
  // the stream; anything else is reported as a failure.
  std::string out(deflateBound(&zs, data.size()) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  // total_out trims the buffer to the bytes actually produced.
  out.resize(zs.total_out);
  return out;
}

}  // namespace

void ToDosDateTime(dates::LocalTime t, uint16_t& date, uint16_t& time) {
  dates::Parts p = dates::ToParts(t);
  // Year from 1980 in bits 9 to 15, month in 5 to 8, day in 0 to 4: 2003-06-01 gives
  // (23<<9)|(6<<5)|1 = 11969.
  date = static_cast<uint16_t>(((p.year - 1980) << 9) | (p.month << 5) | p.day);
  // Seconds are stored halved, so 12:00:59 gives (12<<11)|(0<<5)|29 = 24605.
  time = static_cast<uint16_t>((p.hour << 11) | (p.minute << 5) | (p.second / 2));
}

std::string BuildZip(const ZipContents& contents) {
  std::string out = contents.stub, central;
  for (const auto& e : contents.entries) {
    const bool folder = !e.name.empty() && e.name.back() == '/';
    // Folders and empty files are always stored (method 0), whatever deflate says.
    const bool deflated = e.deflate && !folder && !e.data.empty();
    const std::string body = deflated ? Deflate(e.data) : e.data;
    // The CRC is over the uncompressed data, as both headers require.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    uint16_t dosDate, dosTime;
    ToDosDateTime(e.time, dosDate, dosTime);
    // The local header's offset, stub included, is what the central record points back to.
    const uint32_t offset = static_cast<uint32_t>(out.size());

    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, deflated ? 8 : 0);
    Put16(out, dosTime);
    Put16(out, dosDate);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(body.size()));
    Put32(out, static_cast<uint32_t>(e.data.size()));
    Put16(out, static_cast<uint16_t>(e.name.size()));
    Put16(out, 0);
    out += e.name;
    out += body;

    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, deflated ? 8 : 0);
    Put16(central, dosTime);
    Put16(central, dosDate);
    Put32(central, crc);
    Put32(central, static_cast<uint32_t>(body.size()));
    Put32(central, static_cast<uint32_t>(e.data.size()));
    Put16(central, static_cast<uint16_t>(e.name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    // External attribute 0x10 is the DOS directory flag, set only for names ending in "/".
    Put32(central, folder ? 0x10 : 0);
    Put32(central, offset);
    central += e.name;
  }
  const uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // Entries on this disk and in total are the same, since the archive is one part; both are 16-bit
  // counts.
  Put16(out, static_cast<uint16_t>(contents.entries.size()));
  Put16(out, static_cast<uint16_t>(contents.entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, static_cast<uint16_t>(contents.comment.size()));
  out += contents.comment;
  return out;
}

}  // namespace demo
