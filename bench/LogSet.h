#pragma once
// Install logs for the benchmarks, as installs leave them: per record a
// map, its archive and nine more files, each with its date.
#include <string>
#include <vector>

namespace benchlog {

inline std::string Record(int r) {
  std::string record = "DM-Record" + std::to_string(r) + ".ut2\t01/02/2003 10:20:30\tarchive" + std::to_string(r) +
                       ".zip\t02/03/2003 11:22:34\t";
  for (int f = 1; f < 10; ++f)
    record += "Record" + std::to_string(r) + "File" + std::to_string(f) + ".utx\t01/02/2003 10:20:32\t";
  return record;
}

inline std::vector<std::string> LogOf(int records) {
  std::vector<std::string> log;
  log.reserve(static_cast<size_t>(records));
  for (int r = 0; r < records; ++r) log.push_back(Record(r));
  return log;
}

}  // namespace benchlog
