// CCommonPrintMessage: construction, text entry and the save state. The
// settings are read in printmessage_setup.cpp, the frames run in
// printmessage_calcu.cpp and printmessage_print.cpp; the page's lines are
// kept in CMessagePageStore.
#include "mode/printmessage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "services/messagewindowservices.h"
#include "services/saveservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "graphics/screenbuffer.h"
#include "message/cutin.h"
#include "message/rendersettings.h"
#include "message/textprint.h"
#include "mode/messagecutins.h"
#include "platform/system.h"
#include "setup/namelist.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// "#続": a continuation line that joins the last line held.
constexpr unsigned char kJoinMark[3] = {'#', 0x91, 0xB1};

}  // namespace

// What one text command has done so far while its lines are entered.
struct CCommonPrintMessage::Entry {
  int code = 0;
  int cutinCharacter = 0;
  // A line of this text was stored; the store is full and the rest goes
  // only to the back log.
  bool stored = false;
  bool dropRest = false;
};

CCommonPrintMessage::CCommonPrintMessage(const ModeLinks<Roles, Host>& game)
    : CCommonGeneral(game), game_(game.roles), host_(game.host) {
  SetModeNumber(kModeNumber);
  LoadModeList(32);
  LoadSettings();
  LoadFadeSetup();
  LoadMustAllPrintFlag();
  cur_ = s_.base;
  name_.ApplyType(s_, 0);

  if (game_ && game_.text->GetFont()) text_ = std::make_unique<CTextPrint>(game_.text->GetFont());
  SetWindowPrint(1);
  if (game_) game_.variables->SetModeFlag(kModeNumber, 1);
}

CCommonPrintMessage::~CCommonPrintMessage() { Release(); }

void CCommonPrintMessage::Release() {
  s_.layouts.clear();
  s_.nameXs.clear();
  s_.nameYs.clear();
  s_.nameSpaces.clear();
  if (cutins_) cutins_->Release();
  name_.Release();
  text_.reset();
}

int CCommonPrintMessage::Leave() { return -1; }

void CCommonPrintMessage::AtExit() {}

void CCommonPrintMessage::ResetGame() {
  page_.RestartTyping();
  typing_ = 1;
  name_.SetDrawn(0);
  // The page typed again is shown with its window: a window the game
  // before hid (the menu's hide on a question, which leaves this mode's
  // window hidden for its next page) does not carry into a loaded game.
  SetWindowPrint(1);
}

// --- The save state ---

const char* CCommonPrintMessage::GetMessageLine(int i) const { return page_.GetLine(i); }

void CCommonPrintMessage::SetMessageLine(int i, const char* bytes, size_t size) { page_.SetLine(i, bytes, size); }

void CCommonPrintMessage::SetLineCount(int n) { page_.SetSavedCount(n); }

void CCommonPrintMessage::SetMessageCode(int code) {
  pageCode_ = code >= kCodeWindow && code <= kCodeScreenWait ? code : kCodeWindow;
}

void CCommonPrintMessage::SaveData(int* out) const { page_.SaveMarks(out); }

void CCommonPrintMessage::LoadData(const int* in) { page_.LoadMarks(in); }

std::vector<BackLogEntry> CCommonPrintMessage::GetPageLog() const {
  std::vector<BackLogEntry> page;
  for (int i = 0; i < page_.GetCount(); ++i) {
    const char* line = page_.GetLine(i);
    const bool name = i == 0 && pageCode_ == kCodeWindow && s_.nameColorChangeFlag;
    page.push_back({line, name ? name_.Colour(line) : kWhite});
  }
  return page;
}

int CCommonPrintMessage::CheckContinue() const {
  return pageCode_ == kCodeFull || pageCode_ == kCodeContinue ? 1 : 0;
}

// --- Commands ---

void CCommonPrintMessage::SetWaitTime(int frames) {
  pageCode_ = kCodeWait;
  waits_.StartCount(frames);
}

