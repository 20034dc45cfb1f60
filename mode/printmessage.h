// CCommonPrintMessage: mode 10, the print-message mode. The script's text
// commands give it their pages (SetMessage), timed waits and screen
// transitions; it types the page out in the message window (or over the
// whole screen), waits for the player, auto mode or skip, and lets the
// script go on (SetSkipFilmFlag (1)).
//
// Files: printmessage.cpp (text entry and the save state),
// printmessage_setup.cpp (the settings list "PrintMessage"),
// printmessage_calcu.cpp (per-frame input, waits, auto mode and skip),
// printmessage_print.cpp (the drawing: window, face, name, text, cut-ins).
// The mode owns its helpers: the page's lines, their typed cells and
// cut-in marks (messagepagestore.h), the settings as read
// (printmessage_settings.h), the window's hiding and the way to the back
// log, shared with the choice mode (storywindow.h), the speaker's name
// (speakername.h), the pace of typing, auto mode and skip
// (messagepace.h), the two timed waits (messagewaits.h), the page-fit
// check (messagepagefit.h) and, while the game uses cut-ins, the cut-ins
// (messagecutins.h).
//
// Text commands (script/commandtable.h): "text" a new window page (first
// line the speaker's name), "fulltext" a new full-screen page, "moretext"
// the continuation of the page shown, "wait" a timed wait in frames,
// "wipe" a timed wait over a captured screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modebase/commongeneral.h"
#include "modebase/hostedlinks.h"
#include "modebase/moderoles.h"
#include "modebase/modenumbers.h"
#include "mode/speakername.h"
#include "mode/messagepace.h"
#include "mode/messagepagefit.h"
#include "mode/messagepagestore.h"
#include "mode/messagewaits.h"
#include "mode/printmessage_settings.h"
#include "mode/storywindow.h"
#include "script/commandtable.h"
#include "services/printmessagehost.h"

class CCutinChara;
class CMessageCutins;
class CNameColorList;
class CTextPrint;

class CCommonPrintMessage : public CCommonGeneral, public CStoryMessageMode {
 public:
  static constexpr int kModeNumber = modenumber::kPrintMessage;

  static constexpr int kCodeWindow = script::kTextWindow;
  static constexpr int kCodeFull = script::kTextFull;
  static constexpr int kCodeContinue = script::kTextAppend;
  static constexpr int kCodeWait = script::kTextWait;
  static constexpr int kCodeScreenWait = script::kTextWipe;

  // The roles this mode's own code calls, and what the game does for it
  // alone.
  using Roles = RoleSet<role::Saves, role::Sound, role::Screen, role::Floating, role::Text, role::MessageWindow,
                        role::Input, role::ModeFlow, role::Variables>;
  using Host = CPrintMessageHost;
  explicit CCommonPrintMessage(const ModeLinks<Roles, Host>& game);
  ~CCommonPrintMessage() override;
  void RegisterRoles(ModeRoles* roles) override { roles->message = this; }

  void ResetGame() override;
  int Calcu() override;
  int Print() override;
  int Init() override;
  int Leave() override;
  void AtExit() override;
  // Frees the tables, the cut-in windows and table, the name colours and
  // the text printer; safe to call twice.
  virtual void Release();

  // The mode's own steps (printmessage_calcu.cpp, printmessage_print.cpp).
  virtual void PrepareExit();
  virtual int PrintText(int forceNewPage);
  virtual int PrintWait();
  virtual int PrintScreenWait();
  virtual int IsScreenWaitDone();
  virtual int CalcuDemo();
  virtual int CalcuWait(int button);
  virtual int CalcuScreenWait(int button);
  virtual int CalcuText(int button);
  void PrintLprintBG();

