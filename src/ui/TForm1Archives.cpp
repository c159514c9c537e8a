// The Archives view, archive deletion and the archive contents window.
#include "ui/TForm1.h"

void TForm1::RefreshArchivesView() {
  GridPopupMenu = GridMenu::Archives;
  ResetMainGrid(0);
}
void TForm1::DeleteZip1Click() {}
void TForm1::DeleteallZips1Click() {}
void TForm1::ViewZip1Click() {}
