#pragma once
// The Qt windows of the secondary forms. Each view renders its form's state
// and forwards the user's actions to the form's handlers.
#include <QDialog>
#include <QResizeEvent>
#include <memory>

class FormBase;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm11;
class TForm12;
class TForm13;

// Runs a form's handler under the main window's guard: an error that
// escapes it goes to the error box.
template <class Form>
void RunGuarded(Form& form, void (Form::*handler)()) {
  // Called through a reference parameter, not through a view's member: GCC
  // 12's dynamic-type check misreads `this` for a member-pointer call on a
  // member inside a lambda, and reports (or crashes on) a sound call.
  form.Form1.Guard([&form, handler] { (form.*handler)(); });
}

// The view of a form that does its own row and column arithmetic: on every
// resize the view places its controls for the new size, the form works out
// its rows on those real pixels, and the view shows the result.
template <class Form>
class ResizingFormView : public QDialog {
 protected:
  ResizingFormView(Form& form, QWidget* parent) : QDialog(parent), form_(form) {}
  virtual void Layout() = 0;
  virtual void Render() = 0;
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    Layout();
    form_.FormResize();
    Render();
  }

  Form& form_;
};

// The view for a form, or null when it has none.
std::unique_ptr<QDialog> CreateFormView(FormBase& form, QWidget* parent);

std::unique_ptr<QDialog> CreateForm2View(TForm2& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm3View(TForm3& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm4View(TForm4& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm5View(TForm5& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm6View(TForm6& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm7View(TForm7& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm11View(TForm11& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm12View(TForm12& form, QWidget* parent);
std::unique_ptr<QDialog> CreateForm13View(TForm13& form, QWidget* parent);
