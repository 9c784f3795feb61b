// The text dates in COUNTY.DAT. A text-date record shares the file and its free list with
// the county pool but has a layout of its own, and is never indexed:
//
//   offset  width  field
//   0       1      length of the text (0..23)
//   1       23     the text as typed
//
// Each record is owned by exactly one date field of one record, and is rewritten, reused or
// deleted only through that field.
#pragma once

#include <vector>

#include "kscrib/dates/text_date_store.h"
#include "kscrib/storage/data_file.h"

namespace kscrib {

inline constexpr int kTextDateRecordLength = 24;

void EncodeTextDate(std::string_view text, uint8_t* out);  // 24 bytes
std::string DecodeTextDate(const uint8_t* in);

class CountyTextDates : public TextDateStore {
 public:
  explicit CountyTextDates(DataFile& county) : county_(county) {}

  bool ValidRecord(uint16_t record) override;
  std::string ReadText(uint16_t record) override;
  void RewriteText(uint16_t record, std::string_view text) override;
  uint16_t AddText(std::string_view text) override;
  void DeleteText(uint16_t record) override;

 private:
  std::vector<uint8_t> Buffer() const;

  DataFile& county_;
};

}  // namespace kscrib
