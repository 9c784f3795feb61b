// Folder kscrib/reports/ (library kscrib_reports): the charts, one file per chart, over
// ReportSource, the read-only view of the open database that every chart reads through, and
// the output channel they write to. No chart opens a record file itself.
//
// ReportSource: persons, their marriages, their children by Person.IXC, place and note texts,
// text dates, and the christening and burial lines of EventLines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kscrib/dates/text_date_store.h"
#include "kscrib/family/marriages.h"
#include "kscrib/persons/ancestry.h"
#include "kscrib/persons/person_record.h"

namespace kscrib {

// The christening of a person as the charts print it.
struct ChristeningLine {
  StoredDate date;
  std::string place;  // the location text, at most 90 characters
};

// A person's christening and burial records, read for the charts. Until those records exist
// NoEventLines stands in for them.
class EventLines {
 public:
  virtual ~EventLines() = default;
  // The christening record that record (person's own record) names, when it is in use.
  virtual std::optional<ChristeningLine> Christening(int person, const PersonRecord& record) = 0;
  // The stored name of the cemetery that the person's burial record names, when the burial
  // record and the cemetery record are both in use.
  virtual std::optional<std::string> BurialCemetery(int person, const PersonRecord& record) = 0;
};

class NoEventLines : public EventLines {
 public:
  std::optional<ChristeningLine> Christening(int, const PersonRecord&) override { return {}; }
  std::optional<std::string> BurialCemetery(int, const PersonRecord&) override { return {}; }
};

// One item of Person.IXC: the parent, the other parent and the child number byte, and the
// child it names.
struct ChildItem {
  std::string key;  // 5 bytes
  int child = 0;
  int OtherParent() const { return PersonFromKey(key, 2); }
};

// A marriage of a person, as the charts list them.
struct ChartMarriage {
  int spouse = 0;
  MarriageRecord marriage;
};

class ReportSource {
 public:
  virtual ~ReportSource() = default;

  // A record of PERSONS.DAT: 1..500 and below the record count. The one test of "is a person
  // number" that every chart uses.
  virtual bool IsRecord(int number) = 0;
  // Reads a record; false (out untouched) when number is not a record. Sex 2, which is never
  // written, reads as not given.
  virtual bool Read(int number, PersonRecord& out) = 0;
  // A record whose person is not deleted.
  bool InUse(int number) {
    PersonRecord r;
    return Read(number, r) && r.status == 0;
  }

  // The person's marriage records in Marry.IXN order, each checked (in use, joining the
  // persons its key names).
  virtual std::vector<ChartMarriage> MarriagesOf(int person) = 0;
  // The first Person.IXC item of parent, and the item after one (false at the end of the
  // parent's items).
  virtual bool FirstChild(int parent, ChildItem& item) = 0;
  virtual bool NextChild(const ChildItem& after, ChildItem& item) = 0;

  // The location text of state, county and place (at most width characters).
  virtual std::string Place(std::string_view state, uint16_t county, uint16_t place,
                            int width = 90) = 0;
  // A line of the line pool (occupations, notes); empty when the reference is not in use.
  virtual std::string Line(uint16_t reference) = 0;
  virtual TextDateStore& TextDates() = 0;
  virtual EventLines& Events() = 0;
};

// The pedigree that the ancestry walks follow, read through a ReportSource.
class SourcePedigree : public PedigreeSource {
 public:
  explicit SourcePedigree(ReportSource& source) : source_(source) {}
  PersonLinks Links(int number) override {
    PersonRecord r;
    if (!source_.Read(number, r)) return {};
    return LinksOf(r);
  }

 private:
  ReportSource& source_;
};

}  // namespace kscrib
