// The title sequence: the pedigree-tree frame, the intro animation over the hidden letters,
// the title screen with the logo, and the information screen.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "kscrib/screen/keys.h"

namespace kscrib {

// The frame of brackets, drawn with direct writes in attr.
void DrawPedigreeFrame(Screen& screen, uint8_t attr);

// Fills the screen with random letters in attribute 0, so that nothing is visible yet.
void FillHiddenLetters(Screen& screen, std::mt19937& random);

// The delay per animated cell from the time (hundredths) that 500 cell updates took.
int AnimationDelay(int hundredths);

struct TitleSequence {
  KeyReader& keys;
  std::mt19937& random;
  // Runs while the title screen is shown (loading the screen templates).
  std::function<void()> whileTitleShown;

  void Run();
  void Animate();
  void ShowTitleScreen();
  void ShowInformationScreen();
};

}  // namespace kscrib
