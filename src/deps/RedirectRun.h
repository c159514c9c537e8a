#pragma once
// Making redirect files on a worker of its own, so that the window goes on
// answering while the files are compressed; one run at a time (the
// window's RedirectState). Progress and the end are handed to the window.
#include <string>

#include "deps/RedirectFolder.h"
#include "platform/Worker.h"

namespace deps {

// What a redirect run needs from the window; called in main-thread steps.
class RedirectHost {
 public:
  virtual ~RedirectHost() = default;
  virtual void RedirectProgressed(const RedirectProgress& progress) = 0;
  virtual void RedirectRunEnded(const RedirectSummary& summary, const std::string& folder) = 0;
};

class RedirectRun final : public Worker {
 public:
  RedirectRun(RedirectHost& host, RedirectJob job, uint8_t* busyFlag)
      : Worker(busyFlag), host_(host), job_(std::move(job)) {}
  ~RedirectRun() override { Join(); }

 protected:
  void Execute() override;

 private:
  RedirectHost& host_;
  const RedirectJob job_;
};

}  // namespace deps
