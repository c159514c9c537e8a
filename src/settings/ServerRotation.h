#pragma once
// A server's map rotation in the game's main INI file: per game type, a
// section of Maps entries and a MapNum. Unreal Tournament keeps a fixed
// array Maps[0]..Maps[31] with the map extension; Unreal Tournament 2003
// repeats Maps= lines with the bare map name.
//
// The text is edited line by line: the section may repeat keys, which a
// profile-style INI would fold, and every other line (its line end
// included) stays byte for byte.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotation {

constexpr size_t kUtSlots = 32;

// The section that holds a game type's rotation (DM, TDM, CTF, DOM, AS,
// TDK, BR, any case); nullopt for a type that has none in that game.
// game: 0 Unreal Tournament, 1 Unreal Tournament 2003.
std::optional<std::string> SectionOf(int32_t game, const std::string& gameType);

// The main INI's file name: UnrealTournament.ini or UT2003.ini.
std::string MainIniName(int32_t game);

// The main INI in use: the per-user copy a native Linux game keeps under
// home when there is one, else the one in the game's System folder.
std::string MainIniPath(int32_t game, const std::string& gameRoot, const std::string& home);

// The rotation's maps in order, as written (UT: with the extension).
std::vector<std::string> ReadRotation(std::string_view text, int32_t game, const std::string& section);

// The text with the section's Maps and MapNum keys replaced by the maps
// given (file names or bare names), MapNum set so that the first one plays
// next; the section is added at the end when missing. False with a message
// when Unreal Tournament's 32 places do not hold the maps.
bool WriteRotation(std::string& text, int32_t game, const std::string& section, const std::vector<std::string>& maps,
                   std::string& error);

// WriteRotation on the INI file at path: a copy of the old file is kept
// beside it (path + ".bak") before it is replaced. False with a message,
// and nothing written, when the file cannot be read or the maps do not fit.
bool WriteRotationFile(const std::string& path, int32_t game, const std::string& section,
                       const std::vector<std::string>& maps, std::string& error);

}  // namespace rotation
