// The Cache view and its menu.
#include "ui/TForm1.h"

void TForm1::RefreshCacheView() { ResetMainGrid(0); }
void TForm1::ConvertFile1Click() {}
void TForm1::ConvertallFiles1Click() {}
void TForm1::DeleteFile1Click() {}
void TForm1::DeleteallFiles1Click() {}
void TForm1::EditInfo1Click() {}
void TForm1::ReloadFiles2Click() {}
void TForm1::RemoveFilesAlreadyConverted1Click() {}
void TForm1::RemovePartialDownloads1Click() {}
