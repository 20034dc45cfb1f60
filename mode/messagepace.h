// CMessagePace: how fast the message mode goes: the characters typed each
// frame at the message speed, the count-downs of auto mode and of the
// script's auto-message mode, and skip (now and the frame before).
#pragma once

#include <cstdint>

class CMessagePace {
 public:
  // Cells enough for a whole page in one frame.
  static constexpr int kAllCells = 10000;

  // Entering the mode: the speed option's index and whether skip passes
  // unread pages too; skip starts off and no part of a cell is carried.
  void Enter(int speedIndex, int skipUnread);
  int GetSpeedIndex() const { return speedIndex_; }

  // --- Typing ---
  // This frame's cells over `frameTime` milliseconds at `speed`
  // characters a second; the part of a cell left is carried on.
  void Type(int frameTime, int speed);
  // The whole page this frame.
  void TypeAll() { cells_ = kAllCells; }
  int GetCells() const { return cells_; }
  int GetRemainder() const { return remainder_; }

  // --- Auto mode ---
  // A new text: a voiced one counts down its voice and then `lastWait`
  // (the script's auto-message mode `autoLastWait`); a voiceless one
  // `noVoiceWait`.
  void StartPage(bool voiced, int64_t voiceTime, int lastWait, int autoLastWait, int noVoiceWait);
  // 1 when auto mode (`on`) turns the page. A voiced page counts down from
  // the frame it was set, with auto mode on or off, so auto mode switched
  // on while the voice speaks waits for it. A voiceless page counts only
  // while auto mode is on and the page is complete; otherwise its
  // count-down is held at the whole no-voice wait, so auto mode leaves a
  // complete page up for that wait, however short its text.
  int StepAuto(bool voiced, bool on, bool typing, int frameTime);
  int GetAutoCountdown() const { return autoCountdown_; }
  // The script's auto-message mode: its voice counts down every frame; the
  // page turns once `lastWait` has passed (and with `waitVoice` the voice
  // has ended).
  void StepCheckVoice(int frameTime);
  int CheckDue(int lastWait, int waitVoice) const;
  void StepCheck(int frameTime);

  // --- Skip ---
  // This frame's skip state; the last one is kept.
  void StepSkip(int now) {
    skipBefore_ = skipNow_;
    skipNow_ = now;
  }
  void StopSkip() { skipNow_ = 0; }
  void ClearSkip() { skipNow_ = skipBefore_ = 0; }
  int IsSkipping() const { return skipNow_; }
  // Skip started this frame.
  int SkipStarted() const { return skipBefore_ == 0 ? 1 : 0; }
  int SkipsUnread() const { return skipUnread_; }

 private:
  int speedIndex_ = 2;
  int cells_ = 1;
  int remainder_ = 0;
  int autoCountdown_ = 1, noVoiceWait_ = 1;
  int checkElapsed_ = 0, checkVoiceCountdown_ = 1;
  int skipNow_ = 0, skipBefore_ = 0;
  int skipUnread_ = 0;
};
