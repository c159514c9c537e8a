// The run lock on the window's side: the waits of its commands and of the
// runs it starts.
#include <chrono>

#include "platform/MainThread.h"
#include "platform/RunLock.h"
#include "ui/TForm1.h"

void TForm1::ShowWaiting(const std::string& text) {
  StatusBar1.Panels[0] = text;
  if (text != shownWaiting_) {
    shownWaiting_ = text;
    if (OnWaiting) OnWaiting(text);
  }
  Repaint();
}

bool TForm1::InstallWaiting(const std::string& text) {
  ShowWaiting(text);
  return KeepInstalling != 0 && !StopWaiting;
}

bool TForm1::RenameWaiting(const std::string& text) {
  ShowWaiting(text);
  return !StopWaiting;
}

std::unique_ptr<runlock::RunLock> TForm1::HoldRunLock(const std::string& activity) {
  auto lock = std::make_unique<runlock::RunLock>(ProgramFolder, activity);
  if (lock->TryAcquire()) return lock;
  // The window keeps answering while it waits, so a second command could
  // start a second wait inside this one: it is refused instead.
  if (mainThreadWaiting_) {
    StatusBar1.Panels[0] = "Another command is waiting for another Corvane.";
    LastOutcome.Refuse(StatusBar1.Panels[0]);
    return nullptr;
  }
  mainThreadWaiting_ = true;
  StopWaiting = false;
  shownWaiting_.clear();
  const bool held = lock->Acquire([this] { return StopWaiting; },
                                  [this](const runlock::Holder& holder) { ShowWaiting(runlock::WaitingText(holder)); },
                                  [] {
                                    // The window answers between two tries.
                                    const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
                                    do {
                                      mainthread::PumpSteps(std::chrono::milliseconds(10));
                                    } while (std::chrono::steady_clock::now() < next);
                                  });
  mainThreadWaiting_ = false;
  shownWaiting_.clear();
  if (held) return lock;
  StatusBar1.Panels[0] = "Stopped waiting for another Corvane: nothing was changed.";
  LastOutcome.Decline(StatusBar1.Panels[0]);
  return nullptr;
}
