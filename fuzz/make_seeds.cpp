// Writes the seed corpus of every harness into <folder>/<harness>/, so that
// no binary input needs to live in the repository: archives plain, with a
// program stub, with odd names and flags; INI, registry, log, cache index
// and map list texts with the shapes the readers meet.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/redirect/ChunkedZlib.h"
#include "formats/redirect/UzFile.h"
#include "mapinfo/PackageWriter.h"
#include "support/FormatFixtures.h"
#include "support/UmodFixtures.h"
#include "support/ZipFixtures.h"

namespace fs = std::filesystem;
using zipfixture::Item;
using zipfixture::RawEntry;
using zipfixture::RawOptions;

namespace {

// Set once by main before any Seed call; every seed path is built from it.
std::string g_root;

// Writes in binary mode so NUL and CR bytes land as given; the harness folder is made when missing
// and an existing seed of that name is overwritten.
void Seed(const std::string& harness, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_root + "/" + harness);
  std::ofstream(g_root + "/" + harness + "/" + name, std::ios::binary) << bytes;
}

// The harnesses split their input with libFuzzer's data provider: strings
// from the front, each ended by a backslash and one more byte (a doubled
// backslash stands for one), numbers and choices from the back.
const std::string kEnd = "\\|";

// Seeds shared by the two archive harnesses: one well-formed archive from MakeZip, the rest from
// MakeRawZip with single fields moved off their defaults.
std::vector<std::pair<std::string, std::string>> Archives() {
  // The 300-byte stub goes in front of the self-extracting shapes and, alone, is the input that is
  // no archive.
  const std::string stub(300, 'M');
  std::vector<std::pair<std::string, std::string>> out;
  // A file in a folder, a folder entry with a trailing slash and a file at top level.
  out.emplace_back("plain", zipfixture::MakeZip({{"Maps/DM-Seed.ut2", "map data", 0, false, false},
                                                 {"Textures/", "", 0, false, false},
                                                 {"Readme.txt", "hello", 0, true, false}}));
  // A name byte above 0x7F, plus an archive comment.
  out.emplace_back("cp437", zipfixture::MakeZip({{"Caf\x82.txt", "x", 0, true, true}}, "comment"));
  // Names that climb out, start at the root, carry a drive letter with backslashes, or are only
  // "..".
  out.emplace_back("traversal",
                   zipfixture::MakeRawZip(
                       {{"../../evil.u", "evil"}, {"/abs/root.int", "root"}, {"C:\\win\\x.ini", "w"}, {"..", "dots"}}));
  // The content is a path; made-by is set and a mode is shifted into the upper 16 bits of the
  // external attributes.
  RawEntry link{"link", "/etc/passwd"};
  link.madeBy = 0x0314;
  link.externalAttributes = 0120777u << 16;
  out.emplace_back("link", zipfixture::MakeRawZip({link, {"after.txt", "a"}}));
  RawEntry encrypted{"secret.u", "xx"};
  encrypted.flags = 1;
  RawEntry method{"odd.u", "yy"};
  method.method = 99;
  RawEntry badCrc{"bad.u", "zz"};
  badCrc.wrongCrc = true;
  RawEntry big{"big.u", "small"};
  big.declaredSize = 1 << 20;
  // Each entry changes one field: a flag bit, an unusual method number, a wrong CRC, or a declared
  // size of 1 << 20 against five stored bytes.
  out.emplace_back("faults", zipfixture::MakeRawZip({encrypted, method, badCrc, big}));
  // The second entry is pointed at the data of entry 0.
  RawEntry shared{"second.u", ""};
  shared.sharesDataOf = 0;
  out.emplace_back("overlap", zipfixture::MakeRawZip({{"first.u", "data"}, shared}));
  RawEntry unicode{"Caf\x82.u", "u"};
  // The central extra field carries a UTF-8 spelling of the name beside the stored one.
  unicode.centralExtra = zipfixture::UnicodePathExtra("Caf\x82.u", "Caf\xC3\xA9.u");
  out.emplace_back("unicode", zipfixture::MakeRawZip({unicode}));
  RawOptions sfx;
  sfx.prefix = stub;
  out.emplace_back("sfx", zipfixture::MakeRawZip({{"DM-Sfx.ut2", "m"}}, sfx));
  // The same options object is reused, so this seed keeps the stub and differs only by
  // offsetsLeaveOutPrefix.
  sfx.offsetsLeaveOutPrefix = true;
  out.emplace_back("sfx-unadjusted", zipfixture::MakeRawZip({{"DM-Sfx.ut2", "m"}}, sfx));
  RawOptions zip64;
  zip64.zip64 = true;
  out.emplace_back("zip64", zipfixture::MakeRawZip({{"DM-64.ut2", "sixty-four"}}, zip64));
  out.emplace_back("empty", zipfixture::MakeRawZip({}));
  out.emplace_back("not-zip", stub);
  return out;
}

}  // namespace

