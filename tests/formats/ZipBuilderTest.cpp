/*
 * These tests drive zip::ZipBuilder through three jobs: judging whether a file is a usable archive
 * (IsZipSFX), listing it (SetZipFileName, Count, DirEntry) and extracting it into ExtrBaseDir.
 * Each test builds archives with the zipfixture helpers, where MakeRawZip lays out the records
 * field by field so that broken or unusual layouts can be made. It writes them under a TempDir and
 * gives them to a Component whose OnMessage callback keeps every code and text. Listing happens on
 * SetZipFileName, ExtrBaseDir is set before Extract, and Extract returns how many files it wrote.
 * Tests that set files::SetFaultHook clear it again before the next case.
 */
#include "formats/ZipBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/LocalDates.h"
#include "support/TestEnv.h"
#include "support/ZipFixtures.h"

using zipfixture::Item;
using zipfixture::MakeRawZip;
using zipfixture::MakeZip;
using zipfixture::RawEntry;
using zipfixture::RawOptions;

namespace {

struct Recorded {
  int code;
  std::string text;
};

// A component whose messages are kept for the test to look at.
struct Component {
  zip::ZipBuilder zip;
  std::vector<Recorded> messages;
  Component() {
    // The callback captures this, so each Component must stay where it was built: a copy's
    // callback would still fill the original's messages.
    zip.OnMessage = [this](int code, const std::string& text) { messages.push_back({code, text}); };
  }
  // Codes drops the texts so that tests can compare the exact order of message codes alone.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& m : messages) codes.push_back(m.code);
    return codes;
  }
};

constexpr zip::ArchiveTestResult kAccepted = zip::ArchiveTestResult::Accepted;
constexpr zip::ArchiveTestResult kRefused = zip::ArchiveTestResult::Refused;

// The stub is 3,034 bytes, 8 header bytes plus 3,000 filler bytes plus 26 bytes of text, so an
// archive put after it starts well past the file's first bytes.
const std::string kStub = std::string("MZ\x90\0\3\0\0\0", 8) + std::string(3000, 'x') + "This program cannot be run";

std::string PlainZip() { return MakeZip({{"maps/DM-Test.ut2", "map data map data map data"}}); }

// Puts an end record pointing past the end of the file after some bytes.
std::string EndRecordPointingPastEnd(const std::string& comment) {
  // These 20 bytes and the two length bytes below make up the 22-byte end record of the ZIP
  // format.
  std::string record("PK\5\6\0\0\0\0\1\0\1\0\x2e\0\0\0\x00\x00\x10\x00", 20);
  // The comment length is stored low byte first, so "comment" adds the bytes 7 and 0.
  record.push_back(static_cast<char>(comment.size() & 0xFF));
  record.push_back(static_cast<char>(comment.size() >> 8));
  // With an empty comment the record sits exactly at the end of the file; any comment moves it
  // that many bytes back.
  return "some leading bytes" + record + comment;
}

// A file for the archive test and its expected answer.
struct JudgedFile {
  const char* label;
  std::string bytes;
  zip::ArchiveTestResult expected;
};

// Runs the archive test on each file: every one can be opened, so none
// gives a message.
void ExpectJudged(const std::vector<JudgedFile>& cases) {
  TempDir dir;
  for (const JudgedFile& c : cases) {
    std::string path = dir / "archive.zip";
    WriteFile(path, c.bytes);
    // A fresh Component for each case keeps messages from one case out of the next, while the one
    // path is overwritten every time.
    Component component;
    EXPECT_EQ(component.zip.IsZipSFX(path), c.expected) << c.label;
    EXPECT_TRUE(component.messages.empty()) << c.label;
  }
}

}  // namespace

