/*
 * Encodes each byte as its current position in a list of all 256 values, then moves that value to
 * the front; decoding does the reverse lookup and the same moves. For example, "bb" encodes to 98,
 * 0.
 */
#include "formats/redirect/MoveToFront.h"

#include <cstring>

namespace redirect {

namespace {

struct List {
  unsigned char v[256];
  List() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<unsigned char>(i);
  }
  void ToFront(unsigned p) {
    const unsigned char value = v[p];
    std::memmove(v + 1, v, p);
    v[0] = value;
  }
};

}  // namespace

void MoveToFrontEncode(std::string& data) {
  List list;
  for (char& c : data) {
    const auto b = static_cast<unsigned char>(c);
    unsigned p = 0;
    while (list.v[p] != b) ++p;
    list.ToFront(p);
    c = static_cast<char>(p);
  }
}

void MoveToFrontDecode(std::string& data) {
  List list;
  for (char& c : data) {
    const auto p = static_cast<unsigned char>(c);
    c = static_cast<char>(list.v[p]);
    list.ToFront(p);
  }
}

}  // namespace redirect
