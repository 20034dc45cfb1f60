/*
 * Tests for the effect manager: the channel record's byte layout, the effect table, starting,
 * moving, the drawing passes, finishing, the redraw check, per-frame calls, range checks on
 * channel arguments, the saved screen, wipes, save and restore, and the CAllEffect holder. Each
 * fixture test gets a fresh 64x48 screen, the headless host and a manager that also holds the
 * recording effect at 250. That effect logs each call as a string such as "Finish 7", so tests can
 * check call order and counts. Tests reach into channel records through GetChannel to set up
 * states that StartEffect alone would not produce.
 */
#include "effect/effectmanager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effect/alleffect.h"
#include "effect/buffereffects.h"
#include "effect/effectchannel.h"
#include "effect/effectregistry.h"
#include "effect/effectstart.h"
#include "effect/overlayeffects.h"
#include "effect/wipetableaccess.h"
#include "effect_fixture.h"

namespace effect_test {
namespace {

// --- The record ---

TEST(EffectChannelRecord, FieldsSitAtTheirByteOffsets) {
  // Each field gets a distinct value so that, once Write lays the record out as bytes, each
  // little-endian offset can be checked on its own.
  EffectChannel record;
  record.Active() = 1;
  record.PictureNumber() = -1;
  record.EffectNumber() = 113;
  for (int kind = 0; kind < EffectChannel::kRectKinds; ++kind)
    for (int i = 0; i < 4; ++i) record.v[EffectChannel::RectOffset(kind) + i] = 100 * kind + i;
  record.Counter() = 27;
  record.Duration() = 28;
  record.Param(0) = 0x01020304;
  record.Opaque() = 1;
  uint8_t bytes[EffectChannel::kBytes];
  record.Write(bytes);
  // Reads four bytes as a little-endian int32. The top byte is widened to uint32 before the shift
  // by 24, because a byte of 128 or more shifted as an int would overflow.
  auto at = [&](int offset) {
    int32_t v;
    v = static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                             static_cast<uint32_t>(bytes[offset + 3]) << 24);
    return v;
  };
  EXPECT_EQ(at(0), 1);
  EXPECT_EQ(at(4), -1);
  EXPECT_EQ(at(8), 113);
  // Kinds: 4 source (12), 5 draw (28), 0 source start (44), 2 draw start
  // (60), 1 source end (76), 3 draw end (92).
  const int offsets[EffectChannel::kRectKinds] = {44, 76, 60, 92, 12, 28};
  // The offsets table maps each kind to its byte position; for example, kind 0 (source start)
  // should be found at 44 to 56.
  for (int kind = 0; kind < EffectChannel::kRectKinds; ++kind)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(at(offsets[kind] + 4 * i), 100 * kind + i) << kind;
  EXPECT_EQ(at(108), 27);
  EXPECT_EQ(at(112), 28);
  // Param(0) is 0x01020304 and is stored low byte first, so offset 116 holds 4 and offset 119
  // holds 1.
  EXPECT_EQ(bytes[116], 4);
  EXPECT_EQ(bytes[119], 1);
  // The opaque flag lies at offset 1012, well past the parameters.
  EXPECT_EQ(at(1012), 1);
  // Kinds outside 0..5 have no offset and give -1.
  EXPECT_EQ(EffectChannel::RectOffset(6), -1);
  EXPECT_EQ(EffectChannel::RectOffset(-1), -1);

