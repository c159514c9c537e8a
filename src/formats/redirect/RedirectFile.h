#pragma once
// Compressed copies of game files for a server's download redirect: .uz2
// for Unreal Tournament 2003, .uz for Unreal Tournament. A compressed file
// is named after the file it holds plus the suffix.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/redirect/Limits.h"

namespace redirect {

enum class Kind { Uz2, Uz };

const char* Suffix(Kind kind);  // ".uz2" or ".uz"
// The kind a file name's suffix names, in any case.
std::optional<Kind> KindOfName(std::string_view fileName);
// The name of the file a compressed file holds: its own name less the suffix
// (empty when that leaves nothing usable).
std::string ContentName(std::string_view fileName);

// The content of a compressed file given as bytes, under the name it is
// installed by. Every refusal names the file (its name only).
bool DecodeRedirectBytes(std::string_view fileName, std::string_view bytes, std::string& content, std::string& error,
                         uint64_t cap = kDefaultOutputCap);

// Writes folder/<file name><suffix> from the file at path, through a
// temporary file and a rename, so that no half file is ever seen and no
// link in the folder is followed. A .uz that would be larger than its
// source is not written: the game's older clients take only as many bytes
// of a download as the uncompressed file has.
bool CompressFile(const std::string& path, const std::string& folder, Kind kind, std::string& written,
                  std::string& error);
// Writes folder/<file name less the suffix> from the compressed file at path.
bool DecompressFile(const std::string& path, const std::string& folder, std::string& written, std::string& error);

}  // namespace redirect
