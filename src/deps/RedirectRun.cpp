/*
 * Runs MakeRedirectFiles on the worker, reporting each file to the host and ending with the
 * summary.
 */
#include "deps/RedirectRun.h"

namespace deps {

void RedirectRun::Execute() {
  result_.Ask(static_cast<int>(job_.maps.size()));
  const RedirectSummary summary = MakeRedirectFiles(job_, [this](const RedirectProgress& progress) {
    if (StopRequested()) return false;
    Step([&] { host_.RedirectProgressed(progress); });
    // Checked again after the step, so a stop asked while the window showed progress keeps this
    // file from being compressed.
    return !StopRequested();
  });
  result_.Did(static_cast<int>(summary.written.size()));
  for (const std::string& failure : summary.failed) result_.Fail(failure);
  LastStep([&] { host_.RedirectRunEnded(summary, job_.folder); });
}

}  // namespace deps
