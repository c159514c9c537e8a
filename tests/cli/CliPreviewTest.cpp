// install --dry-run: the preview on a terminal, with nothing written.
#include <gtest/gtest.h>

#include <cstdlib>
#include "cli/CliRunner.h"

#include "platform/Files.h"
#include "platform/Text.h"

TEST(CliPreview, DryRunPrintsThePlanAndWritesNothing) {
  DemoFixture demo;
  const std::string archive = demo.Archives + "DM-Plain.zip";
  const auto before = files::ListDirectory(demo.Home);
  CliResult dry = demo.Run({"install", "--dry-run", archive});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out.rfind("Archive", 0), 0u) << dry.out;
  EXPECT_NE(dry.out.find("PlainTex.utx"), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("  new\n"), std::string::npos) << dry.out;
  EXPECT_FALSE(Exists(demo.Game + "Textures/PlainTex.utx"));
  EXPECT_EQ(files::ListDirectory(demo.Home).size(), before.size());  // no staging folder, no log

  ASSERT_EQ(demo.Run({"install", archive}).status, 0);
  CliResult again = demo.Run({"install", "--dry-run", archive});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out.find("  new\n"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("keep (the game's file has the same date)"), std::string::npos) << again.out;
}

TEST(CliTrash, DeletionsGoToTheTrashUnlessPermanent) {
  DemoFixture demo;
  const std::string trashFiles = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/";
  ASSERT_EQ(demo.Run({"--yes", "delete-archive", "DM-Plain.zip"}).status, 0);
  EXPECT_FALSE(Exists(demo.Archives + "DM-Plain.zip"));
  EXPECT_TRUE(Exists(trashFiles + "DM-Plain.zip"));
  const auto before = files::ListDirectory(trashFiles).size();
  CliResult permanent = demo.Run({"--permanent", "--yes", "delete-archive", "--all"});
  EXPECT_EQ(permanent.status, 0) << permanent.err;
  EXPECT_FALSE(Exists(demo.Archives + "DM-Plain.zip"));
  EXPECT_EQ(files::ListDirectory(trashFiles).size(), before);
}

namespace {

// The preview's rows as archive, file, folder and action, cut where the
// heading's columns begin, without the heading.
std::vector<std::vector<std::string>> PreviewRows(const std::string& table) {
  const std::string heading = table.substr(0, table.find('\n'));
  const size_t starts[] = {0, heading.find("File"), heading.find("Folder"), heading.find("Action"), std::string::npos};
  std::vector<std::vector<std::string>> rows;
  size_t start = heading.size() + 1;
  for (size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = table.substr(start, end - start);
    std::vector<std::string> cells;
    for (int column = 0; column < 4; ++column) {
      std::string cell = line.substr(starts[column], starts[column + 1] - starts[column]);
      cells.push_back(cell.substr(0, cell.find_last_not_of(' ') + 1));
    }
    rows.push_back(cells);
  }
  return rows;
}

}  // namespace

// The preview finds the archives it is given as install finds them, from
// whatever folder it runs in, and says what that install then does.
TEST(CliPreview, DryRunNamesArchivesAsInstallDoes) {
  DemoFixture demo;
  CliResult dry = demo.Run({"install", "--dry-run", "DM-Plain.zip"}, "/");
  EXPECT_EQ(dry.status, 0) << dry.err;
  const auto rows = PreviewRows(dry.out);
  ASSERT_EQ(rows.size(), 3u) << dry.out;
  CliResult missing = demo.Run({"install", "--dry-run", "DM-Missing.zip"}, "/");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no archive named DM-Missing.zip"), std::string::npos) << missing.err;
  CliResult all = demo.Run({"install", "--dry-run", "--all"}, "/");
  EXPECT_NE(all.out.find("CTF-Seven.7z"), std::string::npos) << all.out;
  EXPECT_EQ(all.out.find("not a ZIP archive"), std::string::npos) << all.out;

  ASSERT_EQ(demo.Run({"install", "DM-Plain.zip"}, "/").status, 0);
  const std::string log = ReadFile(demo.Home + "UT2K3Install.log");
  for (const auto& row : rows) {
    EXPECT_EQ(row[0], "DM-Plain.zip");
    EXPECT_EQ(row[3], "new") << row[1];
    EXPECT_TRUE(Exists(text::IncludeTrailingDelimiter(row[2]) + row[1])) << row[2] << row[1];
    EXPECT_NE(log.find(row[1]), std::string::npos) << row[1];
  }
}

// An archive that passes the archive test but cannot be read: a 7-Zip
// archive whose header is encrypted. Every command that reads it fails and
// says why.
TEST(CliPreview, AnArchiveThatCannotBeReadFailsEveryCommandThatReadsIt) {
  DemoFixture demo;
  // Signature header, 16 bytes of packed data, and a header that says it
  // is packed by AES.
  const std::string locked(
      "\x37\x7A\xBC\xAF\x27\x1C\x00\x04\xE0\x51\x95\xF1\x10\x00\x00\x00\x00\x00\x00\x00\x17\x00\x00\x00\x00\x00\x00\x00"
      "\x3C\xFF\x72\x4C\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x17\x06\x00\x01\x09\x10\x00\x07"
      "\x0B\x01\x00\x01\x24\x06\xF1\x07\x01\x01\x00\x0C\x10\x00\x00",
      71);
  WriteFile(demo.Archives + "Locked.7z", locked);

  CliResult tested = demo.Run({"test-archive", demo.Archives + "Locked.7z"});
  EXPECT_EQ(tested.status, 0) << tested.err;  // the test goes by the signature
  struct Case {
    std::vector<std::string> args;
  } cases[] = {{{"zip-info", "Locked.7z"}}, {{"install", "--dry-run", "Locked.7z"}}, {{"install", "Locked.7z"}}};
  for (const Case& c : cases) {
    CliResult r = demo.Run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0] << "\n" << r.out << r.err;
    EXPECT_NE((r.out + r.err).find("encrypted"), std::string::npos) << r.out << r.err;
  }
  // One that cannot be read among others that can: the others are still
  // previewed, and the run fails.
  CliResult mixed = demo.Run({"install", "--dry-run", "DM-Plain.zip", "Locked.7z"});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(PreviewRows(mixed.out).size(), 4u) << mixed.out;
}
