#include "support/ScriptedDialogs.h"

#include <algorithm>
#include <mutex>

#include "platform/Forms.h"

namespace {
// Pops the oldest queued answer; an empty queue and a queued nullopt both come back as nullopt,
// which callers treat as Cancel.
template <class T>
std::optional<std::string> Next(std::deque<std::optional<std::string>>& q) {
  if (q.empty()) return std::nullopt;
  auto v = q.front();
  q.pop_front();
  return v;
}
}  // namespace

void ScriptedDialogs::ShowMessage(const std::string& text) {
  Messages.push_back(text);
  // The callback runs after the text is recorded, so it already finds it in Messages.
  if (OnMessage) OnMessage(text);
}

bool ScriptedDialogs::AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon,
                               const std::string& details) {
  Questions.push_back({text, caption, icon, details});
  if (Answers.empty()) return false;
  bool a = Answers.front();
  Answers.pop_front();
  return a;
}

std::string ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) {
  Prompts.push_back({caption, prompt, initial});
  auto v = Next<std::string>(Inputs);
  // A nullopt returns the initial text unchanged, e.g. initial "abc" with an empty Inputs yields
  // "abc".
  return v ? *v : initial;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogOptions& options) {
  OpenDialogs.push_back(options);
  return Next<std::string>(OpenChoices);
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogOptions& options) {
  SaveDialogs.push_back(options);
  return Next<std::string>(SaveChoices);
}

std::optional<std::string> ScriptedDialogs::BrowseFolder(const std::string& text, const std::string& initial) {
  FolderBrowsers.emplace_back(text, initial);
  return Next<std::string>(FolderChoices);
}

void ScriptedDialogs::ShowModal(FormBase& form) {
  ShownForms.push_back(form.Name);
  form.Visible = true;
  auto script = OnShow.find(form.Name);
  if (script != OnShow.end()) {
    script->second(form);
  } else if (std::find(SelfClosingForms.begin(), SelfClosingForms.end(), form.Name) != SelfClosingForms.end()) {
    // With no queue set, a self-closing form is closed at once without pumping.
    if (queue_) queue_->PumpUntil([&] { return !form.Visible; });
  }
  // Hiding after the script ensures every ShowModal returns with the form closed, whatever the
  // script left.
  form.Visible = false;
}

void ScriptedDialogs::ShowError(const std::string& message) { Errors.push_back(message); }

bool ScriptedDialogs::OpenUrl(const std::string& url) {
  Urls.push_back(url);
  return UrlsOpen;
}

void ScriptedDialogs::OpenFolder(const std::string& folder) { OpenedFolders.push_back(folder); }
