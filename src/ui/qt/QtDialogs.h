#pragma once
// The Qt dialogs behind the Dialogs interface.
#include <QWidget>
#include <functional>

#include "platform/Dialogs.h"

class QtDialogs : public Dialogs {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  // Run after every modal window closes, so the main window shows the state
  // its handlers left.
  std::function<void()> AfterModal;

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon) override;
  std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& initial) override;
  std::optional<std::string> OpenFile(const FileDialogOptions& options) override;
  std::optional<std::string> SaveFile(const FileDialogOptions& options) override;
  std::optional<std::string> BrowseFolder(const std::string& text, const std::string& initial) override;
  void ShowModal(FormBase& form) override;
  void ShowError(const std::string& message) override;
  void OpenUrl(const std::string& url) override;

 private:
  QWidget* parent_ = nullptr;
};
