// The cross-check of the person, parent-record and text-line indexes against the records they index: every
// key a record in use yields must be in its index, and every key in an index must name a
// record in use whose fields yield it. For the check tool (kscrutil verify) and the tests.
//
//   Person.IXN   NameKey(name) of each person in use
//   Person.IXC   ChildKey(father, mother, child number) and ChildKey(mother, father, ...)
//                of each person, and of each parent record (its child as the data; one item
//                where both give the same key; byte 63 for a record without a child number,
//                or byte 0 where an older database stored that)
//   Parent.IX#   PersonKey(child) of each parent record of CHRISTEN.DAT
//   Spouse.IX#   PersonKey(spouse) of each person naming a spouse
//   PNotes.IXN   LineKey(text) of each line of PNOTES.DAT and each county of COUNTY.DAT in
//                use; a COUNTY.DAT record that a date refers to is a text date, never indexed
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"

namespace kscrib {

// What records of other files own in these indexes and pools: the cemetery keys of
// Person.IXN (key, cemetery record), the COUNTY.DAT records their dates hold as text dates,
// and the items Death.IX# should hold (cemetery key, burial record).
struct OwnedItems {
  std::multiset<std::pair<std::string, int>> names;
  std::set<int> textDates;
  std::multiset<std::pair<std::string, int>> burials;
};

struct IndexedDatabase {
  DataFile& persons;
  DataFile& lines;     // PNOTES.DAT
  DataFile& counties;  // COUNTY.DAT
  IndexFile& names;
  IndexFile& children;
  IndexFile& spouses;
  IndexFile& lineKeys;  // PNotes.IXN
  DataFile& christenings;  // CHRISTEN.DAT, home of the parent records
  IndexFile& parents;      // Parent.IX#
  OwnedItems owned = {};
  IndexFile* deathIndex = nullptr;  // checked against owned.burials when given
  DataFile* marriages = nullptr;   // MARRY.DAT: the text dates of its records are counted
};

// One line per missing or extra key, naming the file, the key and the record.
std::vector<std::string> CrossCheckIndexes(IndexedDatabase db);

}  // namespace kscrib