  // Reading the same bytes back must rebuild an identical v array, so Write and Read are exact
  // inverses.
  EffectChannel back;
  back.Read(bytes);
  EXPECT_EQ(std::memcmp(back.v, record.v, sizeof record.v), 0);
}

// --- The table ---

TEST_F(EffectTest, TableHoldsOnlyDefinedNumbersAndThisFamily) {
  // A manager with no extra entries, so only the engine's own table is counted.
  CEffectManager plain;
  size_t defined = 0;
  for (int n = 0; n < 256; ++n) {
    defined += IsEffectNumberDefined(n);
    // For each number in 0..255, an effect object exists exactly when the number is defined.
    EXPECT_EQ(IsEffectNumberDefined(n), plain.GetEffect(n) ? 1 : 0) << n;
  }
  EXPECT_EQ(defined, GetEffectEntries().size());
  // Numbers outside 0..255, including the int extremes, are undefined rather than indexing past
  // the table.
  for (int n : {-1, 256, INT_MIN, INT_MAX}) EXPECT_EQ(IsEffectNumberDefined(n), 0) << n;
  for (int n : {0, 1, 2, 66, 73, 75, 105, 113}) EXPECT_NE(plain.GetEffect(n), nullptr) << n;
  // These three numbers are gaps in the table: no object, and starting one returns 0.
  for (int n : {3, 16, 137}) {
    EXPECT_FALSE(IsEffectNumberDefined(n));
    EXPECT_EQ(plain.GetEffect(n), nullptr);
    EXPECT_EQ(plain.StartEffect(0, n, 0, nullptr), 0) << n;
  }
  EXPECT_EQ(plain.GetEffect(-1), nullptr);
  EXPECT_EQ(plain.GetEffect(256), nullptr);
  // Entries are in ascending number, each number once.
  int last = -1;
  // Strictly ascending numbers also rule out duplicates.
  for (const EffectEntry& entry : GetEffectEntries()) {
    EXPECT_GT(entry.number, last) << entry.className;
    last = entry.number;
  }
}

// Every effect that takes values reads them through a start table of its
// own number; only the no-op, "leave alone" and the remembered scene take
// none.
TEST_F(EffectTest, EveryEffectWithValuesStartsFromATableOfItsNumber) {
  CEffectManager plain;
  for (int n = 0; n < 256; ++n) {
    CCommonEffect* effect = plain.GetEffect(n);
    if (!effect) continue;
    const auto* table = dynamic_cast<const CTableStartEffect*>(effect);
    // These three effects take no values, so they must not derive from CTableStartEffect.
    if (n == CEffectNop::kNumber || n == CEffectMae::kNumber || n == CEffectRemember::kNumber) {
      EXPECT_EQ(table, nullptr) << n;
      continue;
    }
    ASSERT_NE(table, nullptr) << n;
    // The table's own number must match the slot, so no effect reads another effect's start table.
    EXPECT_EQ(table->Table().number, n);
  }
}

// --- Starting ---

TEST_F(EffectTest, StartRefusalsAndEffectOneLeaveTheChannelAlone) {
  // The channel needs a picture before an effect can start on it.
  ChannelPicture(3, 8, 8, Red);
  ASSERT_EQ(Start(3, CRecordingEffect::kNumber, {10}), 1);
  const EffectChannel before = *manager_->GetChannel(3);
  // Effect 1 reports success yet leaves the record byte-for-byte as it was.
  EXPECT_EQ(Start(3, 1, {5, 6, 7}), 1);
  EXPECT_EQ(std::memcmp(before.v, manager_->GetChannel(3)->v, sizeof before.v), 0);
  // Channel 16 and channel -1 lie outside the range; 3 and 256 name no effect, and each refusal
  // returns 0.
  EXPECT_EQ(Start(16, 10, {}), 0);
  EXPECT_EQ(Start(-1, 0, {}), 0);
  EXPECT_EQ(Start(0, -1, {}), 0);
  EXPECT_EQ(Start(0, 3, {}), 0);
  EXPECT_EQ(Start(0, 256, {}), 0);
  EXPECT_EQ(Start(0, INT_MIN, {}), 0);
  // None of the refused starts activated channel 0.
  EXPECT_EQ(manager_->GetChannel(0)->Active(), 0);
}

TEST_F(EffectTest, StartWritesTheCommonFieldsAndKeepsTheRest) {
  EffectChannel* record = manager_->GetChannel(4);
  // Param(10) is set beforehand to show that starting keeps parameters beyond those the effect
  // writes.
  record->Param(10) = 77;
  // The recorder takes four values: p = {12, 1, 2, 3}, so Duration is 12, Param(3) is 3, and the 4
  // and 5 are dropped.
  ASSERT_EQ(Start(4, CRecordingEffect::kNumber, {12, 1, 2, 3, 4, 5}), 1);
  EXPECT_EQ(record->Active(), 1);
  EXPECT_EQ(record->EffectNumber(), CRecordingEffect::kNumber);
  EXPECT_EQ(record->Counter(), 0);
  EXPECT_EQ(record->Duration(), 12);
  EXPECT_EQ(record->Param(3), 3);
  EXPECT_EQ(record->Param(4), 0);  // beyond the effect's four
  EXPECT_EQ(record->Param(10), 77);
}

// --- Moving channels ---

TEST_F(EffectTest, DrawRectangleMovesWithHalfAwayFromZeroRounding) {
  // endX is the end rectangle's x; frames is how many single frames are added; x and w are the
  // expected draw x and width.
  struct Step {
    int endX, frames, x, w;
  };
  // The start x is 0 and the duration is 10. After 1 frame toward 5, 0.5 rounds to 1; after 3
  // frames, 1.5 gives 2; toward -5, -0.5 gives -1. The width stays 10 until the tenth frame, then
  // takes the end width 20.
  const Step steps[] = {{5, 1, 1, 10}, {5, 3, 2, 10}, {5, 9, 5, 10},
                        {5, 10, 5, 20}, {-5, 1, -1, 10}, {-5, 3, -2, 10}};
  for (const Step& s : steps) {
    // ResetAll clears the previous step's counter and rectangles.
    manager_->ResetAll();
    ChannelPicture(5, 8, 8, Red);
    ASSERT_EQ(Start(5, CRecordingEffect::kNumber, {10}), 1);
    const int start[4] = {0, 7, 10, 11}, end[4] = {s.endX, 9, 20, 21};
    // Kinds 2 and 3 are the draw start and draw end rectangles.
    manager_->SetRect(5, 2, start);
    manager_->SetRect(5, 3, end);
    for (int i = 0; i < s.frames; ++i) manager_->AddFrame(1);
    manager_->Calcu();
    int x, y, w, h;
    EXPECT_EQ(manager_->GetDrawPos(5, &x, &y), 1);
    manager_->GetDrawSize(5, &w, &h);
    EXPECT_EQ(x, s.x) << s.endX << " after " << s.frames;
    EXPECT_EQ(w, s.w) << s.endX << " after " << s.frames;
    EXPECT_EQ(h, s.w + 1);
  }
}

TEST_F(EffectTest, FarMovesStayInRange) {
  ChannelPicture(5, 8, 8, Red);
  // With duration INT_MAX and start and end spanning the whole int range, interpolation must not
  // overflow.
  ASSERT_EQ(Start(5, CRecordingEffect::kNumber, {INT_MAX}), 1);
  const int start[4] = {INT_MIN, INT_MAX, 1, 1}, end[4] = {INT_MAX, INT_MIN, 1, 1};
  manager_->SetRect(5, 2, start);
  manager_->SetRect(5, 3, end);
  // The counter sits one short of the end, so x lies within a few steps of INT_MAX and y within a
  // few of INT_MIN.
  manager_->AddFrame(INT_MAX - 1);
  manager_->Calcu();
  int x, y;
  manager_->GetDrawPos(5, &x, &y);
  EXPECT_GT(x, INT_MAX - 4);
  EXPECT_LT(y, INT_MIN + 4);
  // A counter far below zero leaves x at its start, INT_MIN, instead of extrapolating past it.
  manager_->GetChannel(5)->Counter() = -INT_MAX;
  manager_->Calcu();
  manager_->GetDrawPos(5, &x, &y);
  EXPECT_EQ(x, INT_MIN);
}

TEST_F(EffectTest, EndMoveSettlesEveryChannelAtItsEnd) {
  ChannelPicture(6, 8, 8, Red);
  ASSERT_EQ(Start(6, CRecordingEffect::kNumber, {10}), 1);
  // Only the end is set. After EndMove and FinishEffects, both the draw rectangle (kind 5) and the
  // draw start (kind 2) must equal it.
  const int end[4] = {30, 20, 8, 8};
  manager_->SetRect(6, 3, end);
  manager_->EndMove();
  manager_->FinishEffects();
  int rect[4];
  manager_->GetRect(6, 5, rect);
  EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>(end, end + 4));
  manager_->GetRect(6, 2, rect);
  EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>(end, end + 4));
}

