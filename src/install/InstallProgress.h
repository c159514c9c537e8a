#pragma once
// How far an install run has come and what it did with the files, as the
// run tells the window between archives and at its end, and the texts the
// window and the command line show for it.
#include <cstdint>
#include <string>

struct InstallProgress {
  int archivesDone = 0;  // handled, whether installed or not
  int archivesTotal = 0;
  uint64_t bytesWritten = 0;  // of the files placed in the game
  int placed = 0;             // entries whose file the run put in the game
  int mapsPlaced = 0;         // of those, maps of the current game
  int kept = 0;               // entries whose file was already there and stayed
  int notPlaced = 0;          // entries that could not be put in the game
  int archivesLeft = 0;       // not touched because the user stopped the run
  bool ended = false;
};

namespace installer {

// "2 of 5 archives, 1.5 MB written"
std::string ProgressText(const InstallProgress& progress);
// "3 files placed, 1 kept, 0 not placed.", led by "Stopped with 2 archives
// left: " when the user stopped the run.
std::string CountsText(const InstallProgress& progress);
// A size for people: bytes, KB, MB or GB with one decimal.
std::string SizeText(uint64_t bytes);

}  // namespace installer
