#include "mapinfo/MapDetailsThread.h"

#include <chrono>

namespace mapinfo {

MapDetailsThread::~MapDetailsThread() {
  Stop();
  wake_.notify_all();
  Join();
}

void MapDetailsThread::Request(MapDetailsRequest request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_ = std::move(request);
  }
  wake_.notify_all();
}

void MapDetailsThread::Execute() {
  while (!StopRequested()) {
    MapDetailsRequest request;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A stop asked for without a notification is seen within a moment.
      wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return waiting_ || StopRequested(); });
      if (!waiting_ || StopRequested()) continue;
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
