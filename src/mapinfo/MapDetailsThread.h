#pragma once
// Reads the details of the map the user selects, off the main thread: the
// window hands it the latest selection and never waits; the worker hands
// each result back in a main-thread step. A selection made while a read
// goes replaces any that was still waiting, so fast scrolling reads only
// the maps the user stops on. The run ends once nothing waits: a window
// that shows no map keeps no thread.
//
// The same worker checks many maps for missing packages (Check Maps), a
// batch at a time, a waiting details read always going first, so that the
// window answers while a long check runs.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mapinfo/MapDetails.h"
#include "platform/Worker.h"

namespace mapinfo {

struct MapDetailsRequest {
  uint64_t id = 0;
  std::string path;
  // Looks up what the map needs, on the worker; none: needs stay empty.
  std::function<std::vector<MapNeed>(const std::string& path)> needs;
};

struct MapDetailsResult {
  uint64_t id = 0;
  std::optional<MapDetails> details;
  std::string error;  // why not, when there are none
};

// Check Maps: the maps of a folder, each asked what it lacks.
struct MapCheckRequest {
  uint64_t id = 0;
  std::string folder;             // with a trailing delimiter
  std::vector<std::string> maps;  // file names in the folder
  // Made once on the worker at the check's start (it reads the game's
  // search paths); then asked for each map's path: the packages it lacks,
  // or nullopt with the reason when the map cannot be read.
  using Checker = std::function<std::optional<std::vector<std::string>>(const std::string& path, std::string* error)>;
  std::function<Checker()> prepare;
};

struct MapCheckRow {
  std::string map;
  std::vector<std::string> missing;
  std::string error;
};

struct MapCheckResult {
  uint64_t id = 0;
  std::vector<MapCheckRow> rows;  // of this batch: only maps that lack something or cannot be read
  size_t checked = 0;             // maps checked so far, this batch included
  bool done = false;
};

class MapDetailsHost {
 public:
  // Called in a main-thread step.
  virtual void MapDetailsRead(const MapDetailsResult& result) = 0;
  virtual void MapChecksRead(const MapCheckResult& result) = 0;

 protected:
  ~MapDetailsHost() = default;
};

class MapDetailsThread : public Worker {
 public:
  explicit MapDetailsThread(MapDetailsHost& host) : host_(host) {}
  ~MapDetailsThread() override;
  // Replaces any request not yet taken up; false once the run has ended or
  // is ending (the window then starts a new worker).
  bool Request(MapDetailsRequest request);
  // Replaces any check still running; false as Request.
  bool RequestCheck(MapCheckRequest request);
  // Drops the check running, if any.
  void CancelCheck();

 protected:
  void Execute() override;

 private:
  // Checks the next few maps of the running check; false when none runs.
  bool CheckBatch();

  MapDetailsHost& host_;
  std::mutex mutex_;
  std::optional<MapDetailsRequest> waiting_;
  std::optional<MapCheckRequest> check_;  // the check running
  size_t checkNext_ = 0;                  // its next map
  bool checkPrepared_ = false;
  MapCheckRequest::Checker checker_;  // used on the worker only
  bool ending_ = false;
};

}  // namespace mapinfo
