// kscrutil export DATADIR FILE.ged [--start DIR]: the database as GEDCOM 5.5.1 in UTF-8.
//
// xrefs are @I<person number>@, @F<marriage record number>@ (a couple with children but no
// marriage record gets the next free number) and @U1@ for the submitter, the researcher of
// KSCRIB.BIN. Lines stay within 255 bytes (CONC at word boundaries, CONT at line breaks).
// The person-record parents are the FAMC with PEDI birth; each parent record is another FAMC
// (PEDI for adopted, foster, sealed, else its note under the FAMC); the spouse the person
// record names is _SPOU; each marriage record's family has a MARR line, a divorce a DIV line
// with the second date. An import of the file gives back the same content.
#pragma once

#include <ostream>
#include <string>

#include "platform/files.h"

namespace kscrutil {

struct ExportOptions {
  std::string dataDirectory;
  std::string gedcomFile;      // "-": standard output
  std::string startDirectory;  // where KSCRIB.BIN is; empty: none
};

// Returns the exit status: 0 written, 1 failed with nothing written. With "-" the file goes
// to out and the summary to err.
int ExportGedcomFile(const ExportOptions& options, platform::FileSystem& fs, std::ostream& out,
                     std::ostream& err);

// The lines of one value: "level tag value", continued with CONT at each line break and
// with CONC where a line would pass 255 bytes (split before a space, never inside a UTF-8
// character).
std::string GedcomLines(int level, std::string_view tag, std::string_view utf8Value);

}  // namespace kscrutil
