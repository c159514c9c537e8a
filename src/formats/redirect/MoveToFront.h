#pragma once
// The move-to-front stage of the .uz chain, over the 256 byte values in
// ascending order at the start. Every input is valid both ways.
#include <string>

namespace redirect {

void MoveToFrontEncode(std::string& data);  // in place
void MoveToFrontDecode(std::string& data);  // in place

}  // namespace redirect
