#include "demo/DemoGame.h"

#include <cstdint>
#include <map>
#include <vector>

#include "demo/SevenZipWriter.h"
#include "demo/UmodWriter.h"
#include "demo/ZipWriter.h"
#include "mapinfo/PackageWriter.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/LocalDates.h"
#include "platform/Text.h"

namespace demo {
namespace {

// Deterministic filler that compresses about as well as a real package.
std::string PackageBytes(uint32_t seed, size_t size) {
  std::string out("\xC1\x83\x2A\x9E", 4);
  out.reserve(size);
  uint32_t x = seed * 2654435761u + 1;
  while (out.size() < size) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    if (x % 4 == 0) {
      out.append(static_cast<size_t>(x % 24), static_cast<char>('A' + x % 26));
    } else {
      out.push_back(static_cast<char>(x & 0xFF));
    }
  }
  out.resize(size);
  return out;
}

void Write(const std::string& path, const std::string& data, dates::LocalTime when) {
  files::ForceDirectories(text::ExtractFilePath(path));
  files::WriteFileAtomic(path, data);
  files::SetFileTime(path, dates::ToUnixTime(when));
}

// A map package of about `size` bytes whose level names a title made from
// the file name, with a small screenshot.
std::string MapBytes(const std::string& fileName, uint32_t seed, size_t size,
                     std::vector<mapinfo::MapPackagePlan::Need> needs = {}) {
  static const char* const authors[] = {"Mapper One", "Level Smith", "Anonymous Builder"};
  mapinfo::MapPackagePlan plan;
  const bool oldGame = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".unr") == 0;
  plan.version = oldGame ? 69 : 120;
  std::string title = fileName.substr(0, fileName.rfind('.'));
  if (const size_t dash = title.find('-'); dash != std::string::npos) title = title.substr(dash + 1);
  plan.title = title;
  plan.author = authors[seed % 3];
  plan.playersMin = 2 + static_cast<int>(seed % 4);
  plan.playersMax = plan.playersMin + 6;
  plan.screenshotFormat = seed % 2 ? 0 : 3;
  plan.screenshotSize = 64;
  plan.gradient = true;
  plan.fillerBytes = size;
  // Each map a build of its own.
  for (size_t i = 0; i < 16; ++i) plan.guid[i] = static_cast<char>((seed * 37 + i * 11) & 0xFF);
  plan.needs = std::move(needs);
  return mapinfo::MakeMapPackage(plan);
}

}  // namespace

DemoLayout DemoLayoutIn(const std::string& rootIn) {
  DemoLayout l;
  l.root = text::IncludeTrailingDelimiter(rootIn);
  l.home = l.root + "home/";
  l.winePrefix = l.root + "wine/";
  l.gameFolder = l.winePrefix + "drive_c/UT2003/";
  l.archives = l.root + "Archives/";
  return l;
}

bool IsDemoGame(const std::string& root) {
  DemoLayout l = DemoLayoutIn(root);
  return files::FileExists(l.winePrefix + "system.reg") && files::FileExists(l.home + "Settings.ini");
}

