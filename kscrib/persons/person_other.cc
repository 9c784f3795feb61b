// Another person drawn in the person screen's layout, for the alternate display.
#include <algorithm>

#include "kscrib/persons/person_screen.h"
#include "kscrib/text/text.h"

namespace kscrib {

// The drawing helpers take their data from current_, record_ and spouseKey_, so these members are
// lent to the other person while it is drawn and put back at the end. The settings and the browse
// position are not touched.
void PersonScreen::DrawOther(int number) {
  const int keptCurrent = current_;
  const PersonRecord keptRecord = record_;
  const std::string keptKey = spouseKey_;
  const uint8_t normal = Attr(colour::kNormal);

  screen_.WriteText(Blanks(80), 1, 18, normal);
  screen_.PutCells(screen_.strips().rows11to15.data(), Screen::Offset(1, 19), 5 * 80);
  screen_.WriteText(Blanks(15), 2, 5, normal);
  screen_.WriteText(Blanks(5), 31, 5, normal);
  screen_.WriteText(Blanks(12), 60, 5, normal);
  screen_.WriteText(Blanks(8), 3, 24, normal);
  screen_.PutCells(screen_.Buf(Buffer::kPersonTemplate).data() + Screen::Offset(1, 5),
                   Screen::Offset(1, 5), 13 * 80);
  screen_.WriteText(" Person # ", 36, 5, normal);
  screen_.WriteText(DoubleRules(80), 1, 18, normal);
  screen_.WriteText(DoubleRules(80), 1, 24, normal);
  screen_.WriteText(Padded(NumberToText(number), persons_.NumberWidth()), 45, 5,
                    Attr(colour::kField));
  current_ = number;
  // Read is tried only for a number in use. If either test fails, the notice stands alone on the
  // cleared rows.
  if (persons_.StateOf(number) != PersonState::kInUse || !persons_.Read(number, record_)) {
    screen_.WriteText("This person is deleted.", 13, 6, Attr(colour::kField));
  } else {
    // DrawPanel searches the children by spouseKey_, so the key must be rebuilt before it runs.
    spouseKey_ = PersonKey(number);
    if (record_.spouse != 0) spouseKey_ += PersonKey(record_.spouse);
    DrawPersonRows();
    DrawPanelHeading();
    DrawPanel();
  }
  current_ = keptCurrent;
  record_ = keptRecord;
  spouseKey_ = keptKey;
}

}  // namespace kscrib
