#include <gtest/gtest.h>

#include <functional>

#include "mapinfo/Imports.h"
#include "mapinfo/MapDetails.h"
#include "mapinfo/PackageWriter.h"
#include "support/TestEnv.h"

using namespace mapinfo;

namespace {

Result<PackageImports> Read(const std::string& bytes) { return ReadPackageImports(MemorySource(bytes)); }

void PatchU32(std::string& bytes, uint64_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<uint64_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Guid0To15() {
  std::string g;
  for (char i = 0; i < 16; ++i) g += i;
  return g;
}

// A small package of three imports whose entries are 7 bytes each (every
// name index below 64): Engine, Engine.Texture, Engine.Texture.Brick.
std::string ThreeImports(PackageWriter::Layout* layout) {
  PackageWriter w(120);
  const int32_t engine = w.Import("Core", "Package", 0, "Engine");
  const int32_t group = w.Import("Core", "Package", engine, "Walls");
  w.Import("Engine", "Texture", group, "Brick");
  return w.Build(layout);
}

}  // namespace

TEST(PackageImports, EachPackageOnceWithTheKindsTakenFromItAndTheBuild) {
  MapPackagePlan plan;
  plan.guid = Guid0To15();
  plan.song = "Level12";
  plan.needs = {{"CityTex", "Walls", "Texture", "Brick"}, {"CityTex", "", "Texture", "Floor"},
                {"CITYTEX", "Deep", "Shader", "Glow"},  // another spelling: the same package
                {"AmbSounds", "Wind", "Sound", "Howl"},   {"Tunes", "", "Music", "Theme"},
                {"Trees", "Oaks", "StaticMesh", "Oak"},   {"MyCode", "", "Class", "Mover"}};
  const auto imports = Read(MakeMapPackage(plan));
  ASSERT_TRUE(imports) << imports.Reason();
  EXPECT_EQ(imports->guid, "03020100070605040B0A09080F0E0D0C");
  EXPECT_EQ(imports->generations, 1);
  EXPECT_TRUE(imports->isMap);
  EXPECT_EQ(imports->song, "Level12.ogg");
  std::vector<std::pair<std::string, std::vector<std::string>>> got;
  for (const PackageNeed& n : imports->needs) got.emplace_back(n.name, n.kinds);
  const std::vector<std::pair<std::string, std::vector<std::string>>> want = {
      {"Engine", {"Class"}}, {"CityTex", {"Texture", "Shader"}}, {"AmbSounds", {"Sound"}},
      {"Tunes", {"Music"}},  {"Trees", {"StaticMesh"}},          {"MyCode", {"Class"}}};
  EXPECT_EQ(got, want);

  // The same GUID in the details; a song with its extension kept; none in
  // Unreal Tournament, whose music is an import.
  EXPECT_EQ(ReadMapDetails(MemorySource(MakeMapPackage(plan)))->guid, "03020100070605040B0A09080F0E0D0C");
  plan.song = "Theme.OGG";
  EXPECT_EQ(Read(MakeMapPackage(plan))->song, "Theme.OGG");
  plan.version = 69;
  EXPECT_EQ(Read(MakeMapPackage(plan))->song, "");
  plan.version = 62;  // no GUID before version 68
  EXPECT_EQ(Read(MakeMapPackage(plan))->guid, "");
}

TEST(PackageImports, PackagesOfAnyKindAreAsked) {
  // A texture package: no level, so no song; what its materials use.
  PackageWriter w(120);
  const int32_t engine = w.Import("Core", "Package", 0, "Engine");
  const int32_t textureClass = w.Import("Core", "Class", engine, "Texture");
  const int32_t base = w.Import("Core", "Package", 0, "BaseTex");
  w.Import("Engine", "Texture", base, "Rock");
  w.Export(textureClass, "Moss", [](uint64_t) { return std::string("\0", 1); });
  const auto imports = Read(w.Build());
  ASSERT_TRUE(imports);
  EXPECT_FALSE(imports->isMap);
  EXPECT_EQ(imports->song, "");
  ASSERT_EQ(imports->needs.size(), 2u);
  EXPECT_EQ(imports->needs[1].name, "BaseTex");
  EXPECT_EQ(imports->needs[1].kinds, std::vector<std::string>{"Texture"});
}

TEST(PackageImports, DamagedImportTablesAreRefusedNeverCrash) {
  PackageWriter::Layout layout;
  const std::string good = ThreeImports(&layout);
  ASSERT_TRUE(Read(good));
  const uint64_t imports = layout.importOffset;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"outer beyond the table", [&](std::string& b) { PatchU32(b, imports + 7 * 2 + 2, static_cast<uint32_t>(-9)); }},
      {"outer an export", [&](std::string& b) { PatchU32(b, imports + 7 * 2 + 2, 1); }},
      {"outer itself", [&](std::string& b) { PatchU32(b, imports + 7 * 1 + 2, static_cast<uint32_t>(-2)); }},
      {"outers in a ring",
       [&](std::string& b) {
         PatchU32(b, imports + 2, static_cast<uint32_t>(-3));
       }},  // Engine inside Brick inside Walls inside Engine
      {"name index out of range", [&](std::string& b) { b[imports + 7 * 2 + 6] = 0x3F; }},
      {"class name out of range", [&](std::string& b) { b[imports + 7 * 2 + 1] = 0x3E; }},
      {"import count beyond the file", [&](std::string& b) { PatchU32(b, 28, 0x7FFFFFFF); }},
      {"import offset beyond the file", [&](std::string& b) { PatchU32(b, 32, 0x7FFFFFF0); }},
      {"name count beyond the file", [&](std::string& b) { PatchU32(b, 12, 0x7FFFFFFF); }},
      {"generations beyond reason", [&](std::string& b) { PatchU32(b, 52, 0x7FFFFFFF); }},
      {"a name without its end",
       [&](std::string& b) { b.resize(layout.nameOffset + 3); }},  // cut inside the first name
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    const auto read = Read(bytes);
    EXPECT_FALSE(read) << c.what;
    EXPECT_FALSE(read.Reason().empty()) << c.what;
  }
  // Cut anywhere: refused, or read whole when only unused bytes were cut.
  for (size_t size = 0; size < good.size(); ++size) {
    const auto cut = Read(good.substr(0, size));
    EXPECT_TRUE(cut || !cut.Reason().empty()) << size;
  }
  // Names that run to the end of the file in a package old enough to store
  // bare NUL-terminated names.
  PackageWriter old(62);
  old.Import("Core", "Package", 0, "Engine");
  PackageWriter::Layout oldLayout;
  std::string bytes = old.Build(&oldLayout);
  bytes.resize(oldLayout.importOffset);
  for (size_t i = oldLayout.nameOffset; i < bytes.size(); ++i)
    if (bytes[i] == '\0') bytes[i] = 'x';
  const auto read = Read(bytes);
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.Reason().empty());
}