// --- Drawing ---

TEST_F(EffectTest, PassZeroClearsUnlessALowChannelCoversTheScreen) {
  // effect is what runs on channel 0; cleared says whether pass 0 blanks the screen outside the
  // picture.
  struct Case {
    int effect;
    bool cleared;
  };
  for (const Case& c : {Case{66, true}, Case{0, false}, Case{113, false}}) {
    manager_->ResetAll();
    ChannelPicture(0, 8, 8, Red);
    // For effect 113, the values after the duration are the colour bytes, here green.
    ASSERT_EQ(Start(0, c.effect, {20, 0, 255, 0}), 1);
    Clear(0x123456);
    // A trailing 1 makes the pass honour each channel's draw-enable flag.
    manager_->Print(0, 1);
    if (c.effect == 113) {
      EXPECT_EQ(At(40, 40), 0x00FF00u);
      continue;
    }
    EXPECT_EQ(At(40, 40), c.cleared ? 0u : 0x123456u) << c.effect;
    // At (2, 2), inside the 8x8 picture, effect 0 shows red, while effect 66 leaves the cleared
    // black.
    EXPECT_EQ(At(2, 2), c.effect == 0 ? 0xFF0000u : 0u) << c.effect;
  }
}

TEST_F(EffectTest, DrawEnableCountsOnlyWhenAsked) {
  ASSERT_EQ(Start(5, CRecordingEffect::kNumber, {10}), 1);
  manager_->SetPrintEnable(5, 0);
  // Channel 16 is out of range and is ignored.
  manager_->SetPrintEnable(16, 0);
  // With the flag argument 0, channel 5 is drawn even though its drawing is disabled.
  manager_->Print(0, 0);
  EXPECT_EQ(Recorder()->Count("Print 5"), 1);
  manager_->Print(0, 1);
  EXPECT_EQ(Recorder()->Count("Print 5"), 1);
  manager_->SetPrintEnable(5, 1);
  manager_->Print(0, 1);
  EXPECT_EQ(Recorder()->Count("Print 5"), 2);
}

