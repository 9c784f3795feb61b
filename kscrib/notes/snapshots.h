// Screen snapshots (F9): whole screens saved as records 12 on of the screens file KSCRIB.SCR
// and viewed again later; the current snapshot is 0 (none) or a record number from 12 on.
// F8, the reserved key, is here too: it only shows a notice.
#pragma once

#include <cstdint>
#include <functional>

#include "kscrib/screen/keys.h"

namespace kscrib {

struct SnapshotHooks {
  // The snapshots were cleared (the split view of the notes must close).
  std::function<void()> cleared;
  // The viewer ended on this record (the split view of the notes shows it).
  std::function<void(int record)> viewed;
};

class Snapshots {
 public:
  // More than this many bytes must be free on the screens file's disk for a save.
  static constexpr int64_t kSpaceNeeded = 6000;

  explicit Snapshots(KeyReader& keys) : keys_(keys), screen_(keys.screen()) {}
  SnapshotHooks& hooks() { return hooks_; }

  int Current() const { return current_; }
  // At start: record 12 when the file holds a snapshot.
  void AtStart();
  // Reads record into image, the cells in the colour of entry 18 as blanks in entry 2.
  bool Read(int record, ScreenBuffer& image);
  // Cuts the file after the installed screens; no snapshot is current then.
  void Clear();

  // F9: the Save / View / Next / Previous / Last / Clear menu; the code becomes no-op.
  void Run(uint8_t& code);
  // F8: the notice of the reserved key.
  void ReservedKey(uint8_t& code);

 private:
  int Count();  // records in the file, 0 when it cannot be read
  void Save(const ScreenBuffer& before);
  // Shows snapshots from record on until the user leaves; the record shown last.
  int View(int record);
  void Neutralise(ScreenBuffer& image) const;

  KeyReader& keys_;
  Screen& screen_;
  SnapshotHooks hooks_;
  int current_ = 0;
};

}  // namespace kscrib
