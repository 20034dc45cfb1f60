// CMiniGamePyramid (type 6): remove pairs whose ranks add up to 13 (kings
// alone) from a 28-card pyramid; the stock turns cards onto the waste and
// the waste may be turned over once. The rules run on the board below;
// Print only reads it.
#pragma once

#include <vector>

#include "minigame/cardgame.h"
#include "minigame/cardsolitaire.h"

class CMiniGamePyramid : public CCardSolitaire {
 public:
  static constexpr int kRows = 7;
  static constexpr int kCells = 28;
  static constexpr int kCards = 52;
  // Positions: 0 the stock, 1 the waste, 2 + i pyramid cell i.
  static constexpr int kStock = 0;
  static constexpr int kWaste = 1;
  // After idle and the deal (CCardSolitaire).
  enum State { kRemove = 2, kDraw = 3, kTurnOver = 4 };
  static constexpr int kDealLength = 43;
  static constexpr int kRemoveLength = 20;
  static constexpr int kDrawLength = 10;

  struct Board {
    std::vector<int> stock;  // top last
    std::vector<int> waste;  // top last
    int cell[kCells] = {};   // -1 empty; 0 the apex, row by row
    int turnOvers = 1;
    bool operator==(const Board&) const = default;
  };

  explicit CMiniGamePyramid(CAllMiniGame* holder);

  // The position under (x, y) a click may act on, -1 for none.
  int HitTest(int x, int y) const;
  void Position(int index, int* x, int* y) const;
  // Cell i is uncovered: bottom row, or both cells below it empty.
  bool Free(int cell) const;
  static int Row(int cell);
  // The card at a position (-1 for none; the waste's top).
  int CardAt(int index) const;

  Board& GetBoard() { return board_; }
  const Board& GetBoard() const { return board_; }
  int GetDrawnCard() const { return drawn_; }

 private:
  // The game's part of the frame loop (CCardSolitaire), each with the
  // helpers it uses.
  int Deal() override;
  int Hover(int x, int y) const override;
  bool Accepted(int hit) const;
  void TakeStock() override;
  void Choose(int index) override;
  void StartRemoval(int a, int b);
  void EndStep() override;
  bool CanMove() const override;
  void ForgetMove() override { removing_[0] = removing_[1] = -1; }
  void DrawWhole(int percent) const override;
  void DrawFrame(bool full) const override;
  bool Removing(int index) const { return index >= 0 && (removing_[0] == index || removing_[1] == index); }
  void DrawStock(int percent) const;
  void DrawWaste(int percent) const;
  void DrawCells(int percent) const;

  Board board_;
  int removing_[2] = {-1, -1};
  int drawn_ = cardgame::kNoCard;
};
