// Reading a GEDCOM file: bytes (in any of the character sets of gedcom_charset.h, with CR,
// LF or CR LF line ends) into records, each a tree of lines with their line numbers.
//
// A line is: level, an optional xref (@X1@) on level 0, a tag, an optional value.
// CONT and CONC lines are joined into the value of the line above them (CONT with a line
// break, CONC without) and do not appear as children. "@@" in a value stands for one "@".
// A value that is a pointer (@X1@) must name a record of the file.
//
// The file is refused, with the line number, when: it is empty; it is binary (control
// bytes other than tab and the line ends); it does not begin with "0 HEAD"; a line has no
// level or tag; a level is more than one deeper than the line before; two records have one
// xref; a pointer names no record; the character set is unknown. Smaller faults (no TRLR,
// lines after it, characters the set does not define) are warnings.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kscrutil/gedcom/gedcom_charset.h"

namespace kscrutil {

struct GedcomNode {
  int line = 0;       // line number in the file, from 1
  int level = 0;
  std::string xref;   // "@I1@" on records that have one
  std::string tag;    // upper-cased
  std::string value;  // UTF-8; CONT/CONC joined ("\n" between CONT lines)
  std::vector<GedcomNode> children;

  // The first child with this tag, or nullptr.
  const GedcomNode* Child(std::string_view tag) const;
  // The value of the first child with this tag, or empty.
  std::string ChildValue(std::string_view tag) const;
  // True when the value is a pointer to a record: "@X1@" (not an escape such as "@#DJULIAN@").
  bool IsPointer() const;
};

struct GedcomProblem {
  int line = 0;  // 0 when the problem is not on one line
  std::string message;
};

struct GedcomFile {
  GedcomCharset charset = GedcomCharset::kUtf8;
  std::vector<GedcomNode> records;  // HEAD first; TRLR not kept
  std::vector<GedcomProblem> warnings;

  // The record with this xref ("@I1@"), or nullptr.
  const GedcomNode* Record(std::string_view xref) const;

  std::unordered_map<std::string, size_t> byXref;  // xref -> index into records
};

struct GedcomReadResult {
  bool ok = false;
  GedcomProblem error;  // when not ok
  GedcomFile file;
};

GedcomReadResult ReadGedcom(std::string_view bytes);

// The records of a file and the pointers between them, in a compact form: what a first
// pass over a big file keeps, to choose the records a second pass reads into trees.
struct GedcomLinks {
  enum Kind : uint8_t { kNamedOnly, kPerson, kFamily, kOther };
  // The level-1 tag a pointer stands under (kLinkOther: any other place in the record).
  enum LinkTag : uint8_t { kFamc, kFams, kHusb, kWife, kChil, kLinkOther };
  struct Link {
    int target;  // an id
    LinkTag tag;
  };
  // Looked up by a string_view, without a string made for each look.
  struct XrefHash {
    using is_transparent = void;
    size_t operator()(std::string_view x) const { return std::hash<std::string_view>()(x); }
  };
  std::unordered_map<std::string, int, XrefHash, std::equal_to<>> ids;  // every xref -> id
  std::vector<const std::string*> xrefs;     // by id: the xref (a key of ids)
  std::vector<Kind> kinds;                   // by id: the record's type; kNamedOnly: none
  std::vector<int> lines;                    // by id: the record's line, else the pointer's
  std::vector<Link> pointers;                // every record's pointers, record by record
  std::vector<std::pair<uint32_t, uint32_t>> spans;  // by id: the record's in pointers
  std::vector<int> persons;                  // the INDI records with an xref, in file order
  std::vector<int> unnamedPersons;           // the lines of INDI records without one
  size_t records = 0;                        // level-0 records besides HEAD

  // The pointers of a record, in file order.
  std::span<const Link> LinksOf(int id) const {
    const auto [begin, end] = spans[static_cast<size_t>(id)];
    return std::span<const Link>(pointers).subspan(begin, end - begin);
  }
  int IdOf(std::string_view xref) const {
    auto it = ids.find(xref);
    return it == ids.end() ? -1 : it->second;
  }
};

// What a reading keeps, for a file read in two passes: the first keeps no record and gives
// the links; the second keeps only the records it needs. Every line is checked either way,
// every pointer against every record of the file (in the first pass only, when the second
// gives pointersChecked).
struct GedcomReadOptions {
  // Whether to keep the tree of the record of a level-0 line (its tag upper-cased, its
  // xref); empty: every record. HEAD is always kept.
  std::function<bool(std::string_view tag, std::string_view xref)> keepRecord;
  GedcomLinks* links = nullptr;  // filled when given
  bool pointersChecked = false;  // a first pass over the same bytes checked them
};
GedcomReadResult ReadGedcom(std::string_view bytes, const GedcomReadOptions& options);
// The same with the bytes read from a source a block at a time (never held whole): it fills
// the buffer with up to size bytes and returns how many, 0 at the end.
using GedcomByteSource = std::function<size_t(char* buffer, size_t size)>;
GedcomReadResult ReadGedcom(const GedcomByteSource& source, const GedcomReadOptions& options);

// "line 12: ..." or the message alone.
std::string DescribeProblem(const GedcomProblem& problem);

// The deepest level a line may have; deeper lines are refused.
inline constexpr int kMaxGedcomLevel = 99;

}  // namespace kscrutil
