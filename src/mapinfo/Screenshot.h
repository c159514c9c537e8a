#pragma once
// Finds a map's screenshot among its objects and decodes it: a texture, or
// in Unreal Tournament 2003 a material that leads to one.
#include "mapinfo/Image.h"
#include "mapinfo/Package.h"

namespace mapinfo {

// The widest mip a preview needs; larger ones are passed over for it.
constexpr int kPreviewWidth = 256;

// Decodes a texture export at the largest mip at most kPreviewWidth wide.
// An empty image for a format without a decoder; throws PackageError when
// the texture's data is damaged.
Image DecodeTexture(const Package& package, const ExportEntry& texture);

// The screenshot a material reference leads to (empty when none, or when
// it lives in another package).
Image ResolveScreenshot(const Package& package, int32_t ref);

}  // namespace mapinfo
