/*
 * Produces archive bytes in two ways. MakeZip lets libzip write a real archive into a temporary
 * file, reads it back and deletes the file. MakeRawZip lays out, in memory, each local header with
 * its data, then the central directory, optional Zip64 end records, and the end of central
 * directory record. This lets tests declare sizes, CRCs, offsets and methods that disagree with
 * the data.
 */
#include "support/ZipFixtures.h"

#include <zlib.h>

#include <stdlib.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>

#include "platform/Files.h"
#include "support/LittleEndianBytes.h"

namespace zipfixture {
using testbytes::Put16;
using testbytes::Put32;
using testbytes::Put64;

uint32_t Crc32(const std::string& data) {
  // zlib's crc32 seeded with 0 gives the standard CRC-32 of the bytes.
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string MakeZip(const std::vector<Item>& items, const std::string& comment) {
  std::string path = (std::filesystem::temp_directory_path() / "corvane-zipfixture-XXXXXX").string();
  // mkstemp fills in the X's of path in place, so path then names the created file; it is closed
  // at once because libzip reopens it by name.
  int fd = ::mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_TRUNCATE, &error);
  if (!za) throw std::runtime_error("zip_open failed");
  for (const Item& item : items) {
    zip_flags_t nameFlags = item.cp437Name ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_GUESS;
    zip_int64_t index;
    if (!item.name.empty() && item.name.back() == '/') {
      index = zip_dir_add(za, item.name.c_str(), nameFlags);
    } else {
      // With freep 0 libzip does not take ownership of the buffer, so each item's data must stay
      // alive until zip_close reads it.
      zip_source_t* src = zip_source_buffer(za, item.data.data(), item.data.size(), 0);
      index = zip_file_add(za, item.name.c_str(), src, nameFlags);
      if (index >= 0 && item.store) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (index < 0) throw std::runtime_error(std::string("zip add failed: ") + zip_strerror(za));
    if (item.mtime != 0) zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), static_cast<time_t>(item.mtime), 0);
  }
  if (!comment.empty()) zip_set_archive_comment(za, comment.data(), static_cast<zip_uint16_t>(comment.size()));
  if (zip_close(za) != 0) throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(za));
  std::string bytes = files::ReadWholeFile(path);
  ::unlink(path.c_str());
  return bytes;
}

namespace {

// The fields the local and the central header share, from the version
// needed to the name's length; Zip64 leaves the sizes to the extra field.
void PutSharedFields(std::string& out, const RawEntry& e, uint16_t version, uint32_t crc, uint64_t compressed,
                     uint64_t size, bool zip64) {
  const uint32_t kMax32 = 0xFFFFFFFFu;
  Put16(out, version);
  Put16(out, e.flags);
  Put16(out, e.method);
  Put16(out, e.dosTime);
  Put16(out, e.dosDate);
  Put32(out, crc);
  // Under Zip64 both 32-bit size fields hold all ones, sending readers to the Zip64 extra field
  // for the sizes.
  Put32(out, zip64 ? kMax32 : static_cast<uint32_t>(compressed));
  Put32(out, zip64 ? kMax32 : static_cast<uint32_t>(size));
  Put16(out, static_cast<uint32_t>(e.name.size()));
}

}  // namespace

std::string MakeRawZip(const std::vector<RawEntry>& entries, const RawOptions& options) {
  std::string out = options.prefix;
  std::string directory;
  const uint32_t kMax32 = 0xFFFFFFFFu;
  // With offsetsLeaveOutPrefix every recorded offset drops the stub's length; e.g. a 100-byte
  // prefix makes the first local header's offset 0 instead of 100.
  const uint64_t leftOut = options.offsetsLeaveOutPrefix ? options.prefix.size() : 0;
  std::vector<uint64_t> offsets;
  for (const RawEntry& e : entries) {
    offsets.push_back(out.size() - leftOut);
    // sharesDataOf must index an entry already pushed, since at() throws otherwise; that entry's
    // local header offset goes into this central header, while this entry's own local header is
    // still written.
    uint64_t offset = e.sharesDataOf >= 0 ? offsets.at(static_cast<size_t>(e.sharesDataOf)) : offsets.back();
    // XOR with a nonzero value means a wrongCrc entry's stored CRC never equals the data's.
    uint32_t crc = Crc32(e.data) ^ (e.wrongCrc ? 0x1234u : 0u);
    // Data is always written as given, so the compressed size is its length, while the declared
    // uncompressed size may differ.
    uint64_t size = e.declaredSize >= 0 ? static_cast<uint64_t>(e.declaredSize) : e.data.size();
    uint64_t compressed = e.data.size();
    uint16_t version = options.zip64 ? 45 : 20;

    std::string localExtra;
    if (options.zip64) {
      Put16(localExtra, 1);
      // Local Zip64 extra: header ID 1, then 16 bytes holding the two 64-bit sizes, uncompressed
      // first.
      Put16(localExtra, 16);
      Put64(localExtra, size);
      Put64(localExtra, compressed);
    }
    Put32(out, 0x04034b50);
    PutSharedFields(out, e, version, crc, compressed, size, options.zip64);
    Put16(out, static_cast<uint32_t>(localExtra.size()));
    out += e.name;
    out += localExtra;
    out += e.data;

    std::string centralExtra;
    if (options.zip64) {
      Put16(centralExtra, 1);
      Put16(centralExtra, 24);
      Put64(centralExtra, size);
      Put64(centralExtra, compressed);
      // The central Zip64 extra also carries the 64-bit local header offset, so its length is 24
      // rather than 16.
      Put64(centralExtra, offset);
    }
    Put32(directory, 0x02014b50);
    Put16(directory, e.madeBy);
    PutSharedFields(directory, e, version, crc, compressed, size, options.zip64);
    centralExtra += e.centralExtra;
    Put16(directory, static_cast<uint32_t>(centralExtra.size()));
    Put16(directory, 0);  // comment length
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, e.externalAttributes);
    Put32(directory, options.zip64 ? kMax32 : static_cast<uint32_t>(offset));
    directory += e.name;
    directory += centralExtra;
  }
  uint64_t directoryOffset = out.size() - leftOut;
  out += directory;
  if (options.zip64) {
    uint64_t recordOffset = out.size() - leftOut;
    Put32(out, 0x06064b50);
    // The Zip64 end record's size, counted after its signature and this field: 44 bytes with no
    // extensible data.
    Put64(out, 44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, entries.size());
    Put64(out, entries.size());
    Put64(out, directory.size());
    Put64(out, directoryOffset);
    Put32(out, 0x07064b50);
    Put32(out, 0);
    Put64(out, recordOffset);
    Put32(out, 1);
  }
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // In Zip64 mode the classic end record holds only all-ones markers, sending readers to the Zip64
  // record.
  Put16(out, options.zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size()));
  Put16(out, options.zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size()));
  Put32(out, options.zip64 ? kMax32 : static_cast<uint32_t>(directory.size()));
  Put32(out, options.zip64 ? kMax32 : static_cast<uint32_t>(directoryOffset));
  Put16(out, static_cast<uint32_t>(options.comment.size()));
  out += options.comment;
  return out;
}

std::string UnicodePathExtra(const std::string& storedName, const std::string& utf8Name) {
  std::string field;
  Put16(field, 0x7075);
  // The 5 covers the version byte and the 4-byte CRC of the stored name that precede the UTF-8
  // name; e.g. a 3-byte name gives 8.
  Put16(field, static_cast<uint32_t>(5 + utf8Name.size()));
  field += '\1';
  Put32(field, Crc32(storedName));
  return field + utf8Name;
}

}  // namespace zipfixture