TEST(ArchiveTest, AcceptsAndRefusesByTheEndRecordRule) {
  std::string plain = PlainZip();
  // 65,535 is the largest comment a 16-bit length can give, so the record begins 22 + 65,535 =
  // 65,557 bytes before the end, the furthest a search has to reach.
  std::string maxComment = MakeZip({{"a.txt", "hello"}}, std::string(65535, 'c'));
  // A comment that itself holds a signature whose offset is wrong: the search
  // must go on to nothing and refuse, since the real record is beyond reach.
  std::string tooFar = maxComment + "!";
  // A valid archive behind a head of 144 bytes holding the stub text is still refused, so the stub
  // text alone decides.
  std::string installShield = std::string("MZ") + std::string(100, '\0') +
                              std::string("InstallShield\0Self-Extracting\0Stub\0Program", 42) + plain;
  std::string fakeSignatureInComment = MakeZip({{"a.txt", "hello"}}, std::string("PK\5\6", 4) + std::string(40, 'z'));
  // An end record sitting exactly at the end is accepted even though its offsets point past the
  // file, but the same record followed by a comment is refused.
  ExpectJudged({
      {"plain", plain, kAccepted},
      {"comment of 65,535 bytes", maxComment, kAccepted},
      {"record just out of reach", tooFar, kRefused},
      {"signature inside the comment", fakeSignatureInComment, kAccepted},
      {"self-extracting", MakeRawZip({{"a.ut2", "data"}}, RawOptions{kStub, "", false}), kAccepted},
      {"self-extracting with comment", MakeRawZip({{"a.ut2", "data"}}, RawOptions{kStub, "made by hand", false}),
       kAccepted},
      {"program without archive", kStub, kRefused},
      {"text file", "This is just a text file\r\nnamed .zip\r\n", kRefused},
      {"cut short", plain.substr(0, plain.size() - 10), kRefused},
      {"fewer than 22 bytes", std::string("PK\5\6\0\0\0\0\0\0", 10), kRefused},
      {"empty file", "", kRefused},
      {"record at the end pointing past the end", EndRecordPointingPastEnd(""), kAccepted},
      {"record with comment pointing past the end", EndRecordPointingPastEnd("comment"), kRefused},
      {"InstallShield stub", installShield, kRefused},
      {"empty archive", MakeRawZip({}), kAccepted},
      {"Zip64", MakeRawZip({{"big.ut2", "data"}}, RawOptions{"", "", true}), kAccepted},
  });
}

// The end block is searched in two reads (its last kilobyte first), and the
// stub text is looked for without copying the head: records on either side
// of and across the seam between the two reads, and stub texts at the edge
// of the first 2,048 bytes, must still be judged as one whole search would.
TEST(ArchiveTest, EndRecordAnywhereInTheBlockAndStubTextAtTheHeadsEdge) {
  const std::string stubText("InstallShield\0Self-Extracting\0Stub\0Program", 42);
  // stubAt puts the 42-byte text at the given offset: 2048 - 42 = 2006 fills bytes 2006 to 2047,
  // so the text ends on the 2,048th byte, while 2007 pushes its last byte out of the head.
  auto stubAt = [&](size_t offset) { return "MZ" + std::string(offset - 2, 'x') + stubText + PlainZip(); };
  // Worked against the 1,046-byte first read: a 1,000-byte comment puts the record 1,022 bytes
  // from the end, 1,024 puts it at exactly 1,046, 1,030 at 1,052 so that it straddles the seam,
  // and 1,046 at 1,068 so that it ends right where the first read begins.
  ExpectJudged({
      // The record begins 22 + comment bytes before the end; the first read
      // takes the last 1,046 bytes.
      {"record inside the last kilobyte", MakeZip({{"a.txt", "hello"}}, std::string(1000, 'c')), kAccepted},
      {"record starting at the seam", MakeZip({{"a.txt", "hello"}}, std::string(1024, 'c')), kAccepted},
      {"record across the seam", MakeZip({{"a.txt", "hello"}}, std::string(1030, 'c')), kAccepted},
      {"record just before the seam", MakeZip({{"a.txt", "hello"}}, std::string(1046, 'c')), kAccepted},
      {"record far before the seam", MakeZip({{"a.txt", "hello"}}, std::string(40000, 'c')), kAccepted},
      {"stub text ending at byte 2,048", stubAt(2048 - 42), kRefused},
      {"stub text cut by the 2,048th byte", stubAt(2048 - 41), kAccepted},
      {"stub text at the very start", stubText + PlainZip(), kRefused},
  });
}

