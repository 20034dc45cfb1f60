/*
 * Buffer and control effects: what a channel shows rather than how it animates. Each table-driven
 * effect gets its start values from its kTable and kDefaults through CTableStartEffect. CEffectGet
 * owns a screen-sized picture and registers it as the manager-wide saved screen, which the
 * manager's PutScreen and GetScreen calls used by CEffectPut and CEffectGet then work on.
 * CEffectOnce keeps a drawn flag per channel: SetParam clears it, Print sets it, and
 * CheckPrintPicture reads it.
 */
#include "effect/buffereffects.h"

#include <algorithm>
#include <cstdint>

#include "effect/effectmanager.h"
#include "graphics/allgraphics.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/memory_reserve.h"

using namespace effectstart;

// --- #0 ---

int CEffectNop::SetParam(EffectChannel* record, int, const int*, int) {
  // The script's values are ignored: the record starts with this effect's number, a 99999-frame
  // duration and no values.
  return StartRecord(record, kNumber, 99999, nullptr, 0);
}

// --- #2 ---

constexpr ParamDefault CEffectPut::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kRed, 0, "red: of the colour pasted when the channel has no picture", kColourPart),
    Same(kGreen, kRed, "green: of that colour (-1: the red)", Takes{-1, 255}),
    Same(kBlue, kGreen, "blue: of that colour (-1: the green)", Takes{-1, 255}),
    Value(kPasteAtOnce, 0, "paste at once: 1 pastes the saved screen from the first frame on"),
};

constexpr StartTable CEffectPut::kTable{kNumber, 16, -1, kAfter, kDefaults};

CEffectPut::CEffectPut(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectPut::Print(EffectChannel* record, int) {
  // From the second frame on, or from the first when kPasteAtOnce is set, the saved screen is
  // pasted. Only counter 0 with kPasteAtOnce 0 reaches the picture or fill below.
  if (record->Counter() != 0 || record->Param(kPasteAtOnce) != 0) {
    manager_->PutScreen();
    return;
  }
  // A channel with a picture draws it, even one whose load failed (it holds
  // no pixels and draws nothing); only a channel without one fills.
  if (CPicture* picture = RecordPicture(*record)) {
    int x = 0, y = 0;
    // The position is looked up by the record's picture number, not by the channel passed in.
    manager_->GetDrawPos(record->PictureNumber(), &x, &y);
    picture->Blt(x, y, 0, 0, picture->GetWidth(), picture->GetHeight(), 0);
  } else {
    CAllGraphics::FillScreen(record->Param(kRed), record->Param(kGreen), record->Param(kBlue));
  }
}

// --- #66 ---

constexpr ParamDefault CEffectBuffer::kDefaults[] = {
    Value(kDuration, 20, "duration: frames (the picture is held until the channel is reset)"),
};

constexpr StartTable CEffectBuffer::kTable{kNumber, 1, -1, kAfter, kDefaults};

CEffectBuffer::CEffectBuffer(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectBuffer::SetParam(EffectChannel* record, int count, const int* values, int) {
  int p[kMaxParams];
  // p is filled from the start table, with the screen's width and height passed in as MakeParams'
  // size arguments; the record then takes its duration from p[kDuration].
  MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight(), p);
  return StartRecord(record, kNumber, p[kDuration], p, 0);
}

// --- #73 ---

constexpr ParamDefault CEffectGet::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
};

constexpr StartTable CEffectGet::kTable{kNumber, 16, -1, kAfter, kDefaults};

// Each side is at least 1, so a zero-sized screen still gives a 1x1 picture.
CEffectGet::CEffectGet(CEffectManager* manager)
    : CTableStartEffect(manager, kTable),
      screen_(std::make_unique<CPicture>(std::max(CScreenBuffer::GetWidth(), 1),
                                         std::max(CScreenBuffer::GetHeight(), 1), 0)) {
  // A new picture is cleared: a paste before the first capture shows black.
  previous_ = CEffectManager::GetSavedScreen();
  // The picture that was registered before is kept in previous_ so the destructor can give it
  // back.
  CEffectManager::SetSavedScreen(screen_.get());
  // The first capture, often in the frame a script starts it, writes into
  // pages the frame loop has written by then.
  if (screen_->GetBuffer())
    platform::WarmPagesLater(screen_->GetBuffer(), static_cast<size_t>(screen_->GetWidth()) *
                                                       static_cast<size_t>(screen_->GetHeight()) * 4);
}

CEffectGet::~CEffectGet() {
  // It is restored only while this object's picture is still the registered one, so a registration
  // made later by another CEffectGet is not undone.
  if (CEffectManager::GetSavedScreen() == screen_.get()) CEffectManager::SetSavedScreen(previous_);
}

void CEffectGet::Print(EffectChannel*, int) { manager_->GetScreen(); }

// --- #75 ---

constexpr ParamDefault CEffectOnce::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kFirstFrame, 0, "first frame: of the window in which the picture is drawn again"),
    Value(kFrames, 1, "frames: the window's length"),
};

constexpr StartTable CEffectOnce::kTable{kNumber, 16, -1, kAfter, kDefaults};

CEffectOnce::CEffectOnce(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectOnce::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  // A restart clears this channel's flag, so the picture counts as not yet drawn.
  drawn_[FlagIndex(channel)] = 0;
  return CTableStartEffect::SetParam(record, count, values, channel);
}

int CEffectOnce::CheckPrintPicture(EffectChannel* record, int channel) {
  // The values are widened to 64 bits so first + frames cannot overflow. For example, first 5 and
  // frames 3 draw at counters 5, 6 and 7.
  const int64_t c = record->Counter(), first = record->Param(kFirstFrame);
  if (first <= c && c < first + record->Param(kFrames)) return 1;
  // Outside the window, the picture is drawn only until Print has marked the channel.
  return drawn_[FlagIndex(channel)] == 0 ? 1 : 0;
}

// Print only marks the channel as drawn; it draws nothing itself.
void CEffectOnce::Print(EffectChannel*, int channel) { drawn_[FlagIndex(channel)] = 1; }

void CEffectOnce::Restore(EffectChannel* record, int channel) { StartAgain(record, channel); }

// --- #113 ---

constexpr StartTable CEffectLupin::kTable{kNumber, 4, 9999, kAfter, kDefaults};

// CEffectFill's drawing is reused, with this number's own table: 4 values and 9999 frames.
CEffectLupin::CEffectLupin(CEffectManager* manager) : CEffectFill(manager, kTable) {}
