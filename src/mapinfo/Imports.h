#pragma once
// What a package needs from others: the packages its imports come from,
// each with the classes of the objects it takes (Texture, Sound, Class ...),
// and the build it is itself (its GUID). Any kind of package can be asked:
// a map, a texture package, a code package.
#include <optional>
#include <string>
#include <vector>

#include "mapinfo/ByteSource.h"
#include "platform/Outcome.h"

namespace mapinfo {

class Package;

struct PackageNeed {
  std::string name;                // as the first import naming it spells it
  std::vector<std::string> kinds;  // classes of the objects taken, first seen first; groups left out
};

struct PackageImports {
  std::string guid;  // 32 hex digits; empty before version 68
  int32_t generations = 0;
  bool isMap = false;              // the package holds level information
  std::vector<PackageNeed> needs;  // in import order, each package once (letter case ignored)
  // Unreal Tournament 2003 plays a level's music from a file named by its
  // Song property, not from an import: the file's name, ".ogg" added when
  // it has no extension; empty when the level names none.
  std::string song;
};

// The needs of a package read already; throws PackageError when an import
// names a name or an outer that is not there, or its outers loop.
std::vector<PackageNeed> ImportedPackages(const Package& package);

// Reads the package; fails when the source is not a package or is damaged.
Result<PackageImports> ReadPackageImports(const ByteSource& source);
Result<PackageImports> ReadPackageImportsFile(const std::string& path);

// Which build a package is, from its header alone: its GUID, or "" when the
// source is not a package or is older than version 68.
std::string PackageGuid(const ByteSource& source);
std::string PackageGuidOfFile(const std::string& path);
// Whether installing `incoming` over the file at `installedPath` puts
// another build of the same package in its place: both are packages with
// GUIDs and the GUIDs differ. Servers refuse players whose build differs
// from theirs.
bool IsAnotherBuild(const ByteSource& incoming, const std::string& installedPath);

}  // namespace mapinfo
