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
#include "settings/GameEnvironment.h"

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
// The package version follows the map's extension and the game it is for.
std::string MapBytes(const std::string& fileName, uint32_t seed, size_t size, int32_t game = 1,
                     std::vector<mapinfo::MapPackagePlan::Need> needs = {}) {
  static const char* const authors[] = {"Mapper One", "Level Smith", "Anonymous Builder"};
  mapinfo::MapPackagePlan plan;
  const bool oldGame = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".unr") == 0;
  plan.version = oldGame ? 69 : game == 2 ? 128 : 120;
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

// A texture package of about `size` bytes holding the named textures, each
// a small texture with a grey gradient (the rest a filler object). `guid`
// is the build as the Cache names it: 32 hex digits.
std::string TexturePackageBytes(const std::string& guid, const std::vector<std::string>& textures, size_t size,
                                int32_t game) {
  mapinfo::PackageWriter w(game == 0 ? 69 : game == 2 ? 128 : 120);
  std::string stored;  // four little-endian words
  for (size_t word = 0; word < 4; ++word) {
    const auto v = static_cast<uint32_t>(std::stoul(guid.substr(word * 8, 8), nullptr, 16));
    for (int shift = 0; shift < 32; shift += 8) stored += static_cast<char>((v >> shift) & 0xFF);
  }
  w.Guid(stored);
  const int32_t engine = w.Import("Core", "Package", 0, "Engine");
  const int32_t textureClass = w.Import("Core", "Class", engine, "Texture");
  const int32_t modelClass = w.Import("Core", "Class", engine, "Model");
  for (const std::string& name : textures) {
    const std::string props = w.IntProperty("USize", 8) + w.IntProperty("VSize", 8) + w.None();
    w.Export(textureClass, name, [props](uint64_t) { return props; });
  }
  const size_t filler = size > 1000 ? size - 1000 : 0;
  w.Export(modelClass, "Filler", [filler](uint64_t) { return std::string(filler, '\x22'); });
  return w.Build();
}

}  // namespace

DemoLayout DemoLayoutIn(const std::string& rootIn, int32_t game) {
  DemoLayout l;
  l.root = text::IncludeTrailingDelimiter(rootIn);
  l.home = l.root + "home/";
  l.winePrefix = l.root + "wine/";
  l.gameFolder = l.winePrefix + "drive_c/" + GameInfoOf(game).registryName + "/";
  l.archives = l.root + "Archives/";
  l.game = GameInfoOf(game).game;
  return l;
}

bool IsDemoGame(const std::string& root, int32_t game) {
  DemoLayout l = DemoLayoutIn(root, game);
  return files::FileExists(l.winePrefix + "system.reg") && files::FileExists(l.home + "Settings.ini") &&
         files::DirectoryExists(l.gameFolder);
}