// Exactly one argument, the corpus folder, is needed; otherwise usage goes to stderr with status
// 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  for (const auto& [name, bytes] : Archives()) {
    Seed("fuzz_zip_extract", name, bytes);
    Seed("fuzz_archive_test", name, bytes);
  }

  // CRLF lines with a blank line, a comment, a key without '=', and a quoted value.
  const std::string settings =
      "[Program]\r\nCacheRemove=1\r\nGame=1\r\n\r\n[FileTypes]\r\nDM=DeathMatch\r\nCTF=Capture The Flag\r\n"
      "; comment\r\n[Folders]\r\n.ut2=Maps\r\nDefault=Help\r\nKeyOnly\r\nQuoted=\"a b\"\r\n";
  // Section, key and value come first, each ended by a backslash.
  Seed("fuzz_ini_roundtrip", "settings", "Program" + kEnd + "CacheRemove" + kEnd + "0" + kEnd + settings);
  Seed("fuzz_ini_roundtrip", "new-section", "Extra" + kEnd + "Key" + kEnd + "Value" + kEnd + settings);
  Seed("fuzz_ini_roundtrip", "boms",
       "Cache" + kEnd + "DM-A" + kEnd + "DM-A.ut2" + kEnd + "\xEF\xBB\xBF\xEF\xBB\xBF[Cache]\nx=y\n");
  // CR-only breaks, a spaced section name, an unclosed section, an empty key, and a NUL, built
  // with std::string because a literal would stop at it.
  Seed("fuzz_ini_roundtrip", "odd",
       "a" + kEnd + "b" + kEnd + "c" + kEnd + "text before\r[  Sp ace ]\rk = v \r[Unclosed\n=empty\n" +
           std::string(1, '\0') + "NUL=1\n");

  // Backslashes are doubled as the file text needs; a key line with a trailing number, dword,
  // default, continued, escaped and str(2) values, and an unclosed key.
  const std::string reg =
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
      "[Software\\\\Unreal Technology\\\\Installed Apps\\\\UT2003] 1060000000\n"
      "\"Folder\"=\"C:\\\\UT2003\"\n\"Version\"=dword:00000001\n@=\"default\"\n"
      "\"Long\"=\"first \\\n  second\"\n\"Esc\"=\"\\x00e9\\t\\n\\0\"\n"
      "\"Str\"=str(2):\"%SystemRoot%\"\n[Unclosed\n";
  Seed("fuzz_registry", "system-reg", "Folder" + kEnd + "C:\\\\UT2003\\\\Maps" + kEnd + reg);
  Seed("fuzz_registry", "other-drive", "Version" + kEnd + "D:\\\\Games" + kEnd + reg);

  // The length 27 is given because the literal holds a NUL: 5+4+6+4 bytes, the NUL, 5 and 2;
  // without it the string would end after "four".
  Seed("fuzz_text_lines", "mixed", std::string("one\r\ntwo\rthree\nfour\0after\r\n", 27));
  // The literal is split because 'f' is a hex digit and would join the \xBF escape.
  Seed("fuzz_text_lines", "boms",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "first\r\n\r\n");

  // Tab-separated records with dates in two shapes, empty fields, a line without tabs, and a line
  // of only tabs.
  const std::string log =
      "DM-Seed.ut2\t04/10/2003 13:45:44\tDM-Seed.zip\t04/10/2003 13:45:44\tSeed.utx\t2003-10-04 13:45:44\t\r\n"
      "Readme.txt\t\tNothing.zip\t\t\r\nlonely\r\n\t\t\r\n";
  Seed("fuzz_install_log", "records", "DM-Seed.zip" + kEnd + log);
  Seed("fuzz_install_log", "file", "seed.utx" + kEnd + log);

  // Cache names that climb out, an empty value, a key without '=', a key that is itself a path and
  // a value with a backslash.
  const std::string index =
      "[Cache]\r\nABCDEF0123456789=DM-Seed.ut2\r\n0123=Seed.utx\r\n4567=../../outside/Evil.u\r\n"
      "89AB=\r\nCDEF\r\n../up=Up.u\r\nDEAD=Maps\\Sub.ut2\r\nBEEF=DM-Kept.ut2\r\n";
  // Last byte: the operation; then remove, then overwrite.
  for (int operation = 0; operation < 4; ++operation)
    for (int flags = 0; flags < 4; ++flags)
      Seed("fuzz_cache_convert", "index-" + std::to_string(operation) + std::to_string(flags),
           index + static_cast<char>(flags >> 1) + static_cast<char>(flags & 1) + static_cast<char>(operation));

  // Tab-separated fields, a CR-only break, a line without tabs, and one starting with a tab.
  const std::string mapList =
      "DM-Seed.ut2\t1024\t04/10/2003 13:45\r\nCTF-Face.ut2\t2048\t\r\nDM-Old.unr\t1\t1\rnot a map\nDM-NoTab.ut2\r\n"
      "\tDM-Empty.ut2\t1\t2\t3\r\n";
  Seed("fuzz_map_lists", "list", mapList);

  // Last byte: how many prefixes.
  Seed("fuzz_map_renaming", "dm", "DM" + kEnd + "CTF" + kEnd + "dm foo.ut2\x02");
  // The last byte \x01 gives one prefix "dm"; the remaining bytes become the name.
  Seed("fuzz_map_renaming", "dash", "dm" + kEnd + "dm-9 bar.ut2\x01");
  Seed("fuzz_map_renaming", "utf8", "as" + kEnd + "as\xC3\xA9t\xC3\xA9.ut2\x01");
  Seed("fuzz_map_renaming", "only-prefix", "BR" + kEnd + "br .ut2\x01");

  // Six packages; format is uint8_t and promotes in std::to_string, so 0xFF names "map-69-255",
  // and "Tex" and "tex" differ only in case.
  for (uint16_t version : {69, 120}) {
    for (uint8_t format : {0, 3, 0xFF}) {
      mapinfo::MapPackagePlan plan;
      plan.version = version;
      plan.screenshotFormat = format;
      plan.screenshotSize = 4;
      plan.needs = {{"Tex", "Group", "Texture", "A"}, {"tex", "", "Shader", "B"}, {"Snd", "", "Sound", "C"}};
      plan.song = "Song";
      Seed("fuzz_map_details", "map-" + std::to_string(version) + "-" + std::to_string(format),
           mapinfo::MakeMapPackage(plan));
    }
  }

  // Installer packages: sound ones, one whose names the reader must refuse,
  // and one whose checksum no longer matches its bytes.
  std::vector<umodfixture::Member> members = umodfixture::SmallPackageMembers();
  Seed("fuzz_umod_package", "small", umodfixture::MakeUmod(members));
  // Two more members are appended to the small set for the "members" seed.
  members.push_back({"Textures\\Seed.utx", std::string(64, 'T'), 0});
  members.push_back({"Help\\ReadMe.txt", "read me\r\n", 0});
  Seed("fuzz_umod_package", "members", umodfixture::MakeUmod(members));
  Seed("fuzz_umod_package", "empty", umodfixture::MakeUmod({}));
  // A climbing name, a drive name, and two names that differ only in case.
  Seed("fuzz_umod_package", "unsafe",
       umodfixture::MakeUmod({{"..\\System\\Evil.u", "e", 0},
                              {"C:\\Abs.u", "a", 0},
                              {"Maps\\Twice.unr", "1", 0},
                              {"maps\\twice.unr", "2", 0}}));
  std::string unsealed = umodfixture::MakeUmod(umodfixture::SmallPackageMembers());
  // Flipping bit 0x20 of the first byte changes the bytes after the checksum was made.
  unsealed[0] ^= 0x20;
  Seed("fuzz_umod_package", "bad-checksum", unsealed);

  // 7-Zip and RAR archives and packages through the archive component: with
  // a map, a link, an encrypted member, unsafe names and a stale checksum.
  using formatfixture::Kind;
  const std::vector<formatfixture::Member> formatMembers = {{"Maps/DM-Seed.ut2", "map data"},
                                                            {"../Textures/Seed.utx", std::string(300, 'T')},
                                                            {"link.u", "/etc/passwd", true},
                                                            {"Secret.u", "secret", false, true},
                                                            {"Stale.u", "stale", false, false, true}};
  for (Kind kind : formatfixture::AllKinds()) {
    std::vector<formatfixture::Member> seeded = formatMembers;
    // Packages get their own two members; 7-Zip keeps only the first three, dropping Secret.u and
    // Stale.u.
    if (kind == Kind::Package) seeded = {{"System\\Manifest.ini", "[Setup]\r\n"}, {"Maps\\DM-Seed.ut2", "map"}};
    if (kind == Kind::SevenZip) seeded.erase(seeded.begin() + 3, seeded.end());
    Seed("fuzz_archive_formats", formatfixture::KindName(kind), formatfixture::ArchiveBytes(kind, seeded, 1041500000));
  }
  // Redirect files: small ones of both kinds, a package-like body, runs.
  std::string body = "\xC1\x83\x2A\x9E";
  for (int i = 0; i < 200; ++i) body += "LevelInfo" + std::string(i % 7, '\0') + std::to_string(i);
  body += std::string(3000, '\0');
  for (const auto& [name, content] : std::vector<std::pair<std::string, std::string>>{
           {"hello", "hello"}, {"package", body}, {"two-chunks", body + std::string(40000, 'x')}})
    Seed("fuzz_redirect_uz2", name, redirect::CompressChunked(content, 1));
  // The same as one-file archives.
  Seed("fuzz_archive_formats", "Uz2", redirect::CompressChunked(body, 1));
  Seed("fuzz_archive_formats", "Uz", redirect::EncodeUz(body, "DM-Seed.unr"));
  for (const auto& [name, content] :
       std::vector<std::pair<std::string, std::string>>{{"small", "AAAAAAAB"}, {"package", body}, {"empty", ""}}) {
    Seed("fuzz_redirect_uz", name, redirect::EncodeUz(content, "DM-Seed.unr"));
    // Each content is written twice, with the default signature and with kUzSignatureDisc under a
    // "-disc" name.
    Seed("fuzz_redirect_uz", name + "-disc", redirect::EncodeUz(content, "DM-Seed.unr", redirect::kUzSignatureDisc));
  }
  return 0;
}