DemoLayout MakeDemoGame(const std::string& root, const std::string& shippedSettingsText) {
  DemoLayout l = DemoLayoutIn(root);
  const auto day = [](int d, int h) { return dates::FromParts(2003, 3, d, h, 15, 10); };

  for (const char* sub : {"Maps", "Cache", "Textures", "Sounds", "Music", "System", "StaticMeshes", "Animations",
                          "KarmaData", "Saves", "Prefabs", "Help"})
    files::ForceDirectories(l.gameFolder + sub);
  files::ForceDirectories(l.archives);
  files::ForceDirectories(l.home);

  files::WriteFileAtomic(l.winePrefix + "system.reg",
                         "WINE REGISTRY Version 2\n"
                         ";; All keys relative to \\\\Machine\n\n"
                         "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2003] 1046000000\n"
                         "\"Folder\"=\"C:\\\\UT2003\"\n"
                         "\"Version\"=\"2225\"\n");

  files::WriteFileAtomic(l.home + "Settings.ini", shippedSettingsText);
  ini::IniFile settings(l.home + "Settings.ini");
  settings.WriteString("Program", "ZipFolder", l.archives);
  settings.UpdateFile();

  // Maps of several types, two not yet in the standard form, a map of the
  // other game and a file that is no map.
  const char* maps[] = {"DM-Antalus.ut2", "DM-Asbestos.ut2", "CTF-Citadel.ut2", "CTF-Maul.ut2", "BR-Anubis.ut2",
                        "DOM-Core.ut2",   "AS-Convoy.ut2",   "dmdeck 17.ut2",   "ctf_face.ut2", "DM-Deck16.unr"};
  // What some of them need: a texture package that is there, one that is
  // missing and one that is only in the Cache.
  const std::map<std::string, std::vector<mapinfo::MapPackagePlan::Need>> needs = {
      {"DM-Antalus.ut2", {{"AntalusTex", "Rocks", "Texture", "Cliff"}}},
      {"CTF-Maul.ut2", {{"MaulTex", "Walls", "Texture", "Brick"}, {"AntalusTex", "", "Texture", "Sky"}}},
      {"DM-Asbestos.ut2", {{"DownloadedTex", "", "Texture", "Pipes"}}}};
  uint32_t seed = 1;
  for (const char* m : maps) {
    const size_t size = 40000 + seed * 3000;
    const auto need = needs.find(m);
    Write(l.gameFolder + "Maps/" + m,
          MapBytes(m, seed++, size, need == needs.end() ? std::vector<mapinfo::MapPackagePlan::Need>{} : need->second),
          day(2, 10));
  }
  // The game's own packages every map takes its classes from.
  Write(l.gameFolder + "System/Core.u", PackageBytes(900, 8000), day(1, 9));
  Write(l.gameFolder + "System/Engine.u", PackageBytes(901, 12000), day(1, 9));
  Write(l.gameFolder + "Maps/Readme.txt", "Maps go here.\r\n", day(2, 10));
  Write(l.gameFolder + "Textures/AntalusTex.utx", PackageBytes(seed++, 30000), day(2, 10));

  // The cache: two downloads, one stale index entry, one partial download.
  const std::string cache = l.gameFolder + "Cache/";
  Write(cache + "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E.uxx", PackageBytes(seed++, 52000), day(5, 20));
  Write(cache + "A0B1C2D3E4F5061728394A5B6C7D8E9F-1.uxx", PackageBytes(seed++, 21000), day(5, 21));
  Write(cache + "00FF00FF00FF00FF00FF00FF00FF00FF.tmp", PackageBytes(seed++, 9000), day(5, 22));
  files::WriteFileAtomic(cache + "Cache.ini",
                         "[Cache]\r\n"
                         "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E=DM-Downloaded.ut2\r\n"
                         "A0B1C2D3E4F5061728394A5B6C7D8E9F=DownloadedTex.utx\r\n"
                         "FEDCBA9876543210FEDCBA9876543210=DM-Gone.ut2\r\n");

  // Archives: plain, with a comment, self-extracting, and a damaged one.
  ZipContents plain;
  plain.entries = {{"DM-Plain.ut2", MapBytes("DM-Plain.ut2", seed++, 120000), day(10, 9), true},
                   {"Textures/PlainTex.utx", PackageBytes(seed++, 40000), day(10, 9), true},
                   {"Readme-Plain.txt", "A plain archive.\r\n", day(10, 9), true}};
  files::WriteFileAtomic(l.archives + "DM-Plain.zip", BuildZip(plain));

  ZipContents commented;
  commented.entries = {{"CTF-Commented.ut2", MapBytes("CTF-Commented.ut2", seed++, 90000), day(11, 8), true},
                       {"CommentedSounds.uax", PackageBytes(seed++, 25000), day(11, 8), true}};
  commented.comment = "Capture the flag map, with sounds. Unzip into your game folder.";
  files::WriteFileAtomic(l.archives + "CTF-Commented.zip", BuildZip(commented));

  ZipContents sfx;
  sfx.stub = std::string("MZ") + PackageBytes(seed++, 6000);
  sfx.entries = {{"readme.txt", "Self-extracting archive.\r\n", day(12, 7), false},
                 {"AS-SelfExtract.ut2", MapBytes("AS-SelfExtract.ut2", seed++, 70000), day(12, 7), true},
                 {"SelfExtractMesh.usx", PackageBytes(seed++, 18000), day(12, 7), true}};
  files::WriteFileAtomic(l.archives + "AS-SelfExtract.exe", BuildZip(sfx));

  // A damaged archive: it passes the archive test, but the map's data is
  // spoilt, so extracting it reports a bad checksum.
  ZipContents broken;
  broken.entries = {{"DM-Broken.ut2", PackageBytes(seed++, 80000), day(13, 9), true},
                    {"BrokenTex.utx", PackageBytes(seed++, 20000), day(13, 9), true}};
  std::string damaged = BuildZip(broken);
  for (size_t i = 200; i < 260; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  files::WriteFileAtomic(l.archives + "Damaged.zip", damaged);
  files::WriteFileAtomic(l.archives + "NotAnArchive.zip", "This is only text.\r\n");

  // The game's own installer package: its setup files are listed, never
  // installed. A package stores no dates: its members take the file's.
  const std::vector<UmodMember> package = {
      {"System\\Manifest.ini",
       "[Setup]\r\nProduct=DemoPack\r\nVersion=100\r\nGroup=DemoPack\r\n\r\n[DemoPack]\r\n"
       "File=(Src=Maps\\DM-Packaged.ut2)\r\nFile=(Src=Textures\\PackagedTex.utx)\r\n",
       3},
      {"System\\Manifest.int", "[Setup]\r\nLocalProduct=Demo Package\r\n", 3},
      {"Maps\\DM-Packaged.ut2", MapBytes("DM-Packaged.ut2", seed++, 60000), 0},
      {"Textures\\PackagedTex.utx", PackageBytes(seed++, 15000), 0}};
  Write(l.archives + "DM-Packaged.ut2mod", BuildUmod(package), day(14, 9));

  // A 7-Zip archive, its files in folders as such archives often have them.
  const int64_t sevenTime = dates::ToUnixTime(day(15, 10));
  Write(l.archives + "CTF-Seven.7z",
        BuildSevenZip({{"Maps/CTF-Seven.ut2", MapBytes("CTF-Seven.ut2", seed++, 80000), sevenTime},
                       {"Sounds/SevenSounds.uax", PackageBytes(seed++, 20000), sevenTime},
                       {"Help/Seven.txt", "A 7-Zip archive.\r\n", sevenTime}}),
        day(15, 10));
  return l;
}

}  // namespace demo
