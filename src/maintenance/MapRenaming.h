#pragma once
// Bringing map names into the standard form of their game type: the type
// prefix in capitals, a dash, then the rest of the name without spaces and
// with its first character in capitals ("dm foo.ut2" -> "DM-Foo.ut2").
#include <optional>
#include <string>
#include <vector>

namespace maintenance {

struct RenamingStep {
  std::string newName;
  bool testPrefixAgain = false;  // the dash was just put in: capitalise next
};

// The next step for a name and one game-type prefix, or nothing when the
// name does not begin with the prefix (ASCII case ignored), has no
// character after it once its spaces are removed, or has nothing after it
// but its extension.
std::optional<RenamingStep> NextRenamingStep(const std::string& name, const std::string& prefix);

// The names a map takes, one per step, walking the prefixes in order.
// Empty when no prefix applies.
std::vector<std::string> RenamingSteps(const std::string& name, const std::vector<std::string>& prefixes);

// Renames folder + from to folder + to through the temporary name "Temp-" +
// from, so that a change of letter case alone works too. When the second
// move fails the file is put back under its old name. Both names must be
// bare file names. True when the file now has the new name.
bool RenameThroughTemp(const std::string& folder, const std::string& from, const std::string& to);

}  // namespace maintenance
