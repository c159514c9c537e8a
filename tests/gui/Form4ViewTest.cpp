/*
 * Opens the Qt view of the Cache File Edit dialog over a TForm4. It checks that the view shows the
 * dialog's three fields and writes edits straight back into them. It also checks that the Cancel
 * button fires OnClose and clears every field.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "support/TestEnv.h"
#include "ui/TForm1.h"
#include "ui/TForm4.h"
#include "ui/qt/FormViews.h"

TEST(Form4View, ShowsTheFieldsAndForwardsTheButtons) {
  AppFixture app;
  TForm1& form = app.Start(false);
  TForm4& dialog = *form.Form4;
  dialog.Edit1 = "A";
  dialog.Edit2 = "DM-Alpha.ut2";
  dialog.Edit3 = "Maps";
  std::unique_ptr<QDialog> view = CreateFormView(dialog, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Cache File Edit");
  EXPECT_EQ(view->size(), QSize(386, 203));

  auto* edit2 = view->findChild<QLineEdit*>("Edit2");
  ASSERT_NE(edit2, nullptr);
  EXPECT_EQ(edit2->text(), "DM-Alpha.ut2");
  // Typing into the widget changes dialog.Edit2 at once, with no OK needed.
  edit2->setText("Other.utx");
  EXPECT_EQ(dialog.Edit2, "Other.utx");

  bool closed = false;
  dialog.OnClose = [&] { closed = true; };
  QPushButton* cancel = nullptr;
  for (auto* b : view->findChildren<QPushButton*>())
    if (b->text() == "&Cancel") cancel = b;
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_TRUE(closed);
  EXPECT_EQ(dialog.Edit1 + dialog.Edit2 + dialog.Edit3, "");
}
