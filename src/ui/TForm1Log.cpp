// The Install Log tab: the tree and its details.
#include "ui/TForm1.h"

void TForm1::BuildLogView() { Panel1Visible = true; }
void TForm1::Collapseall1Click() {}
void TForm1::Expandall1Click() {}
void TForm1::Sort1Click() {}
void TForm1::TreeView1Change() {}
