/*
 * Picks the view for a secondary form by testing the form's dynamic type against each form class
 * in turn and handing the form to that class's factory. The first matching cast wins, and a form
 * of any other type gets a null view, so the caller has to check the result.
 */
#include "ui/qt/FormViews.h"

#include "ui/TForm11.h"
#include "ui/TForm12.h"
#include "ui/TForm13.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/TForm4.h"
#include "ui/TForm5.h"
#include "ui/TForm6.h"
#include "ui/TForm7.h"

std::unique_ptr<QDialog> CreateFormView(FormBase& form, QWidget* parent) {
  if (auto* f = dynamic_cast<TForm2*>(&form)) return CreateForm2View(*f, parent);
  if (auto* f = dynamic_cast<TForm3*>(&form)) return CreateForm3View(*f, parent);
  if (auto* f = dynamic_cast<TForm4*>(&form)) return CreateForm4View(*f, parent);
  if (auto* f = dynamic_cast<TForm5*>(&form)) return CreateForm5View(*f, parent);
  if (auto* f = dynamic_cast<TForm6*>(&form)) return CreateForm6View(*f, parent);
  if (auto* f = dynamic_cast<TForm7*>(&form)) return CreateForm7View(*f, parent);
  if (auto* f = dynamic_cast<TForm11*>(&form)) return CreateForm11View(*f, parent);
  if (auto* f = dynamic_cast<TForm12*>(&form)) return CreateForm12View(*f, parent);
  if (auto* f = dynamic_cast<TForm13*>(&form)) return CreateForm13View(*f, parent);
  return nullptr;
}
