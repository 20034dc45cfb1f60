/*
 * Moves the modes' share of a saved game between save buffers and the live modes, through the mode
 * flow part and the message window part's story words. A status save copies the story modes' live
 * values into the story words before the window part saves them. A status load first sets level 0
 * to the saved mode, then hands the words back only to that mode. The chunk methods write the
 * MESSAGE texts, CUTIN words and number, key flag table and EXT rows from whichever modes exist,
 * and read them back. A mode that is not made is skipped, never made here.
 */
#include "game/modesavechunks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/keyflagtable.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "modebase/commongeneral.h"
#include "modebase/modenumbers.h"
#include "modebase/moderoles.h"
#include "platform/bytes.h"
#include "savedata/gamestatus.h"
#include "savedata/messagechunk.h"
#include "savedata/savechunk.h"

namespace {

// The print-message mode's cut-in words behind the CUTIN chunk's header,
// and its cut-in number at byte 1052.
constexpr size_t kCutinNumberAt = 1052;

}  // namespace

void CModeSaveChunks::PutStatus(uint8_t* status) {
  namespace gs = gamestatus;
  gs::Set(status, gs::kReturnMode, modes_.GetReturnMode());
  CMessageWindowPart::StoryWords& words = messageWindow_.Words();
  // When a mode is not made, the story words keep whatever they already held, such as values an
  // earlier load put there.
  if (const CStoryMessageMode* printMessage = modes_.GetPrintMessage()) {
    words.savedLineCount = printMessage->GetLineCount();
    words.messageCode = printMessage->GetMessageCode();
  }
  if (const CStoryChoiceMode* choice = modes_.GetSelectMessage()) {
    words.savedChoiceEnd = choice->GetSelectEnd();
    words.savedChoiceStart = choice->GetSelectStart();
    words.choiceWords[0] = choice->GetTimeLimit();
    words.choiceWords[1] = choice->GetTimeoutChoice();
    words.choiceWords[2] = choice->GetSelectState();
    words.choiceWords[3] = choice->GetSelectExtra();
  }
}

void CModeSaveChunks::GetStatus(const uint8_t* status) {
  const int mode = gamestatus::Get(status, gamestatus::kReturnMode);
  // Level 0 is set to the saved mode first, so the mode fetched below is the one the save left
  // from; the other story mode keeps its own state.
  modes_.SetModeAtLevel(0, mode);
  const CMessageWindowPart::StoryWords& words = messageWindow_.Words();
  if (mode == modenumber::kPrintMessage) {
    if (CStoryMessageMode* printMessage = modes_.GetPrintMessage()) {
      printMessage->SetMessageCode(words.messageCode);
      printMessage->SetLineCount(words.savedLineCount);
    }
  } else if (mode == modenumber::kSelectMessage) {
    if (CStoryChoiceMode* choice = modes_.GetSelectMessage()) {
      // The mode holds the range to its 64 slots; the end is at least the
      // start.
      const int64_t length = int64_t{words.savedChoiceEnd} - words.savedChoiceStart;
      // The 64-bit difference cannot overflow: end 5 and start 2 give a range of 3, while end 1
      // and start 4 give -2, clamped to 0.
      choice->SetSelectRange(static_cast<int>(std::clamp<int64_t>(length, 0, INT32_MAX)), words.savedChoiceStart);
      // A negative saved time limit is raised to 0; the timeout choice goes through as saved.
      choice->SetTimeLimit(std::max(words.choiceWords[0], 0), words.choiceWords[1]);
      choice->SetSelectState(words.choiceWords[2]);
      choice->SetSelectExtra(words.choiceWords[3]);
    }
  }
}

void CModeSaveChunks::PutMessageChunk(uint8_t* chunk, size_t size) const {
  constexpr size_t kHeader = savechunk::kHeaderSize;
  if (!chunk || size <= kHeader) return;
  const size_t body = std::min(size - kHeader, messagechunk::kBodySize);
  // The body is cleared first, so entries past the collected texts stay zero; no more than
  // kBodySize bytes are cleared, even in a larger chunk.
  std::memset(chunk + kHeader, 0, body);
  std::vector<const char*> texts;
  // The return mode picks the source: the choice texts up to its select end, else the
  // print-message mode's lines up to its line count.
  if (modes_.GetReturnMode() == modenumber::kSelectMessage) {
    if (const CStoryChoiceMode* choice = modes_.GetSelectMessage())
      for (int i = 0; i < choice->GetSelectEnd(); ++i) texts.push_back(choice->GetSelectText(i));
  } else if (const CStoryMessageMode* printMessage = modes_.GetPrintMessage()) {
    for (int i = 0; i < printMessage->GetLineCount(); ++i) texts.push_back(printMessage->GetMessageLine(i));
  }
  messagechunk::FillEntries(chunk, size, texts);
}

