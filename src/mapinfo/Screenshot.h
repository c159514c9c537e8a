#pragma once
// Finds a map's screenshot among its objects and decodes it: a texture, or
// in Unreal Tournament 2003 a material that leads to one.
#include "mapinfo/Image.h"
#include "mapinfo/Package.h"

namespace mapinfo {

// The widest mip a preview needs; larger ones are passed over for it.
constexpr int kPreviewWidth = 256;

// A screenshot as decoded, and its own size: that of its largest mip, which
// the decoded picture is smaller than when a smaller mip was asked for.
struct Screenshot {
  Image image;
  int width = 0, height = 0;
};

// Decodes a texture export at the largest mip at most `widest` wide (0: the
// largest there is). Empty for a format without a decoder; throws
// PackageError when the texture's data is damaged.
Screenshot DecodeTexture(const Package& package, const ExportEntry& texture, int widest = kPreviewWidth);

// The screenshot a material reference leads to (empty when none, or when
// it lives in another package).
Screenshot ResolveScreenshot(const Package& package, int32_t ref, int widest = kPreviewWidth);

}  // namespace mapinfo
