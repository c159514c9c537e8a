/*
 * Reads a map's title, author, player counts and screenshot from its package. Read finds the level
 * information export, reads its property list and fills absent properties with defaults that
 * depend on the format's generation. First-generation maps take the screenshot from a top-level
 * Screenshot texture when there is one, otherwise from the level's Screenshot reference.
 * PackageError thrown anywhere below ReadMapDetails becomes the failure reason there.
 */
#include "mapinfo/MapDetails.h"

#include <utility>

#include "mapinfo/Package.h"
#include "mapinfo/Properties.h"
#include "mapinfo/Screenshot.h"

namespace mapinfo {

const ExportEntry* LevelInformation(const Package& package) {
  const ExportEntry* info = nullptr;
  const ExportEntry* summary = nullptr;
  for (const ExportEntry& e : package.Exports()) {
    const std::string cls = package.ClassOf(e);
    if (NameIs(cls, "LevelInfo")) {
      // LevelInfo0 wins at once; otherwise the first LevelInfo export is kept, and a LevelSummary
      // is used only when there is no LevelInfo at all.
      if (NameIs(package.Name(e.objectName), "LevelInfo0")) return &e;
      if (!info) info = &e;
    } else if (!summary && NameIs(cls, "LevelSummary")) {
      summary = &e;
    }
  }
  return info ? info : summary;
}

namespace {

// Unreal Tournament's menus show the top-level texture named Screenshot.
const ExportEntry* ScreenshotTexture(const Package& package) {
  for (const ExportEntry& e : package.Exports())
    if (e.outer == 0 && NameIs(package.Name(e.objectName), "Screenshot") && NameIs(package.ClassOf(e), "Texture"))
      return &e;
  return nullptr;
}

MapDetails Read(const Package& package, int widest) {
  const ExportEntry* level = LevelInformation(package);
  if (!level) throw PackageError("no level information: not a map");
  Cursor c = package.Data(*level);
  const PropertyList props = PropertyList::OfObject(package, *level, c);

  MapDetails d;
  d.guid = package.Guid();
  const bool second = package.IsSecondGeneration();
  // Absent properties hold the class's defaults.
  d.title = props.String("Title").value_or("Untitled");
  d.author = props.String("Author").value_or(second ? "Anonymous" : "");
  // With neither count present the second generation shows "6-10"; the first keeps its string as
  // written, or "" when absent.
  if (second) {
    d.players = std::to_string(props.Int("IdealPlayerCountMin").value_or(6)) + "-" +
                std::to_string(props.Int("IdealPlayerCountMax").value_or(10));
  } else {
    d.players = props.String("IdealPlayerCount").value_or("");
  }
  const int32_t shotRef = props.Object("Screenshot");
  // 0 means no screenshot; any other reference must name an existing export or import before it is
  // resolved.
  if (shotRef != 0 && !package.Export(shotRef) && !package.Import(shotRef))
    throw PackageError("object reference out of range");
  // Second-generation maps never use the Screenshot texture, only the reference.
  const ExportEntry* shot = second ? nullptr : ScreenshotTexture(package);
  Screenshot picture = shot ? DecodeTexture(package, *shot, widest) : ResolveScreenshot(package, shotRef, widest);
  d.screenshot = std::move(picture.image);
  d.screenshotWidth = picture.width;
  d.screenshotHeight = picture.height;
  return d;
}

}  // namespace

// The reader throws PackageError from deep inside a damaged package; here,
// at its edge, that becomes the reason of the result.
Result<MapDetails> ReadMapDetails(const ByteSource& source, int widest) {
  try {
    // The package keeps a reference to the source, so it must not outlive it; here both live
    // through the read.
    const Package package(source);
    return Read(package, widest);
  } catch (const PackageError& e) {
    return Result<MapDetails>::Failure(e.what());
  } catch (const std::bad_alloc&) {
    return Result<MapDetails>::Failure("out of memory");
  }
}

Result<MapDetails> ReadMapDetailsFile(const std::string& path, int widest) {
  const FileSource file(path);
  // An unopened file fails with its open error before any parsing.
  if (!file.IsOpen()) return Result<MapDetails>::Failure(file.OpenError());
  return ReadMapDetails(file, widest);
}

}  // namespace mapinfo
