#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/NoCaseIndex.h"
#include "platform/Text.h"

// The eight-bytes-at-a-time lowering must agree with the byte-by-byte rule
// for every byte at every position, and names equal without case must hash
// alike whatever their length relative to the eight-byte steps.
TEST(NoCase, LowersComparesAndHashesAsTheByteRule) {
  for (int b = 0; b < 256; ++b) {
    for (size_t at = 0; at < 8; ++at) {
      std::string bytes(8, 'q');
      bytes[at] = static_cast<char>(b);
      const uint64_t lowered = nocase::LowerEight(nocase::Load(bytes.data(), 8));
      std::string out(8, '\0');
      std::memcpy(&out[0], &lowered, 8);
      EXPECT_EQ(out, text::AsciiLower(bytes)) << "byte " << b << " at " << at;
    }
  }
  std::mt19937 random(17);
  const std::string alphabet = "aZz@[`{AbY09\xC3\x80\xE0\xFF";
  for (int n = 0; n < 2000; ++n) {
    std::string a(random() % 21, ' ');
    for (char& c : a) c = alphabet[random() % alphabet.size()];
    std::string b = a;
    if (!b.empty() && random() % 2) b[random() % b.size()] = alphabet[random() % alphabet.size()];
    for (char& c : b)
      if (random() % 2) c = text::AsciiUpper(std::string(1, c))[0];
    ASSERT_EQ(nocase::Equal(a, b), text::SameText(a, b)) << a << " / " << b;
    if (text::SameText(a, b)) {
      ASSERT_EQ(nocase::Hash(a), nocase::Hash(b)) << a << " / " << b;
    }
  }
}

// The table against a plain map under a long mix of additions, look-ups
// and removals; a small name space keeps the probe runs crowded, so the
// removal's shifting back (wrapping past the table's end too) is exercised.
TEST(NoCase, IndexAgreesWithAMapThroughAdditionsAndRemovals) {
  std::vector<std::string> lines;  // what each line number holds
  auto nameOf = [&](uint32_t line) { return std::string_view(lines[line]); };
  nocase::Index index;
  std::map<std::string, uint32_t> model;  // lower-case name -> line
  std::mt19937 random(5);
  for (int step = 0; step < 40000; ++step) {
    std::string name = "Key" + std::to_string(random() % 300);
    if (random() % 2) name = text::AsciiUpper(name);
    const std::string lower = text::AsciiLower(name);
    const uint32_t hash = nocase::Hash(name);
    switch (random() % 3) {
      case 0: {  // add
        lines.push_back(name);
        nocase::Index::Slot& slot = index.FindOrAdd(name, hash, nameOf);
        if (slot.first == nocase::Index::kNone) {
          slot.first = slot.last = static_cast<uint32_t>(lines.size() - 1);
          model[lower] = slot.first;
        }
        break;
      }
      case 1: {  // remove
        nocase::Index::Slot* slot = index.Find(name, hash, nameOf);
        ASSERT_EQ(slot != nullptr, model.count(lower) == 1) << name << " at step " << step;
        if (slot) {
          index.Erase(slot);
          model.erase(lower);
        }
        break;
      }
      default: {  // look up
        const nocase::Index::Slot* slot = index.Find(name, hash, nameOf);
        ASSERT_EQ(slot != nullptr, model.count(lower) == 1) << name << " at step " << step;
        if (slot) {
          ASSERT_EQ(slot->first, model[lower]);
        }
      }
    }
  }
  for (int i = 0; i < 300; ++i) {
    const std::string name = "key" + std::to_string(i);
    const nocase::Index::Slot* slot = index.Find(name, nocase::Hash(name), nameOf);
    EXPECT_EQ(slot != nullptr, model.count(name) == 1) << name;
  }
}
