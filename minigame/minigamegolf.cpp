/*
 * Golf keeps its cards in Board. Deal shuffles the cards, turns one onto the foundation and lays
 * the rest out column by column. HitTest offers only the stock and a column's last card that
 * Playable allows on the foundation card. Choose starts a move and TakeStock a draw, and EndStep
 * moves that card onto the foundation before FinishStep looks for a move left. Position maps each
 * position number onto the SevenColumns layout, and both hit testing and every drawing path use
 * it.
 */
#include "minigame/minigamegolf.h"

#include <algorithm>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "minigame/allminigame.h"
#include "platform/clamp.h"

using namespace cardgame;

CMiniGameGolf::CMiniGameGolf(CAllMiniGame* holder) : CCardSolitaire(holder, kStock, true) {}

int CMiniGameGolf::Deal() {
  board_ = Board{};
  // Shuffle puts the top of the deck last, so back and pop_back deal from the top.
  board_.stock = Shuffle(kCards);
  board_.foundation.push_back(board_.stock.back());
  board_.stock.pop_back();
  for (int i = 0; i < kColumns * kPlaces; ++i) {
    // Columns fill one after another: i = 7 goes to column 1, place 2.
    board_.column[i / kPlaces][i % kPlaces] = board_.stock.back();
    board_.stock.pop_back();
  }
  for (int& h : board_.height) h = kPlaces;
  drawn_ = kNoCard;
  return kDealLength;
}

void CMiniGameGolf::Position(int index, int* x, int* y) const {
  Layout l = SevenColumns(sheet_.cw, sheet_.ch);
  // The stock and the foundation sit below the five rows, in layout columns 4 and 3, with a
  // 16-pixel gap.
  if (index == kStock || index == kFoundation) {
    *x = (index == kStock ? 4 : 3) * l.pitch + l.margin;
    *y = 4 * l.rowstep + sheet_.ch + 16;
    return;
  }
  // Index 2 + 5 * column + place. For example, index 14 gives cell 12, which is column 2, place 2.
  int cell = index - 2;
  *x = l.pitch * (cell / kPlaces) + l.margin;
  *y = l.rowstep * (cell % kPlaces) + 8;
}

bool CMiniGameGolf::Playable(int card, int top) {
  if (card < 0 || card >= kCards) return false;
  // A joker on either side, or an empty foundation, always plays.
  if (IsJoker(card) || top < 0 || IsJoker(top)) return true;
  // Rank indexes one apart, counted round the thirteen ranks so that king
  // and ace follow each other; suits do not matter.
  int d = (Rank(card) - Rank(top) + 13) % 13;
  // An ace on a king: (0 - 12 + 13) % 13 = 1, so it plays. A king on an ace gives 12, which also
  // plays.
  return d == 1 || d == 12;
}

int CMiniGameGolf::LastCard(int column) const {
  int h = board_.height[column];
  return h > 0 ? board_.column[column][h - 1] : kNoCard;
}

bool CMiniGameGolf::AllColumnsEmpty() const {
  for (int h : board_.height)
    if (h > 0) return false;
  return true;
}

int CMiniGameGolf::HitTest(int x, int y) const {
  int px = 0, py = 0;
  Position(kStock, &px, &py);
  // The stock is hit only while it holds cards, so TakeStock always has a card to take.
  if (!board_.stock.empty() && Inside(x, y, px, py, sheet_.cw, sheet_.ch)) return kStock;
  for (int j = 0; j < kColumns; ++j) {
    int h = board_.height[j];
    if (h == 0) continue;
    // Only the last card of each column is tested. The index is that card's cell.
    int index = 2 + j * kPlaces + h - 1;
    Position(index, &px, &py);
    // A last card that cannot play is not returned, so it never shows the hover frame and cannot
    // be clicked.
    if (Inside(x, y, px, py, sheet_.cw, sheet_.ch) && Playable(LastCard(j), FoundationCard())) return index;
  }
  return -1;
}

bool CMiniGameGolf::CanMove() const {
  // A stock with cards always leaves a move, because drawing is one.
  if (!board_.stock.empty()) return true;
  for (int j = 0; j < kColumns; ++j)
    if (board_.height[j] > 0 && Playable(LastCard(j), FoundationCard())) return true;
  return false;
}

