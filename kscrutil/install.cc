/*
 * Fills a directory with the configuration file and the screens file. Install parses the twelve
 * screen sources, checks or writes KSCRIB.BIN, and last writes KSCRIB.SCR. The order matters: the
 * sources and a configuration to be kept are examined before a file is written, and the colour
 * table must be settled before the screen records are built from it. Most disk helpers return DOS
 * error codes, while LoadSources and CheckExistingConfiguration report on err themselves and
 * return false.
 */
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "kscrib/scr_sources/embedded_screens.h"
#include "kscrib/scr_sources/screen_source.h"
#include "kscrib/settings/config_defaults.h"
#include "kscrib/settings/config_file.h"
#include "kscrib/settings/config_layout.h"
#include "kscrib/storage/file_opener.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/kscrutil.h"
#include "platform/dos_error.h"

namespace kscrutil {

namespace dos = platform::dos;
using kscrib::ColourTable;
using kscrib::ScreenSource;

namespace {

// Records 0 to 11 belong to the installer and are rewritten by WriteScreens; whatever follows them
// in the screens file counts as a snapshot.
constexpr int kInstalledRecords = 12;
constexpr int kMaxSourceBytes = 64 * 1024;

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/' || dir.back() == '\\') return dir + name;
  return dir + "/" + name;
}

// Creates dir and any missing parents.
int MakeDirs(platform::FileSystem& fs, const std::string& dir) {
  // Each "/" after the first character, and the end of dir, closes a prefix: "/a/b" tries "/a" and
  // then "/a/b". Starting at 1 keeps the root slash of an absolute path from giving an empty
  // prefix.
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string prefix = dir.substr(0, i);
    if (prefix.empty() || fs.DirExists(prefix)) continue;
    if (int rc = fs.MakeDir(prefix)) return rc;
  }
  return dos::kOk;
}

// The buffer is one byte larger than the limit, so a file that is too long shows itself by a text
// above kMaxSourceBytes. The result is still kOk then, and the caller must test the size. *text is
// left alone when opening or reading fails.
int ReadWholeFile(platform::FileSystem& fs, const std::string& path, std::string* text) {
  platform::FileHandle h = platform::kNoHandle;
  if (int rc = fs.Open(path, platform::Access::kRead, &h)) return rc;
  std::string buf(kMaxSourceBytes + 1, '\0');
  size_t got = 0;
  int rc = fs.Read(h, buf.data(), buf.size(), &got);
  fs.Close(h);
  if (rc) return rc;
  buf.resize(got);
  *text = std::move(buf);
  return dos::kOk;
}

// Pads to two digits: 3 gives record03.scr, 11 gives record11.scr.
std::string SourceName(int record) {
  return std::string("record") + (record < 10 ? "0" : "") + std::to_string(record) + ".scr";
}

// The twelve sources, parsed; false with a message on err.
bool LoadSources(const InstallOptions& o, platform::FileSystem& fs, std::ostream& err,
                 std::vector<ScreenSource>* out) {
  std::vector<std::pair<std::string, std::string>> texts;
  if (o.screensDir.empty()) {
    for (const kscrib::EmbeddedScreen& e : kscrib::EmbeddedScreenSources())
      texts.emplace_back(std::string(e.name), std::string(e.text));
  } else {
    for (int r = 0; r < kInstalledRecords; ++r) {
      std::string path = Join(o.screensDir, SourceName(r)), text;
      if (int rc = ReadWholeFile(fs, path, &text)) {
        err << "kscrutil: cannot read the screens source " << path << ": " << platform::DosErrorText(rc)
            << "\n";
        return false;
      }
      if (text.size() > kMaxSourceBytes) {
        err << "kscrutil: " << path << ": too long for a screens source\n";
        return false;
      }
      texts.emplace_back(path, std::move(text));
    }
  }
  // WriteScreens indexes twelve records without a check of its own, so a different number of
  // sources must stop here.
  if (texts.size() != kInstalledRecords) {
    err << "kscrutil: " << texts.size() << " screens sources built in; 12 are needed\n";
    return false;
  }
  for (const auto& [name, text] : texts) {
    ScreenSource s;
    std::string problem = kscrib::ParseScreenSource(text, &s);
    if (!problem.empty()) {
      err << "kscrutil: " << name << ": " << problem << "\n";
      return false;
    }
    out->push_back(s);
  }
  return true;
}

