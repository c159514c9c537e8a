#include "ui/qt/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Forms.h"
#include "ui/qt/FormViews.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// "Maps List (*.mps)|*.mps" -> "Maps List (*.mps)"
QString QtFilter(const std::string& filter) {
  QStringList parts = Q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out.join(";;");
}

}  // namespace

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), Q(text), QMessageBox::Ok, parent_);
  box.exec();
}

bool QtDialogs::AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon) {
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageIcon::Error: qicon = QMessageBox::Critical; break;
    case MessageIcon::Warning: qicon = QMessageBox::Warning; break;
    case MessageIcon::Information: qicon = QMessageBox::Information; break;
    case MessageIcon::None: break;
  }
  QMessageBox box(qicon, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No, parent_);
  return box.exec() == QMessageBox::Yes;
}

std::string QtDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& initial) {
  bool ok = false;
  QString answer = QInputDialog::getText(parent_, Q(caption), Q(prompt), QLineEdit::Normal, Q(initial), &ok);
  return ok ? answer.toStdString() : initial;
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogOptions& o) {
  QFileDialog dialog(parent_, Q(o.title), QString(), QtFilter(o.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(o.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(Q(o.defaultExt));
  if (o.hideReadOnly) dialog.setOption(QFileDialog::ReadOnly, false);
  if (!o.fileName.empty()) dialog.selectFile(Q(o.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogOptions& o) {
  QFileDialog dialog(parent_, Q(o.title), QString(), QtFilter(o.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(Q(o.defaultExt));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.overwritePrompt);
  if (!o.fileName.empty()) dialog.selectFile(Q(o.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtDialogs::BrowseFolder(const std::string& text, const std::string& initial) {
  QString chosen = QFileDialog::getExistingDirectory(parent_, Q(text), Q(initial), QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

void QtDialogs::ShowModal(FormBase& form) {
  std::unique_ptr<QDialog> dialog = CreateFormView(form, parent_);
  if (!dialog) {
    // A window without a view of its own: its caption in a plain box.
    dialog = std::make_unique<QDialog>(parent_);
    dialog->setWindowTitle(Q(form.Caption));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(Q(form.Caption), dialog.get()));
  }
  QDialog* d = dialog.get();
  form.Visible = true;
  form.OnClose = [d] { d->done(0); };
  dialog->exec();
  form.OnClose = nullptr;
  form.OnRepaint = nullptr;
  form.Visible = false;
  if (AfterModal) AfterModal();
}

void QtDialogs::ShowError(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Q(message), QMessageBox::Ok, parent_);
  box.exec();
}

void QtDialogs::OpenUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(Q(url))); }
