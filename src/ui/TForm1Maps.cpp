// The map views, map list files and folder menu items.
#include "ui/TForm1.h"

void TForm1::RefreshMapView() { ResetMainGrid(0); }
void TForm1::RefreshListView() { ResetMainGrid(0); }
void TForm1::ReloadMaps1Click() {}
void TForm1::ClearListView1Click() {}
void TForm1::MapsFolder1Click() {}
void TForm1::CacheFolder1Click() {}
void TForm1::ZipedMapsFoder1Click() {}
void TForm1::OpenList1Click() {}
void TForm1::SaveList1Click() {}
