// CChoiceBackLog: what a choice writes to the back log: a blank line and
// the header ("backlogMessage" in "backlogMessageColor"; none: a built-in
// header) before its lines, the picked choice recoloured
// ("backlogSelectColor"), a time-over line when the time ran out, and three
// dotted lines after it.
#pragma once

#include <vector>

#include "mode/modekeys.h"
#include "mode/selectmessage_parts.h"
#include "modebase/moderoles.h"

class CCommonGeneral;
class CMessageWindowServices;

class CChoiceBackLog {
 public:
  void Load(const CCommonGeneral& list);
  // The two lines a choice starts with.
  std::vector<BackLogEntry> Header() const;
  // Recolours the line `linesBack` lines before the next one: the choice
  // taken.
  void MarkTaken(CMessageWindowServices* log, int linesBack) const;
  // Ends the choice in the log, after a time-over line when the time ran
  // out.
  void Close(CMessageWindowServices* log, bool timeOver) const;

 private:
  const char* message_ = nullptr;
  Rgb messageColor_{64, 192, 255};
  Rgb selectColor_{192, 232, 255};
};
