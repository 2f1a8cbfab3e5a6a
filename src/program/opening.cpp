#include "program/opening.h"

#include "evaluation/age_entry.h"
#include "screens/title_intro.h"
#include "screens/waiting_key.h"

namespace iq {

void ShowTitleScreen() {
  ShowTitleAndWipe();
  ShowIntroScreen();
}

void ShowIntroScreen() {
  ShowIntroText();
  AgeEntry();
  DiscardWaitingKeyIntoLastKey();
}

}  // namespace iq
