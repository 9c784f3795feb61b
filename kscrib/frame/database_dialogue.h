// The questions and messages of opening a database, drawn on the screen for the catalogue.
#pragma once

#include <functional>
#include <string>

#include "kscrib/entry/prompts.h"
#include "kscrib/storage/catalogue.h"

namespace kscrib {

// Keeps references to the key reader and the prompts, so both must outlive the dialogue.
class DatabaseDialogue : public CatalogueDialogue {
 public:
  DatabaseDialogue(KeyReader& keys, Prompts& prompts, std::function<void()> forgetDirectory)
      : keys_(keys), prompts_(prompts), forget_(std::move(forgetDirectory)) {}

  void EarlierVersion(bool recoverable) override;
  bool CreateNewFiles() override;
  bool ConfirmOverwrite() override;
  void FilesSaved(const std::string& folder) override;
  void CannotSaveFiles(const std::string& folder) override;
  void ForgetDataDirectory() override;
  void CannotCreateHistory() override;
  void CannotCreateFiles() override;

 private:
  // Clears the whole screen, so the line must make sense without what was shown before.
  void Failure(const std::string& line);
  bool YesNo(const std::string& question, int col, int row);

  // Also the way to the screen and the machine, which are not passed in separately.
  KeyReader& keys_;
  Prompts& prompts_;
  // May be empty; ForgetDataDirectory tests it before the call.
  std::function<void()> forget_;
};

}  // namespace kscrib
