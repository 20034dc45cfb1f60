// CCommonPrintMessage: the drawing of a frame: the effect passes around the
// face, the message window, the speaker's name, the typed text, the cut-in
// boxes and the message cursor; the waits' screens; the full-screen text
// background.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/floatingservices.h"
#include "services/messagewindowservices.h"
#include "services/screenservices.h"
#include "services/variableservices.h"
#include "graphics/allgeo.h"
#include "graphics/allgraphics.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "message/cutin.h"
#include "message/rendersettings.h"
#include "message/textprint.h"
#include "mode/printmessage.h"
#include "mode/messagecutins.h"
#include "platform/clamp.h"

namespace {

constexpr int kOptionWindowPercent = 106;

}  // namespace

void CCommonPrintMessage::ApplyFontSizeType() {
  if (s_.fontSizeTypeNumber <= 0 || s_.layouts.empty()) return;
  const int t = std::clamp(storyWindow_.GetWords().messageSpeed, 0, s_.fontSizeTypeNumber);
  cur_ = s_.layouts[t];
  name_.ApplyType(s_, t);
}

int CCommonPrintMessage::Print() {
  if (!game_) return -1;
  storyWindow_.Read(game_.messageWindow);
  // The font size of the current page.
  ApplyFontSizeType();
  // Cut-in boxes are drawn whole every frame.
  if (cutinNumber_) CScreenBuffer::SetFullRedraw(0);
  // A screen wait draws its own page; every other page the window and its lines.
  if (pageCode_ == kCodeScreenWait) {
    PrintScreenWait();
  } else {
    game_.screen->RefreshEffect(0);
    if (pageCode_ == kCodeWait)
      PrintWait();
    else
      PrintText(0);
    game_.screen->RefreshEffect(1);
    game_.screen->AddEffectFrame(effectFrames_);
  }
  // The floating buttons.
  if (FloatingAllowed()) {
    const bool wait = pageCode_ == kCodeWait || pageCode_ == kCodeScreenWait;
    if (!wait && !storyWindow_.IsHidden()) game_.floating->RequestFloatingButtons();
    if (wait && s_.drawOverrapOptionFlag && !host_->GetScriptStartFlag())
      game_.floating->RequestFloatingButtons();
  }
  host_->RequestSkipFilmButton();
  return -1;
}

int CCommonPrintMessage::NameShown() const {
  return s_.nameFlag && !cutinNumber_ && (!s_.autoNameWindowFlag || name_.Find(page_.GetLine(0)) >= 0) ? 1 : 0;
}

int CCommonPrintMessage::PrintText(int forceNewPage) {
  if (!game_) return -1;
  // Whether the whole screen is drawn again, and which page is drawn.
  const int full = CScreenBuffer::CheckFullRedraw();
  const int code = forceNewPage ? kCodeWindow : pageCode_;
  // Face and window, or the full-screen background.
  if (!cutinNumber_) {
    if (code == kCodeWindow && !storyWindow_.IsHidden()) {
      const char* first = page_.GetLine(0);
      const int nameKnown = s_.autoNameWindowFlag && name_.Find(first) >= 0 ? 1 : 0;
      host_->ChangeFace(1, first);
      host_->PrintMessageWindow(full, nameKnown, nullptr);
      host_->ChangeFace(2, first);
    } else if ((code == kCodeFull || code == kCodeContinue) && s_.lPrintBGMode && !storyWindow_.IsHidden()) {
      PrintLprintBG();
    }
  }
  // Nothing while the window is hidden; the name when it is shown and changed.
  if (storyWindow_.IsHidden()) return -1;
  const int withName = code == kCodeWindow && NameShown();
  if (withName && (full || !name_.IsDrawn()) && page_.GetCount() > 0) name_.Print(s_, text_.get(), page_.GetLine(0));
  // The lines of the page.
  PrintLines(full, code, withName ? 1 : 0);
  // The cursor once the page is complete and waits for the player.
  if (!typing_ && !forceNewPage && code != kCodeWait && !InAutoCheck()) PlaceCursor(code);
  return -1;
}

void CCommonPrintMessage::PrintCutinWindow(int line, int lines, int fontSize) {
  int longest = 0;
  for (int i = line; i < line + lines && i < page_.GetCount(); ++i)
    longest = std::max(longest, CTextPrint::GetTextLength(page_.GetLine(i)));
  cutins_->PrintWindow(page_.GetMark(line, 0), lines, longest, fontSize,
                       std::clamp(game_.variables->GetSystemSetting(kOptionWindowPercent), 0, 100));
}

