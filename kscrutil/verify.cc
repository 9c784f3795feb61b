#include <ostream>
#include <string>

#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/kscrutil.h"

namespace kscrutil {

namespace {

// Reports the faults of one file; returns how many there were.
template <typename File>
int Report(const std::string& name, File& file, std::ostream& out) {
  int faults = 0;
  for (const kscrib::Fault& f : file.Verify()) {
    out << "  " << name << ": record " << f.record << ": " << f.what << "\n";
    ++faults;
  }
  return faults;
}

std::string WithSlash(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

}  // namespace

int Verify(const std::string& dataDirectory, platform::FileSystem& fs, std::ostream& out,
           std::ostream& err) {
  if (!fs.DirExists(dataDirectory)) {
    err << "kscrutil: verify: " << dataDirectory << " is not a directory\n";
    return 1;
  }
  const std::string dir = WithSlash(dataDirectory);
  kscrib::Storage storage(fs);
  storage.SetReadOnly(true);  // nothing the check does reaches the disk
  int faults = 0;
  int missing = 0;
  auto check = [&](const std::string& name, auto& file, auto open) {
    try {
      open();
      if (!storage.StorageOk()) {
        out << "  " << name << ": missing\n";
        ++missing;
        return;
      }
      int n = Report(name, file, out);
      if (n == 0) out << "  " << name << ": ok\n";
      faults += n;
    } catch (const kscrib::RunTimeError&) {
      out << "  " << name << ": damaged (its header, free list or root cannot be read)\n";
      ++faults;
    } catch (const kscrib::FatalIoError& e) {
      out << "  " << name << ": DOS error " << e.code << " at record " << e.record << "\n";
      ++faults;
    }
  };
  out << "Checking the database in " << dir << "\n";
  for (const kscrib::DataFileSpec& spec : kscrib::kDataFiles) {
    kscrib::DataFile file(storage);
    check(spec.name, file, [&] { file.Open(dir + spec.name, spec.recLen); });
  }
  for (const kscrib::IndexFileSpec& spec : kscrib::kIndexFiles) {
    kscrib::IndexFile index(storage);
    check(spec.name, index, [&] { index.Open(dir + spec.name, spec.keyLen, spec.duplicates); });
  }
  if (faults == 0 && missing == 0) {
    out << "No faults found.\n";
    return 0;
  }
  out << faults << " fault(s), " << missing << " missing file(s). The files were not changed.\n";
  return 1;
}

}  // namespace kscrutil
