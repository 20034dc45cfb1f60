/*
 * Runs a button's per-frame state machine and draws its looks. Calcu takes the input, moves state_
 * among normal, hover, clicked and disabled, and answers one ButtonCode; CheckTrigger and
 * CheckHitMouse/CheckHitPoint decide triggers and hits, and CalcuHover handles the enter and leave
 * edges with their delayed sounds. counter_ counts frames since the last click or edge and drives
 * the click time and sound waits. Each look keeps its own counter in animeCounter_: CalcuAnime
 * turns the current one into frame_, GetFrameSource maps frame numbers to picture positions, and
 * Print, PrintKept, GetLook and StartAppear share that path.
 */
#include "widget/commonbutton.h"

#include <algorithm>
#include <climits>

#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "platform/clamp.h"
#include "widget/buttoncode.h"
#include "widget/commonbuttonsetup.h"
#include "widget/drawplace.h"

namespace {

// Counters run for years of frames; they stop at the top instead of wrapping.
int Increment(int counter) { return counter == INT_MAX ? counter : counter + 1; }

}  // namespace

CCommonButton::CCommonButton(CNameList* list, const char* name, CPicture* backPicture) {
  if (list) {
    list_ = list;
    setup_ = std::make_unique<CCommonButtonSetup>(list, name);
    // Init runs after SetToButton, so the starting state follows whatever enable flag the setup
    // leaves.
    setup_->SetToButton(this);
    backPicture_ = backPicture;
  }
  Init();
}

CCommonButton::~CCommonButton() = default;

void CCommonButton::Release() {
  // A second call finds setup_ null and does nothing.
  if (setup_) setup_->Release();
  setup_.reset();
}

void CCommonButton::Init() {
  state_ = enable_ ? kNormal : kDisabled;
  counter_ = 0;
  entered_ = left_ = 0;
  ResetAnime();
}

void CCommonButton::ResetAnime() {
  for (int& counter : animeCounter_) counter = 0;
}

void CCommonButton::ResetOthers() {
  // Only the current look keeps its count, so coming back to a look starts its animation again.
  for (int s = 0; s < kStates; ++s)
    if (s != state_) animeCounter_[s] = 0;
}

void CCommonButton::StartClick() {
  state_ = kClicked;
  counter_ = 0;
}

void CCommonButton::SetEnable(int flag) {
  enable_ = flag;
  // Setting 1 leaves state_ at kDisabled, which Calcu treats as inert further down.
  if (!flag) state_ = kDisabled;
}

int32_t CCommonButton::SoundCode(int32_t kind, int sound) const {
  return MakeButtonCode(kind, sound, -1, -1, settings_.volumeType);
}

int32_t CCommonButton::Calcu(const CInputStatus* input) {
  // A button that does not exist answers nothing and keeps its state.
  if (!exist_) return buttoncode::kNothing;
  if (!input) {
    // The idle step is how a button that was enabled again leaves kDisabled.
    state_ = enable_ ? kNormal : kDisabled;
    ResetOthers();
    return buttoncode::kNothing;
  }
  if (!enable_) {
    state_ = kDisabled;
    ResetOthers();
    // A disabled button still tests its triggers. Blocking takes precedence over the bad sound,
    // and without either the answer is nothing.
    if (!CheckTrigger(input)) return buttoncode::kNothing;
    if (settings_.blockWhenDisabled) return MakeButtonCode(buttoncode::kBusy, -1, -1, -1, -1);
    if (settings_.badSound > 0) return SoundCode(buttoncode::kSoundOnly, settings_.badSound);
    return buttoncode::kNothing;
  }
  if (state_ == kClicked) {
    // For example, with clickTime 3 the frame of the press answers kPressed, the next two answer
    // busy (counter 1 and 2), and the third answers decided.
    counter_ = Increment(counter_);
    ResetOthers();
    if (counter_ < settings_.clickTime) return MakeButtonCode(buttoncode::kBusy, -1, -1, -1, -1);
    // Stays decided until the owner starts the button again.
    return MakeButtonCode(buttoncode::kDecided, -1, -1, settings_.number, -1);
  }
  // Enabled again without Init: inert, clicks included, until Init or an
  // idle step, so a press taken before it was disabled cannot act again.
  if (state_ == kDisabled) return buttoncode::kNothing;
  if (CheckTrigger(input)) {
    StartClick();
    ResetOthers();
    // With no click time the press is decided at once with the click sound folded in, and no
    // kPressed code is sent; the state stays clicked, so later frames answer decided too.
    if (settings_.clickTime <= 0) return MakeButtonCode(buttoncode::kDecided, settings_.clickSound, -1, settings_.number, settings_.volumeType);
    return SoundCode(buttoncode::kPressed, settings_.clickSound);
  }
  // counter_ moves on before CalcuHover, so its wait test counts frames since the last edge.
  const bool hit = CheckHitMouse(input) != 0;
  counter_ = Increment(counter_);
  return CalcuHover(hit);
}

