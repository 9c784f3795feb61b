// Ancestry walks: the ahnentafel number of an ancestor, the generation lists that a walk
// fills one generation at a time, and the parent following that takes a generation to the
// next. The charts and the relationship calculator read the pedigree through PedigreeSource,
// so the walk runs over PERSONS.DAT in the program and over a table in tests.
//
// AhnentafelNumber, 3 bytes, low byte first: the chosen person is 1, the father of ancestor n
// is 2n, the mother 2n + 1. Bits beyond 24 are lost when a number is doubled.
// AncestorEntry (5 bytes in a generation list): person number (16-bit signed), then its
// AhnentafelNumber.
#pragma once

#include <array>
#include <cstdint>

#include "kscrib/persons/person_files.h"
#include "kscrib/persons/person_record.h"
#include "kscrib/text/little_endian.h"

namespace kscrib {

class AhnentafelNumber {
 public:
  AhnentafelNumber() = default;
  explicit AhnentafelNumber(uint32_t value) : value_(value & kMask) {}

  static AhnentafelNumber Decode(const uint8_t* in) {
    return AhnentafelNumber(GetThree(in));
  }
  void Encode(uint8_t* out) const { PutThree(out, 0, value_); }

  AhnentafelNumber Doubled() const { return AhnentafelNumber(value_ << 1); }
  AhnentafelNumber Incremented() const { return AhnentafelNumber(value_ + 1); }
  int32_t Widened() const { return static_cast<int32_t>(value_); }
  bool IsZero() const { return value_ == 0; }
  bool operator==(const AhnentafelNumber&) const = default;

 private:
  static constexpr uint32_t kMask = 0xFFFFFF;
  uint32_t value_ = 0;
};

struct AncestorEntry {
  int16_t person = 0;
  AhnentafelNumber number;
  bool operator==(const AncestorEntry&) const = default;
};

inline constexpr int kAncestorEntrySize = 5;
inline constexpr int kGenerationListSlots = 1024;
inline constexpr int kMaxGenerationEntries = kGenerationListSlots - 1;
// Parents with numbers from here on are never followed.
inline constexpr int kFirstUnfollowedPerson = 503;

// One generation of a walk, filled from the first slot; at most 1023 entries, in the order
// they were appended.
class GenerationList {
 public:
  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  bool Full() const { return count_ >= kMaxGenerationEntries; }
  // False (nothing stored) when the list is full.
  bool Append(const AncestorEntry& e) {
    if (Full()) return false;
    entries_[count_++] = e;
    return true;
  }
  const AncestorEntry& operator[](int i) const { return entries_[i]; }
  // Drops the entries from i on (the walk of this list ends there).
  void EndAt(int i) {
    if (i < count_) count_ = i;
  }

 private:
  std::array<AncestorEntry, kMaxGenerationEntries> entries_{};
  int count_ = 0;
};

// What a walk reads of one person number.
struct PersonLinks {
  bool record = false;   // a record of PERSONS.DAT (0 < number < record count)
  bool deleted = false;  // a record whose person was deleted
  int father = 0, mother = 0;
  int spouse = 0;  // the spouse the person's own record names
  uint8_t sex = kSexNotGiven;
  bool InUse() const { return record && !deleted; }
};

// The links of a record of PERSONS.DAT.
PersonLinks LinksOf(const PersonRecord& record);

// The pedigree as a read-only view: parents, sex and state of a person number.
class PedigreeSource {
 public:
  virtual ~PedigreeSource() = default;
  // Any number may be asked; one that is not a record gives record = false.
  virtual PersonLinks Links(int number) = 0;
};

// The pedigree of PERSONS.DAT.
class PersonFilePedigree : public PedigreeSource {
 public:
  explicit PersonFilePedigree(RecordFile& persons) : persons_(persons) {}
  PersonLinks Links(int number) override;

 private:
  RecordFile& persons_;
};

enum class ParentRole { kFather, kMother };

enum class Followed {
  kNoParent,  // not a record: 0, negative or beyond the file
  kAppended,
  kDropped,   // a record, but next is full or the number is 503 or more
};

// Appends the parent of entry to next: numbered 2n for the father, 2n + 1 for the mother.
Followed FollowParent(PedigreeSource& pedigree, const AncestorEntry& entry, int parent,
                      ParentRole role, GenerationList& next);

}  // namespace kscrib
