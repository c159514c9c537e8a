// corvane-cli: the command line, without Qt.
#include "cli/Cli.h"

int main(int argc, char** argv) { return cli::Main(argc, argv); }