int32_t CCommonButton::CalcuHover(bool hit) {
  // Calcu only calls this in normal or hover, because clicked and disabled return earlier.
  if (state_ != kNormal && state_ != kHover) return buttoncode::kNothing;
  // Entering and leaving mirror each other: from normal the mouse may enter
  // and the leave sound may be due; from hover the other way round.
  struct Edge {
    int* flag;
    int wait, sound;
    int32_t kind;
    int to;
  };
  const Edge enter{&entered_, settings_.enterWait, settings_.enterSound, buttoncode::kEntered, kHover};
  const Edge leave{&left_, settings_.exitWait, settings_.exitSound, buttoncode::kLeft, kNormal};
  const bool normal = state_ == kNormal;
  const Edge& cross = normal ? enter : leave;
  const Edge& due = normal ? leave : enter;
  // From normal, a hit is the enter edge; from hover, a miss is the leave edge.
  if (hit == normal) {
    *cross.flag = 1;
    state_ = cross.to;
    counter_ = 0;
    ResetOthers();
    // The sound goes with the edge only when its wait is 0; otherwise the edge code carries sound
    // 0 and the sound follows later as kSoundOnly.
    return SoundCode(cross.kind, cross.wait != 0 ? 0 : cross.sound);
  }
  // The counter was moved on before this test, so a wait of 0 never gives a
  // delayed sound and a wait of n gives it n frames after the edge.
  if (*due.flag && counter_ == due.wait && due.sound > 0)
    return SoundCode(buttoncode::kSoundOnly, due.sound);
  return buttoncode::kNothing;
}

int CCommonButton::CheckTrigger(const CInputStatus* input) const {
  if (!input) return 0;
  const CMouseStatus* mouse = input->GetMouseStatus();
  if (mouse) {
    // A cancel button takes a right click anywhere, not only inside its hit area.
    if (settings_.cancel && mouse->GetClick(1)) return 1;
    int64_t wheel = mouse->GetWheel();
    // Reversing flips the wheel's sign, so the up and down triggers swap.
    if (settings_.upDownReverse) wheel = -wheel;
    if (settings_.up && wheel > 0) return 1;
    if (settings_.down && wheel < 0) return 1;
    // A left click counts only inside the hit area.
    if (mouse->GetClick(0) && CheckHitMouse(input)) return 1;
  }
  if (const CMyKeyStatus* keys = input->GetKeyStatus()) {
    // Slots holding -1 or 0 have no key.
    for (int key : settings_.accelKey)
      if (key != -1 && key != 0 && keys->CheckKey(key, 0)) return 1;
  }
  return 0;
}

int CCommonButton::CheckHitMouse(const CInputStatus* input) const {
  const CMouseStatus* mouse = input ? input->GetMouseStatus() : nullptr;
  if (!mouse) return 0;
  platform::Point at;
  mouse->GetPos(&at);
  return CheckHitPoint(at.x, at.y);
}

int CCommonButton::CheckHitPoint(int x, int y) const {
  // For example, printX 100, checkDeltaX 5 and x 110 give rx 5, which is inside when checkSizeX is
  // above 5; 64 bits keep the sums from overflowing.
  const int64_t rx = int64_t{x} - (int64_t{printX_} + settings_.checkDeltaX);
  const int64_t ry = int64_t{y} - (int64_t{printY_} + settings_.checkDeltaY);
  if (rx < 0 || ry < 0 || rx >= settings_.checkSizeX || ry >= settings_.checkSizeY) return 0;
  // Mode 0 tests the rectangle alone; every other mode also asks the picture's HitCheck at the
  // matching point past checkPic.
  if (settings_.printMode == 0) return 1;
  if (!picture_) return 0;
  return picture_->HitCheck(platform::ClampInt(settings_.checkPicX + rx),
                            platform::ClampInt(settings_.checkPicY + ry), 0, 0)
             ? 1
             : 0;
}

void CCommonButton::SetSize(int w, int h) {
  sizeX_ = w;
  sizeY_ = h;
  // The hit size follows the size, so a SetCheckSize meant to differ has to come after SetSize.
  settings_.checkSizeX = w;
  settings_.checkSizeY = h;
  for (int s = 0; s < kStates; ++s) {
    // Look s starts s widths to the right, or s heights down with TateYoko. For example, w 40
    // gives x 0, 40, 80 and 120.
    const int64_t step = settings_.tateYoko ? int64_t{h} * s : int64_t{w} * s;
    const int held = platform::ClampInt(step);
    settings_.picSrc[s] = settings_.tateYoko ? platform::Point{0, held} : platform::Point{held, 0};
  }
}

platform::Point CCommonButton::GetSize(platform::Point* out) const {
  const platform::Point size{sizeX_, sizeY_};
  if (out) *out = size;
  return size;
}

