#pragma once
// Builds ZIP archives for the tests and benchmarks with libzip: entries with
// chosen names, contents, DOS date-times and methods.
#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/LocalDates.h"

struct ZipEntrySpec {
  std::string name;  // a trailing "/" makes a folder entry
  std::string data;
  dates::LocalTime time = dates::FromParts(2003, 1, 2, 10, 20, 30);
  bool stored = false;  // STORE instead of DEFLATE
};

inline void MakeZip(const std::string& path, const std::vector<ZipEntrySpec>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open failed for " + path);
  for (const ZipEntrySpec& e : entries) {
    zip_int64_t index;
    if (!e.name.empty() && e.name.back() == '/') {
      index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_GUESS);
    } else {
      // libzip reads the buffer at zip_close; the specs outlive it.
      zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
      index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_GUESS);
      if (index < 0) zip_source_free(source);
      else zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                    e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 6);
    }
    if (index < 0) throw std::runtime_error("zip_file_add failed for " + e.name);
    dates::Parts p = dates::ToParts(e.time);
    const zip_uint16_t dosDate = static_cast<zip_uint16_t>(((p.year - 1980) << 9) | (p.month << 5) | p.day);
    const zip_uint16_t dosTime = static_cast<zip_uint16_t>((p.hour << 11) | (p.minute << 5) | (p.second / 2));
    zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), dosTime, dosDate, 0);
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("zip_close failed for " + path);
  }
}