void CCommonPrintMessage::SetScreenWait(int, int length) {
  pageCode_ = kCodeScreenWait;
  waits_.StartScreen(length);
}

void CCommonPrintMessage::SetWindowPrint(int flag) { storyWindow_.SetHidden(flag ? 0 : 1); }

void CCommonPrintMessage::SetCutinNumber(int number) {
  if (cutins_) cutinNumber_ = number;
}

CCutinChara* CCommonPrintMessage::GetCutinChara() const { return cutins_ ? cutins_->GetChara() : nullptr; }

void CCommonPrintMessage::SetFrameFlag(int value) {
  if (value == 1) frameFlag_ = 1;
}

void CCommonPrintMessage::ClearFrameFlag(int) { frameFlag_ = 0; }

void CCommonPrintMessage::NoticeEffect(int) {}

void CCommonPrintMessage::ClearState() { pace_.ClearSkip(); }

void CCommonPrintMessage::SetGeneral(int mode) { generalMode_ = mode; }

void CCommonPrintMessage::CheckPrintLprintBG() {
  if (s_.lPrintBGMode && !storyWindow_.IsHidden()) PrintLprintBG();
}

// --- Text entry ---

void CCommonPrintMessage::LogLine(const char* text, uint32_t colour) {
  if (game_) game_.messageWindow->AddBackLog(text, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}

void CCommonPrintMessage::SetMessage(int code, int id, const char* text, int extra) {
  if (code != kCodeWindow && code != kCodeFull && code != kCodeContinue) return;
  if (!text) text = "";

  // The auto-mode count-downs of the page.
  const int level =
      game_ ? std::clamp(game_.variables->GetSystemSetting(107), 0, printmessage::kWaitLevels - 1) : 0;
  const bool voiced = game_ && host_->GetVoiceFlag();
  pace_.StartPage(voiced, voiced ? host_->GetVoiceWaitTime() : 0, s_.voiceLastWait[level],
                  s_.autoMessageVoiceLastWait, s_.noVoiceLastWait[level]);
  // A wait's page continues as a window page.
  if (code != kCodeContinue) pageCode_ = code;
  if (pageCode_ == kCodeWait || pageCode_ == kCodeScreenWait) pageCode_ = kCodeWindow;
  // The new message starts typing.
  messageId_ = (id & 0xFFFF) == 0xFFFF ? -1 : id;
  typing_ = 1;
  name_.SetDrawn(0);
  SetWindowPrint(1);
  // A new page.
  if (code != kCodeContinue) {
    page_.NewPage();
    fit_.NewPage();
  }
  fit_.Clear();
  // The lines this text adds (its first may join the last line held).
  const int firstNew = std::max(page_.GetCount() - 1, 0);
  // A window page typed on: the window is on, what is held stays shown and
  // the last line is measured again. A line not measured yet (its page was
  // passed before the typing reached it) counts as typed from its first
  // cell: a count of -1 would start its drawing before the line.
  if (code == kCodeContinue && pageCode_ == kCodeWindow) {
    if (game_) host_->SetMessageWindowOn(1);
    page_.ResumeTyping();
  }

  // The lines, split at CR (an LF after it belongs to the break).
  Entry e;
  e.code = code;
  e.cutinCharacter = extra;
  int j = 0;
  const char* p = text;
  for (;;) {
    const char* q = p;
    while (*q && *q != '\r') ++q;
    EnterLine(&e, p, static_cast<size_t>(q - p), j);
    ++j;
    if (!*q) break;
    ++q;
    if (*q == '\n') ++q;
    if (!*q) break;
    p = q;
  }

  // Cut-in marks on the last j lines held, from the bottom up.
  if (cutinNumber_ > 0 && cutins_ && extra != 0 && j > 0) page_.MarkLast(j, extra);

  // The page's line limit.
  const int held = page_.GetCount();
  if (pageCode_ == kCodeWindow) {
    page_.Limit(s_.windowMessageNumber);
  } else {
    while (page_.GetCount() > s_.fullMessageNumber) page_.DropFirst();
  }
  CheckPageFits(held, pageCode_ == kCodeWindow ? firstNew : std::max(firstNew - (held - page_.GetCount()), 0));
}

void CCommonPrintMessage::TellTextPlace() {
  if (toldTextPlace_ || !game_) return;
  toldTextPlace_ = true;
  int x = 0, y = 0, w = 0, h = 0;
  if (!host_->GetMessageWindowPlace(&x, &y, &w, &h)) return;
  const CNameList* list = GetSetupList();
  const std::string problem =
      TextPlaceProblem(s_.base.printX, s_.base.printY, x, y, w, h, list && list->GetCount() == 0);
  if (!problem.empty()) platform::ErrorOutput((CNameList::InitFileShown(GetSetupName().c_str()) + ": " + problem).c_str());
}

void CCommonPrintMessage::CheckPageFits(int held, int firstNew) {
  // Where each new line is drawn (as PrintLines places it, cut-in lines
  // aside) and how far it reaches.
  const bool window = pageCode_ == kCodeWindow;
  const int first = window && NameShown() ? 1 : 0;
  const int size = cur_.fontSize, space = cur_.space;
  const int64_t cell = (GetRenderSettings().codeByte == 1 ? size / 2 : size) + static_cast<int64_t>(space);
  fit_.Check(window, held, page_.GetCount(), std::max(first, firstNew), cell, CScreenBuffer::GetWidth(),
             [&](int i, int64_t* x, const char** text) {
               if (cutinNumber_ && page_.GetMark(i, 0) > 0) return false;
               const int row = i - first;
               *x = window ? cur_.printX + static_cast<int64_t>(row) * cur_.nextX
                           : s_.lPrintX + static_cast<int64_t>(row) * s_.lNextX;
               *text = page_.GetLine(i);
               return true;
             });
}

std::string CCommonPrintMessage::TakePageFitProblem() { return fit_.TakeProblem(); }

void CCommonPrintMessage::EnterLine(Entry* e, const char* line, size_t length, int j) {
  const bool continuation = e->code == kCodeContinue;
  // "#続" on the first stored line of a continuation joins the last line.
  bool join = false;
  if (continuation && !e->stored && length > 3 && std::memcmp(line, kJoinMark, 3) == 0) {
    line += 3;
    length -= 3;
    join = true;
  }
  const std::string cut = CMessagePageStore::Cut(line, length);

  // Lines that only go to the back log.
  bool store = !e->dropRest;
  CCutinChara* chara = GetCutinChara();
  if (j == 0 && e->cutinCharacter != 0 && cutins_ && cutinNumber_ > 0 && !s_.cutinNamePrintFlag && chara) {
    const char* name = chara->GetName(e->cutinCharacter);
    if (!chara->IsNamed(e->cutinCharacter) || (name && cut == name)) store = false;
  }
  if (continuation && name_.Find(cut.c_str()) >= 0) store = false;
  // No line to join: it is a line of its own.
  if (join && page_.GetCount() == 0) join = false;
  // A full store scrolls up by one for a new line, except for the first
  // line of a continuation: that one only joins the last line, and the rest
  // of the text goes to the back log alone (a new line there would need a
  // 65th slot).
  if (store && page_.GetCount() == CMessagePageStore::kLines) {
    if (continuation && !e->stored) {
      e->dropRest = true;
      store = join;
    } else {
      page_.DropFirst();
    }
  }

  if (!store) {
    LogLine(cut.c_str(),
            pageCode_ == kCodeWindow && s_.nameColorChangeFlag ? name_.Colour(cut.c_str()) : kWhite);
    return;
  }

  // Into the store.
  const char* stored = join ? page_.JoinLast(cut) : page_.Append(cut);

  // The back log.
  if (pageCode_ == kCodeWindow && j == 0 && s_.nameColorChangeFlag)
    LogLine(stored, name_.Colour(stored));
  else if (e->stored || !continuation)
    LogLine(stored, kWhite);
  else
    LogLine(cut.c_str(), kWhite);
  e->stored = true;
}