void CMiniGameGolf::EndStep() {
  if (state_ == kMove) {
    int cell = moving_ - 2;
    int j = cell / kPlaces;
    board_.foundation.push_back(board_.column[j][cell % kPlaces]);
    // The cell is emptied and the height is lowered, so LastCard and HitTest move up to the card
    // above.
    board_.column[j][cell % kPlaces] = kNoCard;
    --board_.height[j];
    // The board is cleared once the columns are empty, even if the stock still holds cards.
    if (AllColumnsEmpty()) {
      Clear();
      return;
    }
  } else if (state_ == kDraw) {
    board_.foundation.push_back(drawn_);
    drawn_ = kNoCard;
  }
  // After the deal the game goes to idle without the move check. After a move or a draw,
  // FinishStep looks for a move left.
  FinishStep(state_ != kDeal);
}

void CMiniGameGolf::TakeStock() {
  drawn_ = board_.stock.back();
  board_.stock.pop_back();
  state_ = kDraw;
  anim_.Start(kDrawLength);
}

void CMiniGameGolf::Choose(int index) {
  moving_ = index;
  state_ = kMove;
  anim_.Start(kMoveLength);
}

void CMiniGameGolf::DrawBoard(int skipIndex, int percent) const {
  int x = 0, y = 0;
  Position(kStock, &x, &y);
  // The hover frame is drawn only at full opacity, so the 60-percent game-over board shows none.
  sheet_.Draw(board_.stock.empty() ? kEmpty : kBack, x, y, percent, percent == 100 && hover_ == kStock);
  Position(kFoundation, &x, &y);
  sheet_.Draw(board_.foundation.empty() ? kEmpty : board_.foundation.back(), x, y, percent);
  for (int j = 0; j < kColumns; ++j)
    for (int k = 0; k < board_.height[j]; ++k) {
      int index = 2 + j * kPlaces + k;
      if (index == skipIndex) continue;
      Position(index, &x, &y);
      sheet_.Draw(board_.column[j][k], x, y, percent, percent == 100 && hover_ == index);
    }
}

void CMiniGameGolf::DrawFrame(bool full) const {
  int sx = 0, sy = 0, fx = 0, fy = 0, x = 0, y = 0;
  Position(kStock, &sx, &sy);
  Position(kFoundation, &fx, &fy);
  switch (state_) {
    case kIdle:
      // In idle only a full redraw draws. A hover change forces one, because Golf sets
      // redrawOnHover.
      if (full) DrawBoard(-1, 100);
      break;
    case kDeal: {
      sheet_.Draw(board_.stock.empty() ? kEmpty : kBack, sx, sy);
      sheet_.Draw(FoundationCard(), fx, fy);
      // Each card starts one frame after the one before and flies for n frames. With 50 frames and
      // 35 cells n is 15, so card 34 lands at frame 49.
      int n = std::max(anim_.length - kColumns * kPlaces, 1);
      for (int i = 0; i < kColumns * kPlaces; ++i) {
        int d = anim_.counter - i;
        if (d < 0) continue;
        int j = i / kPlaces, k = i % kPlaces;
        if (k >= board_.height[j]) continue;
        Position(2 + i, &x, &y);
        int m = std::min(d, n);
        sheet_.Draw(board_.column[j][k], sx + (x - sx) * m / n, sy + (y - sy) * m / n);
      }
      break;
    }
    case kMove: {
      DrawBoard(moving_, 100);
      int cell = moving_ - 2;
      Position(moving_, &x, &y);
      int c = anim_.counter, len = anim_.length;
      // Opacity goes from 100 down toward 50. With 20 frames, frame 10 gives 75. The clamp to
      // 1..99 keeps it on Draw's blended path.
      int a = platform::ClampInt((len - c) * 50 / len + 50, 1, 99);
      // The card still sits in its cell until EndStep. DrawBoard skipped that cell, so the card is
      // drawn only here, moving toward the foundation.
      sheet_.Draw(board_.column[cell / kPlaces][cell % kPlaces], x + (fx - x) * c / len, y + (fy - y) * c / len, a);
      break;
    }
    case kDraw: {
      int len = anim_.length;
      int c = platform::ClampInt(anim_.counter, 0, len);
      sheet_.Draw(board_.stock.empty() ? kEmpty : kBack, sx, sy);
      sheet_.Draw(FoundationCard(), fx, fy);
      // The drawn card grows from 30 to 100 opacity. At frame 5 of 10 it is 5 * 70 / 10 + 30 = 65,
      // halfway to the foundation.
      sheet_.Draw(drawn_, sx + (fx - sx) * c / len, sy + (fy - sy) * c / len, std::min(c * 70 / len + 30, 100));
      for (int j = 0; j < kColumns; ++j)
        for (int k = 0; k < board_.height[j]; ++k) {
          Position(2 + j * kPlaces + k, &x, &y);
          sheet_.Draw(board_.column[j][k], x, y);
        }
      break;
    }
    default: break;
  }
}
