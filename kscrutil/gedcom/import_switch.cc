#include "kscrutil/gedcom/import_switch.h"

#include <map>
#include <set>

#include "kscrib/notes/history_file.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/database_switch.h"
#include "kscrib/storage/journal.h"

namespace kscrutil {

namespace {

std::string Upper(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

int SwitchToImportedDatabase(platform::FileSystem& fs, const std::string& dir,
                             const std::string& folder, const std::string& saved,
                             const std::vector<int>& notes) {
  kscrib::DatabaseSwitch s;
  s.from = folder;
  s.saved = saved;
  std::vector<std::string> names;
  for (const kscrib::DataFileSpec& spec : kscrib::kDataFiles) names.push_back(spec.name);
  for (const kscrib::IndexFileSpec& spec : kscrib::kIndexFiles) names.push_back(spec.name);
  names.push_back(kscrib::kSearchFile);
  for (const std::string& name : names) {
    if (fs.FileExists(dir + folder + name)) {
      s.moves.push_back(name);
    } else if (fs.FileExists(dir + name)) {
      s.erasures.push_back(name);
    }
  }
  std::set<int> incoming(notes.begin(), notes.end());
  for (int n : notes) s.moves.push_back(kscrib::HistoryFileName("", n));
  // The old database's notes of persons the new one has no notes for; its journal, whose
  // records belong to the old files.
  if (fs.DirExists(dir + kscrib::kHistoryDir)) {
    // The folder's names read once: a name not among them in any spelling is not there, and
    // needs no look of its own.
    const std::string history = std::string(kscrib::kHistoryDir) + "/";
    std::vector<std::string> listed;
    const bool known = fs.FolderNames(dir + history, &listed);
    std::map<std::string, std::string> there;  // upper-case name -> spelling in the folder
    for (const std::string& name : listed) there.emplace(Upper(name), name);
    for (int n = 1; n <= kscrib::kMaxPersons; ++n) {
      if (incoming.count(n) != 0) continue;
      const std::string note = kscrib::HistoryFileName("", n);
      std::string path = dir + note;
      if (known) {
        const auto it = there.find(Upper(note.substr(history.size())));
        if (it == there.end()) continue;
        path = dir + history + it->second;
      }
      if (fs.FileExists(path)) s.erasures.push_back(note);
    }
  }
  s.erasures.push_back(kscrib::kJournalFile);
  if (int rc = kscrib::RunDatabaseSwitch(fs, dir, s); rc != 0) return rc;
  // A database has its notes folder even when no note came in, as a new one made by KSCRIB.
  const std::string history = dir + kscrib::kHistoryDir;
  if (!fs.DirExists(history)) return fs.MakeDir(history);
  return 0;
}

}  // namespace kscrutil
