#pragma once
// A stand-in for every dialog, scripted by the test: answers, inputs and
// file choices are queued beforehand, and everything shown is recorded.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/MainThread.h"

class ScriptedDialogs : public Dialogs {
 public:
  explicit ScriptedDialogs(mainthread::TaskQueue* queue = nullptr) : queue_(queue) {}
  void SetQueue(mainthread::TaskQueue* queue) { queue_ = queue; }

  struct Question {
    std::string text, caption;
    MessageIcon icon;
    std::string details;  // the message box's details area
  };
  struct Prompt {
    std::string caption, prompt, initial;
  };

  // Recorded.
  std::vector<std::string> Messages;  // ShowMessage
  std::vector<std::string> Errors;    // ShowError
  std::vector<Question> Questions;
  std::vector<Prompt> Prompts;
  std::vector<FileDialogOptions> OpenDialogs, SaveDialogs;
  std::vector<std::pair<std::string, std::string>> FolderBrowsers;  // text, initial
  std::vector<std::string> ShownForms;
  std::vector<std::string> Urls;
  bool UrlsOpen = true;  // what OpenUrl answers: false, no program to open them
  std::vector<std::string> OpenedFolders;

  // Scripted; an empty queue answers No, cancels an input box (returning
  // its initial text) and cancels file and folder dialogs.
  std::deque<bool> Answers;
  std::deque<std::optional<std::string>> Inputs;  // nullopt: Cancel
  std::deque<std::optional<std::string>> OpenChoices, SaveChoices, FolderChoices;
  // Runs while a form is shown modally (by its name, "Form2" ...). Without
  // one, the form closes at once, unless it closes itself (a progress
  // window), in which case the queue is pumped until it does.
  std::map<std::string, std::function<void(FormBase&)>> OnShow;
  std::vector<std::string> SelfClosingForms{"Form11"};
  // Runs inside each ShowMessage, while the caller waits.
  std::function<void(const std::string&)> OnMessage;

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
  mainthread::TaskQueue* queue_;
};
