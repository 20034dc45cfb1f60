// How far right a line of a choice (a question line or an answer) reaches
// on the screen, as the choice mode's plain layout draws it
// (CCommonSelectMessage::PrintLineText): from "messagePrintX", "fontSize" a
// character (half of it for a one-byte letter) plus the letter spacing;
// and the window it is drawn over (with a time limit, the time-limit
// window), of width 0 when no window picture is drawn. zor-check measures
// every choice of the scripts with it.
#pragma once

#include <cstdint>

#include "mode/selectmessage.h"

int64_t MeasureChoiceLine(const CCommonSelectMessage& mode, const char* text, bool timed,
                          selectmessage::Rect* window);
