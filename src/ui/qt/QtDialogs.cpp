/*
 * Implements the Dialogs interface with modal Qt dialogs, each parented to the widget given to
 * SetParent. Every box runs through Exec, which in test builds can arrange for it to be rejected
 * after a delay. A cancel gives back false from AskYesNo, the initial text from InputBox and
 * nullopt from the file and folder dialogs. ShowModal opens a FormBase in its view, lets the form
 * close that view through OnClose, and runs AfterModal once the view has closed.
 */
#include "ui/qt/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Forms.h"
#include "ui/qt/FormViews.h"

namespace {

// Converts from UTF-8, as fromStdString does.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// "Maps List (*.mps)|*.mps" -> "Maps List (*.mps)"
QString QtFilter(const std::string& filter) {
  // Parts alternate label and pattern: "A (*.a)|*.a|B (*.b)|*.b" yields "A (*.a);;B (*.b)". A
  // trailing label with no pattern is dropped, and an empty filter gives an empty string.
  QStringList parts = Q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out.join(";;");
}

}  // namespace

int QtDialogs::Exec(QDialog& dialog) {
#ifdef CORVANE_TEST_HOOKS
  // The timer has the dialog as its context, so it does not fire once the dialog is gone; a
  // negative delay sets no timer.
  if (answerAfterMs_ >= 0) QTimer::singleShot(answerAfterMs_, &dialog, [&dialog] { dialog.reject(); });
#endif
  return dialog.exec();
}

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), Q(text), QMessageBox::Ok, parent_);
  Exec(box);
}

bool QtDialogs::AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon,
                         const std::string& details) {
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageIcon::Error: qicon = QMessageBox::Critical; break;
    case MessageIcon::Warning: qicon = QMessageBox::Warning; break;
    case MessageIcon::Information: qicon = QMessageBox::Information; break;
    case MessageIcon::None: break;
  }
  QMessageBox box(qicon, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No, parent_);
  // Escape and closing the box count as No.
  box.setEscapeButton(QMessageBox::No);
  if (!details.empty()) box.setDetailedText(Q(details));
  return Exec(box) == QMessageBox::Yes;
}

std::string QtDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& initial) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(Q(caption));
  dialog.setLabelText(Q(prompt));
  dialog.setTextValue(Q(initial));
  // A cancel returns the initial text, the same as accepting it unchanged.
  return Exec(dialog) == QDialog::Accepted ? dialog.textValue().toStdString() : initial;
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogOptions& o) {
  QFileDialog dialog(parent_, Q(o.title), QString(), QtFilter(o.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Without fileMustExist a name that does not exist yet may be typed.
  dialog.setFileMode(o.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(Q(o.defaultExt));
  if (o.hideReadOnly) dialog.setOption(QFileDialog::ReadOnly, false);
  if (!o.fileName.empty()) dialog.selectFile(Q(o.fileName));
  // An accept with nothing selected counts as a cancel; only the first file is returned.
  if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogOptions& o) {
  QFileDialog dialog(parent_, Q(o.title), QString(), QtFilter(o.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(Q(o.defaultExt));
  // The overwrite prompt is on only when the options ask for it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.overwritePrompt);
  if (!o.fileName.empty()) dialog.selectFile(Q(o.fileName));
  if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtDialogs::BrowseFolder(const std::string& text, const std::string& initial) {
  QFileDialog dialog(parent_, Q(text), Q(initial));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

void QtDialogs::ShowModal(FormBase& form) {
  std::unique_ptr<QDialog> dialog = CreateFormView(form, parent_);
  // CreateFormView gives no dialog for a form that has no view of its own.
  if (!dialog) {
    // A window without a view of its own: its caption in a plain box.
    dialog = std::make_unique<QDialog>(parent_);
    dialog->setWindowTitle(Q(form.Caption));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(Q(form.Caption), dialog.get()));
  }
  QDialog* d = dialog.get();
  form.Visible = true;
  // The lambda holds a raw pointer to the dialog, so the callbacks are cleared right after Exec,
  // before the dialog is destroyed.
  form.OnClose = [d] { d->done(0); };
  Exec(*dialog);
  form.OnClose = nullptr;
  form.OnRepaint = nullptr;
  form.Visible = false;
  if (AfterModal) AfterModal();
}

void QtDialogs::ShowError(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Q(message), QMessageBox::Ok, parent_);
  Exec(box);
}

bool QtDialogs::OpenUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(Q(url))); }

// A file URL made from the path, so that no character of a folder name is
// read as part of a web address.
void QtDialogs::OpenFolder(const std::string& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(Q(folder))); }
