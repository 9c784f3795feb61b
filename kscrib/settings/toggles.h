// The option toggles on the Ctrl keys, each a message box that states the setting and steps
// it while its key is pressed again, and the CURRENT TOGGLE STATUS panel.
#pragma once

#include <cstdint>
#include <string>

#include "kscrib/screen/keys.h"
#include "kscrib/settings/settings.h"

namespace kscrib {

// What the panel and the toggles need to know of the screen they are shown over.
struct ToggleContext {
  bool personScreenShown = false;
  bool statusScreenShown = false;
  bool personEdited = false;
  bool notesEditorOpen = false;
  bool ancestorDisplayActive = false;
  int freeKilobytes = 0;
  int givenNameCount = 0;  // entries of the given-name browse list
  int locationCount = 0;   // entries of the location browse list
  std::string todayStem;   // names the day files of the output destinations
};

// The name of an output destination as the panel and the Ctrl-P box show it.
std::string DestinationName(int destination, const std::string& todayStem);
// "July 8, 1946" in a display format.
std::string SampleDate(int format);

class Toggles {
 public:
  Toggles(KeyReader& keys, Settings& settings) : keys_(keys), settings_(settings) {}

  // Runs the toggle of a Ctrl-letter code (Ctrl-B, C, D, F, G, I, L, N, O); the code becomes
  // the no-op code. Returns false for a code that is not one of these.
  bool Run(Key& code, const ToggleContext& context);

  // The panel on rows 3-18.
  void DrawPanel(const ToggleContext& context);
  // Ctrl-A over any screen: the panel until a key; a toggle key is left in code for the
  // dispatcher, any other key becomes the no-op code. The screen is put back.
  void PanelOverScreen(Key& code, const ToggleContext& context);

 private:
  void BrowsingOrder(Key& code, const ToggleContext& context);
  void IdNumbers(Key& code);
  void DateFormat(Key& code);
  void FamilyForms(Key& code);
  void Generations(Key& code);
  void IndexFeature(Key& code);
  void LinesPerInch(Key& code);
  void NamesCaseAndOrder(Key& code);

  // The four-row box on rows 11-14 and its closing.
  void OpenFourRowBox();
  void CloseFourRowBox(Key& code);
  // Reads the next command code, an extended key whole.
  Key NextKey();
  uint8_t Attr() const;

  KeyReader& keys_;
  Settings& settings_;
  std::array<uint8_t, 160> row14_{};
};

}  // namespace kscrib
