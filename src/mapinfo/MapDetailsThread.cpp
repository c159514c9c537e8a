/*
 * One mutex guards the waiting details read, the running check and its progress; the worker copies
 * what it needs under the lock and reads outside it. Execute takes a waiting read before any check
 * batch and hands each result to the host in a Step. The run ends when neither is left, with
 * ending_ set under that same lock, so Request and RequestCheck then return false instead of
 * leaving work no thread will take.
 */
#include "mapinfo/MapDetailsThread.h"

#include <algorithm>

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

bool MapDetailsThread::RequestCheck(MapCheckRequest request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ending_ || Ended()) return false;
  check_ = std::move(request);
  // A new check starts again at its first map and has its checker prepared again.
  checkNext_ = 0;
  checkPrepared_ = false;
  return true;
}

void MapDetailsThread::CancelCheck() {
  std::lock_guard<std::mutex> lock(mutex_);
  check_.reset();
}

bool MapDetailsThread::CheckBatch() {
  // Small batches: a details read waiting behind one waits little.
  constexpr size_t kBatch = 16;
  uint64_t id;
  std::string folder;
  std::vector<std::string> maps;
  std::function<MapCheckRequest::Checker()> prepare;
  size_t first;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!check_) return false;
    id = check_->id;
    folder = check_->folder;
    first = checkNext_;
    // With 40 maps the batches cover 0-16, 16-32 and 32-40; the last resets check_, so Execute
    // stops calling here.
    const size_t end = std::min(check_->maps.size(), first + kBatch);
    maps.assign(check_->maps.begin() + static_cast<std::ptrdiff_t>(first),
                check_->maps.begin() + static_cast<std::ptrdiff_t>(end));
    checkNext_ = end;
    if (!checkPrepared_) {
      prepare = check_->prepare;
      checkPrepared_ = true;
    }
    if (end == check_->maps.size()) check_.reset();
  }
  // checker_ lives on the worker across batches; only a check's first batch replaces it.
  if (prepare) checker_ = prepare();
  MapCheckResult result;
  result.id = id;
  for (const std::string& map : maps) {
    MapCheckRow row{map, {}, {}};
    // Without a checker a row has neither missing packages nor an error, so it is not reported.
    if (checker_) {
      auto missing = checker_(folder + map, &row.error);
      if (missing) row.missing = std::move(*missing);
    }
    if (!row.missing.empty() || !row.error.empty()) result.rows.push_back(std::move(row));
  }
  result.checked = first + maps.size();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // done is set when no check is left, whether this one finished or was cancelled.
    result.done = !check_ || check_->id != id;
    if (check_ && check_->id != id) return true;  // replaced meanwhile: this batch is no longer wanted
  }
  Step([&] { host_.MapChecksRead(result); });
  return true;
}

void MapDetailsThread::Execute() {
  while (!StopRequested()) {
    std::optional<MapDetailsRequest> request;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!waiting_ && !check_) {
        ending_ = true;
        NoMoreSteps();
        return;
      }
      if (waiting_) {
        request = std::move(waiting_);
        waiting_.reset();
      }
    }
    if (!request) {
      CheckBatch();
      continue;
    }
    MapDetailsResult result;
    result.id = request->id;
    auto read = ReadMapDetailsFile(request->path);
    if (read)
      result.details = std::move(*read);
    else
      result.error = read.Reason();
    // Needs are looked up only for a map whose details were read.
    if (result.details && request->needs) result.details->needs = request->needs(request->path);
    result_.Did();
    Step([&] { host_.MapDetailsRead(result); });
  }
}

}  // namespace mapinfo
