#include "mapinfo/MapDetailsThread.h"

namespace mapinfo {

MapDetailsThread::~MapDetailsThread() {
  Stop();
  Join();
}

bool MapDetailsThread::Request(MapDetailsRequest request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ending_ || Ended()) return false;
  waiting_ = std::move(request);
  return true;
}

void MapDetailsThread::Execute() {
  while (!StopRequested()) {
    MapDetailsRequest request;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!waiting_) {
        ending_ = true;
        NoMoreSteps();
        return;
      }
      request = std::move(*waiting_);
      waiting_.reset();
    }
    MapDetailsResult result;
    result.id = request.id;
    result.details = ReadMapDetailsFile(request.path, &result.error);
    result_.Did();
    Step([&] { host_.MapDetailsRead(result); });
  }
}

}  // namespace mapinfo
