#pragma once
// The dialogs of the command line: messages go to standard error, questions
// are asked on the terminal (or answered Yes with --yes, No without a
// terminal), and what a window would ask for is supplied beforehand by the
// command from its arguments.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/MainThread.h"

class ConsoleDialogs : public Dialogs {
 public:
  explicit ConsoleDialogs(mainthread::TaskQueue& queue) : queue_(queue) {}

  bool AssumeYes = false;
  bool Quiet = false;  // swallow messages (while the program starts with --game)
  int MessagesShown = 0, ErrorsShown = 0, QuestionsDeclined = 0;

  // Supplied by the command before it runs a handler.
  std::deque<std::string> Inputs;
  std::deque<std::string> Files;    // open and save dialogs
  std::deque<std::string> Folders;  // the folder browser
  // Runs while a window is shown (by its name, "Form5" ...).
  std::map<std::string, std::function<void(FormBase&)>> OnShow;

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon,
                const std::string& details = {}) override;
  std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& initial) override;
  std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
  std::optional<std::string> SaveFile(const FileDialogOptions& options) override;
  std::optional<std::string> BrowseFolder(const std::string& text, const std::string& initial) override;
  void ShowModal(FormBase& form) override;
  void ShowError(const std::string& message) override;
  bool OpenUrl(const std::string& url) override;
  void OpenFolder(const std::string& folder) override;

 private:
  mainthread::TaskQueue& queue_;
};
