#include "kscrib/notes/macros.h"

#include <gtest/gtest.h>

#include "kscrib/entry/entry_test_support.h"
#include "kscrib/storage/memory_files.h"

namespace kscrib {
namespace {

using testing::Script;

class MacrosTest : public ::testing::Test, public testing::ScreenFixture {
 protected:
  MacrosTest() {
    std::vector<uint8_t> empty(81, 0);
    for (int n = 1; n <= 48; ++n) file_.Add(empty.data());
    StoreMacro(file_, 'A', "Anna Maria");
    StoreMacro(file_, 'C', "County Clare");
  }
  std::optional<std::string> Pick(const std::string& keys, const std::string& text = "",
                                  size_t* cursor = nullptr) {
    Script(hm, keys);
    size_t at = cursor ? *cursor : 0;
    std::optional<std::string> got = macros_.Pick(file_, text, at, 10, 5);
    if (cursor) *cursor = at;
    EXPECT_TRUE(hm.backend.script.empty());
    return got;
  }

  MemoryRecordFile file_{81};
  Macros macros_{keys};
};

TEST_F(MacrosTest, ThePickerInsertsAfterALetterAndNothingOtherwise) {
  struct Case {
    const char* keys;
    std::optional<std::string> got;
    char letter;
  } cases[] = {
      {"{Enter}", "Anna Maria", 'A'},         // at once: the current macro
      {"c{Enter}", "County Clare", 'C'},      // a letter, then Enter
      {"a {Enter}", std::nullopt, 'A'},       // Enter after a space inserts nothing
      {"c{Esc}", std::nullopt, 'C'},          // Esc, the letter stays chosen
      {"z{F10}", std::nullopt, 'C'},          // Z is no macro letter; F10 counts as Esc
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pick(c.keys), c.got) << c.keys;
    EXPECT_EQ(macros_.Letter(), c.letter) << c.keys;
  }
  EXPECT_EQ(ErrorBeeps(), 1);  // the Z
}

TEST_F(MacrosTest, AHighlightBecomesAMacroAfterTheReplaceQuestion) {
  size_t cursor = 6;
  // Ctrl-Enter twice: highlight "world" (four Rights), Enter, then A, which holds a macro: N
  // asks for the letter again, and X never asks.
  EXPECT_EQ(Pick("{CEnter}{Right}{Right}{Right}{Right}{Right}{Left}{Enter}aNx", "Hello world!",
                 &cursor),
            std::nullopt);
  EXPECT_EQ(MacroText(file_, 'X'), "world");
  EXPECT_EQ(MacroText(file_, 'A'), "Anna Maria");
  EXPECT_EQ(macros_.Letter(), 'X');
  EXPECT_EQ(cursor, 6u);
  // Y replaces A.
  cursor = 0;
  Pick("{CEnter}{Right}{Enter}aY", "Hello", &cursor);
  EXPECT_EQ(MacroText(file_, 'A'), "He");
}

TEST_F(MacrosTest, AHighlightStopsAtEightyCharactersAndNotBeyondTheText) {
  const std::string long85(85, 'q');
  size_t cursor = 0;
  Pick("{CEnter}{End}{Right}{Enter}{Enter}Y", long85, &cursor);  // Enter: the current letter A
  EXPECT_EQ(MacroText(file_, 'A'), std::string(80, 'q'));
  // Beyond the last character there is nothing to highlight: refused, the picker stays.
  cursor = 5;
  EXPECT_EQ(Pick("{CEnter}{Esc}", "abc", &cursor), std::nullopt);
  EXPECT_EQ(ErrorBeeps(), 1);  // the refused definition
}

TEST_F(MacrosTest, TheListShowsEveryMacroAndALetterTypedThereIsChosen) {
  Script(hm, "?");
  Script(hm, "c");
  RunToEnd([&] {
    size_t at = 0;
    macros_.Pick(file_, "", at, 10, 5);
  });
  EXPECT_EQ(macros_.Letter(), 'C');
  EXPECT_EQ(hm.Text(20, 17, 1), "C");  // back in the box, with the letter chosen
  RunToEnd([&] {
    uint8_t code = 0;
    macros_.MacroList(file_, code);
  });
  EXPECT_EQ(hm.Text(1, 2, 19), "A ---> \xB3 Anna Maria");
  EXPECT_EQ(hm.Text(1, 4, 21), "C ---> \xB3 County Clare");
  EXPECT_EQ(hm.Text(1, 25, 9), "X ---> \xB3 ");
}

}  // namespace
}  // namespace kscrib
