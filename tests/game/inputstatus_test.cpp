/*
 * Checks the mouse and key state objects against the headless backend. A mouse button has a held
 * state (trig), a held-before state and a click that outlasts the release. Clear drops clicks, and
 * Calcu measures the held buttons against the backend's physical buttons. Keys are indexed by
 * codes 0 to 255, with one answer for down and one for pressed this frame. The input context only
 * stores and hands back the two pointers it is given.
 */
#include "input/inputstatus.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"

namespace {

class InputStatusTest : public ::testing::Test {
 protected:
  // Installed before each test, so Calcu and InjectButton work on the same headless host.
  void SetUp() override { host_ = &platform::InstallHeadless(); }
  platform::HeadlessBackend* host_ = nullptr;
};

TEST_F(InputStatusTest, MouseButtonsHeldAndClicked) {
  CMouseStatus m;
  EXPECT_EQ(m.GetSwapButtons(), 0);
  m.SetButton(0, 1);
  EXPECT_EQ(m.GetTrig(0), 1);
  EXPECT_EQ(m.GetClick(0), 1);
  m.SetButton(0, 0);  // released: no longer held, the click stays
  EXPECT_EQ(m.GetTrig(0), 0);
  EXPECT_EQ(m.GetClick(0), 1);
  m.SetTrig(1, 1);  // held without a click
  EXPECT_EQ(m.GetTrig(1), 1);
  EXPECT_EQ(m.GetClick(1), 0);

  // Buttons outside 0..2 change nothing and answer 0.
  for (int b : {-1, 3, 100}) {
    m.SetButton(b, 1);
    m.SetTrig(b, 1);
    EXPECT_EQ(m.GetTrig(b), 0);
    EXPECT_EQ(m.GetPrevTrig(b), 0);
    EXPECT_EQ(m.GetClick(b), 0);
  }
}

TEST_F(InputStatusTest, AnyClickLeavesOutTheMiddleButton) {
  struct Case {
    int button;
    int any;
  };
  // Any click counts buttons 0 and 1; a click of button 2 alone answers 0.
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {2, 0}}) {
    CMouseStatus m;
    m.SetButton(c.button, 1);
    EXPECT_EQ(m.GetClick(c.button), 1);
    EXPECT_EQ(m.GetAnyClick(), c.any) << "button " << c.button;
  }
}

TEST_F(InputStatusTest, ClearForgetsClicksAndMarksButtonsHeldBefore) {
  CMouseStatus m;
  platform::Point fresh;
  m.GetPos(&fresh);
  EXPECT_EQ(fresh, (platform::Point{CMouseStatus::kNowhere, CMouseStatus::kNowhere})) << "no place yet";
  m.SetPos(30, 40);
  m.SetButton(0, 1);
  m.SetWheel(-1);
  // Clear(0) drops only the click: position, held state and wheel survive, and even buttons 1 and
  // 2, never pressed, now read as held before.
  m.Clear(0);
  platform::Point p;
  m.GetPos(&p);
  EXPECT_EQ(p, (platform::Point{30, 40}));
  EXPECT_EQ(m.GetTrig(0), 1);
  EXPECT_EQ(m.GetClick(0), 0);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(m.GetPrevTrig(b), 1);
  EXPECT_EQ(m.GetWheel(), -1);

  // Clear(1) goes further: the position returns to kNowhere and the held state and wheel return to
  // 0.
  m.Clear(1);
  m.GetPos(&p);
  EXPECT_EQ(p, (platform::Point{CMouseStatus::kNowhere, CMouseStatus::kNowhere}));
  EXPECT_EQ(m.GetTrig(0), 0);
  EXPECT_EQ(m.GetWheel(), 0);
  // A null out-pointer is accepted.
  m.GetPos(nullptr);
}

TEST_F(InputStatusTest, CalcuLetsGoOfButtonsReleasedOutsideTheWindow) {
  CMouseStatus m;
  host_->InjectButton(0, true);  // physically down
  m.SetButton(0, 1);
  m.SetButton(1, 1);  // its release went unseen: physically up
  // The backend reports button 0 down, so it stays held while button 1 is let go; both move into
  // the held-before state and button 0's click is dropped.
  m.Calcu();
  EXPECT_EQ(m.GetPrevTrig(0), 1);
  EXPECT_EQ(m.GetPrevTrig(1), 1);
  EXPECT_EQ(m.GetClick(0), 0);
  EXPECT_EQ(m.GetTrig(0), 1);
  EXPECT_EQ(m.GetTrig(1), 0);

  host_->ReleaseButtonSilently(0);
  m.Calcu();
  EXPECT_EQ(m.GetTrig(0), 0);
  EXPECT_EQ(m.GetPrevTrig(0), 1);
  // The held-before mark of button 0 lasts one more Calcu after the release, then clears.
  m.Calcu();
  EXPECT_EQ(m.GetPrevTrig(0), 0);
}

TEST_F(InputStatusTest, KeysByVirtualKeyCode) {
  CMyKeyStatus k;
  k.SetKey(65, 1);
  EXPECT_EQ(k.CheckKey(65, 0), 1);
  EXPECT_EQ(k.CheckKey(65, 1), 1);
  k.SetKey(65, 0);  // up: no longer down, still pressed this frame
  EXPECT_EQ(k.CheckKey(65, 0), 0);
  EXPECT_EQ(k.CheckKey(65, 1), 1);
  k.SetKey(0, 1);
  k.SetKey(255, 1);
  EXPECT_EQ(k.CheckKey(0, 1), 1);
  EXPECT_EQ(k.CheckKey(255, 1), 1);
  k.Clear();
  for (int vk : {0, 65, 255}) EXPECT_EQ(k.CheckKey(vk, 1), 0);

  // Codes outside 0..255 change nothing and answer 0.
  k.SetKey(300, 1);
  k.SetKey(-1, 1);
  k.SetKey(256, 1);
  EXPECT_EQ(k.CheckKey(256, 0), 0);
  EXPECT_EQ(k.CheckKey(-1, 1), 0);
  EXPECT_EQ(k.CheckKey(300, 1), 0);
  // Every code reads 0 in both answers, so none of the out-of-range calls reached a slot.
  for (int vk = 0; vk < 256; ++vk) ASSERT_EQ(k.CheckKey(vk, 0) + k.CheckKey(vk, 1), 0) << vk;
}

TEST_F(InputStatusTest, InputContextLendsTheTwoObjects) {
  CMouseStatus m;
  CMyKeyStatus k;
  CInputStatus in;
  EXPECT_EQ(in.GetMouseStatus(), nullptr);
  EXPECT_EQ(in.GetKeyStatus(), nullptr);
  in.SetMouseStatus(&m);
  in.SetKeyStatus(&k);
  EXPECT_EQ(in.GetMouseStatus(), &m);
  EXPECT_EQ(in.GetKeyStatus(), &k);
}

}  // namespace
