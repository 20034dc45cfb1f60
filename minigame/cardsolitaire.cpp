/*
 * Calcu reads the mouse and passes it to Step. Step either advances the running animation and
 * calls the game's EndStep when it finishes, or, in idle, updates the hover and sends a click to
 * TakeStock, ResetIdle or Choose. Print puts the background and hands the board to DrawWhole or
 * DrawFrame. The derived games share state_, hover_, selected_ and anim_, and they call
 * FinishStep, Clear, Select and ResetIdle back from their hooks.
 */
#include "minigame/cardsolitaire.h"

#include "graphics/screenbuffer.h"
#include "minigame/allminigame.h"

CCardSolitaire::CCardSolitaire(CAllMiniGame* holder, int stock, bool redrawOnHover)
    : CMiniGameBase(holder), stock_(stock), redrawOnHover_(redrawOnHover) {
  sheet_.Load(holder);
}

CCardSolitaire::~CCardSolitaire() { Release(); }

void CCardSolitaire::Release() {}

int CCardSolitaire::Init() {
  clearFlag_ = 0;
  sheet_.Load(holder_);
  const int length = Deal();
  hover_ = prevHover_ = selected_ = -1;
  ForgetMove();
  // The state is set after Deal, so the deal's animation runs before any click is acted on.
  state_ = kDeal;
  anim_.Start(length);
  return -1;
}

void CCardSolitaire::ResetIdle() {
  CScreenBuffer::SetFullRedrawFlag(1);
  state_ = kIdle;
  selected_ = hover_ = prevHover_ = -1;
  ForgetMove();
}

void CCardSolitaire::FinishStep(bool check) {
  // A cleared board never turns into game over. With check false the move test is skipped.
  if (check && !clearFlag_ && !CanMove()) gameOverFlag_ = 1;
  if (gameOverFlag_) {
    holder_->RequestGameOverSound();
    ForgetMove();
    return;
  }
  ResetIdle();
}

void CCardSolitaire::Clear() {
  clearFlag_ = 1;
  holder_->RequestClearSound();
  ForgetMove();
}

void CCardSolitaire::Select(int index) {
  holder_->RequestClickSound();
  selected_ = index;
  CScreenBuffer::SetFullRedrawFlag(1);
}

void CCardSolitaire::Step(int x, int y, bool left, bool right) {
  pointer_ = {x, y};
  // Once the board is cleared or the game is over, Step only records the pointer and the board
  // stays frozen.
  if (clearFlag_ || gameOverFlag_) return;
  if (state_ != kIdle) {
    CScreenBuffer::SetFullRedrawFlag(1);
    // Anim::Tick ends the step at once on a click after its first frame, and then EndStep runs in
    // this same frame.
    if (anim_.Tick(left || right)) EndStep();
    return;
  }
  prevHover_ = hover_;
  hover_ = Hover(x, y);
  if (redrawOnHover_ && hover_ != prevHover_) CScreenBuffer::SetFullRedrawFlag(1);
  // The right click is tested before the left, so a frame with both clicks only drops the
  // selection.
  if (right && selected_ >= 0) {
    ResetIdle();
    return;
  }
  if (!left || hover_ < 0) return;
  if (hover_ == stock_) {
    holder_->RequestClickSound();
    TakeStock();
    return;
  }
  if (hover_ == selected_) {
    holder_->RequestClickSound();
    ResetIdle();
    return;
  }
  Choose(hover_);
}

int CCardSolitaire::Calcu() {
  cardgame::MouseFrame m = cardgame::ReadMouse(mouseStatus_);
  Step(m.x, m.y, m.left, m.right);
  return -1;
}

int CCardSolitaire::Print() {
  CPicture* background = picture_[0];
  if (clearFlag_ || gameOverFlag_) {
    CScreenBuffer::SetFullRedrawFlag(1);
    cardgame::PutBackground(background);
    if (gameOverFlag_) DrawWhole(60);
    return -1;
  }
  // A running step redraws the whole screen every frame, because moving cards change any part of
  // it.
  if (state_ != kIdle) CScreenBuffer::SetFullRedrawFlag(1);
  const bool full = CScreenBuffer::CheckFullRedraw() != 0;
  if (full) cardgame::PutBackground(background);
  DrawFrame(full);
  return -1;
}
