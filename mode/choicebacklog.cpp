#include "mode/choicebacklog.h"

#include <cstdint>

#include "message/rendersettings.h"
#include "mode/modekeys.h"
#include "modebase/commongeneral.h"
#include "services/messagewindowservices.h"

namespace {

// "#足選択肢"
constexpr const char* kBacklogHeader = "\x23\x91\xAB\x91\x49\x91\xF0\x8E\x88";
// One full-width space.
constexpr const char* kWideSpace = "\x81\x40";
// Twelve full-width spaces and "・".
constexpr const char* kDotLine =
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"
    "\x81\x40\x81\x45";
// "制限時間オーバー"
constexpr const char* kTimeOver = "\x90\xA7\x8C\xC0\x8E\x9E\x8A\xD4\x83\x49\x81\x5B\x83\x6F\x81\x5B";

// The same lines in a game of one-byte text ("codeByte,1" in init/game),
// whose text is read byte by byte: a CP932 pair would show as two wrong
// characters there. The heading has no mark before it: a '#' there would
// begin a code ("#C" is the colour cyan in such a text). The dot line keeps
// the width of twelve full-width blanks.
constexpr const char* kBacklogHeaderOneByte = "Choice";
constexpr const char* kWideSpaceOneByte = " ";
constexpr const char* kDotLineOneByte = "                        .";
constexpr const char* kTimeOverOneByte = "Time over";

// A built-in line as the game's text can show it.
const char* BuiltIn(const char* twoByte, const char* oneByte) {
  return GetRenderSettings().codeByte == 1 ? oneByte : twoByte;
}

}  // namespace

void CChoiceBackLog::Load(const CCommonGeneral& list) {
  message_ = nullptr;  // none: the built-in header
  list.GetSetupText(&message_, "backlogMessage");
  ReadColorKeys(list, "backlogMessageColor", "", &messageColor_);
  ReadColorKeys(list, "backlogSelectColor", "", &selectColor_);
}

std::vector<BackLogEntry> CChoiceBackLog::Header() const {
  const Rgb& c = messageColor_;
  const uint32_t colour = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
  return {{BuiltIn(kWideSpace, kWideSpaceOneByte), 0xFFFFFF},
          {message_ ? message_ : BuiltIn(kBacklogHeader, kBacklogHeaderOneByte), colour}};
}

void CChoiceBackLog::MarkTaken(CMessageWindowServices* log, int linesBack) const {
  log->SetBackLogColor(linesBack, selectColor_.r, selectColor_.g, selectColor_.b);
}

void CChoiceBackLog::Close(CMessageWindowServices* log, bool timeOver) const {
  if (timeOver) log->AddBackLog(BuiltIn(kTimeOver, kTimeOverOneByte), 255, 64, 128);
  const char* line = BuiltIn(kDotLine, kDotLineOneByte);
  for (int i = 0; i < 3; ++i) log->AddBackLog(line, 128, 128, 128);
}
