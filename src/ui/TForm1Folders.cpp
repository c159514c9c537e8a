// Open Containing Folder: which folder each view's files live in.
#include "maintenance/MapDeletion.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/TForm1.h"

std::string TForm1::ContainingFolder() const {
  // An empty folder text would stand for the root or the working folder.
  auto known = [](const std::string& folder) {
    return folder.empty() ? std::string() : text::IncludeTrailingDelimiter(folder);
  };
  if (Panel1Visible) {
    const TreeNode* node = TreeView1.SelectedNode();
    // A file node: the folder the install placed it in; an archive node:
    // the folder the archives are kept in.
    if (node && TreeView1.SelectedParent())
      return GameEnv.GameRoot.empty()
                 ? std::string()
                 : maintenance::InstalledFileFolder(GameEnv.GameRoot, SettingsPath(), std::string(node->Text));
    return node ? known(Settings.ZipFolder) : known(GameEnv.GameRoot);
  }
  switch (PageControl1.ActiveIndex) {
    case kTabCache: return known(GameEnv.CacheFolder);
    case kTabArchives: return known(Settings.ZipFolder);
    default: return known(GameEnv.MapsFolder);  // the map views and the list view
  }
}

void TForm1::OpenContainingFolder1Click() {
  const std::string folder = ContainingFolder();
  if (folder.empty() || !files::DirectoryExists(folder)) {
    StatusBar1.Panels[0] = "Folder not Found.";
    LastOutcome.NothingToActOn(StatusBar1.Panels[0]);
    return;
  }
  LastOutcome.Ask(1);
  Dlg.OpenFolder(folder);
  LastOutcome.Did();
}