void CCommonButton::SetAnimePattern(int state, int n) {
  if (ValidState(state)) settings_.animePattern[state] = n;
}
void CCommonButton::SetAnimeSpeed(int state, int n) {
  if (ValidState(state)) settings_.animeSpeed[state] = n;
}
void CCommonButton::SetAnimeType(int state, int n) {
  if (ValidState(state)) settings_.animeType[state] = n;
}
void CCommonButton::SetPicSrc(int state, int x, int y) {
  if (ValidState(state)) settings_.picSrc[state] = {x, y};
}
int CCommonButton::GetAnimeCounter(int state) const {
  return ValidState(state) ? animeCounter_[state] : 0;
}

void CCommonButton::SetAccelKey(int key, int i) {
  if (i >= 0 && i < kAccelKeys) settings_.accelKey[i] = key;
}

int CCommonButton::GetAccelKey(int i) const {
  return i >= 0 && i < kAccelKeys ? settings_.accelKey[i] : -1;
}

void CCommonButton::CalcuAnime() {
  const int s = state_;
  // Only the current look's counter chooses the frame.
  frame_ = anime::Calcu(settings_.animePattern[s], settings_.animeSpeed[s], settings_.animeType[s], animeCounter_[s]);
}

void CCommonButton::AddAnime(int step) {
  const int s = state_;
  // Clamped because the per-look counters are int.
  animeCounter_[s] = platform::ClampInt(anime::Add(animeCounter_[s], step, settings_.animePattern[s],
                                                    settings_.animeSpeed[s], settings_.animeType[s]));
}

platform::Point CCommonButton::GetFrameSource(int state, int frame) const {
  if (!ValidState(state)) return {0, 0};
  // Frames run down the picture (right with TateYoko); those that would pass
  // its edge continue in the next columns (rows), from the top (left).
  const bool across = settings_.tateYoko != 0;
  // along is the step between frames, side the step to the next column or row of frames.
  const int64_t along = across ? std::max(sizeX_, 1) : std::max(sizeY_, 1);
  const int64_t side = across ? std::max(sizeY_, 1) : std::max(sizeX_, 1);
  int64_t extent = 1;
  if (picture_) extent = std::max(across ? picture_->GetWidth() : picture_->GetHeight(), 1);
  const int64_t start = across ? settings_.picSrc[state].x : settings_.picSrc[state].y;
  const int64_t base = across ? settings_.picSrc[state].y : settings_.picSrc[state].x;
  int64_t pos = start + int64_t{frame} * along;
  int64_t cross = base;
  // For example, without TateYoko, sizeY 20, height 100, start 0 and frame 7: pos 140 ends at 160,
  // past the edge. past = 60 / 20 - 1 = 2 and lines = 5, so the frame is at y 40 in the next
  // column. Frame 5 gives past 0, which is y 0.
  if (pos + along > extent) {
    // A frame only partly past the edge counts as the first one past it.
    const int64_t past = std::max<int64_t>((pos + along - extent) / along - 1, 0);
    const int64_t lines = std::max<int64_t>(extent / along, 1);
    // Capped so the column offset below cannot overflow.
    const int64_t column = std::min<int64_t>(past / lines, INT_MAX);
    cross = base + side * (1 + column);
    pos = along * (past % lines);
  }
  return across ? platform::Point{platform::ClampInt(pos), platform::ClampInt(cross)}
                : platform::Point{platform::ClampInt(cross), platform::ClampInt(pos)};
}

void CCommonButton::Print(int) {
  if (!picture_) return;
  CalcuAnime();
  const platform::Point current = GetFrameSource(state_, frame_.current);
  const platform::Point next = GetFrameSource(state_, frame_.next);
  // Marked, then the back picture restores the area before the frame is drawn over it.
  drawplace::MarkDirty(printX_, printY_, sizeX_, sizeY_);
  if (backPicture_) backPicture_->Blt(printX_, printY_, printX_, printY_, sizeX_, sizeY_, 0);
  // Print mode 2 cross-fades; modes 0 and 1 show the current frame.
  anime::DrawFrame(picture_, printX_, printY_, current, next, sizeX_, sizeY_, frame_.percent,
                   settings_.printMode != 0, settings_.printMode >= 2);
  // Advancing after the draw keeps GetLook, taken before Print, equal to what Print draws.
  AddAnime(1);
}

CCommonButton::Look CCommonButton::GetLook() {
  Look look;
  // Without a picture the look stays default, and the animation is not computed.
  if (!picture_) return look;
  CalcuAnime();
  look.picture = picture_;
  look.back = backPicture_;
  look.x = printX_;
  look.y = printY_;
  look.w = sizeX_;
  look.h = sizeY_;
  look.current = GetFrameSource(state_, frame_.current);
  look.next = GetFrameSource(state_, frame_.next);
  look.percent = frame_.percent;
  look.mode = settings_.printMode;
  return look;
}

void CCommonButton::PrintKept() {
  if (!picture_) return;
  CalcuAnime();
  // Keeps the counters moving in step with Print, so a later Print continues where it would have
  // been.
  AddAnime(1);
}

platform::Point CCommonButton::StartAppear() {
  // Only the current look's counter restarts; the others keep theirs.
  animeCounter_[state_] = 0;
  CalcuAnime();
  return GetFrameSource(state_, frame_.current);
}
