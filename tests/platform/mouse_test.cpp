// The mouse driver: its visibility count, position and buttons, and no
// mouse at all.
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "support/harness.h"

namespace iq {
namespace {

using test::MachineTest;

class MouseTest : public MachineTest {};

TEST_F(MouseTest, MouseVisibilityCountsLikeTheDriver) {
  EXPECT_FALSE(Pointer().Visible());  // hidden after reset
  MouseShow();
  EXPECT_TRUE(Pointer().Visible());
  MouseShow();  // a show while visible changes nothing
  MouseHide();
  EXPECT_FALSE(Pointer().Visible());
  MouseHide();
  MouseHide();
  MouseShow();
  MouseShow();
  EXPECT_FALSE(Pointer().Visible());  // hidden three times needs three shows
  MouseShow();
  EXPECT_TRUE(Pointer().Visible());
}

TEST_F(MouseTest, MouseStartsAtTheCentreAndReportsButtons) {
  EXPECT_EQ(MouseX(), 320);
  EXPECT_EQ(MouseY(), 175);
  SetMousePosition(700, -5);  // clamped to the screen
  SetMouseButtons(3);
  EXPECT_EQ(MouseX(), 639);
  EXPECT_EQ(MouseY(), 0);
  EXPECT_EQ(MouseButtons(), 3);
}

TEST_F(MouseTest, WithoutAMouseNoButtonsAreReported) {
  SetMouseButtons(1);
  SetMousePresent(false);
  EXPECT_EQ(MouseButtons(), 0);
}

}  // namespace
}  // namespace iq
