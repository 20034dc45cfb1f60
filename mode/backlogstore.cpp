// CBackLogStore: the ring of the story's lines.
#include "mode/backlogstore.h"

#include <algorithm>
#include <cstring>

#include "setup/text.h"

namespace {

unsigned ColorWord(int r, int g, int b) {
  return (static_cast<unsigned>(r) & 0xFF) << 16 | (static_cast<unsigned>(g) & 0xFF) << 8 |
         (static_cast<unsigned>(b) & 0xFF);
}

}  // namespace

void CBackLogStore::AddLine(const char* text, int r, int g, int b) {
  if (!text) return;
  // Cut and ended with (at least) two NULs.
  std::memset(texts_[writeIndex_], 0, kTextSize);
  setup::CopyCp932Cut(texts_[writeIndex_], text, kMaxTextBytes);
  colors_[writeIndex_] = ColorWord(r, g, b);
  for (int i = 4; i < pageRows_ + 4; ++i) voices_[Wrap(writeIndex_ + i)][0] = 0;
  writeIndex_ = Wrap(writeIndex_ + 1);
  readable_ = std::min(readable_ + 1, kMaxReadable);
}

void CBackLogStore::SetVoice(const char* name) {
  char* slot = voices_[writeIndex_];
  std::memset(slot, 0, kVoiceSize);
  if (name) setup::CopyCp932Cut(slot, name, kMaxVoiceBytes);
  for (int i = 1; i < pageRows_; ++i) voices_[Wrap(writeIndex_ + i)][0] = 0;
}

void CBackLogStore::SetLineColor(int linesBack, int r, int g, int b) {
  // In unsigned, so any count wraps into the ring.
  colors_[Wrap(static_cast<int>(static_cast<unsigned>(writeIndex_) -
                                static_cast<unsigned>(linesBack)))] = ColorWord(r, g, b);
}

const char* CBackLogStore::GetNewestLine(int linesBack) const {
  if (linesBack < 1 || linesBack > readable_) return nullptr;
  return texts_[Wrap(writeIndex_ - linesBack)];
}

void CBackLogStore::Clear() {
  readable_ = 0;
  writeIndex_ = 0;
  for (char* voice : voices_) voice[0] = 0;
}
