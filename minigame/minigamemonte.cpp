/*
 * Monte keeps a 4 x 6 grid of card numbers and a stock of the rest of a 52-card deck. A first
 * click selects a cell, and a second click on a neighbour of equal rank starts kRemove. A stock
 * click closes the gaps (kClose) while any exist, or otherwise refills the empty cells from the
 * stock (kRefill). A close that leaves room and stock chains straight into a refill. EndStep
 * applies each step to the board when its animation ends, and DrawFrame only reads the board and
 * anim_ to place the moving cards.
 */
#include "minigame/minigamemonte.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "minigame/allminigame.h"

using namespace cardgame;

// A change of the hovered cell redraws only the two cells (DrawFrame).
CMiniGameMonte::CMiniGameMonte(CAllMiniGame* holder) : CCardSolitaire(holder, kStock, false) {}

int CMiniGameMonte::Deal() {
  board_ = Board{};
  // 52 cards, so there are no jokers.
  board_.stock = Shuffle(52);
  for (int i = 0; i < kGrid; ++i) {
    board_.cell[i] = board_.stock.back();
    board_.stock.pop_back();
  }
  return kDealLength;
}

void CMiniGameMonte::Position(int index, int* x, int* y) const {
  if (index == kStock) {
    *x = 704;
    *y = 2;
    return;
  }
  *x = 4 + 100 * (index % kCols);
  *y = 2 + 150 * (index / kCols);
}

int CMiniGameMonte::HitTest(int x, int y) const {
  // The stock is tested first, at the same corner that Position gives it.
  if (x - 704 >= 0 && x - 704 < sheet_.cw && y - 2 >= 0 && y - 2 < sheet_.ch) return kStock;
  int ox = x - 4, oy = y - 2;
  // Negative offsets are refused before dividing. Otherwise x = 2 would give ox = -2, and -2 / 100
  // truncates to column 0.
  if (ox < 0 || oy < 0) return -1;
  int col = ox / 100, row = oy / 150;
  if (col >= kCols || row >= kRows) return -1;
  // This refuses the gap between cards. With cw 96, ox = 250 lands in column 2 at offset 50 (a
  // hit), while ox = 398 gives offset 98 (a miss).
  if (ox % 100 >= sheet_.cw || oy % 150 >= sheet_.ch) return -1;
  return row * kCols + col;
}

bool CMiniGameMonte::Neighbours(int a, int b) {
  // Diagonals count. Cells 7 and 14 (rows 1 and 2, columns 1 and 2) are neighbours, but 5 and 6
  // are not, since they lie in columns 5 and 0.
  return a != b && std::abs(a % kCols - b % kCols) <= 1 && std::abs(a / kCols - b / kCols) <= 1;
}

bool CMiniGameMonte::HasGaps() const {
  bool empty = false;
  for (int c : board_.cell) {
    // A card after any empty cell means the cards are not packed to the front.
    if (c < 0) empty = true;
    else if (empty) return true;
  }
  return false;
}

// The last cell being empty means the grid has room. A refill also needs cards in the stock.
bool CMiniGameMonte::CanRefill() const { return board_.cell[kGrid - 1] < 0 && !board_.stock.empty(); }

bool CMiniGameMonte::CanMove() const {
  if (HasGaps() || CanRefill()) return true;
  for (int a = 0; a < kGrid; ++a)
    for (int b = a + 1; b < kGrid; ++b)
      if (board_.cell[a] >= 0 && board_.cell[b] >= 0 && Neighbours(a, b) &&
          Rank(board_.cell[a]) == Rank(board_.cell[b]))
        return true;
  return false;
}

void CMiniGameMonte::StartRefill() {
  // refillFrom_ is the first empty cell. The cells before it stay still in the refill's animation.
  refillFrom_ = 0;
  while (refillFrom_ < kGrid && board_.cell[refillFrom_] >= 0) ++refillFrom_;
  refilled_ = 0;
  // Empty cells are filled in order while the stock lasts. refilled_ counts the cards placed.
  for (int i = refillFrom_; i < kGrid && !board_.stock.empty(); ++i) {
    if (board_.cell[i] >= 0) continue;
    board_.cell[i] = board_.stock.back();
    board_.stock.pop_back();
    ++refilled_;
  }
  state_ = kRefill;
  // Each new card starts one frame after the one before and flies 15 frames. Three cards give 18
  // frames, and the last lands at frame 17.
  anim_.Start(refilled_ + 15);
}

void CMiniGameMonte::EndStep() {
  switch (state_) {
    // The deal goes to idle without the move check.
    case kDeal: ResetIdle(); return;
    case kRemove: {
      board_.cell[pair_[0]] = board_.cell[pair_[1]] = kNoCard;
      bool allEmpty = std::all_of(std::begin(board_.cell), std::end(board_.cell), [](int c) { return c < 0; });
      // The board counts as cleared only when both the grid and the stock are empty.
      if (board_.stock.empty() && allEmpty) {
        Clear();
        return;
      }
      break;
    }
    case kClose: {
      int n = 0;
      for (int i = 0; i < kGrid; ++i)
        if (board_.cell[i] >= 0) board_.cell[n++] = board_.cell[i];
      for (int i = n; i < kGrid; ++i) board_.cell[i] = kNoCard;
      if (CanRefill()) {
        StartRefill();
        // The refill's first frame runs in this frame too.
        anim_.Tick(false);
        return;
      }
      break;
    }
    default: break;
  }
  // Reached after a removal, after a close that leaves nothing to refill, and after a refill.
  FinishStep();
}