void CCommonPrintMessage::PrintLines(int full, int code, int first) {
  int budget = pace_.GetCells();
  // The cut-in group being drawn: its first line and whether the previous
  // marked line closed its group.
  int groupStart = -1;
  bool groupClosed = true;
  for (int i = first; i < page_.GetCount(); ++i) {
    const int row = i - first;
    int64_t x, y;
    if (code == kCodeFull) {
      x = s_.lPrintX + static_cast<int64_t>(row) * s_.lNextX;
      y = s_.lPrintY + static_cast<int64_t>(row) * s_.lNextY;
    } else {
      x = cur_.printX + static_cast<int64_t>(row) * cur_.nextX;
      y = cur_.printY + static_cast<int64_t>(row) * cur_.nextY;
    }
    int size = cur_.fontSize;
    const int c = page_.GetMark(i, 0), k = page_.GetMark(i, 1);
    CCutinChara* chara = GetCutinChara();
    if (cutinNumber_ && c > 0 && chara) {
      // A group starts at its first marked line, or after a line that
      // closed the group before it; its lines stand by their row in it.
      if (groupClosed) {
        groupStart = i;
        PrintCutinWindow(i, k, size);
      }
      groupClosed = k <= 1;
      const platform::Point at = chara->GetTextPos(c);
      const platform::Point step = chara->GetLineStep(c);
      x = at.x + static_cast<int64_t>(i - groupStart) * step.x;
      y = at.y + static_cast<int64_t>(i - groupStart) * step.y;
      size = std::clamp(size + chara->GetSizeChange(c), 1, 72);
    }
    const int px = platform::ClampInt(x, INT32_MIN / 2, INT32_MAX / 2);
    const int py = platform::ClampInt(y, INT32_MIN / 2, INT32_MAX / 2);
    const char* line = page_.GetLine(i);
    if (!page_.IsComplete(i)) {
      int typed = page_.GetTyped(i), measured = page_.GetMeasured(i);
      if (full) {
        budget += typed;
        typed = 0;
      }
      if (budget > 0) {
        const int rest =
            text_ ? text_->PrintMessage(typed, budget, px, py, line, size, s_.colorR, s_.colorG,
                                        s_.colorB, cur_.space, cur_.nextY, s_.shadeColor, 1)
                  : CTextPrint::GetTextLength(line) - (typed + budget);
        if (rest == 0) {
          typed = measured = typed + budget;
          budget = 0;
        } else if (rest < 0) {
          typed = measured = typed + budget + rest;
          budget = -rest;
        } else {
          typed += budget;
          measured = typed + rest;
          budget = 0;
        }
      }
      page_.SetTyped(i, typed, measured);
    } else if (full && text_) {
      text_->Print(px, py, line, size, s_.colorR, s_.colorG, s_.colorB, cur_.space, cur_.nextY,
                   s_.shadeColor, 1);
    }
  }
  // The page is complete when every line is: also for a page without body
  // lines, or one whose new lines were all dropped.
  if (typing_) {
    bool all = true;
    for (int i = first; i < page_.GetCount() && all; ++i) all = page_.IsComplete(i);
    if (all) typing_ = 0;
  }
}

void CCommonPrintMessage::PlaceCursor(int code) {
  host_->OnMessageCursor(1);
  // A window page's cursor stands in the window (kind 0) and keeps the
  // place the last full-screen page gave it.
  if (code == kCodeWindow) {
    host_->SetMessageCursor(cursorPlace_.x, cursorPlace_.y, 0);
    return;
  }
  const int count = page_.GetCount();
  const int last = count > 0 ? std::max(page_.GetMeasured(count - 1), 0) : 0;
  const int64_t x = static_cast<int64_t>(cur_.fontSize + cur_.space) * last + s_.lPrintX;
  const int64_t y = static_cast<int64_t>(std::max(count - 1, 0)) * s_.lNextY + s_.lPrintY;
  cursorPlace_ = {platform::ClampInt(x), platform::ClampInt(y)};
  host_->SetMessageCursor(cursorPlace_.x, cursorPlace_.y, 2);
}

int CCommonPrintMessage::PrintWait() {
  if (host_->GetScriptStartFlag()) return -1;
  const int type = storyWindow_.GetWords().autoModeType;
  const int shown = storyWindow_.GetWords().autoModeFlag;
  if (type == 0 || type == 3) {
    if (s_.drawWindowWithMessageFlag && shown)
      PrintText(1);
    else if (shown)
      host_->PrintMessageWindow(CScreenBuffer::CheckFullRedraw(), 0, nullptr);
  } else if (type == 1 || type == 2) {
    if (s_.lPrintBGMode && !storyWindow_.IsHidden()) PrintLprintBG();
  }
  return -1;
}

int CCommonPrintMessage::PrintScreenWait() {
  CScreenBuffer::SetFullRedraw(0);
  host_->PrintWipe(waits_.GetScreenCounter());
  return -1;
}

void CCommonPrintMessage::PrintLprintBG() {
  CScreenBuffer::SetFullRedraw(0);
  const printmessage::Settings& s = s_;
  if (s.lPrintBGMode & 2) {
    const auto& c = s.clips;
    const ScreenFilter& f = s.filter;
    if (f.nega) CAllGraphics::NegaRect(c[1][0], c[1][1], c[1][2], c[1][3]);
    if (f.grey) CAllGraphics::GreyRect(c[2][0], c[2][1], c[2][2], c[2][3]);
    if (f.multiR != 100 || f.multiG != 100 || f.multiB != 100)
      CAllGraphics::MultiRect(c[3][0], c[3][1], c[3][2], c[3][3], f.multiR, f.multiG, f.multiB);
    if (f.deltaR || f.deltaG || f.deltaB)
      CAllGraphics::AddSubRect(c[4][0], c[4][1], c[4][2], c[4][3], f.deltaR, f.deltaG, f.deltaB);
  }
  if ((s.lPrintBGMode & 1) && lPrintBGPicture_)
    lPrintBGPicture_->Put(s.lPrintBGPrintX, s.lPrintBGPrintY, 1);
}
