/*
 * Pyramid numbers its cells row by row, with row r holding r + 1 cells. The stock and the waste
 * sit at the top left. A cell is free when both cells of the next row that cover it are empty. A
 * free card or the waste top is paired with another whose rank indexes sum to 11, or removed alone
 * at rank index 12, over kRemove. The stock draws one card to the waste (kDraw). Once it is empty,
 * it turns the waste back over while board_.turnOvers is above zero (kTurnOver). HitTest, Accepted
 * and Hover filter clicks, EndStep commits each step, and the Draw functions only read the board
 * and anim_.
 */
#include "minigame/minigamepyramid.h"

#include <algorithm>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "minigame/allminigame.h"
#include "platform/clamp.h"

using namespace cardgame;

CMiniGamePyramid::CMiniGamePyramid(CAllMiniGame* holder) : CCardSolitaire(holder, kStock, true) {}

int CMiniGamePyramid::Deal() {
  board_ = Board{};
  board_.stock = Shuffle(kCards);
  for (int i = 0; i < kCells; ++i) {
    board_.cell[i] = board_.stock.back();
    board_.stock.pop_back();
  }
  drawn_ = kNoCard;
  return kDealLength;
}

int CMiniGamePyramid::Row(int cell) {
  int r = 0;
  while (cell > r) cell -= ++r;
  return r;
}

void CMiniGamePyramid::Position(int index, int* x, int* y) const {
  Layout l = SevenColumns(sheet_.cw, sheet_.ch);
  if (index == kStock || index == kWaste) {
    *x = l.margin + (index == kWaste ? l.pitch : 0);
    *y = 8;
    return;
  }
  int cell = index - 2;
  int r = Row(cell);
  // k is the place within the row: cell 4 in row 2 gives 4 - 3 = 1. Each row moves half a pitch
  // left, which centres the triangle.
  int k = cell - r * (r + 1) / 2;
  *x = (k + 3) * l.pitch + l.margin - (l.pitch * r) / 2;
  *y = 8 + l.rowstep * r;
}

bool CMiniGamePyramid::Free(int cell) const {
  int r = Row(cell);
  // The last row has nothing covering it.
  if (r == kRows - 1) return true;
  // The cards covering a cell in row r are cell + r + 1 and cell + r + 2. For example, cell 1 is
  // covered by cells 3 and 4.
  return board_.cell[cell + r + 1] < 0 && board_.cell[cell + r + 2] < 0;
}

int CMiniGamePyramid::CardAt(int index) const {
  if (index == kStock) return board_.stock.empty() ? kNoCard : board_.stock.back();
  if (index == kWaste) return board_.waste.empty() ? kNoCard : board_.waste.back();
  if (index >= 2 && index < 2 + kCells) return board_.cell[index - 2];
  return kNoCard;
}

int CMiniGamePyramid::HitTest(int x, int y) const {
  int px = 0, py = 0;
  Position(kStock, &px, &py);
  // The stock can be clicked while it has cards, or while the waste could still be turned over.
  bool stockLive = !board_.stock.empty() || (!board_.waste.empty() && board_.turnOvers > 0);
  if (stockLive && Inside(x, y, px, py, sheet_.cw, sheet_.ch)) return kStock;
  Position(kWaste, &px, &py);
  if (!board_.waste.empty() && Inside(x, y, px, py, sheet_.cw, sheet_.ch)) return kWaste;
  // Cells are scanned from the last, so a card in a lower row, drawn on top, wins where cards
  // overlap.
  for (int i = kCells - 1; i >= 0; --i) {
    if (board_.cell[i] < 0 || !Free(i)) continue;
    Position(2 + i, &px, &py);
    if (Inside(x, y, px, py, sheet_.cw, sheet_.ch)) return 2 + i;
  }
  return -1;
}

bool CMiniGamePyramid::Accepted(int hit) const {
  // The stock refuses clicks while a card is selected, so a draw never meets a selection.
  if (hit == kStock) return (!board_.stock.empty() || board_.turnOvers > 0) && selected_ < 0;
  if (hit == kWaste) return !board_.waste.empty();
  return hit >= 2 && board_.cell[hit - 2] >= 0 && Free(hit - 2);
}