TEST(ArchiveTest, FileThatCannotBeOpenedIsRefusedWithAMessage) {
  TempDir dir;
  // A missing file and a folder both fail to open and give the same result and message.
  for (const std::string& path : {dir / "missing.zip", dir.Path()}) {
    Component component;
    EXPECT_EQ(component.zip.IsZipSFX(path), zip::ArchiveTestResult::CannotOpen);
    ASSERT_EQ(component.messages.size(), 1u);
    EXPECT_EQ(component.messages[0].code, 0);
    EXPECT_EQ(component.messages[0].text, "Input file does not exist");
  }
}

TEST(ZipListing, ListsEntriesInDirectoryOrderWithoutFolders) {
  TempDir dir;
  int64_t when = dates::ToUnixTime(dates::FromParts(2003, 10, 4, 13, 45, 22));
  std::string data(10000, 'a');
  // The folder entries are left out of the listing, so five entries give a count of 3.
  WriteFile(dir / "a.zip", MakeZip({{"Maps/", ""},
                                    {"Maps/DM-Deck.ut2", data, when},
                                    {"readme.txt", "stored", when, true},
                                    {"Textures/Sub/", ""},
                                    {"Textures/Sub/Deck.utx", "tex", when}}));
  Component component;
  component.zip.SetZipFileName(dir / "a.zip");
  EXPECT_TRUE(component.messages.empty());
  ASSERT_EQ(component.zip.Count(), 3);
  const zip::ZipDirEntry& map = component.zip.DirEntry(0);
  // The listing turns slashes into backslashes, and BareFileName keeps only the part after the
  // last one.
  EXPECT_EQ(map.FileName, "Maps\\DM-Deck.ut2");
  EXPECT_EQ(map.BareFileName(), "DM-Deck.ut2");
  EXPECT_EQ(map.UncompressedSize, 10000u);
  // 10,000 repeated bytes deflate to well under 200, which shows the map entry was compressed.
  EXPECT_LT(map.CompressedSize, 200u);
  EXPECT_EQ(map.DateTime(), dates::FromParts(2003, 10, 4, 13, 45, 22));
  // The DOS date keeps years since 1980 in the top bits, month in the middle and day at the
  // bottom: 2003 - 1980 = 23, then 10 and 4.
  EXPECT_EQ(map.DosDate, (23 << 9) | (10 << 5) | 4);
  // The DOS time keeps seconds halved, so 22 seconds are stored as 11 beside 13 hours and 45
  // minutes.
  EXPECT_EQ(map.DosTime, (13 << 11) | (45 << 5) | 11);
  EXPECT_EQ(component.zip.DirEntry(1).FileName, "readme.txt");
  // The readme entry was stored uncompressed, so its compressed size equals its six bytes.
  EXPECT_EQ(component.zip.DirEntry(1).CompressedSize, 6u);
  EXPECT_EQ(component.zip.DirEntry(2).FileName, "Textures\\Sub\\Deck.utx");
}

TEST(ZipListing, NamesWithoutTheUtf8FlagAreCp437) {
  TempDir dir;
  // These two names are written without the UTF-8 flag, so their bytes are read as CP437 and come
  // back as UTF-8.
  WriteFile(dir / "a.zip", MakeZip({{"Caf\x82.txt", "x", 0, false, true},  // CP437 e-acute
                                    {"\x9bMap.ut2", "x", 0, false, true},  // CP437 cent sign
                                    {"Über.txt", "x"}}));                  // flagged UTF-8
  Component component;
  component.zip.SetZipFileName(dir / "a.zip");
  ASSERT_EQ(component.zip.Count(), 3);
  EXPECT_EQ(component.zip.DirEntry(0).FileName, "Café.txt");
  EXPECT_EQ(component.zip.DirEntry(1).FileName, "¢Map.ut2");
  EXPECT_EQ(component.zip.DirEntry(2).FileName, "Über.txt");
}

