// The component over 7-Zip and RAR archives and installer packages: the
// rules of ZIP entries hold for every format (bare names only, no links
// written, encrypted and damaged members reported, nothing written outside
// the extraction folder), and the archive test goes by extension and
// signature.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/ZipBuilder.h"
#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/UzFile.h"
#include "platform/Files.h"
#include "support/FormatFixtures.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"

using formatfixture::Kind;
using formatfixture::Member;

namespace {

constexpr int64_t kTime = 1041500000;

// Extracts the archive into <root>/out/ and keeps the messages.
struct Extraction {
  TempDir root;
  zip::ZipBuilder zip;
  std::vector<int> codes;
  int written = 0;
  bool accepted = false;

  Extraction(Kind kind, const std::string& bytes) {
    const std::string path = root / ("archive" + formatfixture::ExtensionOf(kind));
    WriteFile(path, bytes);
    files::ForceDirectories(root / "out/");
    zip.OnMessage = [this](int code, const std::string&) {
      if (code != zip::kMsgUnattendedWarning) codes.push_back(code);
    };
    zip.ExtrBaseDir = root / "out/";
    accepted = zip.IsZipSFX(path) == zip::ArchiveTestResult::Accepted;
    if (!accepted) return;
    zip.SetZipFileName(path);
    written = zip.Extract();
  }
  // Every path under the root, the archive left out.
  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root.Path())) {
      const std::string name = e.path().string().substr(root.Path().size());
      if (name.rfind("archive", 0) != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(ArchiveFormats, NamesAreReducedAndLinksNeverWritten) {
  for (Kind kind : {Kind::SevenZip, Kind::Rar4, Kind::Rar5}) {
    SCOPED_TRACE(formatfixture::KindName(kind));
    Extraction x(kind, formatfixture::ArchiveBytes(kind,
                                                   {{"../../evil.utx", "evil"},
                                                    {"/abs/root.int", "root"},
                                                    {"Maps/DM-Fine.ut2", "fine"},
                                                    {"link.u", "/etc/passwd", true}},
                                                   kTime));
    EXPECT_EQ(x.Tree(), (Names{"out", "out/DM-Fine.ut2", "out/evil.utx", "out/root.int"}));
    EXPECT_EQ(ReadFile(x.root / "out/evil.utx"), "evil");
    EXPECT_EQ(x.written, 3);
    EXPECT_EQ(x.codes, std::vector<int>{zip::kMsgEntryIsLink});
    ASSERT_EQ(x.zip.Count(), 4);
    EXPECT_TRUE(x.zip.DirEntry(3).SymbolicLink);
    EXPECT_EQ(files::StatFile(x.root / "out/DM-Fine.ut2")->mtimeSec, kTime);
  }
}

TEST(ArchiveFormats, DamagedAndEncryptedMembersAreReportedAndNotWritten) {
  struct Case {
    Kind kind;
    Member bad;
    int code;
  } cases[] = {
      {Kind::Rar4, {"Bad.utx", "bad data", false, false, true}, zip::kMsgEntryBadCrc},
      {Kind::Rar5, {"Bad.utx", "bad data", false, false, true}, zip::kMsgEntryBadCrc},
      {Kind::Rar4, {"Bad.utx", "secret", false, true, false}, zip::kMsgEntryEncrypted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(formatfixture::KindName(c.kind) + " " + std::to_string(c.code));
    Extraction x(c.kind, formatfixture::ArchiveBytes(c.kind, {c.bad, {"Good.utx", "good"}}, kTime));
    EXPECT_EQ(x.Tree(), (Names{"out", "out/Good.utx"}));
    EXPECT_EQ(x.codes, std::vector<int>{c.code});
    EXPECT_FALSE(x.zip.Result(0).written);
    EXPECT_TRUE(x.zip.Result(1).written);
  }
}

TEST(ArchiveFormats, DamagedOrCutArchivesWriteNothingUntrue) {
  const std::string data(20000, 'm');
  for (Kind kind : formatfixture::AllKinds()) {
    const std::string whole = formatfixture::ArchiveBytes(kind, {{"DM-Map.ut2", data}, {"Tex.utx", "texture"}}, kTime);
    // A spoilt byte in the middle of the data, and the archive cut short.
    std::string spoilt = whole;
    spoilt[whole.size() / 2] ^= 0x55;
    for (const std::string& bytes : {spoilt, whole.substr(0, whole.size() * 2 / 3)}) {
      SCOPED_TRACE(formatfixture::KindName(kind) + (bytes.size() == whole.size() ? " spoilt" : " cut"));
      Extraction x(kind, bytes);
      // Refused by the archive test, or reported.
      EXPECT_TRUE(!x.accepted || !x.codes.empty());
      for (const std::string& name : x.Tree()) {
        if (name == "out") continue;
        const std::string content = ReadFile(x.root / name);
        EXPECT_TRUE(content == data || content == "texture") << name;
      }
    }
  }
}

TEST(ArchiveFormats, TheArchiveTestGoesBySignature) {
  TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"e.7z", "7z but not the rest of the signature"},
      {"f.rar", "Rar! and then text"},
      {"g.ut2mod", "a text file"},
      {"i.ut4mod", "a text file"},
      {"h.7z", ""},
      // A .uz2 has no signature: its first chunk's header stands for one.
      {"j.ut2.uz2", ""},
      {"k.ut2.uz2", std::string("\0\0\0\0\x05\0\0\0\x78\x9C", 10)},
      {"l.ut2.uz2", std::string("\x0D\0\0\0\x05\0\0\0\x78\x9D", 10)},
      {".uz2", redirect::CompressChunked("hello", 1)},  // holds a file without a name
      {"m.unr.uz", std::string("\x39\x30\0\0\x06DM-m\0", 10)},
  };
  for (const auto& c : cases) {
    WriteFile(dir / c.name, c.bytes);
    zip::ZipBuilder component;
    EXPECT_EQ(component.IsZipSFX(dir / c.name), zip::ArchiveTestResult::Refused) << c.name;
  }
}

// The extension names the format and the content must be of it: an archive
// of one format named as another is refused like a text file named .zip,
// and is not listed either.
TEST(ArchiveFormats, TheArchiveTestGoesByExtensionAndContent) {
  const std::string zipBytes = zipfixture::MakeZip({{"a.u", "a"}});
  const struct {
    const char* content;
    std::string bytes;
    std::vector<std::string> extensions;  // the ones that accept it
  } contents[] = {
      {"ZIP", zipBytes, {".zip", ".exe", ".ZIP"}},
      {"self-extracting ZIP", std::string("MZ\x90\0", 4) + std::string(3000, 'x') + zipBytes, {".zip", ".exe", ".ZIP"}},
      {"7-Zip", formatfixture::ArchiveBytes(Kind::SevenZip, {{"a.u", "a"}}, kTime), {".7z"}},
      {"RAR 4", formatfixture::ArchiveBytes(Kind::Rar4, {{"a.u", "a"}}, kTime), {".rar"}},
      {"RAR 5", formatfixture::ArchiveBytes(Kind::Rar5, {{"a.u", "a"}}, kTime), {".rar"}},
      {"package",
       formatfixture::ArchiveBytes(Kind::Package, {{"a.u", "a"}}, kTime),
       {".umod", ".ut2mod", ".ut4mod", ".UMOD"}},
      // A redirect file is an archive of the package it holds, named
      // after the redirect file: "archive" here.
      {"uz2", redirect::CompressChunked(std::string("\xC1\x83\x2A\x9E package", 12), 1), {".uz2", ".UZ2"}},
      {"uz", redirect::EncodeUz(std::string("\xC1\x83\x2A\x9E package", 12), "archive"), {".uz", ".UZ"}},
      {"text", "This is just a text file\r\n", {}},
  };
  const char* extensions[] = {".zip",    ".ZIP", ".exe", ".7z", ".rar", ".umod", ".UMOD", ".ut2mod",
                              ".ut4mod", ".uz2", ".UZ2", ".uz", ".UZ",  ".txt",  ""};
  TempDir dir;
  for (const auto& c : contents) {
    for (const std::string ext : extensions) {
      SCOPED_TRACE(std::string(c.content) + " named " + ext);
      const std::string path = dir / ("archive" + ext);
      WriteFile(path, c.bytes);
      const bool expected = std::find(c.extensions.begin(), c.extensions.end(), ext) != c.extensions.end();
      zip::ZipBuilder component;
      EXPECT_EQ(component.IsZipSFX(path),
                expected ? zip::ArchiveTestResult::Accepted : zip::ArchiveTestResult::Refused);
      component.SetZipFileName(path);
      EXPECT_EQ(component.Listed(), expected);
      std::filesystem::remove(path);
    }
  }
}

// A name with a control character is never written, whatever the format:
// a NUL would end the name the file system is given, a TAB or a line break
// would land in the install log's lines.
TEST(ArchiveFormats, NamesWithControlCharactersAreNeverWritten) {
  const std::vector<Member> members = {
      {"Bell\aName.utx", "bell"}, {"Tab\tName.utx", "tab"}, {"Del\x7FName.utx", "del"}, {"Fine.utx", "fine"}};
  std::vector<std::pair<std::string, std::string>> archives;  // extension, bytes
  for (Kind kind : {Kind::SevenZip, Kind::Rar4, Kind::Rar5})
    archives.emplace_back(formatfixture::ExtensionOf(kind), formatfixture::ArchiveBytes(kind, members, kTime));
  std::vector<zipfixture::Item> items;
  for (const Member& m : members) items.push_back({m.name, m.data});
  archives.emplace_back(".zip", zipfixture::MakeZip(items));
  for (const auto& [ext, bytes] : archives) {
    SCOPED_TRACE(ext);
    TempDir root;
    WriteFile(root / ("archive" + ext), bytes);
    files::ForceDirectories(root / "out/");
    zip::ZipBuilder component;
    std::vector<int> codes;
    component.OnMessage = [&](int code, const std::string&) {
      if (code != zip::kMsgUnattendedWarning) codes.push_back(code);
    };
    component.ExtrBaseDir = root / "out/";
    component.SetZipFileName(root / ("archive" + ext));
    ASSERT_EQ(component.Count(), 4);
    EXPECT_EQ(component.Extract(), 1);
    EXPECT_EQ(codes, std::vector<int>(3, zip::kMsgBadEntryName));
    EXPECT_EQ(FolderNames(root / "out/"), std::vector<std::string>{"Fine.utx"});
  }
}

// What the listing shows of each member's sizes: a RAR member's packed size
// from its header; none for a 7-Zip member, which the archive does not tell.
TEST(ArchiveFormats, PackedSizesAreTheArchivesOwn) {
  for (Kind kind : formatfixture::AllKinds()) {
    SCOPED_TRACE(formatfixture::KindName(kind));
    TempDir root;
    const std::string path = root / ("archive" + formatfixture::ExtensionOf(kind));
    Member member{"Tex.utx", std::string(300, 't')};
    const bool rar = kind == Kind::Rar4 || kind == Kind::Rar5;
    if (rar) member.unpackedSize = 1200;
    formatfixture::WriteArchive(kind, path, {member}, kTime);
    zip::ZipBuilder component;
    component.SetZipFileName(path);
    ASSERT_EQ(component.Count(), 1);
    const zip::ZipDirEntry& entry = component.DirEntry(0);
    EXPECT_EQ(entry.UncompressedSize, rar ? 1200u : 300u);
    EXPECT_EQ(entry.CompressedSizeKnown, kind != Kind::SevenZip);
    EXPECT_EQ(entry.CompressedSize, entry.CompressedSizeKnown ? 300u : 0u);
  }
}

// The run extracts only the entries its plan places: the others are never
// read, whatever the format.
TEST(ArchiveFormats, OnlyTheSelectedEntriesAreExtracted) {
  for (Kind kind : formatfixture::AllKinds()) {
    SCOPED_TRACE(formatfixture::KindName(kind));
    TempDir root;
    const std::string path = root / ("archive" + formatfixture::ExtensionOf(kind));
    formatfixture::WriteArchive(kind, path, {{"Kept.utx", "kept"}, {"Placed.utx", "placed"}, {"Also.uax", "also"}},
                                kTime);
    files::ForceDirectories(root / "out/");
    zip::ZipBuilder component;
    component.ExtrBaseDir = root / "out/";
    component.SetZipFileName(path);
    ASSERT_EQ(component.Count(), 3);
    EXPECT_EQ(component.Extract({false, true, false}), 1);
    EXPECT_FALSE(files::FileExists(root / "out/Kept.utx"));
    EXPECT_EQ(ReadFile(root / "out/Placed.utx"), "placed");
    EXPECT_FALSE(files::FileExists(root / "out/Also.uax"));
    EXPECT_EQ(component.Result(0).reason, "Not extracted");
    EXPECT_EQ(component.Extract({false, false, false}), 0);
  }
}
