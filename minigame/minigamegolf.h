// CMiniGameGolf (type 7): play the last card of seven columns onto the
// foundation one rank up or down (king and ace follow each other, jokers
// are wild); the stock turns a new foundation card. The rules run on the
// board below; Print only reads it.
#pragma once

#include <vector>

#include "minigame/cardgame.h"
#include "minigame/cardsolitaire.h"

class CMiniGameGolf : public CCardSolitaire {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kPlaces = 5;
  static constexpr int kCards = 54;
  // Positions: 0 the stock, 1 the foundation, 2 + 5 column + place a cell.
  static constexpr int kStock = 0;
  static constexpr int kFoundation = 1;
  // After idle and the deal (CCardSolitaire).
  enum State { kMove = 2, kDraw = 3 };
  static constexpr int kDealLength = 50;
  static constexpr int kMoveLength = 20;
  static constexpr int kDrawLength = 10;

  struct Board {
    std::vector<int> stock;       // top last
    std::vector<int> foundation;  // the foundation card last, earlier ones below
    int column[kColumns][kPlaces] = {};
    int height[kColumns] = {};
    bool operator==(const Board&) const = default;
  };

  explicit CMiniGameGolf(CAllMiniGame* holder);

  // Whether `card` may go onto the foundation card `top` (-1: none).
  static bool Playable(int card, int top);
  // The position under (x, y) a click acts on, -1 for none.
  int HitTest(int x, int y) const;
  void Position(int index, int* x, int* y) const;

  Board& GetBoard() { return board_; }
  const Board& GetBoard() const { return board_; }
  int GetDrawnCard() const { return drawn_; }
  int FoundationCard() const { return board_.foundation.empty() ? cardgame::kNoCard : board_.foundation.back(); }

 private:
  // The game's part of the frame loop (CCardSolitaire), each with the
  // helpers it uses.
  int Deal() override;
  int Hover(int x, int y) const override { return HitTest(x, y); }
  void TakeStock() override;
  // Golf selects nothing: a playable card moves at once.
  void Choose(int index) override;
  void EndStep() override;
  bool AllColumnsEmpty() const;
  bool CanMove() const override;
  int LastCard(int column) const;
  void ForgetMove() override { moving_ = -1; }
  void DrawWhole(int percent) const override { DrawBoard(-1, percent); }
  void DrawFrame(bool full) const override;
  void DrawBoard(int skipIndex, int percent) const;

  Board board_;
  int moving_ = -1;
  int drawn_ = cardgame::kNoCard;
};
