// map-info: what each map file says about itself.
#include <iostream>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "mapinfo/MapDetails.h"
#include "mapinfo/PngFile.h"
#include "platform/Files.h"
#include "ui/TForm1.h"

namespace cli {

int MapInfo(Session& s, const Args& maps, const Switches& switches) {
  const std::string screenshot = Has(switches, "screenshot") ? switches.at("screenshot") : std::string();
  if (Has(switches, "screenshot") && maps.size() != 1) throw UsageError("--screenshot takes a single map");
  int rc = 0;
  for (const std::string& map : maps) {
    // A bare name is a map of the Maps folder, named as the other map
    // commands take it; anything else a file's path.
    std::string path = map;
    if (map.find('/') == std::string::npos) {
      const std::string folder = s.Form().MapsFolderPath();
      path = folder + s.MapName(map, [&](const std::string& name) { return files::FileExists(folder + name); });
    }
    // The screenshot is saved whole; printed, only its size is needed.
    const auto details = mapinfo::ReadMapDetailsFile(path, screenshot.empty() ? mapinfo::kPreviewWidth : 0);
    if (!details) {
      std::cerr << EscapeText(map) << ": No details (" << EscapeText(details.Reason()) << ")\n";
      rc = 1;
      continue;
    }
    std::cout << EscapeCell(map) << '\t' << EscapeCell(details->title) << '\t' << EscapeCell(details->author) << '\t'
              << EscapeCell(details->players) << '\t' << details->screenshotWidth << '\t' << details->screenshotHeight
              << '\t' << details->guid << '\n';
    if (screenshot.empty()) continue;
    if (const Status written = mapinfo::WritePng(screenshot, details->screenshot); !written) {
      std::cerr << EscapeText(map) << ": the screenshot was not written to " << EscapeText(screenshot) << " ("
                << EscapeText(written.Reason()) << ")\n";
      rc = 1;
    }
  }
  return rc;
}

}  // namespace cli