// The 64 entries go back into the print-message mode's lines (the mode
// ends every line with two NULs) and the choice mode's slots.
void CModeSaveChunks::GetMessageChunk(const uint8_t* chunk, size_t size) {
  constexpr size_t kHeader = savechunk::kHeaderSize;
  if (!chunk || size <= kHeader) return;
  if (CStoryMessageMode* printMessage = modes_.GetPrintMessage())
    for (int i = 0; i < messagechunk::kEntries; ++i) {
      const size_t at = messagechunk::EntryAt(size, i);
      // An offset of 0 ends the loop, so no later entry is handed to the mode.
      if (at == 0) break;
      printMessage->SetMessageLine(i, reinterpret_cast<const char*>(chunk + at), messagechunk::kEntrySize);
    }
  // The choice mode gets the whole body after the header and reads its slots from it itself.
  if (CStoryChoiceMode* choice = modes_.GetSelectMessage()) choice->RestoreSelectTexts(chunk + kHeader, size - kHeader);
}

void CModeSaveChunks::PutCutinChunk(uint8_t* chunk, size_t size) const {
  constexpr size_t kHeader = savechunk::kHeaderSize;
  const CStoryMessageMode* printMessage = modes_.GetPrintMessage();
  // The chunk must hold the header plus 4 bytes per cut-in word, or nothing is written.
  if (!chunk || !printMessage || size < kHeader + 4 * size_t{CStoryMessageMode::kCutinWords}) return;
  int words[CStoryMessageMode::kCutinWords] = {};
  printMessage->SaveData(words);
  for (int i = 0; i < CStoryMessageMode::kCutinWords; ++i)
    platform::SetLE32(chunk + kHeader + 4 * i, static_cast<uint32_t>(words[i]));
  // The number is written only when the chunk reaches byte 1056; a shorter chunk keeps the words
  // but not the number.
  if (size >= kCutinNumberAt + 4)
    platform::SetLE32(chunk + kCutinNumberAt, static_cast<uint32_t>(printMessage->GetCutinNumber()));
}

void CModeSaveChunks::GetCutinChunk(const uint8_t* chunk, size_t size) {
  constexpr size_t kHeader = savechunk::kHeaderSize;
  CStoryMessageMode* printMessage = modes_.GetPrintMessage();
  if (!chunk || !printMessage || size < kHeader + 4 * size_t{CStoryMessageMode::kCutinWords}) return;
  int words[CStoryMessageMode::kCutinWords] = {};
  for (int i = 0; i < CStoryMessageMode::kCutinWords; ++i)
    words[i] = platform::GetLE32Signed(chunk + kHeader + 4 * i);
  printMessage->LoadData(words);
  // A chunk shorter than 1056 bytes leaves the mode's current cut-in number unchanged.
  if (size >= kCutinNumberAt + 4) printMessage->SetCutinNumber(platform::GetLE32Signed(chunk + kCutinNumberAt));
}

void CModeSaveChunks::SaveKeyFlagTable(uint8_t* body, size_t size) const {
  // Without a key flag table, the body is left as it is.
  if (CKeyFlagTable* table = modes_.Companions().GetKeyFlagTable()) table->SaveBytes(body, size);
}

void CModeSaveChunks::LoadKeyFlagTable(const uint8_t* body, size_t size) {
  // The table sanitises what it reads: keys outside 1..99 and repeats go.
  if (CKeyFlagTable* table = modes_.Companions().GetKeyFlagTable()) table->LoadBytes(body, size);
}

bool CModeSaveChunks::SaveModeExtRow(int mode, uint8_t* chunk, size_t size, int row) const {
  CCommonGeneral* owner = modes_.GetMode(mode);
  if (owner) owner->SaveExtData(chunk, size, row);
  // False tells the caller that mode `mode` is not made; the chunk is then left untouched.
  return owner != nullptr;
}

bool CModeSaveChunks::LoadModeExtRow(int mode, const uint8_t* chunk, size_t size, int row) const {
  CCommonGeneral* owner = modes_.GetMode(mode);
  if (owner) owner->LoadExtData(chunk, size, row);
  return owner != nullptr;
}
