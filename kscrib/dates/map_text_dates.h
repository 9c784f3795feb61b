// A TextDateStore in memory, for tests: numbers are handed out from 1 and reused after a
// delete, as the record file does.
#pragma once

#include <map>
#include <vector>

#include "kscrib/dates/text_date_store.h"

namespace kscrib {

class MapTextDates : public TextDateStore {
 public:
  bool ValidRecord(uint16_t record) override { return record > 0 && record < next_; }
  std::string ReadText(uint16_t record) override {
    auto it = texts.find(record);
    return it == texts.end() ? std::string() : it->second;
  }
  void RewriteText(uint16_t record, std::string_view text) override {
    texts[record] = std::string(text.substr(0, kMaxTextDateLength));
  }
  uint16_t AddText(std::string_view text) override {
    uint16_t record = next_;
    if (!freed_.empty()) {
      record = freed_.back();
      freed_.pop_back();
    } else {
      ++next_;
    }
    RewriteText(record, text);
    return record;
  }
  void DeleteText(uint16_t record) override {
    texts.erase(record);
    freed_.push_back(record);
  }

  std::map<uint16_t, std::string> texts;

 private:
  uint16_t next_ = 1;
  std::vector<uint16_t> freed_;
};

}  // namespace kscrib
