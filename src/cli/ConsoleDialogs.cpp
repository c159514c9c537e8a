/*
 * Answers the windows' dialogs on the console. Messages, errors, links and folders are written to
 * standard error with their control characters escaped. A question is answered Yes under --yes, No
 * when standard input is no terminal, and otherwise by the user's typed line. Input, file and
 * folder dialogs take their answers from queues that a command fills before it runs a handler. A
 * modal window runs the script registered under its name, and the progress window keeps the
 * main-thread queue pumping until it hides itself. The counters let a caller tell whether anything
 * was reported or declined.
 */
#include "cli/ConsoleDialogs.h"

#include <unistd.h>

#include <iostream>

#include "cli/Commands.h"
#include "platform/Forms.h"
#include "platform/Text.h"

namespace {
// Answers are used in the order they were pushed, each one once. An empty queue gives no value,
// which the file and folder dialogs pass on as a cancel.
std::optional<std::string> Take(std::deque<std::string>& q) {
  if (q.empty()) return std::nullopt;
  std::string v = q.front();
  q.pop_front();
  return v;
}
}  // namespace

void ConsoleDialogs::ShowMessage(const std::string& text) {
  // Swallowed messages are not counted either, so a quiet start-up does not show up in
  // MessagesShown.
  if (Quiet) return;
  ++MessagesShown;
  std::cerr << cli::EscapeText(text) << "\n";
}

bool ConsoleDialogs::AskYesNo(const std::string& text, const std::string& caption, MessageIcon,
                              const std::string& details) {
  std::cerr << cli::EscapeText(caption) << ": " << cli::EscapeText(text);
  // The details follow the question, one indented line each, and the
  // answer comes after them on a line of its own.
  const char* prompt = " [y/N] ";
  // With details the prompt gets a line of its own, so it drops its leading space.
  if (!details.empty()) {
    std::cerr << "\n";
    for (const std::string& line : text::Split(details, '\n')) std::cerr << "  " << cli::EscapeText(line) << "\n";
    prompt = "[y/N] ";
  }
  if (AssumeYes) {
    // The assumed answer is echoed, and it is not counted as declined.
    std::cerr << prompt << "y\n";
    return true;
  }
  if (!isatty(STDIN_FILENO)) {
    // Without a terminal the question is not asked but declined, and it is counted like a typed
    // No.
    std::cerr << prompt << "n (no terminal)\n";
    ++QuestionsDeclined;
    return false;
  }
  std::cerr << prompt << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  // Only a line starting with y or Y means Yes. An empty line, or end of input, which leaves the
  // answer empty, is No.
  bool yes = !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
  if (!yes) ++QuestionsDeclined;
  return yes;
}

std::string ConsoleDialogs::InputBox(const std::string&, const std::string&, const std::string& initial) {
  // An empty queue keeps the box's initial text, as OK pressed on an unchanged box would.
  auto v = Take(Inputs);
  return v ? *v : initial;
}

std::optional<std::string> ConsoleDialogs::OpenFile(const FileDialogOptions&) { return Take(Files); }

std::optional<std::string> ConsoleDialogs::SaveFile(const FileDialogOptions& options) {
  auto v = Take(Files);
  // The default extension is added only when the part after the last slash has no dot. For
  // example, "out/list" with defaultExt "mps" becomes "out/list.mps", while "my.dir/list" still
  // gets it, because the search starts after the slash. Without a slash, npos+1 wraps to 0 and the
  // whole name is searched.
  if (v && !options.defaultExt.empty() && v->find('.', v->find_last_of('/') + 1) == std::string::npos)
    *v += "." + options.defaultExt;
  return v;
}

std::optional<std::string> ConsoleDialogs::BrowseFolder(const std::string&, const std::string&) {
  return Take(Folders);
}

void ConsoleDialogs::ShowModal(FormBase& form) {
  // The form is marked shown before its script runs, so the script and the form's handlers see it
  // as open.
  form.Visible = true;
  auto script = OnShow.find(form.Name);
  if (script != OnShow.end()) script->second(form);
  // A window that closes itself (the progress window) keeps the main-thread
  // steps of its worker running until it does.
  if (form.Name == "Form11") queue_.PumpUntil([&] { return !form.Visible; }, std::chrono::hours(24));
  form.Visible = false;
}

void ConsoleDialogs::ShowError(const std::string& message) {
  // Errors are written and counted even while Quiet is set.
  ++ErrorsShown;
  std::cerr << "Error: " << cli::EscapeText(message) << "\n";
}

// No browser is opened: the link is printed and reported as opened.
bool ConsoleDialogs::OpenUrl(const std::string& url) {
  std::cerr << cli::EscapeText(url) << "\n";
  return true;
}

void ConsoleDialogs::OpenFolder(const std::string& folder) { std::cerr << cli::EscapeText(folder) << "\n"; }
