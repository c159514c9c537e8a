// Starting and stopping install runs.
#include "ui/TForm1.h"

void TForm1::InstallZip1Click() {}
void TForm1::InstallallZips1Click() {}
void TForm1::StopInstalling1Click() {}
void TForm1::StartInstallRun(const std::vector<std::string>&) {}
