// A catalogue dialogue for tests that answers yes to every creation question and says
// nothing.
#pragma once

#include <string>

#include "kscrib/storage/catalogue.h"

namespace kscrib::testing {

struct YesDialogue : CatalogueDialogue {
  void EarlierVersion(bool) override {}
  bool CreateNewFiles() override { return true; }
  bool ConfirmOverwrite() override { return true; }
  void FilesSaved(const std::string&) override {}
  void CannotSaveFiles(const std::string&) override {}
  void ForgetDataDirectory() override {}
  void CannotCreateHistory() override {}
  void CannotCreateFiles() override {}
};

}  // namespace kscrib::testing