TEST_F(EffectTest, PassOneDrawsOnlyTheTopChannelAndPicturesGoFirst) {
  // Channel 15 gets an opaque 4x4 red picture; channel 2 runs the recorder with no picture.
  ChannelPicture(15, 4, 4, Red, [](int, int) { return uint8_t{255}; });
  ASSERT_EQ(Start(15, CRecordingEffect::kNumber, {10}), 1);
  ASSERT_EQ(Start(2, CRecordingEffect::kNumber, {10}), 1);
  Clear(0);
  manager_->Print(1, 1);
  // Pass 1 reaches only channel 15, so channel 2's recorder gets no Print.
  EXPECT_EQ(Recorder()->calls, std::vector<std::string>{"Print 15"});
  // The picture covers (0..3, 0..3), so (4, 4) stays black.
  EXPECT_EQ(At(3, 3), 0xFF0000u);
  EXPECT_EQ(At(4, 4), 0u);
  // When CheckPrintPicture answers 0, the manager skips the channel's picture.
  Recorder()->printPicture = 0;
  Clear(0);
  manager_->Print(1, 1);
  EXPECT_EQ(At(3, 3), 0u);
}

// --- Finishing ---

TEST_F(EffectTest, AddFrameFinishesOnceWhenTheCounterReachesTheDuration) {
  ASSERT_EQ(Start(7, CRecordingEffect::kNumber, {20}), 1);
  // 18 + 5 would be 23, but the counter stops at the duration 20 and Finish runs once; later
  // frames do not finish again.
  manager_->GetChannel(7)->Counter() = 18;
  manager_->AddFrame(5);
  EXPECT_EQ(manager_->GetChannel(7)->Counter(), 20);
  EXPECT_EQ(Recorder()->Count("Finish 7"), 1);
  manager_->AddFrame(5);
  EXPECT_EQ(Recorder()->Count("Finish 7"), 1);
}

