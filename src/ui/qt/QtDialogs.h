#pragma once
// The Qt dialogs behind the Dialogs interface.
#include <QWidget>
#include <functional>

#include "platform/Dialogs.h"

class QDialog;

class QtDialogs : public Dialogs {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  // Run after every modal window closes, so the main window shows the state
  // its handlers left.
  std::function<void()> AfterModal;
#ifdef CORVANE_TEST_HOOKS
  // Unattended use (a screenshot): every box and dialog opened from now on
  // is answered as its cancel button would, this many milliseconds after it
  // shows, so that nothing waits for a user who is not there.
  void AnswerAfter(int milliseconds) { answerAfterMs_ = milliseconds; }
#endif

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon,
                const std::string& details = {}) override;
  std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& initial) override;
  std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
  std::optional<std::string> SaveFile(const FileDialogOptions& options) override;
  std::optional<std::string> BrowseFolder(const std::string& text, const std::string& initial) override;
  void ShowModal(FormBase& form) override;
  void ShowError(const std::string& message) override;
  // False when the desktop has no program to open the address with (no
  // xdg-open and no browser found), or that program could not be started.
  bool OpenUrl(const std::string& url) override;
  void OpenFolder(const std::string& folder) override;

 private:
  int Exec(QDialog& dialog);

  QWidget* parent_ = nullptr;
#ifdef CORVANE_TEST_HOOKS
  int answerAfterMs_ = -1;
#endif
};