  // A page of the "text", "fulltext" or "moretext" command: its code, the
  // message id ((project number << 16) | (key & 0xFFFF); low half 0xFFFF:
  // none), its text and cut-in character (0 none). Other codes are ignored.
  void SetMessage(int code, int id, const char* text, int extra) override;
  std::string TakePageFitProblem() override;
  // What of the last page does not fit and where it reaches: the lint
  // holds the reach against the message window picture's own edge, which
  // the screen's edge check cannot know; the lines cut, and whether the
  // first line is drawn as the speaker's name, are what the assembler's
  // line breaking needs to fill pages as the game shows them.
  const CMessagePageFit& GetPageFit() const { return fit_; }
  bool PageHasName() const { return pageCode_ == kCodeWindow && NameShown() != 0; }
  // A count-down wait of `frames` (the "wait" command).
  void SetWaitTime(int frames) override;
  // A timed transition over the captured screen (the "wipe" command): the
  // mode times its length; the game draws the transition of `kind`.
  void SetScreenWait(int kind, int length) override;
  // Taken only while the game uses cut-ins.
  void SetCutinNumber(int number) override;
  int GetCutinNumber() const override { return cutinNumber_; }
  // Hooks around effect commands, frame skips and scene replay: kept, but
  // nothing shown depends on them.
  void SetFrameFlag(int value) override;
  void ClearFrameFlag(int value) override;
  void NoticeEffect(int channel) override;
  void ClearState() override;
  void SetGeneral(int mode) override;
  void CheckPrintLprintBG() override;
  // 1 shows the message window, 0 hides it; a change redraws the screen.
  void SetWindowPrint(int flag) override;
  // 1 when the page continues over several texts (full-screen or
  // continued page).
  int CheckContinue() const override;
  int GetLineCount() const override { return page_.GetCount(); }
  // Held to 0..64; cut-in marks that run past the new count are dropped.
  void SetLineCount(int n) override;
  // Message line i (NULL outside 0..63).
  const char* GetMessageLine(int i) const override;
  // A saved line into slot i (0..63): at most 254 bytes up to the first NUL,
  // then two NULs.
  void SetMessageLine(int i, const char* bytes, size_t size) override;
  int GetMessageCode() const override { return pageCode_; }
  // One of the five codes; anything else is a window page.
  void SetMessageCode(int code) override;
  // The 128 words of cut-in marks (the CUTIN chunk); LoadData drops marks
  // that are negative or run past the 64 lines.
  void SaveData(int* out) const override;
  void LoadData(const int* in) override;
  std::vector<BackLogEntry> GetPageLog() const override;

  // --- State, read by the game and the tests ---
  int IsTyping() const { return typing_; }
  int IsWindowHidden() const { return storyWindow_.IsHidden(); }
  int GetMessageId() const { return messageId_; }
  // The page's lines, their typed cells and their cut-in marks.
  const CMessagePageStore& GetPageStore() const { return page_; }
  // The pace of typing, auto mode and skip: the auto count-down, the cells
  // typed this frame, the typing remainder and the speed index.
  const CMessagePace& GetPace() const { return pace_; }
  // The count-down of "wait" and the screen wait of "wipe".
  const CMessageWaits& GetWaits() const { return waits_; }
  int GetFrameFlag() const { return frameFlag_; }

  // The settings as read (printmessage_setup.cpp), for the tests.
  const printmessage::Settings& GetSettings() const { return s_; }
  // The layout of this frame's font-size type.
  const printmessage::Layout& GetCurrentLayout() const { return cur_; }
  int GetCurrentNameSpace() const { return name_.GetSpace(); }
  CNameColorList* GetNameColorList() const { return name_.GetColours(); }
  CCutinChara* GetCutinChara() const;

 private:
  // printmessage_setup.cpp
  void LoadSettings();
  // printmessage.cpp
  // One line of a text command (j: its index in the text).
  struct Entry;
  void EnterLine(Entry* e, const char* line, size_t length, int j);
  void LogLine(const char* text, uint32_t colour);
  // What of the page does not fit: `held` lines before the window's limit,
  // the lines from `firstNew` on measured against the screen's width.
  void CheckPageFits(int held, int firstNew);
  // The first line's place outside the message window picture: said once
  // a run on stderr, naming the list (messagepagefit.h).
  void TellTextPlace();
  void MarkRead();
  int IsRead();
  void ReleaseScript();
  // printmessage_calcu.cpp
  int AutoStep();
  int AdvanceInput();
  int InAutoCheck();
  int FloatingAllowed();
  void TypingInput();
  // printmessage_print.cpp
  void ApplyFontSizeType();
  int NameShown() const;
  void PrintLines(int full, int code, int first);
  void PrintCutinWindow(int line, int group, int fontSize);
  void PlaceCursor(int code);

  printmessage::Settings s_;
  printmessage::Layout cur_;
  CSpeakerName name_;
  CMessagePace pace_;
  CStoryWindow storyWindow_;
  CMessagePageFit fit_;
  std::unique_ptr<CMessageCutins> cutins_;  // while the game uses cut-ins

  std::unique_ptr<CTextPrint> text_;
  CMessagePageStore page_;
  CMessageWaits waits_;
  int pageCode_ = kCodeWindow;
  int typing_ = 0;
  int messageId_ = -1;
  int effectFrames_ = 0;
  int cutinNumber_ = 0;
  int frameFlag_ = 0, generalMode_ = 0;
  bool toldTextPlace_ = false;
  // Where the message cursor was last placed behind a full-screen page's
  // text.
  struct CursorPlace {
    int x = 0, y = 0;
  } cursorPlace_;
  // The full-screen background picture (a system picture, not owned).
  CPicture* lPrintBGPicture_ = nullptr;

 private:
  Roles game_;
  Host* host_ = nullptr;
};
