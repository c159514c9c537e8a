/*
 * Keeps per-archive receipts as versioned line files beside the install log, plus a store of the
 * game files that installs replaced. Format and Parse are exact inverses: Save writes Format's
 * text and Load reads it back through Parse. PathOf and NewPathFor both walk the same numbered
 * candidate names, which come from a hash of the record's archive name and date. The recovery
 * functions compare each receipt's run id with the staging folders of runs that are gone, and
 * compare its record with the current log lines through SameArchive. The only shared state is the
 * g_writing flag.
 */
#include "log/Receipts.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "log/InstallLog.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/SettingsFile.h"

namespace receipts {
namespace {

// Parse checks the first line against this word followed by the version, so a foreign file and a
// file of another version are rejected with different reasons.
constexpr const char kMagic[] = "corvane-receipt";
// Every receipt name ends with this suffix, and the directory scans in RecoverKilledInstalls and
// RemoveVoidReceipts skip any name without it.
constexpr const char kSuffix[] = ".receipt";

// FateOf is the inverse of this mapping, so Format and Parse round-trip every fate; NotPlaced
// shares the fallback return with any value outside the enum.
const char* FateWord(Fate fate) {
  switch (fate) {
    case Fate::Placed: return "placed";
    case Fate::Replaced: return "replaced";
    case Fate::Kept: return "kept";
    case Fate::NotPlaced: break;
  }
  return "notplaced";
}

// The match is exact and case-sensitive, and any other word makes Parse reject the whole entry
// line as damaged.
std::optional<Fate> FateOf(const std::string& word) {
  if (word == "placed") return Fate::Placed;
  if (word == "replaced") return Fate::Replaced;
  if (word == "kept") return Fate::Kept;
  if (word == "notplaced") return Fate::NotPlaced;
  return std::nullopt;
}

// Accepts only an optional leading minus followed by digits: "-7" gives -7, while "", "-", "+5"
// and "12a" give nullopt, as does anything longer than 19 characters.
std::optional<long long> Number(const std::string& s) {
  if (s.empty() || s.size() > 19) return std::nullopt;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
  return std::atoll(s.c_str());
}

// Archive name and date of a record: fields 3 and 4.
std::string ArchiveKey(const std::string& record) {
  // A record with fewer than four fields gives an empty key, which SameArchive, PathOf and KeyName
  // all treat as meaning no archive.
  const std::vector<std::string> fields = installlog::SplitRecordFields(record);
  if (fields.size() < 4) return {};
  // The TAB keeps the two fields apart, so name "A" with date "BC" differs from "AB" with "C";
  // upper-casing makes the comparison ignore ASCII case.
  return text::AsciiUpper(fields[2] + '\t' + fields[3]);
}

std::string KeyName(const std::string& record) {
  // FNV-1a of the archive key: a name of plain characters whatever the
  // archive is called.
  uint64_t hash = 1469598103934665603ull;
  // Only the key is hashed, so records that differ in other fields (such as a renamed map) hash to
  // the same name; different archives that collide are told apart by the numeric suffix and by
  // PathOf's record check.
  for (unsigned char c : ArchiveKey(record)) hash = (hash ^ c) * 1099511628211ull;
  // Sixteen hex digits plus the terminating NUL.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

// For example, n = 1 gives "<key>.receipt" and n = 3 gives "<key>-3.receipt"; the callers raise n
// until a candidate no longer exists.
std::string CandidatePath(const std::string& logPath, const std::string& record, int n) {
  return FolderOf(logPath) + KeyName(record) + (n == 1 ? std::string() : "-" + std::to_string(n)) + kSuffix;
}

// The kept name read from a Replaced entry is later joined to the store folder; Parse treats a
// name that fails this test as damage.
bool IsSafeStoreName(const std::string& name) {
  return text::IsBareFileName(name) && name.find('\t') == std::string::npos;
}

}  // namespace

namespace {
// Starts on, and only the test hook turns it off; being atomic, the flag can be read from any
// thread without a data race.
std::atomic<bool> g_writing{true};
}  // namespace

bool WritingReceipts() { return g_writing; }
#ifdef CORVANE_TEST_HOOKS
void SetWritingReceipts(bool on) { g_writing = on; }
#endif

// Both the folder and the name must match, with letter case compared as text::SameText does.
bool Entry::SameTarget(const Entry& other) const {
  return text::SameText(folder, other.folder) && text::SameText(name, other.name);
}

// Writes exactly the lines Parse expects: the magic word and version, record, run, one line per
// entry, and an end line holding the entry count.
std::string Format(const Receipt& receipt) {
  std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  out += "record " + receipt.record + "\n";
  out += "run " + std::to_string(receipt.run) + "\n";
  for (const Entry& e : receipt.entries) {
    out += std::string("entry ") + FateWord(e.fate) + '\t' + e.folder + '\t' + e.name + '\t' + std::to_string(e.size) +
           '\t' + e.date;
    // Only Replaced entries carry the kept name, size and CRC, which gives 8 TAB fields after
    // "entry " instead of 5; Parse checks for exactly these counts.
    if (e.fate == Fate::Replaced)
      out += '\t' + e.kept + '\t' + std::to_string(e.keptSize) + '\t' + std::to_string(e.keptCrc);
    out += "\n";
  }
  out += "end " + std::to_string(receipt.entries.size()) + "\n";
  return out;
}

bool Parse(const std::string& text, Receipt& receipt, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // The output is reset first so that nothing from the caller's earlier value survives, although a
  // failed parse can leave it partly filled.
  receipt = Receipt{};
  std::vector<std::string> lines = text::Split(text, '\n');
  // A complete file ends in "\n", so splitting leaves an empty last piece, which is dropped; a
  // non-empty last piece means the final line was cut before its newline.
  if (lines.empty() || lines.back().empty()) {
    if (!lines.empty()) lines.pop_back();
  } else {
    return fail("it is cut short");
  }
  if (lines.empty() || lines[0].compare(0, sizeof kMagic - 1, kMagic) != 0) return fail("it is not a receipt");
  if (lines[0] != std::string(kMagic) + " " + std::to_string(kVersion))
    return fail("it was written by another version (" + lines[0] + ")");
  bool ended = false;
  bool haveRecord = false;
  // Lines after the first may come in any order: a repeated record or run line overwrites the
  // earlier one, and only entries accumulate.
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (ended) return fail("it goes on after its end");
    if (line.compare(0, 7, "record ") == 0) {
      receipt.record = line.substr(7);
      haveRecord = true;
    } else if (line.compare(0, 4, "run ") == 0) {
      const auto pid = Number(line.substr(4));
      if (!pid) return fail("line " + std::to_string(i + 1) + " is damaged");
      receipt.run = *pid;
    } else if (line.compare(0, 6, "entry ") == 0) {
      const std::vector<std::string> f = text::Split(line.substr(6), '\t');
      const auto fate = f.empty() ? std::nullopt : FateOf(f[0]);
      const bool replaced = fate && *fate == Fate::Replaced;
      // Only the fate, the field count and the size are checked here; the date is taken as it is.
      if (!fate || f.size() != (replaced ? 8u : 5u) || !Number(f[3]))
        return fail("line " + std::to_string(i + 1) + " is damaged");
      Entry e;
      e.fate = *fate;
      e.folder = f[1];
      e.name = f[2];
      e.size = *Number(f[3]);
      e.date = f[4];
      if (replaced) {
        const auto size = Number(f[6]);
        const auto crc = Number(f[7]);
        // The kept size and CRC must be numbers; the CRC is narrowed to 32 bits when stored.
        if (!size || !crc || !IsSafeStoreName(f[5])) return fail("line " + std::to_string(i + 1) + " is damaged");
        e.kept = f[5];
        e.keptSize = *size;
        e.keptCrc = static_cast<uint32_t>(*crc);
      }
      receipt.entries.push_back(std::move(e));
    } else if (line.compare(0, 4, "end ") == 0) {
      const auto count = Number(line.substr(4));
      // A count that differs from the entries read means the file lost entry lines, so it is
      // reported as cut short.
      if (!count || *count != static_cast<long long>(receipt.entries.size())) return fail("it is cut short");
      ended = true;
    } else {
      return fail("line " + std::to_string(i + 1) + " is damaged");
    }
  }
  // Both an end line and a record are required; a missing run line leaves run at 0.
  if (!ended) return fail("it is cut short");
  if (!haveRecord) return fail("it names no record");
  return true;
}

// For example, ".../Install.log" gives ".../Receipts/Install/": the extension is cut from the file
// name and the name is placed under Receipts.
std::string FolderOf(const std::string& logPath) {
  std::string stem = text::ExtractFileName(logPath);
  const std::string ext = text::ExtractFileExt(stem);
  stem.resize(stem.size() - ext.size());
  return text::ExtractFilePath(logPath) + "Receipts/" + stem + "/";
}

std::string StoreOf(const std::string& logPath) { return FolderOf(logPath) + "Kept/"; }

bool SameArchive(const std::string& recordA, const std::string& recordB) {
  const std::string a = ArchiveKey(recordA);
  // An empty key never matches, so two records without enough fields never count as the same
  // archive.
  return !a.empty() && a == ArchiveKey(recordB);
}

// Candidates are tried in order; an exact record match wins at once, otherwise the result is the
// first candidate of the same archive, or empty.
std::string PathOf(const std::string& logPath, const std::string& record) {
  if (ArchiveKey(record).empty()) return {};
  std::string sameArchive;
  for (int n = 1;; ++n) {
    const std::string path = CandidatePath(logPath, record, n);
    // The walk stops at the first number that has no file.
    if (!files::FileExists(path)) break;
    std::string text;
    try {
      text = files::ReadWholeFile(path);
    } catch (const files::FileError&) {
      // An unreadable candidate is skipped, and the search goes on to the next number.
      continue;
    }
    // Only the record line is needed to tell receipts apart.
    const size_t start = text.find("\nrecord ");
    if (start == std::string::npos) {
      // A candidate without a record line is still kept as a fallback, so that Load on it later
      // reports the damage.
      if (sameArchive.empty()) sameArchive = path;  // damaged: its reader says so
      continue;
    }
    const size_t end = text.find('\n', start + 1);
    // The 8 is the length of "\nrecord ", so held is the rest of that line, or the rest of the
    // text when no newline follows.
    const std::string held = text.substr(start + 8, end == std::string::npos ? std::string::npos : end - start - 8);
    if (text::AsciiUpper(held) == text::AsciiUpper(record)) return path;
    if (sameArchive.empty() && SameArchive(held, record)) sameArchive = path;
  }
  return sameArchive;
}

// Returns the first free number: if "<key>.receipt" and "<key>-2.receipt" exist, the result is
// "<key>-3.receipt".
std::string NewPathFor(const std::string& logPath, const std::string& record) {
  for (int n = 1;; ++n) {
    const std::string path = CandidatePath(logPath, record, n);
    if (!files::FileExists(path)) return path;
  }
}

std::optional<Receipt> Load(const std::string& path, std::string* why) {
  std::string text;
  try {
    text = files::ReadWholeFile(path);
  } catch (const files::FileError& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
  Receipt r;
  if (!Parse(text, r, why)) return std::nullopt;
  return r;
}

// The folders are created before the atomic write, so the first receipt of a log can create its
// own folder.
void Save(const std::string& path, const Receipt& receipt) {
  files::ForceDirectories(text::ExtractFilePath(path));
  files::WriteFileAtomic(path, Format(receipt));
}

bool Checksum(const std::string& path, int64_t& size, uint32_t& crc) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // crc32 called with a null buffer returns the starting value for a new checksum.
  uLong sum = ::crc32(0L, Z_NULL, 0);
  int64_t total = 0;
  // A 64 KiB buffer is allocated once per thread and reused by every later call on that thread.
  static thread_local std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is simply retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    sum = ::crc32(sum, buffer.data(), static_cast<uInt>(n));
    total += n;
  }
  ::close(fd);
  // The outputs are written only on success, so a failed call leaves the caller's values
  // unchanged.
  size = total;
  crc = static_cast<uint32_t>(sum);
  return true;
}

