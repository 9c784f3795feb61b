// The files that marriages, parent records and the searches work on, as the small interfaces
// the family code needs. The program connects them to MARRY.DAT, CHRISTEN.DAT, Parent.IX#,
// the text-line pools, the text dates in COUNTY.DAT and SEARCH.DAT (family_storage.h);
// tests use the in-memory versions of family_memory.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kscrib/dates/text_date_store.h"
#include "kscrib/persons/person_files.h"
#include "kscrib/textlines/text_line.h"

namespace kscrib {

// The text-line pools as the family records use them.
class FamilyLines {
 public:
  virtual ~FamilyLines() = default;
  // The text of a reference; empty when it is not an in-use record of the pool.
  virtual std::string LineText(PoolKind kind, uint16_t reference) = 0;
  // Gives up the line of a reference being cleared or whose record is deleted.
  virtual void ReleaseLine(PoolKind kind, uint16_t reference) = 0;
  // The county records whose text, reduced to its letters in upper case, equals letters
  // (found through their line key, hash neighbours skipped); at most max of them.
  virtual std::vector<uint16_t> CountiesNamed(std::string_view letters, size_t max) = 0;
};

// SEARCH.DAT: 2-byte records n >= 1 (the given-name results) and 4-byte entries n >= 1
// (the location list), written past the end as the lists grow.
class SearchScratch {
 public:
  virtual ~SearchScratch() = default;
  virtual int ReadRecord(int n) = 0;
  virtual void WriteRecord(int n, int value) = 0;
  virtual void ReadEntry(int n, int& person, int& bits) = 0;
  virtual void WriteEntry(int n, int person, int bits) = 0;
};

struct FamilyFiles {
  RecordFile& marriageRecords;  // MARRY.DAT
  RecordFile& christenings;     // CHRISTEN.DAT, home of the parent records
  KeyIndex& parents;            // Parent.IX#
  FamilyLines& lines;             // PNOTES.DAT and COUNTY.DAT
  TextDateStore& textDates;     // the text dates in COUNTY.DAT
};

// True when n is a record of the file (0 < n < record count) whose status word is 0.
// The record's bytes are left in buffer (the file's record length).
bool RecordInUse(RecordFile& file, int n, uint8_t* buffer);

}  // namespace kscrib