TEST_F(EffectTest, FinishEffectsFinishesAgainEachCallAndRestsTheChannel) {
  ChannelPicture(7, 8, 8, Red);
  ASSERT_EQ(Start(7, CRecordingEffect::kNumber, {2}), 1);
  const int end[4] = {9, 9, 8, 8};
  manager_->SetRect(7, 3, end);
  // Before the counter reaches the duration, FinishEffects calls no Finish.
  manager_->FinishEffects();
  EXPECT_EQ(Recorder()->Count("Finish 7"), 0);
  manager_->AddFrame(2);
  EXPECT_EQ(Recorder()->Count("Finish 7"), 1);
  // Once finished, each FinishEffects call finishes again: 1 + 3 = 4.
  for (int i = 0; i < 3; ++i) manager_->FinishEffects();
  EXPECT_EQ(Recorder()->Count("Finish 7"), 4);
  int rect[4];
  manager_->GetRect(7, 2, rect);
  EXPECT_EQ(rect[0], 9);

  // A free channel holding the recorder's number at its end finishes too.
  manager_->GetChannel(7)->Active() = 0;
  manager_->FinishEffects();
  EXPECT_EQ(Recorder()->Count("Finish 7"), 5);
}

TEST_F(EffectTest, FinishAskingForARedrawPresentsWhole) {
  ASSERT_EQ(Start(7, CRecordingEffect::kNumber, {1}), 1);
  // A Finish result of 1 asks the screen for a full redraw.
  Recorder()->finishResult = 1;
  // After four frames the buffer reports no full redraw pending, so the 1 below comes from the
  // finish.
  for (int i = 0; i < 4; ++i) CScreenBuffer::StartFrame();
  ASSERT_EQ(CScreenBuffer::CheckFullRedraw(), 0);
  manager_->AddFrame(1);
  EXPECT_EQ(CScreenBuffer::CheckFullRedraw(), 1);
}

// An effect that never gets the repeated finish step.
class CEndFlagEffect : public CRecordingEffect {
 public:
  // Another number the engine leaves free, next to the recorder's.
  static constexpr int kNumber = 251;
  // endFlag_ set here is what GetEndFlag reports for this effect's number.
  explicit CEndFlagEffect(CEffectManager* manager) : CRecordingEffect(manager) { endFlag_ = 1; }
  int SetParam(EffectChannel* record, int, const int*, int) override {
    // Duration 1, with no parameters.
    return StartRecord(record, kNumber, 1, nullptr, 0);
  }
};

TEST_F(EffectTest, EndFlagStopsTheRepeatedFinish) {
  // A manager whose only extra entry is this effect; number 0 keeps its engine effect, whose flag
  // is 0.
  static constexpr EffectEntry kEnd[] = {MakeEffectEntry<CEndFlagEffect>()};
  CEffectManager manager(kEnd);
  EXPECT_EQ(manager.GetEndFlag(251), 1);
  EXPECT_EQ(manager.GetEndFlag(0), 0);
  ASSERT_EQ(manager.StartEffect(2, 251, 0, nullptr), 1);
  auto* effect = static_cast<CEndFlagEffect*>(manager.GetEffect(251));
  // One frame reaches duration 1 and finishes once; with the end flag set, the two FinishEffects
  // calls add nothing.
  manager.AddFrame(1);
  manager.FinishEffects();
  manager.FinishEffects();
  EXPECT_EQ(effect->Count("Finish 2"), 1);
}

// --- Redraw test ---