int CMiniGameMonte::Hover(int x, int y) const {
  int hit = HitTest(x, y);
  // The stock hovers only when a click on it would act.
  if (hit == kStock && !HasGaps() && !CanRefill()) hit = -1;
  // Empty cells can be neither hovered nor clicked.
  if (hit >= 0 && hit < kGrid && board_.cell[hit] < 0) hit = -1;
  return hit;
}

void CMiniGameMonte::TakeStock() {
  // Using the stock drops the selection.
  selected_ = -1;
  // Gaps are closed first, so a refill only ever starts on a packed grid.
  if (HasGaps()) {
    state_ = kClose;
    anim_.Start(kCloseLength);
  } else {
    StartRefill();
  }
}

void CMiniGameMonte::Choose(int index) {
  if (selected_ < 0) {
    Select(index);
    return;
  }
  // A second click that does not match keeps the first selection and plays the bad sound.
  if (Neighbours(selected_, index) && Rank(board_.cell[selected_]) == Rank(board_.cell[index])) {
    holder_->RequestGoodSound();
    pair_[0] = selected_;
    pair_[1] = index;
    state_ = kRemove;
    anim_.Start(kRemoveLength);
  } else {
    holder_->RequestBadSound();
  }
}

void CMiniGameMonte::DrawCell(int index, int percent) const {
  if (board_.cell[index] < 0) return;
  int x = 0, y = 0;
  Position(index, &x, &y);
  // Sheet::Draw adds 56 to the overlay, so this draws the kSelect mark on the selected cell.
  int overlay = index == selected_ ? kSelect - kHover : 0;
  sheet_.Draw(board_.cell[index], x, y, percent, percent == 100 && index == hover_, overlay);
}

void CMiniGameMonte::DrawWhole(int percent) const {
  int x = 0, y = 0;
  Position(kStock, &x, &y);
  sheet_.Draw(board_.stock.empty() ? kEmpty : kBack, x, y, percent);
  for (int i = 0; i < kGrid; ++i) DrawCell(i, percent);
}

void CMiniGameMonte::DrawFrame(bool full) const {
  CPicture* background = picture_[0];
  int sx = 0, sy = 0, x = 0, y = 0;
  Position(kStock, &sx, &sy);
  sheet_.Draw(board_.stock.empty() ? kEmpty : kBack, sx, sy, 100, state_ == kIdle && hover_ == kStock);
  // len is at least 1, so the divisions below never divide by zero.
  int c = anim_.counter, len = std::max(anim_.length, 1);
  switch (state_) {
    case kIdle:
      if (full) {
        for (int i = 0; i < kGrid; ++i) DrawCell(i, 100);
      } else if (hover_ != prevHover_) {
        for (int i : {prevHover_, hover_}) {
          // Skips -1 and the stock (52), which is drawn above on every frame.
          if (i < 0 || i >= kGrid) continue;
          Position(i, &x, &y);
          RestoreRect(background, x, y, sheet_.cw, sheet_.ch);
          DrawCell(i, 100);
        }
      }
      break;
    case kDeal: {
      // With 39 frames, n = 15: card k leaves the stock at frame k and lands 15 frames later.
      int n = len < 25 ? 1 : len - 24;
      for (int k = 0; k < kGrid; ++k) {
        if (board_.cell[k] < 0) continue;
        int d = std::clamp(c - k, 0, n);
        Position(k, &x, &y);
        sheet_.Draw(board_.cell[k], sx + (x - sx) * d / n, sy + (y - sy) * d / n);
      }
      break;
    }
    case kRemove: {
      // The removed pair fades: at frame 10 of 20 it is drawn at 50. The min with 99 keeps it
      // blended.
      int a = std::max((len - c) * 100 / len, 1);
      for (int i = 0; i < kGrid; ++i)
        DrawCell(i, i == pair_[0] || i == pair_[1] ? std::min(a, 99) : 100);
      break;
    }
    case kClose: {
      int target = 0;
      for (int i = 0; i < kGrid; ++i) {
        if (board_.cell[i] < 0) continue;
        int tx = 0, ty = 0;
        Position(i, &x, &y);
        // target counts the cards already passed, so each card slides toward the cell it will hold
        // after packing.
        Position(target++, &tx, &ty);
        sheet_.Draw(board_.cell[i], x + (tx - x) * c / len, y + (ty - y) * c / len);
      }
      break;
    }
    case kRefill: {
      // n = 15, the flight length set by StartRefill.
      int n = std::max(len - refilled_, 1);
      for (int i = 0; i < kGrid; ++i) {
        if (board_.cell[i] < 0) continue;
        Position(i, &x, &y);
        if (i < refillFrom_) {
          sheet_.Draw(board_.cell[i], x, y);
          continue;
        }
        // Card i starts i - refillFrom_ frames after the first new card.
        int d = std::clamp(c - (i - refillFrom_), 0, n);
        sheet_.Draw(board_.cell[i], sx + (x - sx) * d / n, sy + (y - sy) * d / n);
      }
      break;
    }
    default: break;
  }
}
