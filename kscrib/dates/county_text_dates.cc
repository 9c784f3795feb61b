/*
 * Keeps free-text dates as small fixed-layout records in a shared data file. Text is packed into
 * or out of a buffer, and the file moves whole buffers by record number. Reads, rewrites and
 * deletions check the number first, so a bad one gives an empty text or does nothing.
 */
#include "kscrib/dates/county_text_dates.h"

#include <algorithm>
#include <vector>

namespace kscrib {

void EncodeTextDate(std::string_view text, uint8_t* out) {
  std::fill(out, out + kTextDateRecordLength, uint8_t{0});
  size_t n = std::min(text.size(), kMaxTextDateLength);
  out[0] = uint8_t(n);
  std::copy_n(text.data(), n, out + 1);
}

std::string DecodeTextDate(const uint8_t* in) {
  // The length byte can hold up to 255, so it is capped at 23 to keep the read inside the 24
  // bytes.
  size_t n = std::min(size_t(in[0]), kMaxTextDateLength);
  return std::string(reinterpret_cast<const char*>(in + 1), n);
}

bool CountyTextDates::ValidRecord(uint16_t record) {
  return county_.ValidRecordNumber(record);
}

// A record buffer of the file's own length (never shorter than the text-date layout).
std::vector<uint8_t> CountyTextDates::Buffer() const {
  // Encoding and decoding touch 24 bytes whatever the record length, so a shorter buffer would be
  // overrun.
  return std::vector<uint8_t>(size_t(std::max(county_.RecLen(), kTextDateRecordLength)), 0);
}

std::string CountyTextDates::ReadText(uint16_t record) {
  if (!ValidRecord(record)) return {};
  std::vector<uint8_t> buf = Buffer();
  county_.Get(record, buf.data());
  return DecodeTextDate(buf.data());
}

void CountyTextDates::RewriteText(uint16_t record, std::string_view text) {
  if (!ValidRecord(record)) return;
  std::vector<uint8_t> buf = Buffer();
  EncodeTextDate(text, buf.data());
  // The record number stays the same, so a date that refers to it needs no change.
  county_.Put(record, buf.data());
}

uint16_t CountyTextDates::AddText(std::string_view text) {
  std::vector<uint8_t> buf = Buffer();
  EncodeTextDate(text, buf.data());
  return uint16_t(county_.Add(buf.data()));
}

void CountyTextDates::DeleteText(uint16_t record) {
  if (ValidRecord(record)) county_.Delete(record);
}

}  // namespace kscrib