bool KeepCopy(const std::string& logPath, const std::string& path, const std::string& keptName, std::string* why) {
  const std::string store = StoreOf(logPath);
  const std::string kept = store + keptName;
  if (!files::ForceDirectories(store)) {
    if (why) *why = "the store " + store + " cannot be made";
    return false;
  }
  // The name is freed first because link cannot create a name that already exists.
  if (files::FileExists(kept)) files::DeleteFile(kept);  // a leftover of a killed run
  // When a test injects a copy fault, this returns the same failure as a real copy would.
  if (files::FaultInjected(files::FileOp::Copy, kept)) {
    if (why) *why = "the file it replaces cannot be kept in " + store;
    return false;
  }
  files::StoppingPoint();
  if (::link(path.c_str(), kept.c_str()) == 0) return true;
  const int error = errno;
  // Only cross-device, permission and link-count errors fall back to a copy; any other link error
  // fails at once.
  if ((error == EXDEV || error == EPERM || error == EMLINK) && files::CopyFile(path, kept, true)) return true;
  // Uses the link's own error, saved before the copy attempt could change errno.
  if (why) *why = "the file it replaces cannot be kept in " + store + ": " + std::strerror(error);
  return false;
}

void UndoUnrecordedInstall(const std::string& logPath, const std::string& gameRoot, const std::string& receiptPath,
                           const Receipt& receipt) {
  const std::string store = StoreOf(logPath);
  for (const Entry& e : receipt.entries) {
    const std::string folder = GameFileFolder(gameRoot, e.folder, e.name);
    // Entries whose folder cannot be resolved in the game, or whose name is not bare, are skipped.
    if (folder.empty() || !text::IsBareFileName(e.name)) continue;
    const std::string target = folder + e.name;
    if (e.fate == Fate::Placed) {
      // Only the file this run put there goes.
      const std::optional<files::FileStat> st = files::StatFile(target);
      // The file is deleted only if both its size and its date still match what the run placed, so
      // a file changed since is left alone.
      if (st && st->size == e.size && installlog::FileDateText(target) == e.date) files::DeleteFile(target);
    } else if (e.fate == Fate::Replaced && !e.kept.empty() && files::FileExists(store + e.kept)) {
      // Renaming a second name of the game's own file over it (killed
      // before the replacement) changes nothing; the name then goes.
      files::ReplaceFile(store + e.kept, target);
      // If the store name is still there after ReplaceFile, it is deleted anyway.
      if (files::FileExists(store + e.kept)) files::DeleteFile(store + e.kept);
    }
  }
  // The receipt is removed even when some entries were skipped.
  files::DeleteFile(receiptPath);
}

