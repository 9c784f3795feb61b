/*
 * Runs Settings against real files in a temporary directory: a test writes a prepared image, loads
 * it, changes something, and then compares the bytes on disk or the values of a second, fresh
 * Settings object. MarkedImage fills the bytes outside the known fields with 0xEE, so a save that
 * drops or moves them fails the comparison. File access goes through a wrapper that can inject
 * read errors. Expected offsets are written as plain numbers in several tests, so a change of the
 * file layout must be followed here by hand.
 */
#include "kscrib/settings/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "kscrib/settings/config_defaults.h"
#include "platform/dos_error.h"
#include "platform/headless/headless.h"
#include "platform/posix_files.h"

namespace kscrib {
namespace {

using Bytes = std::vector<uint8_t>;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique suffix into this array, so it must be writable and cannot be a
    // string literal.
    char tmpl[] = "/tmp/ks_settings_XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/KSCRIB.BIN";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void WriteFile(const Bytes& b) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Load opens the file. Opening also truncates, so a short image fully replaces a longer one.
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                 static_cast<std::streamsize>(b.size()));
  }
  Bytes ReadFile() {
    std::ifstream in(path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // A complete file with every byte the program does not interpret set to 0xEE, so that a
  // save that loses them shows.
  Bytes MarkedImage() {
    // A complete file is 13 records of 128 bytes, 1664 in all: 512 bytes for records 0-3 and 1152
    // for the settings block, whose last 32 bytes (1120 to 1151) are marked too.
    Bytes image = NewConfigurationImage(DefaultColours(), DefaultControlStrings(true));
    auto fill = [&](int from, int to) {
      for (int i = from; i <= to; ++i) image[static_cast<size_t>(i)] = 0xEE;
    };
    fill(79, 127);
    fill(128 + 148, 128 + 207);
    fill(128 + 220, 128 + 255);
    fill(512 + 1120, 512 + 1151);
    return image;
  }

  std::string dir_, path_;
  // Must stay above files_, which is constructed from it; members are initialised in declaration
  // order.
  platform::PosixFileSystem host_;
  platform::headless::FaultFileSystem files_{host_};
};

TEST_F(SettingsTest, LoadThenSaveUnchangedLeavesTheFileByteForByte) {
  Bytes image = MarkedImage();
  image[4 * 128 + 1] = 'X';  // a stale byte after an empty string stays as it was
  WriteFile(image);
  Settings s(files_, path_);
  ASSERT_EQ(s.Load().status, LoadOutcome::kOk);
  ASSERT_EQ(s.SaveSettingsBlock(), 0);
  EXPECT_EQ(ReadFile(), image);
}

// Every setting changed, saved and loaded again: the block, the working variables and every
// byte outside the block's fields survive.
TEST_F(SettingsTest, RoundTripOfEverySetting) {
  Bytes image = MarkedImage();
  WriteFile(image);
  Settings s(files_, path_);
  ASSERT_EQ(s.Load().status, LoadOutcome::kOk);

  SettingsBlock& b = s.block();
  int n = 0;
  for (int i = 0; i < kBlockStringCount; ++i) {
    const auto& f = kBlockStrings[i];
    // Each string is filled to its limit: a field of f.size bytes spends one on the length,
    // leaving f.size - 1 characters. The letter moves on with each field, so a string stored in
    // its neighbour's place shows up.
    b.*f.member = std::string(static_cast<size_t>(f.size - 1), static_cast<char>('A' + n++ % 26));
  }
  b.fatherDitto = 11;
  b.motherDitto = 12;
  b.spouseDitto = 13;
  s.SetNameCase(3);
  s.SetSurnamesFirst(true);
  s.SetDateFormat(9);
  s.SetAlertYear(1200);
  s.SetPersonPanel(5);
  s.SetAutoForm(AutoForm::kBurial, true);
  s.SetAutoForm(AutoForm::kChristening, true);
  s.SetAutoForm(AutoForm::kMarriage, true);
  s.SetAutoForm(AutoForm::kChildOrder, true);
  s.SetFamilyForms(2);
  s.SetInsertMode(true);
  s.SetWriteVerification(true);
  s.SetEightLinesPerInch(true);
  s.SetLinesPerPage6(99);
  s.SetLinesPerPage8(20);
  s.SetOutputDestination(3);
  s.SetIdNumbersSuppressed(true);
  s.SetCurrentPerson(500);
  // Copied by value before the save, so the reloaded object is compared with what was set and not
  // with itself.
  const SettingsBlock saved = s.block();
  const Options savedOptions = s.options();
  ASSERT_EQ(s.SaveSettingsBlock(), 0);

  Bytes after = ReadFile();
  ASSERT_EQ(after.size(), image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + 512, after.begin()));  // records 0-3
  EXPECT_TRUE(std::equal(image.begin() + 512 + 1120, image.end(), after.begin() + 512 + 1120));
  const uint8_t* blk = after.data() + 512;
  // Offsets count from the start of the block, and words are stored low byte first: person 500 is
  // 0x01F4, so 1111 holds 0xF4 and 1112 holds 0x01. Name case 3 must also clear the screen byte at
  // 683 and set the printer byte at 684.
  struct Spot {
    int offset;
    uint8_t value;
  } spots[] = {{683, 0}, {684, 1}, {685, 3}, {686, 9}, {687, 5}, {688, '-'}, {994, 1},
               {995, 1}, {996, 1}, {997, 1}, {998, 2}, {999, 1}, {1000, 1}, {1001, 1},
               {1002, 2}, {1109, 3}, {1110, 1}, {1111, 0xF4}, {1112, 0x01}, {1113, 99},
               {1115, 20}, {1117, 1}, {1118, 1200 & 0xFF}, {1119, 1200 >> 8}, {526, 11},
               {528, 12}, {530, 13}};
  for (const Spot& sp : spots) EXPECT_EQ(blk[sp.offset], sp.value) << "offset " << sp.offset;

  Settings again(files_, path_);
  ASSERT_EQ(again.Load().status, LoadOutcome::kOk);
  EXPECT_EQ(again.block(), saved);
  const Options& o = again.options();
  EXPECT_EQ(o.nameCase, 3);
  EXPECT_FALSE(o.capitalsOnScreen);
  EXPECT_TRUE(o.capitalsOnPrinter);
  // The second working copy runs one ahead of the format: 9 gives 10.
  EXPECT_EQ(o.dateFormatPlusOne, 10);
  EXPECT_EQ(o.dateSeparator, '-');
  EXPECT_EQ(o.linesPerPage6, savedOptions.linesPerPage6);
  EXPECT_EQ(o.linesPerPage8, savedOptions.linesPerPage8);
  EXPECT_EQ(o.currentPerson, 500);
  EXPECT_TRUE(o.burialFormAuto && o.christeningFormAuto && o.marriageFormAuto &&
              o.childOrderFormAuto && o.insertMode && o.writeVerification &&
              o.eightLinesPerInch && o.idNumbersSuppressed && o.surnamesFirst);
  EXPECT_EQ(o.outputDestination, 3);
  EXPECT_EQ(o.familyForms, 2);
  EXPECT_EQ(o.personPanel, 5);
  EXPECT_EQ(o.alertYear, 1200);
  // Not kept: they start from their fixed values at every run.
  EXPECT_EQ(again.run().generations, 23);
  EXPECT_FALSE(again.run().indexFeature);
  EXPECT_EQ(again.run().browseOrder, 0);
  // ... and last through the next pass of the main loop.
  again.run().generations = 7;
  ASSERT_EQ(again.Load().status, LoadOutcome::kOk);
  EXPECT_EQ(again.run().generations, 7);
}

