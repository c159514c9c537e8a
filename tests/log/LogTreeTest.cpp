// The tree text of one install log line: the archive, then its files.
#include "log/LogTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LogTree, EachLineGivesItsArchiveThenItsFiles) {
  struct Case {
    std::string record;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"M.ut2\t01/02/2003\tpack.zip\t02/03/2003\tT.utx\t01/02/2003\t", {"pack.zip", "\tM.ut2", "\tT.utx"}},
      {"only.zip\t02/03/2003\t", {"only.zip"}},  // an archive that listed nothing
      {"no tabs", {}},
      {"", {}},
      {"a\tb\ttrailing", {"a"}},  // text after the last TAB is no field
      {"M.ut2\td\tarc.zip\td\ttrailing", {"arc.zip", "\tM.ut2"}},
      {"\t\tarc.zip\t\t", {"arc.zip", "\t"}},  // an empty primary file stays a line
      {"\td\t", {""}},                         // an empty name alone
      {"M\t\tA\t\tF\t", {"A", "\tM", "\tF"}},  // empty dates
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines{"before"};
    installlog::AppendTreeLines(c.record, lines);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, expected) << c.record;
  }
}