bool HasKilledRuns(const std::string& stagingRoot) {
  for (const files::DirEntry& d : files::ListDirectory(stagingRoot)) {
    const auto pid = Number(d.name);
    // Staging folders are named by a decimal process id; the current process and live processes
    // are excluded.
    if (d.isFolder && pid && *pid > 0 && *pid != ::getpid() && files::ProcessGone(*pid)) return true;
  }
  return false;
}

std::vector<std::string> RecoverKilledInstalls(const std::string& logPath, const std::string& gameRoot,
                                               const std::string& stagingRoot,
                                               const std::vector<std::string>& logLines) {
  std::vector<std::string> undone;
  const std::string folder = FolderOf(logPath);
  // Leftover temporary files are removed before anything is listed, even when no run turns out to
  // be killed.
  files::RemoveLeftoverTempFiles(folder);
  files::RemoveLeftoverTempFiles(StoreOf(logPath));
  std::set<long long> killed;
  for (const files::DirEntry& d : files::ListDirectory(stagingRoot)) {
    const auto pid = Number(d.name);
    if (d.isFolder && pid && *pid > 0 && *pid != ::getpid() && files::ProcessGone(*pid)) killed.insert(*pid);
  }
  // Without a killed run or a game root there is nothing to undo.
  if (killed.empty() || gameRoot.empty()) return undone;
  for (const files::DirEntry& d : files::ListDirectory(folder)) {
    if (d.isFolder || d.name.size() <= sizeof kSuffix - 1 ||
        d.name.compare(d.name.size() - (sizeof kSuffix - 1), std::string::npos, kSuffix) != 0)
      continue;
    const std::optional<Receipt> r = Load(folder + d.name);
    // Receipts that fail to load, and receipts written by runs not found killed, are left in
    // place.
    if (!r || killed.count(r->run) == 0) continue;
    bool recorded = false;
    // A receipt whose archive name and date appear in any log line belongs to a recorded install
    // and stays.
    for (const std::string& line : logLines)
      if (SameArchive(line, r->record)) recorded = true;
    if (recorded) continue;
    UndoUnrecordedInstall(logPath, gameRoot, folder + d.name, *r);
    undone.push_back(installlog::RecordArchiveName(r->record));
  }
  return undone;
}

