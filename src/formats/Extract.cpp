// Flat extraction, one loop for every format: what the listing decides is
// decided first, for every entry, before any data is read (bare names,
// control characters, links, encryption, methods, the files already
// there); then the backend reads the archive once, in its own order, and
// each wanted entry is staged beside its target, its size checked against
// the listing, dated and renamed into place. A member stored as a redirect
// file (.uz2, .uz) is read whole, unpacked within the codecs' bound, and
// what it holds is written instead, under the name the listing gave it.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "formats/ArchiveBackend.h"
#include "formats/StagedFile.h"
#include "formats/ZipBuilder.h"
#include "formats/redirect/Limits.h"
#include "platform/Files.h"

namespace zip {
namespace {

constexpr size_t kBufferSize = 1 << 20;

}  // namespace

int ZipBuilder::Extract() { return Extract({}); }

int ZipBuilder::Extract(const std::vector<bool>& selection) {
  results_.assign(entries_.size(), EntryResult{false, "The archive cannot be read", 0});
  if (Unattended) Message(kMsgUnattendedWarning, "Warning - Unattended Extract: possible not all files extracted");
  if (entries_.empty() || !backend_) return 0;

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
    if (entry.SetupFile) {
      result.reason = "The package's own setup file is never installed";
      continue;
    }
    int code = 0;
    const std::string refusal = RefusalOf(entry, code);
    if (!refusal.empty()) {
      fail(k, {code, refusal, {}});
      continue;
    }
    const std::string target = ExtrBaseDir + entry.BareFileName();
    if (!(ExtrOptions & ExtrOverWrite) && files::FileExists(target)) {
      result.reason = "A file of that name is there already";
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
  std::unique_ptr<char[]> buffer;
  std::vector<bool> visited(entries_.size(), false);
  int written = 0;
  const ArchiveBackend::Outcome outcome = backend_->Stream(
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
        const bool packed = entry.Packed();
        if (packed && entry.UncompressedSize > redirect::kDefaultOutputCap) {
          fail(k, {kMsgEntryDamaged, "Not unpacked (larger than any game package)", {}});
          return;
        }
        std::string packedBytes;
        uint64_t total = 0;
        bool writeFailed = false;
        ReadFailure failure;
        const int64_t copied = packed ? MemberData::kCannotCopy : data.CopyTo(staged.Fd(), failure);
        if (copied == -1) {
          if (failure.code == kMsgEntryWriteFailed) {
            failWrite(k, errno);
          } else {
            fail(k, failure);
          }
          return;
        }
        if (copied >= 0) total = static_cast<uint64_t>(copied);
        if (copied == MemberData::kCannotCopy && !buffer) buffer.reset(new char[kBufferSize]);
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
          if (packed) {
            packedBytes.append(buffer.get(), static_cast<size_t>(n));
            continue;
          }
          if (!WriteAll(staged.Fd(), buffer.get(), static_cast<size_t>(n))) {
            writeFailed = true;
            break;
          }
          // A kill here leaves a partial file in the staging folder.
          files::StoppingPoint();
        }
        if (!writeFailed && total != entry.UncompressedSize) {
          fail(k, {kMsgEntryDamaged, "Damaged entry (size does not match)", {}});
          return;
        }
        uint64_t unpackedSize = 0;
        if (packed) {
          std::string content, error;
          if (!UnpackRedirectFile(BareEntryName(entry.PackedName), packedBytes, content, error,
                                  redirect::kDefaultOutputCap)) {
            fail(k, {kMsgEntryDamaged, "Not unpacked (" + error + ")", {}});
            return;
          }
          packedBytes = std::string();
          unpackedSize = content.size();
          writeFailed = !WriteAll(staged.Fd(), content.data(), content.size());
          files::StoppingPoint();
        }
        if (writeFailed || !staged.Close()) {
          failWrite(k, errno);
          return;
        }
        if (!files::SetFileTime(staged.Path(), dates::ToUnixTime(entry.DateTime())) ||
            !staged.MoveTo(ExtrBaseDir + entry.BareFileName())) {
          fail(k, {kMsgEntryWriteFailed, "Unable to write the file", {}});
          return;
        }
        result.written = true;
        ++written;
        if (packed) entries_[k].UncompressedSize = unpackedSize;
      },
      true);

  // One message for the archive, not one for each file it took along.
  auto archiveMessage = [&](const ReadFailure& failure) {
    Message(failure.code,
            failure.message.empty() ? failure.what + ": " + BareEntryName(zipFileName_) : failure.message);
  };
  if (!outcome.readThrough) {
    bool lost = false;
    for (size_t k = 0; k < entries_.size(); ++k) {
      if (!wanted[k] || visited[k]) continue;
      results_[k].reason = outcome.failure.what;
      lost = true;
    }
    if (lost) archiveMessage(outcome.failure);
  }
  if (outcome.wholeArchiveFailed) {
    // The data cannot be trusted: nothing extracted from it stays.
    for (size_t k = 0; k < entries_.size(); ++k) {
      if (!results_[k].written) continue;
      files::DeleteFile(ExtrBaseDir + entries_[k].BareFileName());
      results_[k] = EntryResult{false, outcome.failure.what, 0};
    }
    written = 0;
    archiveMessage(outcome.failure);
  }
  return written;
}

}  // namespace zip
