#include "kscrib/storage/database_switch.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/directory_lock.h"
#include "platform/dos_error.h"

namespace kscrib {

namespace {

constexpr const char* kMagic = "KSCRIB SWITCH 1";

uint32_t Fnv1a(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::string Hex8(uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

// A name from a record: relative, without "..", without control bytes.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 32 || c == 127 || c == '\\') return false;
  }
  return true;
}

int WriteRecord(platform::FileSystem& fs, const std::string& path, const std::string& bytes) {
  platform::FileHandle h = platform::kNoHandle;
  int rc = fs.Create(path, &h);
  if (rc != 0) return rc;
  rc = fs.Write(h, bytes.data(), bytes.size());
  if (rc == 0) rc = fs.Commit(h);
  const int closed = fs.Close(h);
  return rc != 0 ? rc : closed;
}

// The folder part of a name ("HISTORY" of "HISTORY/K1.KSN"), or "".
std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// The folder part of a name with its slash ("HISTORY/" of "HISTORY/K1.KSN"), or "".
std::string FolderPart(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The names of the folders a switch moves files between, each folder looked through once: a
// switch moves hundreds of note files, and the file layer's look for another spelling of each
// name not there as spelled would read the whole folder every time. The directory is locked
// while the switch runs, so its own renames and erasures keep what was read true.
class FolderSpellings {
 public:
  explicit FolderSpellings(platform::FileSystem& fs) : fs_(fs) {}

  enum class Found { kAbsent, kThere, kUnknown };

  // Whether folder (ending in a slash, or "") holds leaf in any spelling; *spelled is the
  // spelling there. kUnknown where the folder could not be looked through.
  Found Look(const std::string& folder, const std::string& leaf, std::string* spelled) {
    Names* names = NamesOf(folder);
    if (names == nullptr) return Found::kUnknown;
    const auto it = names->find(Folded(leaf));
    if (it == names->end()) return Found::kAbsent;
    *spelled = it->second;
    return Found::kThere;
  }
  void Added(const std::string& folder, const std::string& leaf) {
    if (Names* names = NamesOf(folder)) (*names)[Folded(leaf)] = leaf;
  }
  void Removed(const std::string& folder, const std::string& leaf) {
    if (Names* names = NamesOf(folder)) names->erase(Folded(leaf));
  }

 private:
  using Names = std::map<std::string, std::string>;  // folded name -> spelling in the folder

  static std::string Folded(std::string name) {
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
  }
  Names* NamesOf(const std::string& folder) {
    auto it = folders_.find(folder);
    if (it == folders_.end()) {
      std::vector<std::string> list;
      Names names;
      const bool listed = fs_.FolderNames(folder, &list);
      for (const std::string& name : list) names.emplace(Folded(name), name);
      std::optional<Names> known;
      if (listed) known = std::move(names);
      it = folders_.emplace(folder, std::move(known)).first;
    }
    return it->second ? &*it->second : nullptr;
  }

  platform::FileSystem& fs_;
  std::map<std::string, std::optional<Names>> folders_;
};

// The path of the file leaf in folder as found there, or "" where there is none.
std::string FileIn(platform::FileSystem& fs, FolderSpellings& look, const std::string& folder,
                   const std::string& leaf) {
  std::string spelled = leaf;
  switch (look.Look(folder, leaf, &spelled)) {
    case FolderSpellings::Found::kAbsent:
      return {};
    case FolderSpellings::Found::kThere:  // a file, not a folder of that name
    case FolderSpellings::Found::kUnknown:
      return fs.FileExists(folder + spelled) ? folder + spelled : std::string();
  }
  return {};
}

// The renames and erasures, each one done again harmlessly after a stop: a file no longer in
// the source folder has moved already, a file already erased is gone.
int Apply(platform::FileSystem& fs, const std::string& dir, const DatabaseSwitch& s) {
  FolderSpellings look(fs);
  std::set<std::string> foldersThere;
  for (const std::string& name : s.moves) {
    const std::string folder = FolderPart(name);
    const std::string leaf = name.substr(folder.size());
    if (!folder.empty() && foldersThere.insert(folder).second && !fs.DirExists(dir + folder)) {
      if (int rc = fs.MakeDir(dir + FolderOf(name)); rc != 0) return rc;
    }
    const std::string source = FileIn(fs, look, dir + s.from + folder, leaf);
    if (source.empty()) continue;
    // The file it replaces, under the spelling it has; where there is none, the name as
    // spelled, without another look through the folder.
    std::string target = leaf;
    const FolderSpellings::Found there = look.Look(dir + folder, leaf, &target);
    const int rc = there == FolderSpellings::Found::kAbsent
                       ? fs.ReplaceNew(source, dir + folder + leaf)
                       : fs.Replace(source, dir + folder + target);
    if (rc != 0) return rc;
    look.Removed(dir + s.from + folder, leaf);
    if (there == FolderSpellings::Found::kAbsent) look.Added(dir + folder, leaf);
  }
  for (const std::string& name : s.erasures) {
    const std::string folder = FolderPart(name);
    const std::string leaf = name.substr(folder.size());
    const std::string path = FileIn(fs, look, dir + folder, leaf);
    if (path.empty()) continue;
    if (int rc = fs.Erase(path); rc != 0) return rc;
    look.Removed(dir + folder, leaf);
  }
  return fs.Erase(dir + kSwitchFile);
}

// The saved copy holds the old database whole: every data and index file is there.
bool SavedCopyWhole(platform::FileSystem& fs, const std::string& saved) {
  for (const DataFileSpec& spec : kDataFiles) {
    if (!fs.FileExists(saved + spec.name)) return false;
  }
  for (const IndexFileSpec& spec : kIndexFiles) {
    if (!fs.FileExists(saved + spec.name)) return false;
  }
  return true;
}

// Puts the old database back from its saved copy: each file the switch touched is copied
// back (through a work file renamed over it) where the copy has it and erased where not.
int Undo(platform::FileSystem& fs, const std::string& dir, const DatabaseSwitch& s) {
  std::vector<std::string> names = s.moves;
  names.insert(names.end(), s.erasures.begin(), s.erasures.end());
  for (const std::string& name : names) {
    const std::string saved = dir + s.saved + name;
    if (!fs.FileExists(saved)) {
      if (fs.FileExists(dir + name)) {
        if (int rc = fs.Erase(dir + name); rc != 0) return rc;
      }
      continue;
    }
    std::string bytes;
    if (int rc = fs.ReadWhole(saved, &bytes); rc != 0) return rc;
    const std::string work = dir + name + ".$$$";
    if (int rc = WriteRecord(fs, work, bytes); rc != 0) return rc;
    if (int rc = fs.Replace(work, dir + name); rc != 0) return rc;
  }
  return fs.Erase(dir + kSwitchFile);
}

}  // namespace

std::string DatabaseSwitch::Encode() const {
  std::string text = std::string(kMagic) + "\n";
  text += "FROM " + from + "\n";
  text += "SAVED " + saved + "\n";
  for (const std::string& m : moves) text += "MOVE " + m + "\n";
  for (const std::string& e : erasures) text += "ERASE " + e + "\n";
  return text + "END " + Hex8(Fnv1a(text)) + "\n";
}

bool DatabaseSwitch::Decode(const std::string& bytes, DatabaseSwitch* out) {
  const size_t end = bytes.rfind("END ");
  if (end == std::string::npos || (end > 0 && bytes[end - 1] != '\n')) return false;
  if (bytes.substr(end) != "END " + Hex8(Fnv1a(bytes.substr(0, end))) + "\n") return false;
  DatabaseSwitch s;
  size_t at = 0;
  bool first = true;
  while (at < end) {
    const size_t nl = bytes.find('\n', at);
    if (nl == std::string::npos || nl > end) return false;
    const std::string line = bytes.substr(at, nl - at);
    at = nl + 1;
    if (first) {
      if (line != kMagic) return false;
      first = false;
      continue;
    }
    const size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    const std::string word = line.substr(0, space);
    const std::string value = line.substr(space + 1);
    if (word == "FROM" && SafeName(value)) {
      s.from = value;
    } else if (word == "SAVED" && (value.empty() || SafeName(value))) {
      s.saved = value;
    } else if (word == "MOVE" && SafeName(value)) {
      s.moves.push_back(value);
    } else if (word == "ERASE" && SafeName(value)) {
      s.erasures.push_back(value);
    } else {
      return false;
    }
  }
  if (first || s.from.empty() || s.from.back() != '/') return false;
  *out = std::move(s);
  return true;
}

int RunDatabaseSwitch(platform::FileSystem& fs, const std::string& dir, const DatabaseSwitch& s) {
  if (int rc = WriteRecord(fs, dir + kSwitchFile, s.Encode()); rc != 0) {
    static_cast<void>(fs.Erase(dir + kSwitchFile));  // no file has moved
    return rc;
  }
  return Apply(fs, dir, s);
}

SwitchOutcome FinishDatabaseSwitch(platform::FileSystem& fs, const std::string& dir,
                                   SwitchAccess access) {
  SwitchOutcome outcome;
  if (!fs.FileExists(dir + kSwitchFile)) return outcome;
  DirectoryLock lock(fs);
  bool readOnly = access == SwitchAccess::kReadOnly;
  if (access == SwitchAccess::kTakeLock) {
    const DirectoryLock::Outcome taken = lock.Take(dir);
    if (taken == DirectoryLock::Outcome::kInUse) {
      outcome.kind = SwitchOutcome::kCannotFinish;
      outcome.message = "an import into this directory is moving its files in right now; "
                        "try again when it has ended";
      return outcome;
    }
    readOnly = taken != DirectoryLock::Outcome::kTaken;
  }
  std::string bytes;
  const int read = fs.ReadWhole(dir + kSwitchFile, &bytes);
  DatabaseSwitch s;
  if (read == 0 && !DatabaseSwitch::Decode(bytes, &s)) {
    if (readOnly) {
      outcome.kind = SwitchOutcome::kCannotFinish;
      outcome.message = std::string(kSwitchFile) +
                        " holds the start of an import that stopped before any file moved";
      return outcome;
    }
    if (int rc = fs.Erase(dir + kSwitchFile); rc != 0) {
      outcome.kind = SwitchOutcome::kCannotFinish;
      outcome.message = std::string(kSwitchFile) + " cannot be erased (DOS error " +
                        std::to_string(rc) + ")";
      return outcome;
    }
    outcome.kind = SwitchOutcome::kDiscarded;
    outcome.message = "an import stopped before any file moved; the database is as it was";
    return outcome;
  }
  outcome.kind = SwitchOutcome::kCannotFinish;
  if (read != 0) {
    outcome.message = std::string(kSwitchFile) + " cannot be read (DOS error " +
                      std::to_string(read) + ")";
    return outcome;
  }
  const std::string saved =
      s.saved.empty() ? std::string() : "; the old database is in " + dir + s.saved;
  if (readOnly) {
    outcome.message = "an import into this directory stopped halfway: its files are of two "
                      "databases, the rest of the new one in " + dir + s.from + saved;
    return outcome;
  }
  if (!fs.DirExists(dir + s.from)) {
    // The rest of the new database is gone: the old one comes back while its copy is whole.
    if (!s.saved.empty() && SavedCopyWhole(fs, dir + s.saved) && Undo(fs, dir, s) == 0) {
      outcome.kind = SwitchOutcome::kUndone;
      outcome.message = "an import into this directory had stopped halfway and the folder " +
                        dir + s.from + " with the rest of its files is gone; the old database "
                        "was put back from " + dir + s.saved;
      return outcome;
    }
    outcome.message = "an import into this directory stopped halfway and the folder " + dir +
                      s.from + " that holds the rest of the new database is gone" + saved;
    return outcome;
  }
  if (int rc = Apply(fs, dir, s); rc != 0) {
    outcome.message = "an import into this directory stopped halfway and cannot be finished "
                      "(DOS error " + std::to_string(rc) + "); the rest of the new database is "
                      "in " + dir + s.from + saved;
    return outcome;
  }
  // The building folder, empty of database files now, goes if nothing else is in it.
  static_cast<void>(fs.RemoveDir(dir + s.from + "HISTORY"));
  static_cast<void>(fs.RemoveDir(dir + s.from));
  outcome.kind = SwitchOutcome::kFinished;
  outcome.message = "an import into this directory had stopped halfway; its last " +
                    std::string("files were moved in from ") + dir + s.from;
  return outcome;
}

}  // namespace kscrib
