#pragma once
// Reads the details of the map the user selects, off the main thread: the
// window hands it the latest selection and never waits; the worker hands
// each result back in a main-thread step. A selection made while a read
// goes replaces any that was still waiting, so fast scrolling reads only
// the maps the user stops on. The run ends once nothing waits: a window
// that shows no map keeps no thread.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "mapinfo/MapDetails.h"
#include "platform/Worker.h"

namespace mapinfo {

struct MapDetailsRequest {
  uint64_t id = 0;
  std::string path;
};

struct MapDetailsResult {
  uint64_t id = 0;
  std::optional<MapDetails> details;
  std::string error;  // why not, when there are none
};

class MapDetailsHost {
 public:
  // Called in a main-thread step.
  virtual void MapDetailsRead(const MapDetailsResult& result) = 0;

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

 protected:
  void Execute() override;

 private:
  MapDetailsHost& host_;
  std::mutex mutex_;
  std::optional<MapDetailsRequest> waiting_;
  bool ending_ = false;
};

}  // namespace mapinfo
