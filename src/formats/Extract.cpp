// Listing and flat extraction for the formats read through a backend, with
// the same rules as ZIP entries: bare names only, links never written, each
// file staged beside its target and renamed into place, sizes checked.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "formats/ArchiveBackend.h"
#include "formats/StagedFile.h"
#include "formats/ZipBuilder.h"
#include "platform/Files.h"

namespace zip {
namespace {

constexpr size_t kBufferSize = 1 << 20;

int64_t FileTimeOf(const std::string& path) {
  const auto stat = files::StatFile(path);
  return stat ? stat->mtimeSec : 0;
}

}  // namespace

std::unique_ptr<ArchiveBackend> MakeBackend(ArchiveFormat format, const std::string& path, int64_t fallbackTime) {
  switch (format) {
    case ArchiveFormat::Package: return MakePackageBackend(path, fallbackTime);
    case ArchiveFormat::SevenZip:
    case ArchiveFormat::Rar: return MakeLibarchiveBackend(format, path, fallbackTime);
    default: return nullptr;
  }
}

void ZipBuilder::ListWithBackend() {
  auto backend = MakeBackend(format_, zipFileName_, FileTimeOf(zipFileName_));
  std::vector<BackendMember> members;
  std::string error;
  if (!backend || !backend->List(members, error)) {
    Message(kMsgArchiveUnreadable, "Unable to read the archive: " + error);
    return;
  }
  listed_ = true;
  entries_.reserve(members.size());
  for (BackendMember& member : members) {
    if (member.overlapping) overlapping_.push_back(static_cast<int>(entries_.size()));
    entries_.push_back(std::move(member.entry));
  }
}

int ZipBuilder::ExtractWithBackend(const std::vector<bool>& selection) {
  results_.assign(entries_.size(), EntryResult{false, "The archive cannot be read", 0});
  if (Unattended) Message(kMsgUnattendedWarning, "Warning - Unattended Extract: possible not all files extracted");
  if (entries_.empty()) return 0;
  auto backend = MakeBackend(format_, zipFileName_, FileTimeOf(zipFileName_));
  if (!backend) return 0;

  auto fail = [&](size_t k, const ReadFailure& failure) {
    EntryResult& result = results_[k];
    if (result.reason.empty()) result.reason = failure.what;
    Message(failure.code, failure.what + ": " + entries_[k].FileName);
  };
  // A write failure keeps the system's reason and the folder written to.
  auto failWrite = [&](size_t k, int systemError) {
    EntryResult& result = results_[k];
    result.systemError = systemError;
    result.reason = std::string(std::strerror(systemError)) + " (" + ExtrBaseDir + ")";
    fail(k, {kMsgEntryWriteFailed, "Unable to write the file (" + result.reason + ")"});
  };

  // What can be decided from the listing is decided before any data is read.
  std::vector<bool> wanted(entries_.size(), false);
  for (size_t k = 0; k < entries_.size(); ++k) {
    const ZipDirEntry& entry = entries_[k];
    EntryResult& result = results_[k];
    result.reason.clear();
    const std::string bare = entry.BareFileName();
    if (entry.SetupFile) {
      result.reason = "The package's own setup file is never installed";
      continue;
    }
    if (bare.empty() || bare == "." || bare == ".." || bare.find('\0') != std::string::npos) {
      fail(k, {kMsgBadEntryName, "Entry without a usable file name skipped"});
      continue;
    }
    const std::string target = ExtrBaseDir + bare;
    if (!(ExtrOptions & ExtrOverWrite) && files::FileExists(target)) {
      result.reason = "A file of that name is there already";
      continue;
    }
    if (entry.SymbolicLink) {
      fail(k, {kMsgEntryIsLink, "Symbolic link skipped"});
      continue;
    }
    if (entry.Encrypted) {
      fail(k, {kMsgEntryEncrypted, "Encrypted entry skipped"});
      continue;
    }
    if (!selection.empty() && (k >= selection.size() || !selection[k])) {
      result.reason = "Not extracted";
      continue;
    }
    if (files::FaultInjected(files::FileOp::Write, target)) {
      failWrite(k, files::InjectedErrno());
      continue;
    }
    wanted[k] = true;
    result.reason = "The archive cannot be read";
  }

  // With nothing to extract the archive is not read again.
  if (std::none_of(wanted.begin(), wanted.end(), [](bool w) { return w; })) return 0;
  std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  std::vector<bool> visited(entries_.size(), false);
  int written = 0;
  const ArchiveBackend::Outcome outcome = backend->Stream(
      wanted,
      [&](size_t k, MemberData& data) {
        visited[k] = true;
        const ZipDirEntry& entry = entries_[k];
        EntryResult& result = results_[k];
        result.reason.clear();
        StagedFile staged(ExtrBaseDir);
        if (!staged.IsOpen()) {
          failWrite(k, errno);
          return;
        }
        uint64_t total = 0;
        bool writeFailed = false;
        ReadFailure failure;
        const int64_t copied = data.CopyTo(staged.Fd(), failure);
        if (copied == -1) {
          if (failure.code == kMsgEntryWriteFailed) {
            failWrite(k, errno);
          } else {
            fail(k, failure);
          }
          return;
        }
        if (copied >= 0) total = static_cast<uint64_t>(copied);
        while (copied == MemberData::kCannotCopy) {
          const int64_t n = data.Read(buffer.get(), kBufferSize, failure);
          if (n < 0) {
            fail(k, failure);
            return;
          }
          if (n == 0) break;
          total += static_cast<uint64_t>(n);
          // More than the listing declares is a bomb or a damaged entry.
          if (total > entry.UncompressedSize) break;
          if (!WriteAll(staged.Fd(), buffer.get(), static_cast<size_t>(n))) {
            writeFailed = true;
            break;
          }
          // A kill here leaves a partial file in the staging folder.
          files::StoppingPoint();
        }
        if (!writeFailed && total != entry.UncompressedSize) {
          fail(k, {kMsgEntryDamaged, "Damaged entry (size does not match)"});
          return;
        }
        if (writeFailed || !staged.Close()) {
          failWrite(k, errno);
          return;
        }
        if (!files::SetFileTime(staged.Path(), dates::ToUnixTime(entry.DateTime())) ||
            !staged.MoveTo(ExtrBaseDir + entry.BareFileName())) {
          fail(k, {kMsgEntryWriteFailed, "Unable to write the file"});
          return;
        }
        result.written = true;
        ++written;
      },
      true);

  // One message for the archive, not one for each file it took along.
  const std::string archiveName = BareEntryName(zipFileName_);
  if (!outcome.readThrough) {
    bool lost = false;
    for (size_t k = 0; k < entries_.size(); ++k) {
      if (!wanted[k] || visited[k]) continue;
      results_[k].reason = outcome.failure.what;
      lost = true;
    }
    if (lost) Message(outcome.failure.code, outcome.failure.what + ": " + archiveName);
  }
  if (outcome.wholeArchiveFailed) {
    // The data cannot be trusted: nothing extracted from it stays.
    for (size_t k = 0; k < entries_.size(); ++k) {
      if (!results_[k].written) continue;
      files::DeleteFile(ExtrBaseDir + entries_[k].BareFileName());
      results_[k] = EntryResult{false, outcome.failure.what, 0};
    }
    written = 0;
    Message(outcome.failure.code, outcome.failure.what + ": " + archiveName);
  }
  return written;
}

bool ZipBuilder::ReadEntryWithBackend(int index, uint64_t limit, std::string& out) const {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
  const size_t at = static_cast<size_t>(index);
  const ZipDirEntry& entry = entries_[at];
  if (entry.SymbolicLink || entry.Encrypted || entry.UncompressedSize > limit) return false;
  auto backend = MakeBackend(format_, zipFileName_, FileTimeOf(zipFileName_));
  if (!backend) return false;
  std::vector<bool> wanted(entries_.size(), false);
  wanted[at] = true;
  bool ok = false;
  const ArchiveBackend::Outcome outcome = backend->Stream(
      wanted,
      [&](size_t, MemberData& data) {
        out.resize(static_cast<size_t>(entry.UncompressedSize));
        uint64_t total = 0;
        ReadFailure failure;
        // One byte more than the entry claims: data longer than its size is damage.
        char probe;
        for (;;) {
          const bool full = total == entry.UncompressedSize;
          const int64_t n =
              full ? data.Read(&probe, 1, failure) : data.Read(&out[total], entry.UncompressedSize - total, failure);
          if (n < 0 || (full && n > 0)) return;
          if (n == 0) break;
          total += static_cast<uint64_t>(n);
        }
        ok = total == entry.UncompressedSize;
      },
      false);
  if (!ok || !outcome.readThrough) out.clear();
  return ok && outcome.readThrough;
}

}  // namespace zip