TEST_F(SettingsTest, FourRecordFileStartsWithDefaultsAndIsCompletedBySave) {
  Bytes image = MarkedImage();
  image.resize(4 * 128);
  WriteFile(image);
  Settings s(files_, path_);
  LoadOutcome out = s.Load();
  ASSERT_EQ(out.status, LoadOutcome::kOk);
  EXPECT_EQ(out.records, 4);
  EXPECT_EQ(s.options().linesPerPage6, 60);
  EXPECT_EQ(s.options().linesPerPage8, 80);
  EXPECT_EQ(s.options().alertYear, 1500);
  EXPECT_TRUE(s.options().capitalsOnScreen);
  EXPECT_EQ(s.block(), DefaultSettingsBlock());
  // The save has to lengthen the file from 4 records (512 bytes) to 13 (1664), adding a whole
  // default block without touching the first 512 bytes.
  ASSERT_EQ(s.SaveSettingsBlock(), 0);
  Bytes after = ReadFile();
  ASSERT_EQ(after.size(), size_t{13 * 128});
  EXPECT_TRUE(std::equal(image.begin(), image.end(), after.begin()));
  Bytes defaults = DefaultSettingsArea();
  EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), after.begin() + 512));
  Settings again(files_, path_);
  EXPECT_EQ(again.Load().records, 13);
}

