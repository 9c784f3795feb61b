/*
 * Runs MoveField over a table of single key presses, each with its starting field, form shape and
 * expected field.
 */
#include "kscrib/persons/form_moves.h"

#include <gtest/gtest.h>

#include "kscrib/screen/keys.h"

namespace kscrib {
namespace {

TEST(FormMovesTest, MovingKeys) {
  // The flags are fatherSet, then ordinances; all four combinations occur, since PgDn depends on
  // both.
  const FormShape plain{false, false}, withFather{true, false}, ordinances{true, true},
      ordinancesNoFather{false, true};
  // Neighbouring fields pin the limits: without a father PgDn leads from 14 to 16 but from 15 to
  // 18, and PgUp leads from 21 to 1 but from 22 to 21.
  struct Case {
    int from;
    Key key;
    FormShape shape;
    int to;
  } cases[] = {
      {1, code::kEnter, plain, 2},
      {1, code::kDown, plain, 2},
      {20, code::kDown, plain, 1},
      {20, code::kEnter, plain, 0},        // Enter on the last field ends the form
      {20, code::kEnter, ordinances, 21},  // ... which is 28 with the ordinances panel
      {28, code::kEnter, ordinances, 0},
      {28, code::kDown, ordinances, 1},
      {1, code::kUp, plain, 20},
      {1, code::kUp, ordinances, 28},
      {7, code::kUp, plain, 6},
      {1, code::kPgDn, plain, 16},         // no father yet: to the father field
      {14, code::kPgDn, plain, 16},
      {1, code::kPgDn, withFather, 18},    // a father: to the spouse field
      {1, code::kPgDn, ordinances, 21},
      {1, code::kPgDn, ordinancesNoFather, 16},
      {15, code::kPgDn, plain, 18},
      {20, code::kPgDn, plain, 18},
      {17, code::kPgDn, ordinances, 21},
      {23, code::kPgDn, ordinances, 28},
      {21, code::kPgUp, ordinances, 1},
      {15, code::kPgUp, plain, 1},
      {22, code::kPgUp, ordinances, 21},
      {28, code::kPgUp, ordinances, 21},
      {9, code::kF10, plain, 0},
      {9, CharKey('X'), plain, 9},
  };
  for (const Case& c : cases) {
    // Each press starts afresh from its own field, so no case depends on the one before.
    EXPECT_EQ(MoveField(c.from, c.key, c.shape), c.to)
        << "from " << c.from << " key " << int(c.key) << " ordinances " << c.shape.ordinances;
  }
}

}  // namespace
}  // namespace kscrib
