#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kscrib/storage/catalogue.h"
#include "kscrib/storage/test_dir.h"
#include "kscrutil/kscrutil.h"
#include "platform/headless/headless.h"

namespace kscrutil {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class VerifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kscrib::Storage storage(files_);
    platform::headless::VirtualClock clock;
    kscrib::Catalogue catalogue(storage, clock);
    // A new database with one record in PERSONS.DAT and a key in Person.IXN.
    std::string dir = tmp_.dir();
    ASSERT_TRUE(std::filesystem::create_directory(tmp_ / "HISTORY"));
    struct Quiet : kscrib::CatalogueDialogue {
      void EarlierVersion() override {}
      bool CreateNewFiles() override { return true; }
      bool ConfirmOverwrite() override { return true; }
      void FilesSaved(const std::string&) override {}
      void CannotSaveFiles(const std::string&) override {}
      void ForgetDataDirectory() override {}
      void CannotCreateHistory() override {}
      void CannotCreateFiles() override {}
    } dialogue;
    catalogue.OpenDatabase(dir, dialogue);
    std::vector<uint8_t> person(112, 'x');
    catalogue.data(kscrib::kPersons).Add(person.data());
    catalogue.index(kscrib::kPersonIxn).AddKey(1, "SMITH");
    catalogue.CloseAll();
    catalogue.EraseSearchFile();
  }

  int Run() {
    out_.str("");
    return Verify(tmp_.dir(), files_, out_, err_);
  }

  kscrib::testing::TempDir tmp_;
  platform::PosixFileSystem files_;
  std::ostringstream out_, err_;
};

TEST_F(VerifyTest, ASoundDatabaseHasNoFaults) {
  EXPECT_EQ(Run(), 0) << out_.str();
  EXPECT_NE(out_.str().find("No faults found."), std::string::npos);
}

TEST_F(VerifyTest, DamagedAndMissingFilesAreReportedAndLeftAsTheyWere) {
  const std::string persons = tmp_ / "PERSONS.DAT";
  std::string bytes = ReadAll(persons);
  bytes[0] = 99;  // a free-list head beyond the file
  std::ofstream(persons, std::ios::binary) << bytes;
  std::filesystem::remove(tmp_ / "WILLS.DAT");
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(out_.str().find("PERSONS.DAT: damaged"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("WILLS.DAT: missing"), std::string::npos);
  EXPECT_NE(out_.str().find("Person.IXN: ok"), std::string::npos);
  EXPECT_EQ(ReadAll(persons), bytes);
}

TEST_F(VerifyTest, ANameThatIsNoDirectoryIsRefused) {
  EXPECT_EQ(Verify(tmp_ / "nothing", files_, out_, err_), 1);
  EXPECT_NE(err_.str().find("is not a directory"), std::string::npos);
}

}  // namespace
}  // namespace kscrutil
