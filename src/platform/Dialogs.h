#pragma once
// Everything the program asks of the user goes through this interface: the
// windows use Qt dialogs, the tests a scripted stand-in, the command line
// console prompts.
#include <optional>
#include <string>

class FormBase;

enum class MessageIcon { None, Error, Warning, Information };

struct FileDialogOptions {
  std::string title;
  std::string filter;      // "Description (*.ext)|*.ext"
  std::string defaultExt;  // added when the user types a name without one
  std::string fileName;
  bool pathMustExist = true;
  bool fileMustExist = false;    // open dialogs
  bool overwritePrompt = false;  // save dialogs
  bool hideReadOnly = true;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A plain message box with one OK button; returns when it is closed.
  virtual void ShowMessage(const std::string& text) = 0;
  // A Yes/No question; true only for Yes. `details`, when given, is kept
  // out of the question itself and shown on request beneath it (the list of
  // files a deletion takes, say).
  virtual bool AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon,
                        const std::string& details = {}) = 0;
  // An input box; Cancel returns the initial text.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& initial) = 0;
  virtual std::optional<std::string> OpenFile(const FileDialogOptions& options) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialogOptions& options) = 0;
  // The folder browser; `text` stands above the tree, `initial` is selected
  // when it exists.
  virtual std::optional<std::string> BrowseFolder(const std::string& text, const std::string& initial) = 0;
  // Shows a window modally; returns when it is closed (FormBase::Close).
  virtual void ShowModal(FormBase& form) = 0;
  // The application's error box, for errors that escape an action.
  virtual void ShowError(const std::string& message) = 0;
  // Opens a web page in the user's browser; false when no program could be
  // started to open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Shows a folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& folder) = 0;
};