int RemoveVoidReceipts(const std::string& logPath, const std::vector<std::string>& logLines) {
  const std::string folder = FolderOf(logPath);
  int removed = 0;
  for (const files::DirEntry& d : files::ListDirectory(folder)) {
    if (d.isFolder || d.name.size() <= sizeof kSuffix - 1 ||
        d.name.compare(d.name.size() - (sizeof kSuffix - 1), std::string::npos, kSuffix) != 0)
      continue;
    const std::optional<Receipt> r = Load(folder + d.name);
    // Receipts of this process and of runs still alive are kept, since such a run may not have
    // written its log record yet.
    if (!r || r->run == ::getpid() || !files::ProcessGone(r->run)) continue;
    bool recorded = false;
    for (const std::string& line : logLines)
      if (SameArchive(line, r->record)) recorded = true;
    if (recorded) continue;
    for (const Entry& e : r->entries)
      if (!e.kept.empty() && files::FileExists(StoreOf(logPath) + e.kept)) files::DeleteFile(StoreOf(logPath) + e.kept);
    files::DeleteFile(folder + d.name);
    ++removed;
  }
  return removed;
}

std::vector<StoreItem> ListStore(const std::string& logPath, const std::string& gameRoot) {
  const std::string folder = FolderOf(logPath);
  const std::string store = StoreOf(logPath);
  // Which receipt keeps which store file.
  std::vector<std::pair<Receipt, Entry>> owners;
  // Every non-folder in the receipts folder is tried with Load, and files that do not parse are
  // skipped.
  for (const files::DirEntry& d : files::ListDirectory(folder)) {
    if (d.isFolder) continue;
    const std::optional<Receipt> r = Load(folder + d.name);
    if (!r) continue;
    for (const Entry& e : r->entries)
      if (e.fate == Fate::Replaced) owners.emplace_back(*r, e);
  }
  std::vector<StoreItem> items;
  for (const files::DirEntry& d : files::ListDirectory(store)) {
    // Temporary leftovers in the store are not listed.
    if (d.isFolder || files::IsLeftoverTempName(d.name)) continue;
    StoreItem item;
    item.keptName = d.name;
    item.size = d.size;
    // There is no break, so when several receipts name the same kept file, the last one in listing
    // order fills the item.
    for (const auto& [receipt, entry] : owners) {
      if (entry.kept != d.name) continue;
      item.archive = installlog::RecordArchiveName(receipt.record);
      item.target = entry.Target();
      const std::string target = GameFileFolder(gameRoot, entry.folder, entry.name);
      item.targetMissing = target.empty() || !files::FileExists(target + entry.name);
    }
    // A store file that no receipt names is still listed, with an empty archive and target.
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace receipts
