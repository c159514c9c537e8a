#pragma once
// Deleting a map and uninstalling it with the files of its archive, with
// the install log as the guide to what belongs together. Nothing is ever
// deleted outside the game's folders, and no file that another record of
// the log names is deleted.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "log/LogFile.h"
#include "log/Receipts.h"

namespace maintenance {

// The record whose primary file (its first field) is the map, ASCII case
// ignored; empty when none is. A record of a longer name that merely begins
// with the map's name is another map's record.
std::string FindMapRecord(const std::string& logPath, const std::string& mapName);
std::string FindMapRecordIn(const std::vector<std::string>& lines, const std::string& mapName);

// The records that name the file (a field equal to it, locale case ignored)
// besides the one it belongs to: `ownRecord` (one line equal to it is left
// out), or, when that is empty, the first record that names it.
int CountOtherRecordsNaming(const std::string& logPath, const std::string& name, const std::string& ownRecord);
int CountOtherRecordsNamingIn(const std::vector<std::string>& lines, const std::string& name,
                              const std::string& ownRecord);

// Deletes a file; true when no file is left at the path (a missing file
// counts as deleted).
bool DeleteIfPresent(const std::string& path);

// Deletes the file of that name from the folder whatever its letter case
// on disk (every spelling of it); true when none is left.
bool DeleteAnyCase(const std::string& folder, const std::string& fileName);

// The folder where a file of a record lives: game root + its extension's
// designated folder + "/". Empty when no game was found (an empty root
// would make the path point into the working folder), when the name is not
// a bare file name or when the designated folder would lead out of the game
// folder (`refusal` then says why, see GameFileFolder).
std::string InstalledFileFolder(const std::string& gameRoot, const std::string& settingsPath,
                                const std::string& fileName, std::string* refusal = nullptr);

// The files that uninstalling the record deletes, in record order: every
// file of the record but the archive itself (whatever its extension) and
// but those that another line of the log also contains.
std::vector<std::string> FilesToUninstall(const std::string& logPath, const std::string& record);
std::vector<std::string> FilesToUninstallIn(const std::vector<std::string>& lines, const std::string& record);

// Deletes those files from their designated folders, whatever the letter
// case of their names on disk, and, when every one is gone, removes the record from the log. Returns the number of
// files that could not be deleted (the record is kept then, so that a later uninstall can finish the job). Without a
// game folder, or with a designated folder that leads out of it, the file
// counts as not deleted and `refusals` gets the message.
int UninstallRecord(const std::string& gameRoot, const std::string& settingsPath, const std::string& logPath,
                    const std::string& record, std::vector<std::string>* refusals = nullptr);
// The same over a log the operation has read once.
int UninstallRecord(const std::string& gameRoot, const std::string& settingsPath, installlog::LogFile& log,
                    const std::string& record, std::vector<std::string>* refusals = nullptr);

// What uninstalling a record does. With the install's receipt it undoes
// the install: the files it placed where none was go (unless another record
// names them), the files it replaced are put back from the store, the files
// it kept or did not place stay. When a later install replaced the same
// file, that file stays and what this install kept passes to the later
// install's receipt. Without a receipt (or with a bad one) every file of
// the record that no other record names goes.
struct UninstallStep {
  enum class Action { Delete, PutBack, PassOn, Leave };
  Action action = Action::Leave;
  std::string folder;  // full folder of the file; empty when refused
  std::string name;
  int entry = -1;       // the receipt's entry; -1 for a file the receipt does not name
  std::string later;    // PassOn: the later receipt
  int laterEntry = -1;  // and its entry
};
struct UninstallPlan {
  std::string record;
  std::string receiptPath;  // empty without a usable receipt
  std::optional<receipts::Receipt> receipt;
  std::string receiptProblem;  // why a receipt there was ignored
  std::string ignoredReceipt;  // and its file, which goes with the record
  std::vector<UninstallStep> steps;
  std::vector<std::string> refusals;   // files left alone: no game, or outside its folders
  std::vector<std::string> toDelete;   // names, in record order
  std::vector<std::string> toPutBack;  // "System/UT2003.ini"
};
UninstallPlan PlanUninstall(const std::string& gameRoot, const std::string& settingsPath, const std::string& logPath,
                            const std::vector<std::string>& lines, const std::string& record);

// Carries out the plan and, when every file went or came back, removes the
// record from the log and the receipt with its kept files. Returns the
// number of files that could not be deleted or put back. `ask` answers the
// questions before a kept copy that changed since, or a game file that
// changed since the install, is used (no `ask`: No); `notes` gets what the
// user should know (a receipt ignored, a kept copy missing).
int CarryOutUninstall(const std::string& logPath, installlog::LogFile& log, const UninstallPlan& plan,
                      const std::function<bool(const std::string&)>& ask, std::vector<std::string>* refusals,
                      std::vector<std::string>* notes);

// The question before an uninstall of a map or archive, and the details
// shown beneath it: the files that will go (those UninstallRecord deletes),
// one a line, and those that will be put back.
std::string UninstallQuestion(const std::string& name);
std::string UninstallDetails(const std::vector<std::string>& files);
std::string UninstallDetails(const UninstallPlan& plan);

// The record a top-level node of the install log tree stands for: the node
// shows the record's archive and, under it, its primary file first (a record
// of one name shows that name alone). Empty when no line of the log gives
// that node.
std::string FindTreeNodeRecord(const std::string& logPath, const std::string& nodeText, const std::string& firstChild);

}  // namespace maintenance
