#pragma once
// The Qt windows of the secondary forms. Each view renders its form's state
// and forwards the user's actions to the form's handlers.
#include <QDialog>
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
