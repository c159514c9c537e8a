// The desktop's Trash: what a file manager needs to list and restore a
// deleted file, unique names, and files that cannot be moved staying put.
#include "platform/Trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <regex>

#include "platform/Files.h"
#include "support/TestEnv.h"

namespace {

// A Trash of the test's own through XDG_DATA_HOME.
class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", Data.Path().c_str(), 1);
  }
  void TearDown() override {
    setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    files::SetFaultHook({});
  }
  std::string Trash() const { return Data / "Trash/"; }

  TempDir Data, Files;
  std::string saved_;
};

// The Path= value and the DeletionDate of a .trashinfo file, checked for form.
std::string InfoPath(const std::string& info) {
  std::smatch m;
  static const std::regex form(
      "\\[Trash Info\\]\nPath=([^\n]+)\nDeletionDate=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)\n");
  return std::regex_match(info, m, form) ? m[1].str() : "invalid: " + info;
}

}  // namespace

TEST_F(TrashTest, AFileGoesToTheHomeTrashAndCanBeRestored) {
  const std::string path = Files / "My Map 100%.ut2";
  WriteFile(path, "map");
  ASSERT_TRUE(trash::MoveToTrash(path));
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(ReadFile(Trash() + "files/My Map 100%.ut2"), "map");
  EXPECT_EQ(InfoPath(ReadFile(Trash() + "info/My Map 100%.ut2.trashinfo")),
            trash::PercentEncode(Files.Path()) + "My%20Map%20100%25.ut2");

  // A second file of the same name gets a name of its own; both restore.
  WriteFile(path, "second");
  const Status moved = trash::MoveToTrash(path);
  ASSERT_TRUE(moved) << moved.Reason();
  EXPECT_EQ(ReadFile(Trash() + "files/My Map 100%.2.ut2"), "second");
  EXPECT_EQ(InfoPath(ReadFile(Trash() + "info/My Map 100%.2.ut2.trashinfo")),
            trash::PercentEncode(Files.Path()) + "My%20Map%20100%25.ut2");
  ASSERT_EQ(::rename((Trash() + "files/My Map 100%.ut2").c_str(), path.c_str()), 0);
  EXPECT_EQ(ReadFile(path), "map");
}

TEST_F(TrashTest, AFileThatCannotBeMovedStaysAndTheReasonIsGiven) {
  const std::string path = Files / "DM-Keep.ut2";
  WriteFile(path, "map");
  files::SetFaultHook([&](files::FileOp op, const std::string& p) { return op == files::FileOp::Delete && p == path; });
  const Status moved = trash::MoveToTrash(path);
  EXPECT_FALSE(moved);
  EXPECT_EQ(ReadFile(path), "map");
  const std::string& error = moved.Reason();
  EXPECT_NE(error.find("DM-Keep.ut2 cannot be moved to the Trash"), std::string::npos) << error;
  EXPECT_TRUE(files::ListDirectory(Trash() + "info").empty());
  // A missing file and a folder are not moved either.
  EXPECT_FALSE(trash::MoveToTrash(Files / "missing.ut2"));
  EXPECT_FALSE(trash::MoveToTrash(Files.Path() + "."));
}

TEST_F(TrashTest, DiscardFollowsTheChoiceAndALinkIsWithdrawnWhenAReplacementFails) {
  const std::string path = Files / "Tex.utx";
  WriteFile(path, "old");
  trash::SetUseTrash(false);
  EXPECT_TRUE(trash::Discard(path));
  trash::SetUseTrash(true);
  EXPECT_FALSE(Exists(path));
  EXPECT_FALSE(files::DirectoryExists(Trash() + "files") && !files::ListDirectory(Trash() + "files").empty());

  WriteFile(path, "old");
  const Result<std::string> link = trash::LinkIntoTrash(path);
  ASSERT_TRUE(link) << link.Reason();
  const std::string& linked = *link;
  EXPECT_EQ(ReadFile(path), "old");  // still in place until it is replaced
  EXPECT_EQ(ReadFile(linked), "old");
  trash::Withdraw(linked);
  EXPECT_TRUE(files::ListDirectory(Trash() + "files").empty());
  EXPECT_TRUE(files::ListDirectory(Trash() + "info").empty());
}