TEST_F(EffectTest, RestingStaticChannelsLetDirtyRectanglesThrough) {
  // Clears any pending full redraw before the checks.
  for (int i = 0; i < 4; ++i) CScreenBuffer::StartFrame();
  ChannelPicture(0, 8, 8, Red);
  ASSERT_EQ(Start(0, 0, {}), 1);
  // A static channel whose start and end agree leaves no full redraw.
  manager_->CheckRedraw();
  EXPECT_EQ(CScreenBuffer::CheckFullRedraw(), 0);
  const int end[4] = {1, 0, 8, 8};
  // An end that differs from the start (x 1 against 0) makes CheckRedraw ask for a full redraw.
  manager_->SetRect(0, 3, end);
  manager_->CheckRedraw();
  EXPECT_EQ(CScreenBuffer::CheckFullRedraw(), 1);
  CScreenBuffer::StartFrame();
  // Channel 0 rests again, yet the recorder running on channel 3 is enough for a full redraw.
  manager_->SetRect(0, 2, end);
  ASSERT_EQ(Start(3, CRecordingEffect::kNumber, {}), 1);
  manager_->CheckRedraw();
  EXPECT_EQ(CScreenBuffer::CheckFullRedraw(), 1);
}

// --- Per-frame calls ---

TEST_F(EffectTest, TickAndCalcuReachOnlyActiveChannels) {
  ASSERT_EQ(Start(9, CRecordingEffect::kNumber, {}), 1);
  ASSERT_EQ(Start(8, CRecordingEffect::kNumber, {}), 1);
  // Clearing Active after the start hides channel 8 from both passes, so only channel 9 logs.
  manager_->GetChannel(8)->Active() = 0;
  manager_->Tick();
  manager_->Calcu();
  EXPECT_EQ(Recorder()->calls, (std::vector<std::string>{"Tick 9", "Calcu 9"}));
  int x, y;
  manager_->SetMousePos(12, 34);
  manager_->GetMousePos(&x, &y);
  // x * 100 + y checks both coordinates at once: 12 and 34 give 1234.
  EXPECT_EQ(x * 100 + y, 1234);
}

TEST_F(EffectTest, ChangeEffectSwitchesOnlyToNumbersWithAnEffect) {
  ASSERT_EQ(Start(9, CRecordingEffect::kNumber, {30}), 1);
  manager_->AddFrame(4);
  // Only the number changes; counter 4 and duration 30 carry over.
  EXPECT_EQ(manager_->ChangeEffect(9, 66), 1);
  EXPECT_EQ(manager_->GetChannel(9)->EffectNumber(), 66);
  EXPECT_EQ(manager_->GetChannel(9)->Counter(), 4);
  EXPECT_EQ(manager_->GetChannel(9)->Duration(), 30);
  // A number with no effect, a number out of range and a channel out of range all return 1 but
  // change nothing.
  EXPECT_EQ(manager_->ChangeEffect(9, 3), 1);
  EXPECT_EQ(manager_->ChangeEffect(9, 999), 1);
  EXPECT_EQ(manager_->ChangeEffect(99, 0), 1);
  EXPECT_EQ(manager_->GetChannel(9)->EffectNumber(), 66);
}

// --- Channel queries and set-up ---

TEST_F(EffectTest, ChannelArgumentsOutsideTheRangeAnswerNoChannel) {
  // Outputs start at 5 to show that a bad channel zeroes them.
  int x = 5, y = 5;
  for (int channel : {-1, 16, INT_MIN}) {
    EXPECT_EQ(manager_->GetDrawPos(channel, &x, &y), 0);
    EXPECT_EQ(x | y, 0);
    EXPECT_EQ(manager_->GetDrawSize(channel, &x, &y), 0);
    EXPECT_EQ(manager_->GetPictureNumber(channel), -1);
    EXPECT_EQ(manager_->GetChannel(channel), nullptr);
    EXPECT_EQ(manager_->ResetChannel(channel), 0);
    manager_->SetPicture(channel, 0);
  }
  // GetPicture clamps its index: -5 answers channel 0's picture and 99 answers channel 15's.
  EXPECT_EQ(manager_->GetPicture(-5), manager_->GetPicture(0));
  EXPECT_EQ(manager_->GetPicture(99), manager_->GetPicture(15));
  for (int n : {-2, 16, 1000}) {
    // Picture numbers outside -1..15 leave the channel inactive with picture number -1.
    manager_->SetPicture(4, n);
    EXPECT_EQ(manager_->GetChannel(4)->Active(), 0) << n;
    EXPECT_EQ(manager_->GetPictureNumber(4), -1) << n;
  }
  int rect[4] = {1, 2, 3, 4};
  // Kinds 6 and -1 are outside 0..5: SetRect ignores the call and GetRect leaves rect untouched,
  // so rect[3] is still 4.
  manager_->SetRect(4, 6, rect);
  manager_->GetRect(4, -1, rect);
  EXPECT_EQ(rect[3], 4);
}