DemoLayout MakeDemoGame(const std::string& root, const std::string& shippedSettingsText, int32_t gameIn) {
  DemoLayout l = DemoLayoutIn(root, gameIn);
  const GameInfo& info = GameInfoOf(gameIn);
  const int32_t game = info.game;
  const std::string ext = info.mapExtension, otherExt = game == 0 ? ".ut2" : ".unr";
  const auto map = [&](const char* base) { return base + ext; };
  const auto day = [](int d, int h) { return dates::FromParts(2003, 3, d, h, 15, 10); };

  for (const char* sub : {"Maps", "Cache", "Textures", "Sounds", "Music", "System", "StaticMeshes", "Animations",
                          "KarmaData", "Saves", "Prefabs", "Help"})
    files::ForceDirectories(l.gameFolder + sub);
  files::ForceDirectories(l.archives);
  files::ForceDirectories(l.home);

  const char* const version = game == 2 ? "3369" : game == 0 ? "436" : "2225";
  files::WriteFileAtomic(l.winePrefix + "system.reg",
                         std::string("WINE REGISTRY Version 2\n"
                                     ";; All keys relative to \\\\Machine\n\n"
                                     "[Software\\\\Unreal Technology\\\\Installed Apps\\\\") +
                             info.registryName + "] 1046000000\n\"Folder\"=\"C:\\\\" + info.registryName +
                             "\"\n\"Version\"=\"" + version + "\"\n");

  files::WriteFileAtomic(l.home + "Settings.ini", shippedSettingsText);
  ini::IniFile settings(l.home + "Settings.ini");
  settings.WriteString("Program", "ZipFolder", l.archives);
  settings.WriteInteger("Program", "Game", game);
  settings.UpdateFile();

  // Maps of several types, two not yet in the standard form, a map of the
  // other game and a file that is no map.
  std::vector<std::string> maps;
  for (const char* base : {"DM-Antalus", "DM-Asbestos", "CTF-Citadel", "CTF-Maul", "BR-Anubis", "DOM-Core", "AS-Convoy",
                           "dmdeck 17", "ctf_face"})
    maps.push_back(map(base));
  maps.push_back("DM-Deck16" + otherExt);
  if (game == 2) {
    // Unreal Tournament 2004's own game types.
    maps.push_back(map("ONS-Torlan"));
    maps.push_back(map("VCTF-Citadel"));
  }
  // What some of them need: a texture package that is there, one that is
  // missing and one that is only in the Cache; CTF-Maul needs all three.
  const std::map<std::string, std::vector<mapinfo::MapPackagePlan::Need>> needs = {
      {map("DM-Antalus"), {{"AntalusTex", "Rocks", "Texture", "Cliff"}}},
      {map("CTF-Maul"),
       {{"MaulTex", "Walls", "Texture", "Brick"},
        {"DownloadedTex", "", "Texture", "Pipes"},
        {"AntalusTex", "", "Texture", "Sky"}}},
      {map("DM-Asbestos"), {{"DownloadedTex", "", "Texture", "Pipes"}}}};
  uint32_t seed = 1;
  for (const auto& m : maps) {
    const size_t size = 40000 + seed * 3000;
    const auto need = needs.find(m);
    Write(l.gameFolder + "Maps/" + m,
          MapBytes(m, seed++, size, game,
                   need == needs.end() ? std::vector<mapinfo::MapPackagePlan::Need>{} : need->second),
          day(2, 10));
  }
  // The game's own packages every map takes its classes from.
  Write(l.gameFolder + "System/Core.u", PackageBytes(900, 8000), day(1, 9));
  Write(l.gameFolder + "System/Engine.u", PackageBytes(901, 12000), day(1, 9));
  Write(l.gameFolder + "Maps/Readme.txt", "Maps go here.\r\n", day(2, 10));
  Write(l.gameFolder + "Textures/AntalusTex.utx",
        TexturePackageBytes("5B2C9E4170D34F8A9C61E2B7D4A80F13", {"Cliff", "Sky"}, 30000, game), day(2, 10));
  ++seed;

  // The cache: two downloads, one stale index entry, one partial download.
  const std::string cache = l.gameFolder + "Cache/";
  Write(cache + "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E.uxx", PackageBytes(seed++, 52000), day(5, 20));
  // DM-Asbestos's textures, downloaded from a server: only in the Cache.
  Write(cache + "A0B1C2D3E4F5061728394A5B6C7D8E9F-1.uxx",
        TexturePackageBytes("A0B1C2D3E4F5061728394A5B6C7D8E9F", {"Pipes"}, 21000, game), day(5, 21));
  ++seed;
  Write(cache + "00FF00FF00FF00FF00FF00FF00FF00FF.tmp", PackageBytes(seed++, 9000), day(5, 22));
  files::WriteFileAtomic(cache + "Cache.ini",
                         "[Cache]\r\n"
                         "1F3B7C2D9A0E4B5C8D7E6F5A4B3C2D1E=DM-Downloaded" +
                             ext +
                             "\r\n"
                             "A0B1C2D3E4F5061728394A5B6C7D8E9F=DownloadedTex.utx\r\n"
                             "FEDCBA9876543210FEDCBA9876543210=DM-Gone" +
                             ext + "\r\n");

  // Archives: plain, with a comment, self-extracting, and a damaged one.
  ZipContents plain;
  plain.entries = {{map("DM-Plain"), MapBytes(map("DM-Plain"), seed++, 120000, game), day(10, 9), true},
                   {"Textures/PlainTex.utx", PackageBytes(seed++, 40000), day(10, 9), true},
                   {"Readme-Plain.txt", "A plain archive.\r\n", day(10, 9), true}};
  files::WriteFileAtomic(l.archives + "DM-Plain.zip", BuildZip(plain));

  ZipContents commented;
  commented.entries = {{map("CTF-Commented"), MapBytes(map("CTF-Commented"), seed++, 90000, game), day(11, 8), true},
                       {"CommentedSounds.uax", PackageBytes(seed++, 25000), day(11, 8), true}};
  commented.comment = "Capture the flag map, with sounds. Unzip into your game folder.";
  files::WriteFileAtomic(l.archives + "CTF-Commented.zip", BuildZip(commented));

  ZipContents sfx;
  sfx.stub = std::string("MZ") + PackageBytes(seed++, 6000);
  sfx.entries = {{"readme.txt", "Self-extracting archive.\r\n", day(12, 7), false},
                 {map("AS-SelfExtract"), MapBytes(map("AS-SelfExtract"), seed++, 70000, game), day(12, 7), true},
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
       "File=(Src=Maps\\" +
           map("DM-Packaged") + ")\r\nFile=(Src=Textures\\PackagedTex.utx)\r\n" +
           (game == 2 ? "File=(Src=System\\DemoPack.ucl)\r\n" : ""),
       3},
      {"System\\Manifest.int", "[Setup]\r\nLocalProduct=Demo Package\r\n", 3},
      {"Maps\\" + map("DM-Packaged"), MapBytes(map("DM-Packaged"), seed++, 60000, game), 0},
      {"Textures\\PackagedTex.utx", PackageBytes(seed++, 15000), 0}};
  std::vector<UmodMember> members = package;
  // Unreal Tournament 2004 mods bring their own cache records.
  if (game == 2) members.push_back({"System\\DemoPack.ucl", "Map=(MapName=\"DM-Packaged\")\r\n", 0});
  const char* const packageExt[] = {".umod", ".ut2mod", ".ut4mod"};
  Write(l.archives + "DM-Packaged" + packageExt[game], BuildUmod(members), day(14, 9));

  // A 7-Zip archive, its files in folders as such archives often have them.
  const int64_t sevenTime = dates::ToUnixTime(day(15, 10));
  Write(l.archives + "CTF-Seven.7z",
        BuildSevenZip({{"Maps/" + map("CTF-Seven"), MapBytes(map("CTF-Seven"), seed++, 80000, game), sevenTime},
                       {"Sounds/SevenSounds.uax", PackageBytes(seed++, 20000), sevenTime},
                       {"Help/Seven.txt", "A 7-Zip archive.\r\n", sevenTime}}),
        day(15, 10));
  return l;
}

}  // namespace demo