TEST(PackageImports, FilesAreReadWithTheirReasons) {
  TempDir dir;
  const auto none = ReadPackageImportsFile(dir / "None.utx");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Reason(), "No such file or directory");
  WriteFile(dir / "Tex.utx", ThreeImports(nullptr));
  const auto imports = ReadPackageImportsFile(dir / "Tex.utx");
  ASSERT_TRUE(imports) << imports.Reason();
  EXPECT_EQ(imports->needs.size(), 1u);
  EXPECT_EQ(imports->needs[0].kinds, std::vector<std::string>{"Texture"});
  const auto folder = ReadPackageImportsFile(dir.Path());
  EXPECT_FALSE(folder);
  EXPECT_EQ(folder.Reason(), "Is a directory");
  WriteFile(dir / "Empty.utx", "");
  const auto empty = ReadPackageImportsFile(dir / "Empty.utx");
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Reason(), "not a game package");

  // The head of a file is read in one go and the rest as asked: here the
  // names run across its end, and the imports and exports lie past it.
  PackageWriter w(120);
  for (int i = 0; i < 4000; ++i) {
    const int32_t outer = w.Import("Core", "Package", 0, "APackageWithALongishName" + std::to_string(i));
    w.Import("Engine", "Sound", outer, "Noise");
  }
  PackageWriter::Layout layout;
  const std::string big = w.Build(&layout);
  ASSERT_LT(layout.nameOffset, 64u * 1024);
  ASSERT_GT(layout.importOffset, 64u * 1024);
  WriteFile(dir / "Big.uax", big);
  const auto many = ReadPackageImportsFile(dir / "Big.uax");
  ASSERT_TRUE(many) << many.Reason();
  ASSERT_EQ(many->needs.size(), 4000u);
  EXPECT_EQ(many->needs[3999].name, "APackageWithALongishName3999");
  EXPECT_EQ(many->needs[3999].kinds, std::vector<std::string>{"Sound"});
  // Cut inside the import table: refused with its reason.
  WriteFile(dir / "Cut.uax", big.substr(0, static_cast<size_t>(layout.importOffset) + 100));
  const auto cut = ReadPackageImportsFile(dir / "Cut.uax");
  EXPECT_FALSE(cut);
  EXPECT_FALSE(cut.Reason().empty());
}
