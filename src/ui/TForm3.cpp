/*
 * Sets the About dialog's caption, its size and the lines of its read-only text box. The version
 * line is joined at compile time from the build's version macro.
 */
#include "ui/TForm3.h"

#include "BuildInfo.h"
#include "ui/ProgramInfo.h"

TForm3::TForm3(TForm1& form1) : FormBase("Form3"), Form1(form1) {
  Caption = "About Corvane";
  Width = 437;
  Height = 324;
  Lines = {"Corvane was originally ",
           "developed for UT2003 but support ",
           "for the original Unreal Tournament ",
           "has been built in.",
           "",
           "For more information or updates go ",
           programinfo::kWebSite,
           "",
           "This is version " CORVANE_VERSION,
           std::string(29, '-'),
           "",
           "",
           "",
           "Please report bugs or ideas to ",
           programinfo::kContact};
}