TEST_F(SettingsTest, WidthsAreCorrectedAtLoadAndTheBlockGivesThePageLengths) {
  Bytes image = MarkedImage();
  // The normal pair, width 85 with margin 10, must come out as 95 and 5, while the compressed
  // pair, 136 and 5, must pass through unchanged.
  PutWord(&image[128 + kNormalWidthOffset], 85);
  PutWord(&image[128 + kNormalMarginOffset], 10);
  PutWord(&image[128 + kCompressedWidthOffset], 136);
  PutWord(&image[128 + kCompressedMarginOffset], 5);
  PutWord(&image[128 + kLinesPerPage6Offset], 66);
  // The same page length is stored twice with different values, 66 in the printer records and 55
  // in the block, to show which one takes effect.
  PutWord(&image[512 + 1113], 55);
  WriteFile(image);
  Settings s(files_, path_);
  ASSERT_EQ(s.Load().status, LoadOutcome::kOk);
  EXPECT_EQ(s.geometry().normalWidth, 95);
  EXPECT_EQ(s.geometry().normalMargin, 5);
  EXPECT_EQ(s.geometry().compressedWidth, 136);
  EXPECT_EQ(s.geometry().compressedMargin, 5);
  EXPECT_EQ(s.options().linesPerPage6, 55);  // the settings block overrides records 1-2
  // The correction is applied in memory only; the file keeps what the user wrote.
  EXPECT_EQ(GetWord(&ReadFile()[128 + kNormalWidthOffset]), 85);
}

TEST_F(SettingsTest, DocumentFileSwapRestoresTheControlStringsExactly) {
  Bytes image = MarkedImage();
  // The first byte is the length, so the string is the three bytes 0x1B, 0x00, 'E'. Code that
  // stopped at the zero byte would keep just the first.
  image[128 + 92] = 3;  // string 6 with an embedded zero byte
  image[128 + 93] = 0x1B;
  image[128 + 94] = 0x00;
  image[128 + 95] = 'E';
  WriteFile(image);
  Settings s(files_, path_);
  ASSERT_EQ(s.Load().status, LoadOutcome::kOk);
  const ControlStrings asRead = s.controls();
  // The explicit length 3 is needed because building the string from the literal alone would end
  // at the zero byte.
  EXPECT_EQ(asRead[6], std::string("\x1B\0E", 3));
  s.UseDocumentFileControls(true);
  EXPECT_EQ(s.controls()[1], "|");
  for (int i = 2; i <= kControlStringCount; ++i) EXPECT_EQ(s.controls()[i], "") << i;
  EXPECT_EQ(s.keptControls(), asRead);
  s.UseDocumentFileControls(false);
  EXPECT_EQ(s.controls(), asRead);
}

TEST_F(SettingsTest, AskedDirectoryResetsTheCurrentPersonAndIsWrittenBack) {
  Bytes image = MarkedImage();
  PutWord(&image[512 + 1111], 42);
  WriteFile(image);
  {
    // A check that returns false means nobody was asked, so person 42 stays. The object below
    // loads the same file with a check that returns true, which must clear the number.
    Settings s(files_, path_);
    ASSERT_EQ(s.Load([](std::string&) { return false; }).status, LoadOutcome::kOk);
    EXPECT_EQ(s.options().currentPerson, 42);
  }
  Settings s(files_, path_);
  LoadOutcome out = s.Load([](std::string& dir) {
    EXPECT_EQ(dir, "");
    dir = "C:\\GEN\\";
    return true;
  });
  EXPECT_TRUE(out.directoryAsked);
  EXPECT_EQ(s.options().currentPerson, 0);
  EXPECT_EQ(s.dataDirectory(), "C:\\GEN\\");
  // Read straight from disk with no save call in between, which shows that Load itself writes
  // record 0 back.
  EXPECT_EQ(DecodeColourRecord(ReadFile().data()).dataDirectory, "C:\\GEN\\");

  ASSERT_EQ(s.ForgetDataDirectory(), 0);
  Bytes after = ReadFile();
  EXPECT_EQ(DecodeColourRecord(after.data()).dataDirectory, "");
  EXPECT_EQ(after[79], 0xEE);
}

TEST_F(SettingsTest, GeometryAndResearcherAreSavedInTheirRecordsOnly) {
  Bytes image = MarkedImage();
  WriteFile(image);
  Settings s(files_, path_);
  ASSERT_EQ(s.Load().status, LoadOutcome::kOk);
  ASSERT_EQ(s.SavePrinterGeometry(100, 8), 0);
  // Record 3 starts at byte 384 and has 128 bytes, one of them the length, so at most 127
  // characters fit.
  ASSERT_EQ(s.SaveResearcher(std::string(130, 'r')), 0);  // cut to 127
  Bytes after = ReadFile();
  EXPECT_EQ(GetWord(&after[128 + kNormalWidthOffset]), 100);
  EXPECT_EQ(GetWord(&after[128 + kNormalMarginOffset]), 8);
  EXPECT_EQ(after[384], 127);
  EXPECT_EQ(s.researcher(), std::string(127, 'r'));
  for (size_t i = 0; i < image.size(); ++i) {
    // The range from the normal width up to the compressed width covers the two words that
    // SavePrinterGeometry may change; bytes outside it and outside record 3 must equal the
    // original image.
    bool geometry = i >= 128 + kNormalWidthOffset && i < 128 + kCompressedWidthOffset;
    bool researcher = i >= 384 && i < 512;
    if (!geometry && !researcher) {
      ASSERT_EQ(after[i], image[i]) << "byte " << i;
    }
  }
}

