#pragma once
// Install receipts: for every archive an install run put into the game, a
// file of our own beside the install log saying what the run did at each
// target (placed a file where none was, replaced one, kept the game's file,
// or placed nothing), and a store of the files it replaced, so that an
// uninstall can give the game back what the install took.
//
// The install log keeps its own format; a receipt belongs to the log line
// that records the same archive (its name and date, fields 3 and 4). A
// receipt without such a line is void.
//
// Receipts live in <program folder>/Receipts/<log name without .log>/, one
// file "<key>.receipt" each; the kept files in its folder "Kept/". The
// format is plain lines, versioned by the first:
//
//   corvane-receipt 1
//   record <the log record, its TABs included>
//   run <process id of the install run>
//   entry <fate> TAB <folder> TAB <name> TAB <size> TAB <date> [TAB <kept> TAB <kept size> TAB <kept crc32>]
//   ...
//   end <number of entries>
//
// <fate> is placed, replaced, kept or notplaced; <folder> the designated
// folder the file went to, relative to the game root; <size> and <date>
// (DateText) those of the file the run placed; the kept fields name the
// store file that holds what was replaced, with its size and checksum.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace receipts {

enum class Fate { Placed, Replaced, Kept, NotPlaced };

struct Entry {
  Fate fate = Fate::NotPlaced;
  std::string folder;  // designated folder, relative to the game root
  std::string name;
  int64_t size = -1;  // of the file the run placed
  std::string date;   // its DateText
  std::string kept;   // Replaced: the name of the store file
  int64_t keptSize = -1;
  uint32_t keptCrc = 0;
  // "System/UT2003.ini"
  std::string Target() const { return folder + "/" + name; }
  bool SameTarget(const Entry& other) const;
};

struct Receipt {
  std::string record;
  long long run = 0;
  std::vector<Entry> entries;
};

constexpr int kVersion = 1;

// Whether install runs write receipts: always, but for the benchmark that
// measures what they cost.
bool WritingReceipts();
#ifdef CORVANE_TEST_HOOKS
void SetWritingReceipts(bool on);
#endif

std::string Format(const Receipt& receipt);
// False, with `why`, for a receipt that is damaged, cut short or of
// another version.
bool Parse(const std::string& text, Receipt& receipt, std::string* why);

// The receipts folder of an install log and its store of kept files (both
// with a trailing delimiter).
std::string FolderOf(const std::string& logPath);
std::string StoreOf(const std::string& logPath);

// Whether two records stand for the same installed archive: the same
// archive name and date (ASCII case ignored). Renaming a map changes other
// fields, never these.
bool SameArchive(const std::string& recordA, const std::string& recordB);

// The receipt file of a record; empty when there is none. Several archives
// of the same name and date are told apart by the record they hold.
std::string PathOf(const std::string& logPath, const std::string& record);
// A name for a new receipt of the record, not used by another receipt.
std::string NewPathFor(const std::string& logPath, const std::string& record);

// Reads a receipt; nullopt with `why` when it is missing or bad.
std::optional<Receipt> Load(const std::string& path, std::string* why = nullptr);
// Writes it atomically (temporary file, disk sync, rename).
void Save(const std::string& path, const Receipt& receipt);

// Size and CRC-32 of a file; false when it cannot be read.
bool Checksum(const std::string& path, int64_t& size, uint32_t& crc);

// Keeps the file at `path` in the store under `keptName` before it is
// replaced: a hard link when the store shares its file system, else a copy
// with its date. The game's file is not touched. False, with `why`, when
// neither can be made.
bool KeepCopy(const std::string& logPath, const std::string& path, const std::string& keptName, std::string* why);

// The undo of an install that ended before its record reached the log
// (the run was killed or the log could not be written): deletes what it
// placed (when the file is still the one placed), puts back what it
// replaced, and removes the receipt.
void UndoUnrecordedInstall(const std::string& logPath, const std::string& gameRoot, const std::string& receiptPath,
                           const Receipt& receipt);

// For every install run of a process that is gone and whose staging folder
// (stagingRoot + pid) is still there: the receipt it wrote for an archive
// whose record is not in the log is undone. `logLines` is the log as it is
// now. Returns the archives undone.
std::vector<std::string> RecoverKilledInstalls(const std::string& logPath, const std::string& gameRoot,
                                               const std::string& stagingRoot,
                                               const std::vector<std::string>& logLines);
// Removes, with their kept files, the receipts whose record is no longer
// in the log (removed with its map, by hand, or by an uninstall that was
// cut short after the log was written), once the run that wrote them is
// gone. Returns how many went.
int RemoveVoidReceipts(const std::string& logPath, const std::vector<std::string>& logLines);
// Whether there is a staging folder of a run that is gone (cheap test).
bool HasKilledRuns(const std::string& stagingRoot);

// One kept file of the store, for the listing.
struct StoreItem {
  std::string keptName;
  int64_t size = 0;
  std::string archive;  // whose receipt keeps it; empty when none does
  std::string target;   // "System/UT2003.ini"
  bool targetMissing = false;
};
// Every file of the store with the receipt that keeps it.
std::vector<StoreItem> ListStore(const std::string& logPath, const std::string& gameRoot);

}  // namespace receipts
