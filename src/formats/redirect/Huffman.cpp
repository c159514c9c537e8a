#include "formats/redirect/Huffman.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "formats/redirect/Bytes.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the bit reader loads 8 bytes as one number");

namespace redirect {

namespace {

struct Node {
  uint64_t count = 0;
  int child[2] = {-1, -1};  // both -1 for a leaf
  unsigned char symbol = 0;
};

// Bits from the least significant end of each byte, through a 64-bit store.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(uint64_t bits, unsigned n) {  // n <= 56
    acc_ |= bits << fill_;
    fill_ += n;
    while (fill_ >= 8) {
      out_.push_back(static_cast<char>(acc_ & 0xFF));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
  void Flush() {
    if (fill_) out_.push_back(static_cast<char>(acc_ & 0xFF));
    acc_ = 0;
    fill_ = 0;
  }

 private:
  std::string& out_;
  uint64_t acc_ = 0;
  unsigned fill_ = 0;
};

struct Code {
  std::array<uint64_t, 4> bits{};  // first bit of the code lowest
  unsigned length = 0;
};

void WriteTree(const std::vector<Node>& nodes, int root, BitWriter& w) {
  std::vector<int> stack{root};
  while (!stack.empty()) {
    const Node& node = nodes[stack.back()];
    stack.pop_back();
    if (node.child[0] < 0) {
      w.Put(uint64_t{node.symbol} << 1, 9);  // 0, then the byte from its lowest bit
    } else {
      w.Put(1, 1);
      stack.push_back(node.child[1]);
      stack.push_back(node.child[0]);
    }
  }
}

void AssignCodes(const std::vector<Node>& nodes, int root, std::array<Code, 256>& codes) {
  struct Item {
    int node;
    Code code;
  };
  std::vector<Item> stack{{root, {}}};
  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    const Node& node = nodes[item.node];
    if (node.child[0] < 0) {
      codes[node.symbol] = item.code;
      continue;
    }
    Item one = item;
    one.code.bits[one.code.length / 64] |= uint64_t{1} << (one.code.length % 64);
    ++one.code.length;
    ++item.code.length;
    item.node = node.child[0];
    one.node = node.child[1];
    stack.push_back(one);
    stack.push_back(item);
  }
}

}  // namespace

std::string HuffmanEncode(std::string_view in) {
  std::array<uint64_t, 256> counts{};
  for (const char c : in) ++counts[static_cast<unsigned char>(c)];
  std::vector<Node> nodes(256);
  std::vector<int> list(256);
  for (int b = 0; b < 256; ++b) {
    nodes[b].count = counts[b];
    nodes[b].symbol = static_cast<unsigned char>(b);
    list[b] = b;
  }
  // The leaves stay in byte order, not in order of count; unused values
  // above the highest used one leave, those below it stay in the tree.
  while (list.size() > 1 && nodes[list.back()].count == 0) list.pop_back();
  while (list.size() > 1) {
    Node node;
    node.child[0] = list.back();
    list.pop_back();
    node.child[1] = list.back();
    list.pop_back();
    node.count = nodes[node.child[0]].count + nodes[node.child[1]].count;
    const auto at = std::find_if(list.begin(), list.end(), [&](int e) { return nodes[e].count < node.count; });
    nodes.push_back(node);
    list.insert(at, static_cast<int>(nodes.size() - 1));
  }
  const int root = list.front();

  std::string out;
  out.reserve(in.size() / 2 + 300);
  PutU32(out, static_cast<uint32_t>(in.size()));
  BitWriter w(out);
  WriteTree(nodes, root, w);
  std::array<Code, 256> codes{};
  AssignCodes(nodes, root, codes);
  for (const char c : in) {
    const Code& code = codes[static_cast<unsigned char>(c)];
    if (code.length <= 56) {
      w.Put(code.bits[0], code.length);
      continue;
    }
    for (unsigned done = 0; done < code.length;) {
      const unsigned n = std::min(32u, code.length - done);
      const uint64_t bits = (code.bits[done / 64] >> (done % 64)) & ((uint64_t{1} << n) - 1);
      w.Put(bits, n);
      done += n;
    }
  }
  w.Flush();
  return out;
}

