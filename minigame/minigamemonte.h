// CMiniGameMonte (type 5): remove neighbouring pairs of equal rank from a
// 4 x 6 grid; the stock closes the gaps and refills the empty cells. The
// rules run on the board below; Print only reads it.
#pragma once

#include <vector>

#include "minigame/cardgame.h"
#include "minigame/cardsolitaire.h"

class CMiniGameMonte : public CCardSolitaire {
 public:
  static constexpr int kRows = 4;
  static constexpr int kCols = 6;
  static constexpr int kGrid = kRows * kCols;
  static constexpr int kStock = 52;
  // After idle and the deal (CCardSolitaire).
  enum State { kRemove = 2, kClose = 3, kRefill = 4 };
  static constexpr int kDealLength = 39;
  static constexpr int kRemoveLength = 20;
  static constexpr int kCloseLength = 15;

  struct Board {
    std::vector<int> stock;  // top last
    int cell[kGrid] = {};    // -1 empty
    bool operator==(const Board&) const = default;
  };

  explicit CMiniGameMonte(CAllMiniGame* holder);

  int HitTest(int x, int y) const;
  void Position(int index, int* x, int* y) const;
  static bool Neighbours(int a, int b);
  bool HasGaps() const;
  bool CanRefill() const;

  Board& GetBoard() { return board_; }
  const Board& GetBoard() const { return board_; }

 private:
  // The game's part of the frame loop (CCardSolitaire), each with the
  // helpers it uses.
  int Deal() override;
  int Hover(int x, int y) const override;
  void TakeStock() override;
  void StartRefill();
  void Choose(int index) override;
  void EndStep() override;
  bool CanMove() const override;
  void DrawWhole(int percent) const override;
  void DrawFrame(bool full) const override;
  void DrawCell(int index, int percent) const;

  Board board_;
  int pair_[2] = {-1, -1};
  int refillFrom_ = 0;
  int refilled_ = 0;
};
