// CCardSolitaire: the frame loop the three card solitaires (Golf, Pyramid,
// Monte) share. Each frame an animated step runs on (a click ends it), or
// in idle the position under the mouse is hovered and a left click acts on
// it: the stock, the selected card again (dropped), or another position
// (the game's move); a right click drops the selection. Print puts the
// background and leaves the board to the game. A game gives its deal, its
// positions, its moves, the check for a move left and its drawing.
#pragma once

#include "minigame/cardgame.h"
#include "minigame/minigamebase.h"
#include "platform/types.h"

class CCardSolitaire : public CMiniGameBase {
 public:
  // The states every game has; a game numbers its own from 2.
  static constexpr int kIdle = 0;
  static constexpr int kDeal = 1;

  ~CCardSolitaire() override;
  void Release() override;
  // Deals a new game and starts the deal's animation; -1.
  int Init() override;
  int Calcu() override;
  int Print() override;

  // One frame of rules with the mouse at (x, y) and the left and right
  // clicks of this frame (Calcu passes the holder's mouse).
  void Step(int x, int y, bool left, bool right);

  int GetState() const { return state_; }
  int GetHover() const { return hover_; }
  int GetSelected() const { return selected_; }
  const cardgame::Anim& GetAnim() const { return anim_; }
  // The pointer the last step read (kept within +-puzzle::kFar by ReadMouse).
  platform::Point GetPointer() const { return pointer_; }
  // Test and fuzz setup: the sheet's cell size without a picture.
  void SetCellSize(int cw, int ch) {
    sheet_.cw = cw;
    sheet_.ch = ch;
  }

 protected:
  // stock: the stock's position number; redrawOnHover: a change of the
  // hovered position redraws the whole screen (else the game's drawing
  // mends the two cells itself).
  CCardSolitaire(CAllMiniGame* holder, int stock, bool redrawOnHover);

  // Back to idle: nothing hovered or selected, the move forgotten, the
  // screen redrawn.
  void ResetIdle();
  // The end of a step that did not clear the board: the game is over when
  // `check` asks and no move is left (the game-over sound), else back to
  // idle.
  void FinishStep(bool check = true);
  // The board is cleared: the flag and the clear sound.
  void Clear();
  // `index` becomes the selected card (a click sound).
  void Select(int index);

  cardgame::Sheet sheet_;
  cardgame::Anim anim_;
  int state_ = kIdle;
  int hover_ = -1;
  int prevHover_ = -1;
  int selected_ = -1;
  platform::Point pointer_;

 private:
  // A new shuffled board; the deal's animation length.
  virtual int Deal() = 0;
  // The position a click in idle may act on at (x, y), -1 for none.
  virtual int Hover(int x, int y) const = 0;
  // A click on the stock (its click sound already asked for).
  virtual void TakeStock() = 0;
  // A click on position `index`, neither the stock nor the selected card.
  virtual void Choose(int index) = 0;
  // The animated step in state_ reached its length.
  virtual void EndStep() = 0;
  // Whether a move is left on the board.
  virtual bool CanMove() const = 0;
  // Forgets the game's own record of the step (idle, clear, game over).
  virtual void ForgetMove() {}
  // The whole board at `percent` (the game-over screen draws it at 60).
  virtual void DrawWhole(int percent) const = 0;
  // This frame of a running game; `full`: the background was just put.
  virtual void DrawFrame(bool full) const = 0;

  const int stock_;
  const bool redrawOnHover_;
};