bool HuffmanDecode(std::string_view in, std::string& out, std::string& error, uint64_t cap) {
  out.clear();
  if (in.size() < 4) {
    error = "the coded data is too short for its length field";
    return false;
  }
  const auto total = static_cast<int32_t>(GetU32(in.data()));
  if (total < 0 || static_cast<uint64_t>(total) > cap) {
    error = "the coded data claims " + std::to_string(total) + " bytes";
    return false;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(in.data()) + 4;
  const uint64_t bitCount = uint64_t{in.size() - 4} * 8;
  uint64_t bit = 0;
  auto take = [&](unsigned n, unsigned& value) {  // n <= 8
    if (bit + n > bitCount) return false;
    value = 0;
    for (unsigned k = 0; k < n; ++k, ++bit) value |= ((bytes[bit >> 3] >> (bit & 7)) & 1u) << k;
    return true;
  };

  // The tree, read without recursion; each pending entry is the parent
  // still waiting for a child and that child's side.
  struct Leaf {
    int child[2];
    int symbol;  // -1 for an inner node
  };
  std::vector<Leaf> tree;
  tree.reserve(511);
  struct Pending {
    int parent;
    int side;
    unsigned depth;
  };
  std::vector<Pending> pending{{-1, 0, 0}};
  unsigned leaves = 0;
  while (!pending.empty()) {
    const Pending p = pending.back();
    pending.pop_back();
    unsigned kind = 0;
    if (!take(1, kind)) {
      error = "the code tree is cut short";
      return false;
    }
    const int index = static_cast<int>(tree.size());
    if (kind == 1) {
      if (p.depth >= 255) {
        error = "the code tree is deeper than 255";
        return false;
      }
      tree.push_back({{-1, -1}, -1});
      pending.push_back({index, 1, p.depth + 1});
      pending.push_back({index, 0, p.depth + 1});
    } else {
      unsigned symbol = 0;
      if (!take(8, symbol)) {
        error = "the code tree is cut short";
        return false;
      }
      if (++leaves > 256) {
        error = "the code tree has more than 256 leaves";
        return false;
      }
      tree.push_back({{-1, -1}, static_cast<int>(symbol)});
    }
    if (p.parent >= 0) tree[p.parent].child[p.side] = index;
  }

  if (tree[0].symbol >= 0) {  // a lone leaf: its code is empty
    // Only a run of zero bytes is coded so; any other lone byte would make
    // the next stage shuffle its whole table at every byte of the output.
    if (tree[0].symbol != 0 && total > 0) {
      error = "the code tree is a lone byte other than 0, which no encoder writes";
      return false;
    }
    out.assign(static_cast<size_t>(total), static_cast<char>(tree[0].symbol));
    return true;
  }
  // Every code is at least one bit: a count beyond the bits left is false.
  if (static_cast<uint64_t>(total) > bitCount - bit) {
    error = "the coded data holds fewer than its " + std::to_string(total) + " bytes";
    return false;
  }
  out.resize(static_cast<size_t>(total));

  // A table of the next kTableBits bits gives the symbol and its length, or
  // the node reached when the code is longer; the rest is walked bit by bit.
  constexpr unsigned kTableBits = 12;
  struct Entry {
    uint16_t target;  // a symbol, or a node when length is 0
    uint8_t length;
  };
  std::vector<Entry> table(size_t{1} << kTableBits);
  for (unsigned pattern = 0; pattern < table.size(); ++pattern) {
    int node = 0;
    unsigned used = 0;
    while (tree[node].symbol < 0 && used < kTableBits) node = tree[node].child[(pattern >> used++) & 1];
    table[pattern] = tree[node].symbol >= 0
                         ? Entry{static_cast<uint16_t>(tree[node].symbol), static_cast<uint8_t>(used)}
                         : Entry{static_cast<uint16_t>(node), 0};
  }
  const size_t byteCount = in.size() - 4;
  auto peek = [&](uint64_t at) {  // 64 bits from bit position at, zeros past the end
    const size_t b = static_cast<size_t>(at >> 3);
    uint64_t v = 0;
    if (b + 8 <= byteCount) {
      std::memcpy(&v, bytes + b, 8);  // the machine is little-endian, as the stream
    } else {
      for (size_t k = b; k < byteCount; ++k) v |= uint64_t{bytes[k]} << (8 * (k - b));
    }
    return v >> (at & 7);
  };
  for (int32_t k = 0; k < total; ++k) {
    const uint64_t v = peek(bit);
    const Entry e = table[v & ((1u << kTableBits) - 1)];
    if (e.length) {
      out[k] = static_cast<char>(e.target);
      bit += e.length;
    } else {
      bit += kTableBits;
      int node = e.target;
      while (tree[node].symbol < 0) {
        if (bit >= bitCount) break;
        node = tree[node].child[(bytes[bit >> 3] >> (bit & 7)) & 1];
        ++bit;
      }
      if (tree[node].symbol < 0) bit = bitCount + 1;
      out[k] = static_cast<char>(tree[node].symbol);
    }
    if (bit > bitCount) {
      error = "the coded data ends after " + std::to_string(k) + " of its " + std::to_string(total) + " bytes";
      out.clear();
      return false;
    }
  }
  return true;
}

}  // namespace redirect
