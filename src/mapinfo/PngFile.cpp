/*
 * Saves an Image as an RGBA PNG with libpng's simplified write API, and reports a failure as a
 * Status that carries its reason.
 */
#include "mapinfo/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mapinfo {

Status WritePng(const std::string& path, const Image& image) {
  if (image.Empty()) return Status::Failure("no picture");
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // Cleared first so that a nonzero errno after a failed write names a system error; otherwise
  // libpng's own message is used.
  errno = 0;
  if (png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) return Status::Done();
  Status failed = Status::Failure(errno ? std::strerror(errno) : png.message);
  png_image_free(&png);
  return failed;
}

}  // namespace mapinfo
