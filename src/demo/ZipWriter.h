#pragma once
// A small ZIP writer for the demo game and the tests: stored or deflated
// entries with DOS date-times, an optional archive comment, and an optional
// program stub in front (a self-extracting archive whose offsets count from
// the start of the whole file).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/LocalDates.h"

namespace demo {

struct ZipEntryData {
  std::string name;  // stored name, "/" between folders; a trailing "/" is a folder
  std::string data;
  dates::LocalTime time = dates::FromParts(2003, 6, 1, 12, 0, 0);
  bool deflate = true;
};

struct ZipContents {
  std::vector<ZipEntryData> entries;
  std::string comment;
  std::string stub;  // bytes before the archive
};

// The archive's bytes.
std::string BuildZip(const ZipContents& contents);

// DOS date and time fields of a wall-clock time (two-second resolution).
void ToDosDateTime(dates::LocalTime t, uint16_t& date, uint16_t& time);

}  // namespace demo