TEST_F(EffectTest, SetPictureTakesItsSizeAndMinusOneFrees) {
  // SetPicture sets all six rectangles to the picture's size at (0, 0).
  ChannelPicture(4, 12, 10, Red);
  int rect[4];
  for (int kind = 0; kind < 6; ++kind) {
    manager_->GetRect(4, kind, rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{0, 0, 12, 10})) << kind;
  }
  EXPECT_EQ(manager_->GetChannel(4)->Active(), 1);
  // -1 frees the channel, and its draw rectangle returns to the full screen.
  manager_->SetPicture(4, -1);
  EXPECT_EQ(manager_->GetChannel(4)->Active(), 0);
  manager_->GetRect(4, 5, rect);
  EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{0, 0, kW, kH}));
  // After set-up, channels 14 and 3 have the opaque flag set and channel 13 has it clear.
  EXPECT_EQ(manager_->GetChannel(14)->Opaque(), 1);
  EXPECT_EQ(manager_->GetChannel(13)->Opaque(), 0);
  EXPECT_EQ(manager_->GetChannel(3)->Opaque(), 1);
}

// --- The saved screen ---

TEST_F(EffectTest, SavedScreenCopiesBothWays) {
  Clear(0x445566);
  // GetScreen copies the screen into the saved picture; PutScreen copies it back and returns that
  // picture.
  ASSERT_NE(manager_->GetScreen(), nullptr);
  Clear(0);
  EXPECT_EQ(manager_->PutScreen(), manager_->GetScreenPicture());
  EXPECT_TRUE(ScreenIs(0x445566));
}

// --- Transitions ---

class CRecordingWipes : public CWipeTableAccess {
 public:
  // Only wipe kind 3 exists in this table.
  int HasWipe(int kind) override { return kind == 3 ? 1 : 0; }
  void DrawWipe(int kind, CPicture*, CPicture*, int progress, int max) override {
    calls.push_back(std::to_string(kind) + " " + std::to_string(progress) + "/" +
                    std::to_string(max));
  }
  std::vector<std::string> calls;
};

TEST_F(EffectTest, PrintWipeClampsAndRefuses) {
  CRecordingWipes wipes;
  // to is 4 pixels wider than the screen and is accepted; small is one row short.
  CPicture from(kW, kH, 0), to(kW + 4, kH, 0), small(kW, kH - 1, 0);
  // Before SetWipeTable, nothing is recorded.
  manager_->PrintWipe(3, &from, &to, 2, 4);
  manager_->SetWipeTable(&wipes);
  // A max of 0 becomes 0/1; progress 7 clamps to 5 and -3 to 0. Kinds 4 and -1, the short picture
  // and a null picture are refused.
  manager_->PrintWipe(3, &from, &to, 0, 0);
  manager_->PrintWipe(3, &from, &to, 7, 5);
  manager_->PrintWipe(3, &from, &to, -3, 5);
  manager_->PrintWipe(4, &from, &to, 1, 5);
  manager_->PrintWipe(-1, &from, &to, 1, 5);
  manager_->PrintWipe(3, &from, &small, 1, 5);
  manager_->PrintWipe(3, nullptr, &to, 1, 5);
  EXPECT_EQ(wipes.calls, (std::vector<std::string>{"3 0/1", "3 5/5", "3 0/5"}));
}

// --- Save and restore ---