int CMiniGamePyramid::Hover(int x, int y) const {
  int hit = HitTest(x, y);
  return Accepted(hit) ? hit : -1;
}

bool CMiniGamePyramid::CanMove() const {
  if (!board_.stock.empty() || (board_.turnOvers > 0 && !board_.waste.empty())) return true;
  std::vector<int> values;
  // The values are rank index + 1, so a pair sums to 13 and a lone 13 is the rank-index-12 card.
  if (!board_.waste.empty()) values.push_back(Rank(board_.waste.back()) + 1);
  for (int i = 0; i < kCells; ++i)
    if (board_.cell[i] >= 0 && Free(i)) values.push_back(Rank(board_.cell[i]) + 1);
  for (size_t a = 0; a < values.size(); ++a) {
    if (values[a] == 13) return true;
    for (size_t b = a + 1; b < values.size(); ++b)
      if (values[a] + values[b] == 13) return true;
  }
  return false;
}

void CMiniGamePyramid::StartRemoval(int a, int b) {
  holder_->RequestGoodSound();
  removing_[0] = a;
  removing_[1] = b;
  state_ = kRemove;
  anim_.Start(kRemoveLength);
}

void CMiniGamePyramid::EndStep() {
  switch (state_) {
    case kRemove: {
      for (int index : removing_) {
        // The -1 of a lone removal matches neither branch and is skipped.
        if (index == kWaste && !board_.waste.empty()) board_.waste.pop_back();
        else if (index >= 2) board_.cell[index - 2] = kNoCard;
      }
      removing_[0] = removing_[1] = -1;
      selected_ = -1;
      // The board is cleared once every cell is empty, whatever the stock and the waste still
      // hold.
      if (std::all_of(std::begin(board_.cell), std::end(board_.cell), [](int c) { return c < 0; })) {
        Clear();
        return;
      }
      break;
    }
    case kDraw:
      board_.waste.push_back(drawn_);
      drawn_ = kNoCard;
      break;
    case kTurnOver:
      // Reversed, so the waste's first card ends up last and is the next one drawn.
      board_.stock.assign(board_.waste.rbegin(), board_.waste.rend());
      board_.waste.clear();
      --board_.turnOvers;
      // A turn-over, like the deal, goes to idle without the move check.
      ResetIdle();
      return;
    default:  // the deal
      ResetIdle();
      return;
  }
  FinishStep();
}

void CMiniGamePyramid::TakeStock() {
  if (board_.stock.empty()) {
    state_ = kTurnOver;
    // The length grows with the waste, because each card starts its flight one frame apart.
    anim_.Start(static_cast<int>(board_.waste.size()) + 10);
    return;
  }
  drawn_ = board_.stock.back();
  board_.stock.pop_back();
  state_ = kDraw;
  anim_.Start(kDrawLength);
}

void CMiniGamePyramid::Choose(int index) {
  int card = CardAt(index);
  if (selected_ < 0) {
    // A rank-index-12 card goes at once, without a partner.
    if (Rank(card) == 12) StartRemoval(index, -1);
    else Select(index);
    return;
  }
  // Rank indexes summing to 11 pair, for example 0 and 11. The base class has already handled a
  // click on the selected card itself.
  if (Rank(card) + Rank(CardAt(selected_)) == 11) StartRemoval(selected_, index);
  else holder_->RequestBadSound();
}

void CMiniGamePyramid::DrawStock(int percent) const {
  int x = 0, y = 0;
  Position(kStock, &x, &y);
  bool hover = percent == 100 && hover_ == kStock;
  // An empty stock shows the kUsedUp mark once no turn-overs are left.
  if (!board_.stock.empty()) sheet_.Draw(kBack, x, y, percent, hover);
  else sheet_.Draw(kEmpty, x, y, percent, hover, board_.turnOvers > 0 ? 0 : kUsedUp - kHover);
}