TEST(ZipListing, ReadsSelfExtractingAndZip64Archives) {
  TempDir dir;
  RawEntry entry{"Maps/CTF-Face.ut2", "face"};
  WriteFile(dir / "sfx.exe", MakeRawZip({entry}, RawOptions{kStub, "comment", false}));
  WriteFile(dir / "z64.zip", MakeRawZip({entry}, RawOptions{"", "", true}));
  for (const char* name : {"sfx.exe", "z64.zip"}) {
    Component component;
    component.zip.SetZipFileName(dir / name);
    ASSERT_EQ(component.zip.Count(), 1) << name;
    EXPECT_EQ(component.zip.DirEntry(0).FileName, "Maps\\CTF-Face.ut2");
    EXPECT_EQ(component.zip.DirEntry(0).UncompressedSize, 4u);
    EXPECT_EQ(component.zip.DirEntry(0).DateTime(), dates::FromParts(2003, 10, 4, 13, 45, 44));

    // The folder ends in a slash because file names are appended to it with plain string
    // concatenation.
    component.zip.ExtrBaseDir = dir / (std::string(name) + "-out/");
    files::ForceDirectories(component.zip.ExtrBaseDir);
    EXPECT_EQ(component.zip.Extract(), 1);
    // The folder part of the entry name is dropped, so extraction writes every file directly into
    // the folder.
    EXPECT_EQ(ReadFile(component.zip.ExtrBaseDir + "CTF-Face.ut2"), "face");
  }
}

TEST(ZipListing, UnreadableArchivesGiveNoEntriesAndAMessage) {
  TempDir dir;
  WriteFile(dir / "past.zip", EndRecordPointingPastEnd(""));
  WriteFile(dir / "text.zip", "just text");
  for (const char* name : {"past.zip", "text.zip"}) {
    Component component;
    component.zip.SetZipFileName(dir / name);
    // An unreadable archive lists nothing, gives one message, and an extraction afterwards writes
    // nothing.
    EXPECT_EQ(component.zip.Count(), 0);
    EXPECT_EQ(component.Codes(), std::vector<int>{zip::kMsgArchiveUnreadable}) << name;
    component.zip.ExtrBaseDir = dir.Path();
    EXPECT_EQ(component.zip.Extract(), 0);
  }
  Component missing;
  missing.zip.SetZipFileName(dir / "missing.zip");
  // A missing file reports a different code from an unreadable one, and it does so while listing.
  EXPECT_EQ(missing.Codes(), std::vector<int>{zip::kMsgInputFileMissing});
}

TEST(ZipExtract, WritesEveryEntryFlatDatedAndOverwriting) {
  TempDir dir;
  int64_t when = dates::ToUnixTime(dates::FromParts(2002, 12, 31, 23, 59, 58));
  WriteFile(dir / "a.zip", MakeZip({{"Maps/", ""},
                                    {"Maps/DM-Deck.ut2", std::string(300000, 'm'), when},
                                    {"Textures/Deck.utx", "textures", when, true},
                                    {"empty.txt", "", when}}));
  std::string out = dir / "Zips/";
  files::ForceDirectories(out);
  // An older file with the same name is overwritten without any message of its own.
  WriteFile(out + "DM-Deck.ut2", "an older copy");

  Component component;
  component.zip.ExtrBaseDir = out;
  component.zip.SetZipFileName(dir / "a.zip");
  // Three of the four entries are written; the folder entry is neither written nor counted.
  EXPECT_EQ(component.zip.Extract(), 3);
  ASSERT_FALSE(component.messages.empty());
  EXPECT_EQ(component.messages[0].code, zip::kMsgUnattendedWarning);
  EXPECT_EQ(component.messages[0].text, "Warning - Unattended Extract: possible not all files extracted");
  EXPECT_EQ(component.messages.size(), 1u);

  EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"DM-Deck.ut2", "Deck.utx", "empty.txt"}));
  EXPECT_EQ(ReadFile(out + "DM-Deck.ut2"), std::string(300000, 'm'));
  EXPECT_EQ(ReadFile(out + "Deck.utx"), "textures");
  EXPECT_EQ(ReadFile(out + "empty.txt"), "");
  for (const char* name : {"DM-Deck.ut2", "Deck.utx", "empty.txt"})
    EXPECT_EQ(files::StatFile(out + name)->mtimeSec, when) << name;

  // Every extraction starts with the warning, even of an empty listing.
  Component empty;
  empty.zip.ExtrBaseDir = out;
  WriteFile(dir / "empty.zip", MakeRawZip({}));
  empty.zip.SetZipFileName(dir / "empty.zip");
  EXPECT_EQ(empty.zip.Extract(), 0);
  EXPECT_EQ(empty.Codes(), std::vector<int>{zip::kMsgUnattendedWarning});
}