// Checks an existing KSCRIB.BIN and takes its colours; false with a message on err.
bool CheckExistingConfiguration(platform::FileSystem& fs, const std::string& path,
                                std::ostream& err, ColourTable* colours) {
  kscrib::ConfigFile file(fs);
  if (int rc = file.Open(path)) {
    err << "kscrutil: cannot open " << path << ": " << platform::DosErrorText(rc) << "\n";
    return false;
  }
  int records = 0;
  int rc = file.RecordCount(&records);
  // This code from RecordCount is taken to mean a size that 128 does not divide, such as 1667
  // bytes (13 records and 3 bytes); it gets its own advice instead of the general read error.
  if (rc == dos::kDiskReadError) {
    err << "kscrutil: " << path
        << " is not a whole number of 128-byte records; it is damaged. Move it away, or\n"
           "          run kscrutil install --force to replace it with the defaults.\n";
    return false;
  }
  if (rc) {
    err << "kscrutil: cannot read " << path << ": " << platform::DosErrorText(rc) << "\n";
    return false;
  }
  // From 4 records up to the full count is accepted, so a file shorter than the full configuration
  // is kept as it is.
  if (records > kscrib::kConfigRecordCount || records < 4) {
    err << "kscrutil: " << path << " has " << records << " records; a configuration file has "
        << (records < 4 ? "at least 4" : "at most 13")
        << ". Move it away, or\n"
           "          run kscrutil install --force to replace it with the defaults.\n";
    return false;
  }
  // Only record 0 is read, for its colours; the contents of the other records are not examined.
  std::array<uint8_t, kscrib::kConfigRecordSize> r0{};
  if ((rc = file.Read(0, 1, r0.data()))) {
    err << "kscrutil: cannot read " << path << ": " << platform::DosErrorText(rc) << "\n";
    return false;
  }
  *colours = kscrib::DecodeColourRecord(r0.data()).colours;
  return true;
}

// image must hold kConfigRecordCount whole records, since Write is told to take that many from its
// start. The result of Close is passed on, so a failure that shows up only there still counts as a
// failed write.
int WriteConfiguration(platform::FileSystem& fs, const std::string& path,
                       const std::vector<uint8_t>& image) {
  kscrib::ConfigFile file(fs);
  if (int rc = file.Create(path)) return rc;
  if (int rc = file.Write(0, kscrib::kConfigRecordCount, image.data())) return rc;
  return file.Close();
}

// Writes records 0-11 of the screens file over an existing one (the snapshots after them
// stay) or into a new one; *kept receives the number of records from 12 on. A record cut
// short at the end (a snapshot whose writing stopped) is cut off: *cut receives its bytes.
int WriteScreens(platform::FileSystem& fs, const std::string& path,
                 const std::vector<kscrib::ScreenRecord>& records, int* kept, int* cut) {
  kscrib::FileOpener opener(fs);
  kscrib::RecordFileVar f;
  *kept = 0;
  *cut = 0;
  int rc = 0;
  if (fs.FileExists(path)) {
    if ((rc = opener.OpenRecordFile(f, path, kscrib::kScreenRecordSize, 2))) return rc;
    int64_t size = 0;
    if ((rc = fs.Size(f.handle, &size))) {
      opener.Close(f);
      return rc;
    }
    // With 4000-byte records, 57500 bytes make 14 records and 1500 bytes over: the file is
    // truncated to 56000, *cut is 1500 and *kept is 14 - 12 = 2. A file of fewer than twelve
    // records gives *kept 0. This count hides the parameter of the same name until the block ends.
    const int records = static_cast<int>(size / kscrib::kScreenRecordSize);
    if (const int partial = static_cast<int>(size % kscrib::kScreenRecordSize); partial != 0) {
      if ((rc = fs.Truncate(f.handle, int64_t{records} * kscrib::kScreenRecordSize))) {
        opener.Close(f);
        return rc;
      }
      *cut = partial;
    }
    *kept = std::max(0, records - kInstalledRecords);
  } else if ((rc = opener.OpenRecordFile(f, path, kscrib::kScreenRecordSize, 1))) {
    return rc;
  }
  for (int r = 0; r < kInstalledRecords; ++r) {
    if ((rc = opener.WriteRecord(f, r, records[static_cast<size_t>(r)].data()))) {
      opener.Close(f);
      return rc;
    }
  }
  return opener.Close(f);
}

}  // namespace

