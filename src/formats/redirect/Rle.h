#pragma once
// The run-length stage of the .uz chain: a run of five or more equal bytes
// is five copies followed by a byte holding the whole run's length (at most
// 255; longer runs are split).
#include <cstdint>
#include <string>
#include <string_view>

namespace redirect {

std::string RleEncode(std::string_view in);
// False when a count byte is missing or below 5, or the output would pass cap.
bool RleDecode(std::string_view in, std::string& out, std::string& error, uint64_t cap);

}  // namespace redirect