TEST(ZipExtract, NamesNeverLeaveTheFolder) {
  TempDir dir;
  WriteFile(dir / "a.zip", MakeRawZip({{"../../escape.txt", "1"},
                                       {"/etc/absolute.txt", "2"},
                                       {"C:\\Windows\\drive.txt", "3"},
                                       {"C:colon.txt", "4"},
                                       {"Maps/..", "5"},
                                       {"Maps/.", "6"},
                                       {"..", "7"},
                                       // A NUL ends the name the file system would be given.
                                       {std::string("nul\0.txt", 8), "8"},
                                       {std::string("..\0x", 4), "9"},
                                       {"link.txt", "target/of/link", 0, 0, 0x2F44, 0x6DB6, 0120777u << 16, 0x0314}}));
  std::string out = dir / "out/";
  files::ForceDirectories(out);
  Component component;
  component.zip.ExtrBaseDir = out;
  component.zip.SetZipFileName(dir / "a.zip");
  EXPECT_EQ(component.zip.Count(), 10);
  EXPECT_EQ(component.zip.Extract(), 4);
  // The link entry is skipped: neither a link nor a file of its text.
  EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"absolute.txt", "colon.txt", "drive.txt", "escape.txt"}));
  // Nothing appears beside out, so no name climbed out of the target folder.
  EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"a.zip", "out"}));
  EXPECT_TRUE(component.zip.DirEntry(9).SymbolicLink);
  // Result gives each entry's outcome by its listing index, whether or not it was written.
  EXPECT_FALSE(component.zip.Result(9).written);
  EXPECT_EQ(component.Codes(), (std::vector<int>{zip::kMsgUnattendedWarning, zip::kMsgBadEntryName,
                                                 zip::kMsgBadEntryName, zip::kMsgBadEntryName, zip::kMsgBadEntryName,
                                                 zip::kMsgBadEntryName, zip::kMsgEntryIsLink}));
}

