// CCommonSelectMessage: mode 9, the choice mode. The script's choice
// command resets it (AddBackLogHeader), gives it the question lines and the
// choices and requests it; the player points with the mouse or moves the
// cursor with the arrow keys, picks with a click or Return, pages through a
// long list, hides the window with Space or opens the back log. Under a time
// limit a timer runs down and the timeout choice is taken. The picked choice
// sends the script on at its label when the mode ends (AtExit).
//
// Files: selectmessage.cpp (settings, the game's setters, entering, the
// frame's calculation), selectmessage_print.cpp (drawing). The mode owns its
// helpers: the window's hiding and the way to the back log, shared with the
// message mode (storywindow.h), the lines it writes to the back log
// (choicebacklog.h), the cursor (selectcursor.h), the
// timer and its number printers (selecttimer.h) and, where the list
// asks for them, the special layouts: one picture window and one place per
// choice, chosen by the number of choices (perchoicelayout.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modebase/commongeneral.h"
#include "modebase/modebackground.h"
#include "modebase/modenumbers.h"
#include "modebase/moderoles.h"
#include "modebase/picturekeys.h"
#include "mode/choicebacklog.h"
#include "mode/selectcursor.h"
#include "mode/perchoicelayout.h"
#include "mode/modekeys.h"
#include "mode/selectmessage_parts.h"
#include "mode/selecttimer.h"
#include "mode/storywindow.h"

class CPicture;


class CCommonSelectMessage : public CCommonGeneral, public CStoryChoiceMode {
 public:
  static constexpr int kModeNumber = modenumber::kSelectMessage;
  static constexpr int kTextSlots = 64;
  static constexpr int kTextSlotSize = 256;
  static constexpr int kTextMax = kTextSlotSize - 2;
  // Layouts kept for at most this many choices (no list has more).
  static constexpr int kMaxSpecialNumber = kTextSlots;

  // The roles this mode's own code calls.
  using Roles = RoleSet<role::Saves, role::Sound, role::Screen, role::Floating, role::Text, role::MessageWindow,
                        role::Input, role::ModeFlow, role::Variables>;
  explicit CCommonSelectMessage(const ModeLinks<Roles>& game);
  ~CCommonSelectMessage() override;
  void RegisterRoles(ModeRoles* roles) override { roles->choice = this; }

  int Calcu() override;
  int Print() override;
  int Init() override;
  int Leave() override;
  void AtExit() override;
  int HitTestItem(int x, int y) override;
  void MoveMouseToItem(int row) override;
  int KeyMoveItem(int combined, int leftRight, int upDown) override;
  // Frees the timer's picture and number printers.
  void Release();
  // The start of a new choice: the appear animation starts over, and the
  // back log gets a line of one full-width space in white and then the
  // header "backlogMessage" in its colour.
  void AddBackLogHeader() override;

  // (length, start): the choice count and the question lines before them,
  // held so that both fit the 64 slots.
  void SetSelectRange(int length, int start) override;
  int GetSelectStart() const override { return questionLines_; }
  int GetSelectEnd() const override { return questionLines_ + count_; }
  // Choice text slot i (at most 254 bytes kept, then two NULs); the text
  // also goes to the back log. Slots outside 0..63 are ignored.
  void SetSelectText(int index, const char* text) override;
  // NULL outside 0..63.
  const char* GetSelectText(int index) const override;
  // The slots as a saved game's MESSAGE chunk holds them: up to 64 entries
  // of 256 bytes, each kept as at most 254 bytes and two NULs; nothing goes
  // to the back log.
  void RestoreSelectTexts(const uint8_t* entries, size_t size) override;
  // A negative time is read from game variable -time (at least 0); the
  // remaining time starts at the limit.
  void SetTimeLimit(int time, int timeoutChoice) override;
  int GetTimeLimit() const override { return timeLimit_; }
  int GetTimeoutChoice() const override { return timeoutChoice_; }
  // The remaining milliseconds (a negative word is 0).
  int GetSelectState() const override { return remaining_; }
  void SetSelectState(int word) override;
  // The special selector: with "useSpecialNumber" above 0 and a selector
  // other than 0 the choices use the special layout.
  int GetSelectExtra() const override { return selector_; }
  void SetSelectExtra(int word) override;
  std::vector<BackLogEntry> GetChoiceLog() const override;

