/*
 * Computes how far right one choice line reaches, as messagePrintX plus its text length times a
 * per-character cell, and fills in the window rectangle the line is drawn over.
 */
#include "mode/selectmessage_fit.h"

#include "message/rendersettings.h"
#include "message/textprint.h"

int64_t MeasureChoiceLine(const CCommonSelectMessage& mode, const char* text, bool timed,
                          selectmessage::Rect* window) {
  const CCommonSelectMessage::WindowKeys& w = timed ? mode.timeLimitWindow_ : mode.window_;
  *window = w.print ? selectmessage::Rect{w.x, w.y, w.w, w.h} : selectmessage::Rect{w.x, w.y, 0, 0};
  constexpr int kSpacing = 1;  // the letter spacing PrintLineText draws with
  // With fontSize 24 and one-byte code the cell is 24 / 2 + 1 = 13, so a text length of 10 reaches
  // messagePrintX + 130.
  const int64_t cell = (GetRenderSettings().codeByte == 1 ? mode.fontSize_ / 2 : mode.fontSize_) + int64_t{kSpacing};
  return mode.messagePrintX_ + CTextPrint::GetTextLength(text) * cell;
}