TEST(ZipExtract, BadEntriesAreReportedAndLeaveNoPartialFile) {
  // A deflated entry whose first block header is spoilt (an invalid block type).
  std::string deflated = MakeZip({{"bad.ut2", std::string(200000, 'q') + std::string(200000, 'r')}});
  // A local header is 30 bytes, followed by the name and extra field whose lengths sit at offsets
  // 26 and 28, so this is where the first entry's data begins.
  size_t dataStart = 30 + static_cast<unsigned char>(deflated[26]) + static_cast<unsigned char>(deflated[28]);
  deflated[dataStart] = '\xff';
  struct Case {
    const char* label;
    std::string archive;
    int code;
    bool writeFault = false;
  } cases[] = {
      {"bad CRC", MakeRawZip({{"bad.ut2", "data", 0, 0, 0x2F44, 0, 0, 20, true}}), zip::kMsgEntryBadCrc},
      {"damaged data", deflated, zip::kMsgEntryDamaged},
      {"size does not match", MakeRawZip({{"bad.ut2", "data", 0, 0, 0x2F44, 0, 0, 20, false, 9}}),
       zip::kMsgEntryDamaged},
      {"encrypted", MakeRawZip({{"bad.ut2", "data", 0, 1}}), zip::kMsgEntryEncrypted},
      {"unsupported method", MakeRawZip({{"bad.ut2", "data", 97}}), zip::kMsgEntryUnsupportedMethod},
      {"write failure", MakeRawZip({{"bad.ut2", "data"}}), zip::kMsgEntryWriteFailed, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "a.zip", c.archive);
    std::string out = dir / "out/";
    // Every case starts from an earlier copy that each failure must leave untouched.
    WriteFile(out + "bad.ut2", "the earlier file");
    if (c.writeFault)
      files::SetFaultHook([&](files::FileOp op, const std::string& path) {
        return op == files::FileOp::Write && path == out + "bad.ut2";
      });
    Component component;
    component.zip.ExtrBaseDir = out;
    component.zip.SetZipFileName(dir / "a.zip");
    EXPECT_EQ(component.zip.Count(), 1) << c.label;
    EXPECT_EQ(component.zip.Extract(), 0) << c.label;
    files::SetFaultHook({});
    EXPECT_EQ(component.Codes(), (std::vector<int>{zip::kMsgUnattendedWarning, c.code})) << c.label;
    // The text is checked only when the second message exists, so a wrong count cannot index past
    // the end.
    if (component.messages.size() == 2) {
      EXPECT_NE(component.messages[1].text.find("bad.ut2"), std::string::npos);
    }
    // Only the earlier file remains, so no temporary or partial file was left behind.
    EXPECT_EQ(FolderNames(out), std::vector<std::string>{"bad.ut2"}) << c.label;
    EXPECT_EQ(ReadFile(out + "bad.ut2"), "the earlier file") << c.label;
  }
}

