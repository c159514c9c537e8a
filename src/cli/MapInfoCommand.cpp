// map-info: what each map file says about itself.
#include <iostream>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "mapinfo/MapDetails.h"
#include "mapinfo/PngFile.h"
#include "ui/TForm1.h"

namespace cli {

int MapInfo(Session& s, const Args& args) {
  const char* usage = "map-info MAP... [--screenshot FILE.png]";
  Args maps;
  std::string screenshot;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--screenshot" && i + 1 < args.size())
      screenshot = args[++i];
    else
      maps.push_back(args[i]);
  }
  NeedArgs(maps, 1, usage);
  if (!screenshot.empty() && maps.size() != 1) {
    std::cerr << "--screenshot takes a single map\n";
    return 2;
  }
  int rc = 0;
  for (const std::string& map : maps) {
    // A bare name is a map of the Maps folder; anything else a file's path.
    const std::string path = map.find('/') == std::string::npos ? s.Form().MapsFolderPath() + map : map;
    std::string error;
    const auto details = mapinfo::ReadMapDetailsFile(path, &error);
    if (!details) {
      std::cerr << map << ": No details (" << error << ")\n";
      rc = 1;
      continue;
    }
    const mapinfo::Image& shot = details->screenshot;
    std::cout << EscapeCell(map) << '\t' << EscapeCell(details->title) << '\t' << EscapeCell(details->author) << '\t'
              << EscapeCell(details->players) << '\t' << shot.width << '\t' << shot.height << '\t' << details->guid
              << '\n';
    if (screenshot.empty()) continue;
    if (!mapinfo::WritePng(screenshot, shot, &error)) {
      std::cerr << map << ": the screenshot was not written to " << screenshot << " (" << error << ")\n";
      rc = 1;
    }
  }
  return rc;
}

}  // namespace cli
