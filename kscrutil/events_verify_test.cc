// The event records and the removal of a person over a real database, with kscrutil verify
// run after every step: one person gets a christening with a text date, an immigration, a
// burial in a cemetery that a second person shares, a will, ordinances and four sources;
// the cemetery is renamed, the christening deleted, and then the person, a parent with a
// marriage and children, is removed. Every check must come out clean.
#include <gtest/gtest.h>

#include "kscrutil/database_test_support.h"

namespace kscrutil {
namespace {

using namespace kscrib;
using EventsVerifyTest = testing::DatabaseTest;

TEST_F(EventsVerifyTest, EveryStepLeavesASoundDatabase) {
  const int p = AddPerson("Doe", "John", kSexMale);
  const int s = AddPerson("Roe", "Mary", kSexFemale, 0, 0, p);
  const int q = AddPerson("Fox", "Rick", kSexMale);
  Update(p, [&](PersonRecord& r) { r.spouse = static_cast<int16_t>(s); });
  const int c1 = AddPerson("Doe", "Carl", kSexMale, p, s);
  const int c2 = AddPerson("Doe", "Cora", kSexFemale, p, s);
  MarriageRecord m;
  m.husband = static_cast<int16_t>(p);
  m.wife = static_cast<int16_t>(s);
  m.date = EncodeDate(1820, 6, 1, DateQualifier::kExact);
  m.state = "PA";
  ASSERT_NE(marriages_.AddMarriage(m), 0);
  ExpectClean("the family");

  const uint16_t kent = Line(kCountyPool, "Kent");
  Update(p, [&](PersonRecord& r) { StoreEvents(p, kent, r); });
  BurialRecord burial;
  PersonRecord pr;
  persons_.Read(p, pr);
  ASSERT_TRUE(events_.ReadBurial(pr.burial, p, burial));
  const int cemetery = burial.cemetery;
  Update(q, [&](PersonRecord& r) { r.burial = Bury(q, cemetery); });
  ExpectClean("the events");

  ASSERT_TRUE(events_.RenameCemetery(cemetery, "Elm Park"));
  ExpectClean("the rename");
  Update(p, [&](PersonRecord& r) { events_.DeleteChristening(r.christening, p); });
  ExpectClean("the christening deleted");

  ASSERT_TRUE(removal_.RemovePerson(p));
  ExpectClean("the parent removed");
  PersonRecord child;
  for (int c : {c1, c2}) {
    ASSERT_TRUE(persons_.Read(c, child));
    EXPECT_EQ(child.father, 0);
    EXPECT_EQ(child.mother, s);
  }
  EXPECT_EQ(events_.BurialsIn(cemetery).size(), 1u);
  EXPECT_FALSE(marriages_.HasMarriage(s));
}

}  // namespace
}  // namespace kscrutil
