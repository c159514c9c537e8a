// Renaming, finding, deleting and uninstalling maps.
#include "ui/TForm1.h"

void TForm1::RenameMaps1Click() {}
void TForm1::RenameMap1Click() {}
void TForm1::ManuallyRenameMap1Click() {}
void TForm1::FindMap1Click() {}
void TForm1::FindZip1Click() {}
void TForm1::UninstallMap1Click() {}
void TForm1::DeleteMap1Click() {}