  // --- Read by tests ---
  // Where the choosing stands, in one record.
  struct Record {
    int count = 0;
    int hover = -1, keyCursor = 0;
    int page = 0, pageCount = 0;
    int result = 0, deliver = 0;
    int selected = 0;
    int windowShown = 0;
    int appearCounter = 0;
    int specialNumber = 0;
    const CSelectTimer* timer = nullptr;
  };
  Record State() const;
  // The special layout is in use for the current list.
  int IsSpecial() const;
  // Rows 0 .. GetRowCount() - 1 are hit-testable and drawn.
  int GetRowCount() const;
  // The text position of choice row r (question line j: QuestionPos).
  void GetRowPos(int row, int* x, int* y) const;
  void GetQuestionPos(int line, int* x, int* y) const;
  // The cursor (and hit) rectangle of row r.
  selectmessage::Rect GetCursorRect(int row) const;
  // The cell of the special window picture that choice r shows.
  int GetSpecialCell(int row) const;
  // The lint's measure of a choice's lines reads this layout's keys
  // (selectmessage_fit.h).
  friend int64_t MeasureChoiceLine(const CCommonSelectMessage& mode, const char* text, bool timed,
                                   selectmessage::Rect* window);

 private:
  // Whether choice slot i goes to the back log (selector 2 keeps the
  // question lines of a special layout out of it).
  bool LogsSlot(int index) const;
  struct WindowKeys {
    int print = picturekeys::kSelectWindow.when.whenDefault;
    const char* file = picturekeys::kSelectWindow.defaultName;
    int x = 0, y = 400, w = 800, h = 200;
  };
  // selectmessage.cpp
  void LoadSettings();
  // "<prefix>PrintFlag", fileKey, "<prefix>PrintX", "PrintY", "SizeX", "SizeY"
  // over what *w holds.
  void ReadWindowKeys(const char* prefix, const char* printKey, const char* fileKey, WindowKeys* w);
  int OptionsAllowed() const;
  int CheckOptionButtons(int* next);
  int StepKeys();
  void PickRow(int row);
  int CheckTimeOver(int* next);
  void ShowWindowAgain();
  void SetScrollPages();
  // The up/down page buttons: the base class's pair (nothing without one).
  int StepScrollButtons(int keyMoved);
  void InitScrollButtons();
  void PrintScrollButtons();
  int PlaySound(int value) const;

  // selectmessage_print.cpp
  void PrintBackground();
  void PrintWindow();
  void PrintLines(int full);
  void PrintRow(int row, int full);
  void PrintCursor(int row);
  void PrintLineText(int x, int y, const char* text, int size);
  void RestoreRect(const selectmessage::Rect& r);
  // The cursor animation of the current layout (normal or special).
  const selectmessage::Anime& CursorAnime() const;

  // --- Settings ("SelectMessage") ---
  int optionOk_ = 0;
  int backLogOk_ = 1;
  WindowKeys window_, timeLimitWindow_;  // defaults: 1, the window picture's default, 0, 400, 800, 200
  int firstAppearType_ = 0, firstAppearTime_ = 10;
  int clickingTime_ = 5;
  int backPrintMode_ = 0;
  Rgb backColor_;
  int messagePrintX_ = 66, messagePrintY_ = 383, messageNextY_ = 30;
  int fontSize_ = 24;
  int messagePrintGyo_ = 4;
  CChoiceBackLog log_;
  int windowOffSound_ = -1, windowOnSound_ = -1, selectSound_ = 0;
  int timeLimitOptionOk_ = 0;
  int useScrollFlag_ = 0;
  CSelectCursor cursor_;
  CSelectTimer timer_;
  std::unique_ptr<CPerChoiceLayout> special_;

  // --- State ---
  char texts_[kTextSlots][kTextSlotSize] = {};
  int count_ = 0, questionLines_ = 0;
  int selector_ = 0;
  int timeLimit_ = 0, timeoutChoice_ = 0, remaining_ = 0;
  int hover_ = -1, prevHover_ = -1, keyCursor_ = -1;
  int selected_ = 0, countdown_ = 0, result_ = 0, deliver_ = 0;
  CStoryWindow storyWindow_;
  int clickDelay_ = 0;
  int appearCounter_ = 0;
  int page_ = 0, pageCount_ = 1;
  int onScrollButton_ = 0;

 private:
  Roles game_;
  // The picture behind the choices (back print mode 1), in the screen
  // picture.
  CModeBackground background_;
  // The work picture it draws with.
  CPicture* workPicture_ = nullptr;
};
