// A view of 50,000 map rows: sorting it by each column, against a plain
// stable sort of the same 50,000 names (what any sort has to do at least),
// and one filter keystroke, against a plain case-sensitive search of the
// same names.
//
//   scripts/bench.sh large_view
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "lists/GridFilter.h"
#include "lists/GridHelpers.h"
#include "lists/GridSort.h"
#include "lists/StringGrid.h"
#include "lists/TabLines.h"
#include "platform/LocalDates.h"

namespace {

const int kRows = 50000;
const int kRounds = 7;

template <class F>
double TimeMs(F run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  dates::SetUserFormats(dates::Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  const char* prefixes[] = {"DM-", "ctf-", "BR-", "dom-", "AS-"};
  std::vector<std::string> lines, names;
  for (int i = 0; i < kRows; ++i) {
    // 7919 shares no factor with 50000 (which is 2^4·5^5), so k runs through every value 0..49999
    // exactly once; for example, i = 1 gives k = 7919 and the name "AS-Map7919.ut2".
    const int k = (i * 7919) % kRows;  // not in name order
    names.push_back(std::string(prefixes[k % 5]) + "Map" + std::to_string(k) + ".ut2");
    lines.push_back(TabLine(names.back(), (k * 131) % 5000000, 1050000000 + static_cast<int64_t>(k) * 37));
  }
  StringGrid filled(4, kRows + 1);
  FillGrid(lines, filled);

  std::printf("%d rows, median of %d rounds\n", kRows, kRounds);
  std::vector<double> base;
  for (int round = 0; round < kRounds; ++round) {
    // A fresh copy each round means every round sorts the same unsorted order, not the result of
    // the previous round.
    std::vector<std::string> copy = names;
    base.push_back(TimeMs([&] { std::stable_sort(copy.begin(), copy.end()); }));
  }
  std::printf("  baseline: stable sort of the bare names   %8.1f ms\n", Median(base));
  // Entry 0 is empty so that a column number indexes its label directly; only columns 1 to 3 are
  // sorted.
  const char* columns[] = {"", "names (ignoring case)", "sizes (as numbers)", "dates (as dates)"};
  for (int column = 1; column <= 3; ++column) {
    for (bool descending : {false, true}) {
      std::vector<double> times;
      for (int round = 0; round < kRounds; ++round) {
        // Copied from the filled grid each round for the same reason as the name copy: every sort
        // starts from the unsorted rows.
        StringGrid grid = filled;
        times.push_back(TimeMs([&] { SortGridRows(grid, GridSort{column, descending}, kRows + 1); }));
      }
      std::printf("  Corvane: sort by %-22s %-4s %8.1f ms\n", columns[column], descending ? "down" : "up",
                  Median(times));
    }
  }

  std::vector<double> plain, typed;
  // It adds up the results of both search loops and is printed, so the work of each loop is used.
  size_t sink = 0;
  for (int round = 0; round < kRounds; ++round) {
    plain.push_back(TimeMs([&] {
      for (const std::string& name : names) sink += name.find("map12") != std::string::npos;
    }));
    typed.push_back(TimeMs([&] { sink += MatchingRows(filled, "MAP12", kRows + 1).size(); }));
  }
  std::printf("  baseline: plain search of the bare names   %8.1f ms\n", Median(plain));
  // sink is never reset, so the printed count is the sum over all kRounds rounds of both the plain
  // matches and the filter's matching rows.
  std::printf("  Corvane: filter keystroke (any case)       %8.1f ms  (%zu)\n", Median(typed), sink);
  return 0;
}