// Another file system: the trash at its top, never a copy into the home
// trash. Runs where a tmpfs other than the test folders' is at hand.
TEST_F(TrashTest, AFileOnAnotherFileSystemGoesToTheTrashAtItsTop) {
  struct stat shm {
  }, data{};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(Data.Path().c_str(), &data) != 0 || shm.st_dev == data.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system to write to";
  // The top of /dev/shm is /dev/shm itself when it is a mount of its own.
  struct stat dev {};
  if (::stat("/dev", &dev) != 0 || dev.st_dev == shm.st_dev) GTEST_SKIP() << "/dev/shm is no mount of its own";
  const std::string own = "/dev/shm/.Trash-" + std::to_string(::getuid());
  const bool hadOwn = files::DirectoryExists(own);
  const std::string path = "/dev/shm/corvane-trash-test-" + std::to_string(::getpid()) + ".utx";
  WriteFile(path, "tex");
  ASSERT_TRUE(trash::MoveToTrash(path));
  const std::string name = path.substr(9);
  EXPECT_EQ(ReadFile(own + "/files/" + name), "tex");
  EXPECT_EQ(InfoPath(ReadFile(own + "/info/" + name + ".trashinfo")), name);  // relative to the top
  struct stat st {};
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(files::DirectoryExists(Trash() + "files") && !files::ListDirectory(Trash() + "files").empty());
  ::unlink((own + "/files/" + name).c_str());
  ::unlink((own + "/info/" + name + ".trashinfo").c_str());
  if (!hadOwn) {
    ::rmdir((own + "/files").c_str());
    ::rmdir((own + "/info").c_str());
    ::rmdir(own.c_str());
  }
}

// Many files at once: each with its own record and outcome, a name already
// in the Trash given a new one, a refused file left where it is.
TEST_F(TrashTest, ManyFilesGoTogetherEachWithItsRecordAndOutcome) {
  WriteFile(Files / "Tex.utx", "in the Trash already");
  ASSERT_TRUE(trash::MoveToTrash(Files / "Tex.utx"));
  const std::vector<std::string> paths{Files / "Tex.utx", Files / "DM-Keep.ut2", Files / "missing.ut2",
                                       Files / "Snd.uax"};
  WriteFile(paths[0], "tex");
  WriteFile(paths[1], "map");
  WriteFile(paths[3], "snd");
  files::SetFaultHook(
      [&](files::FileOp op, const std::string& p) { return op == files::FileOp::Delete && p == paths[1]; });
  const std::vector<Status> done = trash::DiscardAll(paths);
  ASSERT_EQ(done.size(), 4u);
  EXPECT_TRUE(done[0]) << done[0].Reason();
  EXPECT_FALSE(done[1]);
  EXPECT_FALSE(done[2]);
  EXPECT_TRUE(done[3]) << done[3].Reason();
  EXPECT_EQ(ReadFile(Trash() + "files/Tex.2.utx"), "tex");
  EXPECT_EQ(ReadFile(Trash() + "files/Snd.uax"), "snd");
  EXPECT_EQ(InfoPath(ReadFile(Trash() + "info/Snd.uax.trashinfo")), trash::PercentEncode(Files.Path()) + "Snd.uax");
  EXPECT_EQ(ReadFile(paths[1]), "map");
  EXPECT_EQ(files::ListDirectory(Trash() + "info").size(), 3u);  // no record without its file

  // Without the Trash they go for good.
  trash::SetUseTrash(false);
  WriteFile(paths[3], "snd");
  const std::vector<Status> gone = trash::DiscardAll({paths[3]});
  trash::SetUseTrash(true);
  EXPECT_TRUE(gone[0]);
  EXPECT_FALSE(Exists(paths[3]));
  EXPECT_EQ(files::ListDirectory(Trash() + "info").size(), 3u);
}