TEST_F(SettingsTest, BadFilesAreReportedAndNeverOverwritten) {
  Settings s(files_, path_);
  EXPECT_EQ(s.Load().status, LoadOutcome::kMissing);
  EXPECT_EQ(s.SaveSettingsBlock(), 0);  // nothing loaded: nothing written
  EXPECT_FALSE(std::filesystem::exists(path_));

  Bytes image = MarkedImage();
  // 401 bytes hold three whole records and part of a fourth, one short of the minimum of four. The
  // save that follows returns 0 but must leave the file alone.
  image.resize(3 * 128 + 17);
  WriteFile(image);
  EXPECT_EQ(s.Load().status, LoadOutcome::kDamaged);
  EXPECT_EQ(s.SaveSettingsBlock(), 0);
  EXPECT_EQ(ReadFile(), image);

  image = MarkedImage();
  image.resize(13 * 128 + 5);  // a partial record at the end
  WriteFile(image);
  EXPECT_EQ(s.Load().status, LoadOutcome::kDamaged);

  WriteFile(MarkedImage());
  // The file itself is good here, so the failure can come only from the injected read error, whose
  // code must arrive unchanged in the outcome.
  files_.FailRead(2, platform::dos::kDiskReadError);
  LoadOutcome out = s.Load();
  EXPECT_EQ(out.status, LoadOutcome::kIoError);
  EXPECT_EQ(out.error, platform::dos::kDiskReadError);
  EXPECT_FALSE(s.loaded());
}

TEST_F(SettingsTest, OutOfRangeOptionsOfADamagedBlockFallBackToDefaults) {
  Bytes image = MarkedImage();
  uint8_t* blk = &image[512];
  // Values just past a limit (panel 6 where 5 is the highest) are mixed with far-off ones (1000
  // lines where 99 is the highest). Load still reports kOk: bad options are replaced one by one
  // and do not make the file damaged.
  blk[685] = 9;    // name case
  blk[686] = 200;  // date format
  blk[688] = 'x';  // separator
  blk[687] = 6;    // panel
  blk[1002] = 7;   // family forms
  blk[1109] = 5;   // destination
  PutWord(blk + 1113, 0);
  PutWord(blk + 1115, 1000);
  PutWord(blk + 1118, 0);
  PutWord(blk + 1111, 9999);
  WriteFile(image);
  Settings s(files_, path_);
  ASSERT_EQ(s.Load().status, LoadOutcome::kOk);
  const Options& o = s.options();
  EXPECT_EQ(o.nameCase, 0);
  EXPECT_EQ(o.dateFormat, 0);
  EXPECT_EQ(o.dateSeparator, ' ');
  EXPECT_EQ(o.personPanel, 0);
  EXPECT_EQ(o.familyForms, 0);
  EXPECT_EQ(o.outputDestination, 0);
  EXPECT_EQ(o.linesPerPage6, 60);
  EXPECT_EQ(o.linesPerPage8, 80);
  EXPECT_EQ(o.alertYear, 1500);
  EXPECT_EQ(o.currentPerson, 0);
  EXPECT_EQ(s.block().dateFormat, 0);  // the block agrees, so the next save repairs the file
}

TEST_F(SettingsTest, TogglesKeepTheirDependentBytes) {
  WriteFile(MarkedImage());
  Settings s(files_, path_);
  ASSERT_EQ(s.Load().status, LoadOutcome::kOk);
  // One choice drives two flags: 2 keeps capitals on the screen only, 3 on the printer only. Both
  // the block and the working variables are checked, because the setter has to change them
  // together.
  struct Case {
    int choice;
    bool screen, printer;
  } cases[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, false, true}};
  for (const Case& c : cases) {
    s.SetNameCase(c.choice);
    EXPECT_EQ(s.block().capitalsOnScreen, c.screen);
    EXPECT_EQ(s.block().capitalsOnPrinter, c.printer);
    EXPECT_EQ(s.options().capitalsOnScreen, c.screen);
  }
  for (int f = 0; f <= 10; ++f) {
    s.SetDateFormat(f);
    char want = f == 8 ? '/' : f == 9 ? '-' : ' ';
    EXPECT_EQ(s.options().dateSeparator, want) << f;
    EXPECT_EQ(s.block().dateSeparator, want) << f;
  }
  // The block holds this value in two places, and the setter must write both.
  s.SetFamilyForms(1);
  EXPECT_EQ(s.block().familyFormsCopy, 1);
  EXPECT_EQ(s.block().familyForms, 1);
}

}  // namespace
}  // namespace kscrib
