// The server rotation written into a game's main INI: only the rotation's
// keys change, every other byte stays.
#include <gtest/gtest.h>

#include "settings/ServerRotation.h"

using namespace rotation;

namespace {

// Builds the expected UT block: kUtSlots lines Maps[0]..Maps[n-1], filled with the given maps and
// empty after them, each ending in brk.
std::string UtSlots(const std::vector<std::string>& maps, const std::string& brk) {
  std::string out;
  for (size_t i = 0; i < kUtSlots; ++i)
    out += "Maps[" + std::to_string(i) + "]=" + (i < maps.size() ? maps[i] : "") + brk;
  return out;
}

}  // namespace

TEST(ServerRotation, SectionsOfEachGame) {
  // Games are indexed 0, 1 and 2. Game types match regardless of case, and game 0's DM goes to the
  // team list.
  EXPECT_EQ(SectionOf(0, "dm"), "Botpack.TDMmaplist");
  EXPECT_EQ(SectionOf(0, "CTF"), "Botpack.CTFMapList");
  EXPECT_EQ(SectionOf(1, "BR"), "XInterface.MapListBombingRun");
  EXPECT_EQ(SectionOf(1, "DOM"), "XInterface.MapListDoubleDomination");
  // A type that a game has no list for gives an empty result.
  EXPECT_FALSE(SectionOf(0, "BR"));
  EXPECT_FALSE(SectionOf(1, "AS"));
  EXPECT_FALSE(SectionOf(1, "XYZ"));
  EXPECT_EQ(SectionOf(2, "ONS"), "Onslaught.ONSMapListOnslaught");
  EXPECT_EQ(SectionOf(2, "AS"), "UT2k4Assault.ASMapList");
  EXPECT_EQ(SectionOf(2, "DM"), "XInterface.MapListDeathMatch");
  EXPECT_FALSE(SectionOf(1, "ONS"));
}

TEST(ServerRotation, UtFillsAllSlotsAndKeepsTheRestByteForByte) {
  const std::string before =
      "[Engine.Engine]\r\nGameRenderDevice=X\r\n\r\n[Botpack.CTFMapList]\r\nMaps[0]=CTF-Old.unr\r\nLast=0\r\n"
      "Maps[1]=CTF-Older.unr\r\nMapNum=5\r\n\r\n[Core.System]\r\nPaths=../Maps/*.unr\r\nPaths=../System/*.u\r\n";
  std::string text = before, error;
  // The lowercase section name finds the existing header, which keeps its own spelling. ".unr" is
  // added to a map name that lacks it.
  ASSERT_TRUE(WriteRotation(text, 0, "botpack.ctfmaplist", {"CTF-Face.unr", "CTF-Coret"}, error));
  // Every old Maps[i] line is removed, even one after Last. All slots go where the first one
  // stood, then MapNum, then the section's other keys. MapNum is the count minus one: two maps
  // give 1.
  EXPECT_EQ(text, "[Engine.Engine]\r\nGameRenderDevice=X\r\n\r\n[Botpack.CTFMapList]\r\n" +
                      UtSlots({"CTF-Face.unr", "CTF-Coret.unr"}, "\r\n") +
                      "MapNum=1\r\nLast=0\r\n\r\n[Core.System]\r\nPaths=../Maps/*.unr\r\nPaths=../System/*.u\r\n");
  // Empty slots are left out when reading.
  EXPECT_EQ(ReadRotation(text, 0, "Botpack.CTFMapList"), (std::vector<std::string>{"CTF-Face.unr", "CTF-Coret.unr"}));
  EXPECT_EQ(ReadRotation(before, 0, "Botpack.CTFMapList"), (std::vector<std::string>{"CTF-Old.unr", "CTF-Older.unr"}));

  // Thirty-three maps do not fit; the text is left alone.
  std::string full = before;
  EXPECT_FALSE(WriteRotation(full, 0, "Botpack.CTFMapList", std::vector<std::string>(33, "CTF-X.unr"), error));
  // 33 maps against the 32 slots fail before anything is touched.
  EXPECT_EQ(error, "Unreal Tournament's rotation holds 32 maps; 33 were given");
  EXPECT_EQ(full, before);
}

TEST(ServerRotation, Ut2003RepeatsMapsLinesAndAddsAMissingSection) {
  // LF line ends stay LF; the other section's repeated keys stay as they are.
  const std::string before =
      "[XInterface.MapListDeathMatch]\nMaps=DM-Antalus\nMaps=DM-Asbestos\nMapNum=0\n[Core.System]\nPaths=a\nPaths=b";
  std::string text = before, error;
  // UT2003 stores plain Maps= lines, one per map, without the ".ut2" extension; names given
  // without it stay as they are.
  ASSERT_TRUE(
      WriteRotation(text, 1, "XInterface.MapListDeathMatch", {"DM-Deck17.ut2", "DM-Gael.ut2", "DM-Inferno"}, error));
  EXPECT_EQ(text,
            "[XInterface.MapListDeathMatch]\nMaps=DM-Deck17\nMaps=DM-Gael\nMaps=DM-Inferno\nMapNum=2\n[Core.System]\n"
            "Paths=a\nPaths=b");
  EXPECT_EQ(ReadRotation(text, 1, "XInterface.MapListDeathMatch"),
            (std::vector<std::string>{"DM-Deck17", "DM-Gael", "DM-Inferno"}));

  const std::string previous = text;
  ASSERT_TRUE(WriteRotation(text, 1, "XInterface.MapListBombingRun", {"BR-Anubis.ut2"}, error));
  // The missing section is appended, with its own newline first because the text did not end in
  // one, using the file's LF line end.
  EXPECT_EQ(text, previous + "\n[XInterface.MapListBombingRun]\nMaps=BR-Anubis\nMapNum=0\n");

  // A new file's lines end in CR LF; a section without the keys gets them
  // after its header.
  std::string fresh, error2;
  ASSERT_TRUE(WriteRotation(fresh, 1, "XInterface.MapListDeathMatch", {"DM-A"}, error2));
  // Written into empty text, the section is all there is. One map gives MapNum=0.
  EXPECT_EQ(fresh, "[XInterface.MapListDeathMatch]\r\nMaps=DM-A\r\nMapNum=0\r\n");
  std::string bare = "[XInterface.MapListDeathMatch]\r\nOther=1\r\n";
  ASSERT_TRUE(WriteRotation(bare, 1, "XInterface.MapListDeathMatch", {"DM-A"}, error2));
  // The keys go straight after the header, ahead of the keys already there.
  EXPECT_EQ(bare, "[XInterface.MapListDeathMatch]\r\nMaps=DM-A\r\nMapNum=0\r\nOther=1\r\n");
}