TEST_F(EffectTest, LoadChannelsRestoresRunningEffects) {
  ASSERT_EQ(Start(3, CRecordingEffect::kNumber, {20}), 1);
  manager_->AddFrame(6);
  manager_->SaveChannels();
  manager_->ResetAll();
  // ResetAll leaves the saved copy alone.
  EXPECT_EQ(manager_->GetSaveChannel(3)->Counter(), 6);
  manager_->LoadChannels();
  EXPECT_EQ(manager_->GetChannel(3)->Counter(), 6);
  // LoadChannels calls Restore only for channels that were active.
  EXPECT_EQ(Recorder()->Count("Restore 3"), 1);
  EXPECT_EQ(Recorder()->Count("Restore 4"), 0);
}

TEST_F(EffectTest, RestoreResetsRecordsASaveCannotHold) {
  struct Case {
    const char* what;
    int effect, picture, counter, duration;
    bool reset;
    int counterAfter;
  };
  // An effect of -1 means no effect and is kept. Bad effects, pictures and durations reset the
  // channel, while out-of-range counters clamp: 50 to the duration 10, and -7 to 0.
  const Case cases[] = {
      {"fine", CRecordingEffect::kNumber, 2, 5, 10, false, 5},
      {"effect -1", -1, -1, 0, 0, false, 0},
      {"effect 256", 256, -1, 0, 10, true, 0},
      {"effect -2", -2, -1, 0, 10, true, 0},
      {"effect without object", 3, -1, 0, 10, true, 0},
      {"picture 16", 0, 16, 0, 10, true, 0},
      {"picture -2", 0, -2, 0, 10, true, 0},
      {"negative duration", 0, 2, 0, -1, true, 0},
      {"counter past the end", 0, 2, 50, 10, false, 10},
      {"negative counter", 0, 2, -7, 10, false, 0},
  };
  for (const Case& c : cases) {
    // Each reset logs exactly one debug line.
    host_->ClearDebugLines();
    EffectChannel* record = manager_->GetChannel(2);
    record->Active() = 1;
    record->EffectNumber() = c.effect;
    record->PictureNumber() = c.picture;
    record->Counter() = c.counter;
    record->Duration() = c.duration;
    manager_->RestoreEffects();
    EXPECT_EQ(record->Active(), c.reset ? 0 : 1) << c.what;
    EXPECT_EQ(host_->DebugLines().size(), c.reset ? 1u : 0u) << c.what;
    EXPECT_EQ(record->Counter(), c.counterAfter) << c.what;
  }
}

TEST_F(EffectTest, PassesTreatUnknownNumbersAsNoEffect) {
  for (int channel = 0; channel < CEffectManager::kChannels; ++channel) {
    EffectChannel* record = manager_->GetChannel(channel);
    record->Active() = 1;
    // 4000 and -77 both lie outside the table.
    record->EffectNumber() = channel % 2 ? 4000 : -77;
    // Every channel not divisible by 3 names picture 99, which is out of range; the rest name
    // their own picture.
    record->PictureNumber() = channel % 3 ? 99 : channel;
    record->Duration() = -3;
  }
  Clear(0x010101);
  Frame();
  manager_->EndMove();
  // Channel 0 names its own picture, so it covers the screen; nothing draws.
  EXPECT_TRUE(ScreenIs(0x010101));
}

TEST_F(EffectTest, HolderForwardsAndSurvivesRelease) {
  CAllEffect all;
  const int colour[] = {20, 1, 2, 3};
  // Effect 113 with colour bytes 1, 2, 3 fills the screen with 0x010203 in pass 0.
  EXPECT_EQ(all.StartEffect(2, 113, 4, colour), 1);
  all.Print(0, 1);
  EXPECT_TRUE(ScreenIs(0x010203));
  // After Release, starting fails, Calcu still returns, and there is no channel to hand out.
  all.Release();
  EXPECT_EQ(all.StartEffect(2, 113, 0, nullptr), 0);
  all.Calcu();
  EXPECT_EQ(all.GetChannel(2), nullptr);
}

}  // namespace
}  // namespace effect_test
