// The cross-check of the person, parent-record and text-line indexes against the records they index: every
// key a record in use yields must be in its index, and every key in an index must name a
// record in use whose fields yield it. For the check tool (kscrutil verify) and the tests.
//
//   Person.IXN   NameKey(name) of each person in use
//   Person.IXC   ChildKey(father, mother, child number) and ChildKey(mother, father, ...)
//                of each person in use and of each of its parent records (once a key)
//   Spouse.IX#   PersonKey(spouse) of each person naming a spouse
//   PNotes.IXN   LineKey(text) of each line of PNOTES.DAT and each county of COUNTY.DAT in
//                use; a COUNTY.DAT record that a date refers to is a text date, never indexed
#pragma once

#include <string>
#include <vector>

#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"

namespace kscrib {

struct IndexedDatabase {
  DataFile& persons;
  DataFile& lines;     // PNOTES.DAT
  DataFile& counties;  // COUNTY.DAT
  IndexFile& names;
  IndexFile& children;
  IndexFile& spouses;
  IndexFile& lineKeys;  // PNotes.IXN
  // When given: the parent records' Person.IXC keys (through Parent.IX#) and the text
  // dates of the marriage records are counted too.
  DataFile* christenings = nullptr;  // CHRISTEN.DAT
  IndexFile* parents = nullptr;      // Parent.IX#
  DataFile* marriages = nullptr;     // MARRY.DAT
};

// One line per missing or extra key, naming the file, the key and the record.
std::vector<std::string> CrossCheckIndexes(IndexedDatabase db);

// A key as a user can read it: printable characters as they are, others as \xNN.
std::string ShowKey(const std::string& key);

}  // namespace kscrib