TEST(ZipListing, SelfExtractingArchivesWhoseOffsetsLeaveOutTheStub) {
  // The offsets count from the archive's start, as if the stub were not
  // there; every one is off by the stub's length.
  TempDir dir;
  const std::vector<RawEntry> entries{{"Maps/DM-Shifted.ut2", "shifted map"}, {"Textures/Shifted.utx", "texture"}};
  struct Case {
    const char* name;
    RawOptions options;
  };
  const Case cases[] = {
      {"plain.exe", RawOptions{kStub, "", false, true}},
      {"comment.exe", RawOptions{kStub, "a comment", false, true}},
      {"zip64.exe", RawOptions{kStub, "", true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / c.name, MakeRawZip(entries, c.options));
    Component component;
    // The archive test accepts these shifted archives only when they have no comment, yet all
    // three can still be listed and extracted.
    EXPECT_EQ(component.zip.IsZipSFX(dir / c.name), c.options.comment.empty() ? kAccepted : kRefused);
    component.zip.SetZipFileName(dir / c.name);
    ASSERT_TRUE(component.zip.Listed());
    ASSERT_EQ(component.zip.Count(), 2);
    // Correcting the shifted offsets must not make entries look as though they share data.
    EXPECT_TRUE(component.zip.OverlappingEntries().empty());
    component.zip.ExtrBaseDir = dir / (std::string(c.name) + "-out/");
    files::ForceDirectories(component.zip.ExtrBaseDir);
    EXPECT_EQ(component.zip.Extract(), 2);
    EXPECT_EQ(ReadFile(component.zip.ExtrBaseDir + "DM-Shifted.ut2"), "shifted map");
    EXPECT_EQ(ReadFile(component.zip.ExtrBaseDir + "Shifted.utx"), "texture");
    EXPECT_EQ(component.Codes(), std::vector<int>{zip::kMsgUnattendedWarning});
  }
}

TEST(ZipListing, NamesAsUnzipGivesThem) {
  const std::string utf8 = "DM-Caf\xc3\xa9.ut2";  // DM-Café.ut2
  const std::string cp437 = "DM-Caf\x82.ut2";     // the same name in CP437
  // Bit 11 of the general-purpose flags marks a UTF-8 name.
  const uint16_t kUnix = 0x0314, kDos = 20, kUtf8Flag = 1 << 11;
  struct Case {
    const char* what;
    std::string stored;
    uint16_t flags, madeBy;
    std::string extra;
    std::string expected;
  };
  // A Unix-made name is taken as UTF-8 when it reads as UTF-8 and as CP437 otherwise. A DOS-made
  // name is always read as CP437, so the two UTF-8 bytes of é become two CP437 characters. A
  // Unicode Path field is used only when it was made for the stored name; otherwise the CP437
  // reading stays.
  const Case cases[] = {
      {"made on Unix, no flag", utf8, 0, kUnix, "", utf8},
      {"UTF-8 flag", utf8, kUtf8Flag, kDos, "", utf8},
      {"made on DOS, no flag: CP437", utf8, 0, kDos, "", "DM-Caf\xe2\x94\x9c\xe2\x8c\x90.ut2"},
      {"made on Unix, not UTF-8: CP437", cp437, 0, kUnix, "", utf8},
      {"Unicode Path field", cp437, 0, kDos, zipfixture::UnicodePathExtra(cp437, utf8), utf8},
      {"Unicode Path field of another name", cp437, 0, kDos, zipfixture::UnicodePathExtra("DM-Other.ut2", "DM-X.ut2"),
       utf8},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawEntry entry{c.stored, "map"};
    entry.flags = c.flags;
    entry.madeBy = c.madeBy;
    entry.centralExtra = c.extra;
    WriteFile(dir / "a.zip", MakeRawZip({entry}));
    Component component;
    component.zip.SetZipFileName(dir / "a.zip");
    ASSERT_EQ(component.zip.Count(), 1);
    EXPECT_EQ(component.zip.DirEntry(0).FileName, c.expected);
  }
}

TEST(ZipListing, EntriesSharingTheirDataAreFound) {
  TempDir dir;
  RawEntry second{"Second.utx", "bbbb"};
  // The second entry points at the first entry's data, and only the later entry, index 1, is
  // reported as overlapping.
  second.sharesDataOf = 0;
  WriteFile(dir / "bomb.zip", MakeRawZip({{"First.utx", "aaaa"}, second, {"Third.utx", "cccc"}}));
  WriteFile(dir / "fine.zip", MakeRawZip({{"First.utx", "aaaa"}, {"Second.utx", "bbbb"}}));
  Component component;
  component.zip.SetZipFileName(dir / "bomb.zip");
  EXPECT_EQ(component.zip.OverlappingEntries(), std::vector<int>{1});
  // Setting another file on the same Component replaces the listing, so the overlap check follows
  // the new archive.
  component.zip.SetZipFileName(dir / "fine.zip");
  EXPECT_TRUE(component.zip.OverlappingEntries().empty());
}

TEST(ZipExtract, OnlyWantedEntriesAreInflated) {
  TempDir dir;
  // A bad checksum shows whether an entry's data was read at all.
  WriteFile(dir / "a.zip", MakeRawZip({{"a.utx", "first"},
                                       {"bad.ut2", "data", 0, 0, 0x2F44, 0, 0, 20, true},
                                       {"enc.utx", "secret", 0, 1},
                                       {"c.utx", "third"}}));
  const std::string out = dir / "out/";
  files::ForceDirectories(out);
  Component component;
  component.zip.ExtrBaseDir = out;
  component.zip.SetZipFileName(dir / "a.zip");
  // Each flag selects the entry with the same listing index, so only a.utx and c.utx are wanted
  // here.
  EXPECT_EQ(component.zip.Extract({true, false, false, true}), 2);
  EXPECT_EQ(FolderNames(out), (std::vector<std::string>{"a.utx", "c.utx"}));
  // The unwanted entry with the bad checksum is not written and still gets a reason, yet it
  // produces no message.
  EXPECT_FALSE(component.zip.Result(1).written);
  EXPECT_FALSE(component.zip.Result(1).reason.empty());
  // An entry refused whatever its data is still reported; damage in an
  // entry that is not wanted is not.
  EXPECT_EQ(component.Codes(), (std::vector<int>{zip::kMsgUnattendedWarning, zip::kMsgEntryEncrypted}));

  // Nothing wanted: nothing written, only the warning and the refusals.
  TempDir none;
  Component idle;
  idle.zip.ExtrBaseDir = none.Path();
  idle.zip.SetZipFileName(dir / "a.zip");
  // Even with nothing wanted, the encrypted entry is reported because it is refused whatever its
  // data.
  EXPECT_EQ(idle.zip.Extract(std::vector<bool>(4, false)), 0);
  EXPECT_TRUE(FolderNames(none.Path()).empty());
  EXPECT_EQ(idle.Codes(), (std::vector<int>{zip::kMsgUnattendedWarning, zip::kMsgEntryEncrypted}));
}

// The next archive inflated while the one before is extracted: what is
// written is what its own extraction gives, whether the guess of what it
// wants holds, falls short, or the archive changed meanwhile.
TEST(ZipExtract, TheNextArchiveInflatedAheadGivesTheSameFiles) {
  TempDir dir;
  const int64_t when = dates::ToUnixTime(dates::FromParts(2002, 12, 31, 23, 59, 50));
  WriteFile(dir / "first.zip", MakeZip({{"one.utx", std::string(300000, 'o'), when}}));
  // Rewrites second.zip: a.utx and b.utx are filled with fill's first and second character and
  // c.utx holds fill itself, with times two seconds apart so the DOS times stay exact.
  auto second = [&](const std::string& fill) {
    WriteFile(dir / "second.zip", MakeZip({{"a.utx", std::string(200000, fill[0]), when + 2},
                                           {"b.utx", std::string(100000, fill[1]), when + 4},
                                           {"c.utx", fill, when + 6}}));
  };
  struct Case {
    const char* what;
    std::vector<bool> guessed, wanted;
    bool changed;
  };
  const Case cases[] = {
      {"the guess holds", {true, true, true}, {true, true, true}, false},
      {"the guess wanted less and more", {true, false, true}, {false, true, true}, false},
      {"the archive changed after the guess", {true, true, true}, {true, true, true}, true},
  };
  for (const Case& c : cases) {
    second("ab");
    TempDir out;
    Component component;
    component.zip.ExtrBaseDir = out.Path();
    Component listing;
    listing.zip.SetZipFileName(dir / "second.zip");
    component.zip.SetZipFileName(dir / "first.zip");
    // listing holds second.zip's entries and the guessed mask; the inflation ahead runs while the
    // first archive is extracted.
    component.zip.InflateNextAhead(listing.zip, c.guessed);
    EXPECT_EQ(component.zip.Extract(), 1) << c.what;
    // The archive is changed only after the inflation ahead, so its own extraction must read the
    // new contents.
    if (c.changed) second("xy");

    component.zip.SetZipFileName(dir / "second.zip");
    // The expected count is the number of wanted entries.
    const int expected = static_cast<int>(std::count(c.wanted.begin(), c.wanted.end(), true));
    EXPECT_EQ(component.zip.Extract(c.wanted), expected) << c.what;
    const std::string fill = c.changed ? "xy" : "ab";
    EXPECT_EQ(Exists(out / "a.utx"), c.wanted[0]) << c.what;
    if (c.wanted[0]) {
      EXPECT_EQ(ReadFile(out / "a.utx"), std::string(200000, fill[0])) << c.what;
    }
    EXPECT_EQ(ReadFile(out / "b.utx"), std::string(100000, fill[1])) << c.what;
    EXPECT_EQ(ReadFile(out / "c.utx"), fill) << c.what;
    EXPECT_EQ(files::StatFile(out / "c.utx")->mtimeSec, when + 6) << c.what;
    // One warning comes from each Extract call. The listing component stays silent, so the
    // inflation ahead reports nothing through it.
    EXPECT_EQ(component.Codes(), (std::vector<int>{zip::kMsgUnattendedWarning, zip::kMsgUnattendedWarning})) << c.what;
    EXPECT_TRUE(listing.messages.empty()) << c.what;
  }
}
