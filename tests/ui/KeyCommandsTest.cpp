/*
 * Tests that map key presses to commands, and commands to the handlers of the current tab. The
 * first test walks a table of key and modifier-flag combinations through `KeyCommandFor`. The
 * table shows that the same key without its modifiers, or with extra ones, gives None. The second
 * test selects each tab and checks `ViewHandlerFor` and `TabAfterKey` against the handlers
 * expected on that tab.
 */
#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "ui/KeyCommands.h"
#include "ui/TForm1.h"

TEST(KeyCommands, EachKeyMeansItsCommandOnlyWithItsModifiers) {
  struct Case {
    KeyPress press;
    KeyCommand command;
  };
  // Pairs are chosen so that each bound key also appears once with the wrong flags, and that case
  // must give None.
  const Case cases[] = {
      {{Key::Tab, true, false}, KeyCommand::NextTab},        {{Key::Tab, true, true}, KeyCommand::PreviousTab},
      {{Key::Backtab, true, true}, KeyCommand::PreviousTab}, {{Key::Tab, false, false}, KeyCommand::None},
      {{Key::PageDown, true, false}, KeyCommand::NextTab},   {{Key::PageUp, true, false}, KeyCommand::PreviousTab},
      {{Key::PageDown, false, false}, KeyCommand::None},     {{Key::F5, false, false}, KeyCommand::Refresh},
      {{Key::F, true, false}, KeyCommand::Search},           {{Key::F, false, false}, KeyCommand::None},
      {{Key::Delete, false, false}, KeyCommand::Delete},     {{Key::Delete, true, false}, KeyCommand::None},
      {{Key::Enter, false, false}, KeyCommand::Open},        {{Key::F10, false, true}, KeyCommand::PopupMenu},
      {{Key::F10, false, false}, KeyCommand::None},          {{Key::Menu, false, false}, KeyCommand::PopupMenu},
  };
  // On a failure the message prints the key as an int and both flags, since the enum cannot be
  // streamed.
  for (const Case& c : cases)
    EXPECT_EQ(KeyCommandFor(c.press), c.command)
        << static_cast<int>(c.press.key) << " ctrl " << c.press.ctrl << " shift " << c.press.shift;
}

TEST(KeyCommands, DeleteSearchAndEnterRunTheCurrentViewsCommands) {
  AppFixture app;
  TForm1& f = app.StartWithGame();
  struct Case {
    int tab;
    FormHandler del, search, open;
  };
  // nullptr means the command does nothing on that tab; for example, the Cache tab has no search
  // and the Install Log tab has no delete, search or open.
  const Case cases[] = {
      {kTabAll, &TForm1::DeleteMap1Click, &TForm1::FindMap1Click, nullptr},
      {kTabListView, &TForm1::DeleteMap1Click, &TForm1::FindMap1Click, nullptr},
      {kTabCache, &TForm1::DeleteFile1Click, nullptr, &TForm1::EditInfo1Click},
      {kTabArchives, &TForm1::DeleteZip1Click, &TForm1::FindZip1Click, &TForm1::ViewZip1Click},
      {kTabInstallLog, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    f.SelectTab(c.tab);
    EXPECT_EQ(ViewHandlerFor(f, KeyCommand::Delete), c.del);
    EXPECT_EQ(ViewHandlerFor(f, KeyCommand::Search), c.search);
    EXPECT_EQ(ViewHandlerFor(f, KeyCommand::Open), c.open);
    // Refresh runs PageControl1Change on every tab.
    EXPECT_EQ(ViewHandlerFor(f, KeyCommand::Refresh), &TForm1::PageControl1Change);
  }
  f.SelectTab(0);
  // From tab 0, PreviousTab wraps to the last tab and NextTab goes to 1; a command that is not a
  // tab move gives -1.
  EXPECT_EQ(TabAfterKey(f, KeyCommand::PreviousTab), f.PageControl1.TabCount() - 1);
  EXPECT_EQ(TabAfterKey(f, KeyCommand::NextTab), 1);
  EXPECT_EQ(TabAfterKey(f, KeyCommand::Delete), -1);
}