std::string LinkNote(platform::FileSystem& fs, const std::string& path) {
  return fs.IsLink(path) ? " (it is a link; kscrutil writes no file through a link)" : "";
}

int Install(const InstallOptions& o, platform::FileSystem& fs, std::ostream& out,
            std::ostream& err) {
  std::vector<ScreenSource> sources;
  if (!LoadSources(o, fs, err, &sources)) return kExitFailed;

  const std::string dir = o.dir.empty() ? "." : o.dir;
  if (!fs.DirExists(dir)) {
    if (int rc = MakeDirs(fs, dir)) {
      err << "kscrutil: cannot create the directory " << dir << ": " << platform::DosErrorText(rc) << "\n";
      return kExitFailed;
    }
    out << "Created the directory " << dir << ".\n";
  }

  const std::string binPath = Join(dir, "KSCRIB.BIN");
  const std::string scrPath = Join(dir, "KSCRIB.SCR");
  ColourTable colours = kscrib::DefaultColours();
  // With --force an existing file takes the same path as a missing one: its contents are not
  // examined, so a damaged one can be replaced.
  const bool keep = fs.FileExists(binPath) && !o.force;
  if (keep) {
    if (!CheckExistingConfiguration(fs, binPath, err, &colours)) return kExitFailed;
  } else {
    std::vector<uint8_t> image = kscrib::NewConfigurationImage(
        colours, kscrib::DefaultControlStrings(o.printerCodes));
    if (int rc = WriteConfiguration(fs, binPath, image)) {
      err << "kscrutil: cannot write " << binPath << ": " << platform::DosErrorText(rc) << LinkNote(fs, binPath)
          << "\n";
      return kExitFailed;
    }
  }

  std::vector<kscrib::ScreenRecord> records;
  for (const ScreenSource& s : sources) records.push_back(kscrib::BuildScreenRecord(s, colours));
  int kept = 0, cut = 0;
  // When this fails, a KSCRIB.BIN written above stays, and the next run without --force keeps it
  // and takes its colours.
  if (int rc = WriteScreens(fs, scrPath, records, &kept, &cut)) {
    err << "kscrutil: cannot write " << scrPath << ": " << platform::DosErrorText(rc) << LinkNote(fs, scrPath)
        << "\n";
    return kExitFailed;
  }

  // The report on the two files waits until both steps have succeeded; before that, only a newly
  // made directory is announced.
  if (keep) {
    out << "Kept " << binPath << " as it is (--force replaces it with the defaults).\n";
  } else {
    out << "Wrote " << binPath << ": the default settings"
        << (o.printerCodes ? ", printer codes for an ESC/P printer" : ", no printer codes")
        << ".\n";
  }
  out << "Wrote " << scrPath << ": help pages and form templates (records 0-11)";
  if (kept > 0) out << "; kept " << kept << " screen snapshot" << (kept == 1 ? "" : "s");
  out << ".\n";
  if (cut > 0) {
    out << "Cut off the last " << cut << " bytes of " << scrPath
        << ": a screen snapshot cut short, whose writing had stopped.\n";
  }
  return kExitOk;
}

}  // namespace kscrutil
