// The family code's interfaces over the program's text-line pools, COUNTY.DAT and SEARCH.DAT.
#pragma once

#include "kscrib/family/family_files.h"
#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/data_file.h"
#include "kscrib/storage/index_file.h"
#include "kscrib/textlines/text_line.h"

namespace kscrib {

// Gives the family code its lines from the shared pools. The pools, the index and both record
// files are held by reference, so they must outlive this object.
class PoolFamilyLines : public FamilyLines {
 public:
  PoolFamilyLines(TextLinePools& pools, KeyIndex& index, RecordFile& lines, RecordFile& counties)
      : pools_(pools), index_(index), lines_(lines), counties_(counties) {}
  std::string LineText(PoolKind kind, uint16_t reference) override;
  void ReleaseLine(PoolKind kind, uint16_t reference) override;
  std::vector<uint16_t> CountiesNamed(std::string_view letters, size_t max) override;

 private:
  // Only kCountyPool selects the county file; any other kind falls through to the line file.
  RecordFile& Pool(PoolKind kind) { return kind == kCountyPool ? counties_ : lines_; }

  TextLinePools& pools_;
  KeyIndex& index_;  // PNotes.IXN
  RecordFile& lines_;
  RecordFile& counties_;
};

// Hands search-list reads and writes straight to the catalogue, which is borrowed and must outlive
// it. Record numbers are passed on unchecked, so keeping them in range is not done here.
class CatalogueSearchScratch : public SearchScratch {
 public:
  explicit CatalogueSearchScratch(Catalogue& catalogue) : catalogue_(catalogue) {}
  int ReadRecord(int n) override { return catalogue_.ReadSearchRecord(n); }
  void WriteRecord(int n, int value) override { catalogue_.WriteSearchRecord(n, value); }
  void ReadEntry(int n, int& person, int& bits) override {
    catalogue_.ReadSearchEntry(n, &person, &bits);
  }
  void WriteEntry(int n, int person, int bits) override {
    catalogue_.WriteSearchEntry(n, person, bits);
  }

 private:
  Catalogue& catalogue_;
};

}  // namespace kscrib