void CMiniGamePyramid::DrawWaste(int percent) const {
  int x = 0, y = 0;
  Position(kWaste, &x, &y);
  size_t n = board_.waste.size();
  bool top = state_ == kRemove && Removing(kWaste);
  // A waste card being removed fades over the card below it.
  int shown = top ? (n > 1 ? board_.waste[n - 2] : kEmpty) : (n > 0 ? board_.waste.back() : kEmpty);
  bool idle = state_ == kIdle && percent == 100;
  sheet_.Draw(shown, x, y, percent, idle && hover_ == kWaste, idle && selected_ == kWaste ? kSelect - kHover : 0);
  if (top) {
    // Fades the removed waste card from about 100 down to 1 as the counter runs.
    int a = platform::ClampInt((anim_.length - anim_.counter) * 100 / anim_.length, 1, 99);
    sheet_.Draw(board_.waste.back(), x, y, a);
  }
}

void CMiniGamePyramid::DrawCells(int percent) const {
  int x = 0, y = 0;
  // Computed once per call. Only the cells being removed use it.
  int a = platform::ClampInt((anim_.length - anim_.counter) * 100 / anim_.length, 1, 99);
  for (int i = 0; i < kCells; ++i) {
    if (board_.cell[i] < 0) continue;
    Position(2 + i, &x, &y);
    if (state_ == kRemove && Removing(2 + i)) {
      sheet_.Draw(board_.cell[i], x, y, a);
      continue;
    }
    bool idle = state_ == kIdle && percent == 100;
    sheet_.Draw(board_.cell[i], x, y, percent, idle && hover_ == 2 + i, idle && selected_ == 2 + i ? kSelect - kHover : 0);
  }
}

void CMiniGamePyramid::DrawWhole(int percent) const {
  DrawStock(percent);
  DrawWaste(percent);
  DrawCells(percent);
}

void CMiniGamePyramid::DrawFrame(bool full) const {
  int sx = 0, sy = 0, wx = 0, wy = 0, x = 0, y = 0;
  Position(kStock, &sx, &sy);
  Position(kWaste, &wx, &wy);
  switch (state_) {
    case kIdle:
    case kRemove:
      // These states draw only on a full redraw. Print forces one on every frame outside idle, so
      // the removal fades each frame.
      if (!full) break;
      DrawStock(100);
      DrawWaste(100);
      DrawCells(100);
      break;
    case kDeal: {
      DrawStock(100);
      sheet_.Draw(kEmpty, wx, wy);
      // Card i leaves the stock at frame i and lands after n frames.
      int n = std::max(anim_.length - kCells, 1);
      for (int i = 0; i < kCells; ++i) {
        int d = anim_.counter - i;
        if (d < 0 || board_.cell[i] < 0) continue;
        Position(2 + i, &x, &y);
        int m = std::min(d, n);
        sheet_.Draw(board_.cell[i], sx + (x - sx) * m / n, sy + (y - sy) * m / n);
      }
      break;
    }
    case kDraw: {
      int len = anim_.length;
      int c = platform::ClampInt(anim_.counter, 0, len);
      DrawStock(100);
      DrawWaste(100);
      // The drawn card flies to the waste, growing from 30 to 100 opacity.
      sheet_.Draw(drawn_, sx + (wx - sx) * c / len, sy + (wy - sy) * c / len, std::min(c * 70 / len + 30, 100));
      DrawCells(100);
      break;
    }
    case kTurnOver: {
      sheet_.Draw(kBack, sx, sy);
      sheet_.Draw(kEmpty, wx, wy);
      for (size_t p = 0; p < board_.waste.size(); ++p) {
        // Card p is in flight while b runs from 0 to 10, so higher places move first. For example,
        // p = 3 at counter 9 gives b = 2: the card is a fifth of the way to the stock, at opacity
        // 44.
        int b = anim_.counter + static_cast<int>(p) - 10;
        if (b < 0 || b > 10) continue;
        sheet_.Draw(board_.waste[p], wx + (sx - wx) * b / 10, wy + (sy - wy) * b / 10, b * 7 + 30);
      }
      DrawCells(100);
      break;
    }
    default: break;
  }
}
