/*
 * Runs the picture book grid. The constructor reads the grid's layout keys and finds one appear
 * variable for every 30 items. Init takes a snapshot of those variables' bits and measures the
 * seat picture. Each frame, Calcu hit-tests the mouse against the grid and Print blits the cells
 * of the items that have appeared. Clicking an appeared item stores its number plus one in the
 * return variable and restarts the back script, which shows the item's page until a mouse click
 * runs ReturnToGrid. The script function only sets a bit in a variable, so the grid shows a new
 * item only after the next Init reads the values again.
 */
#include "mode/selectzukan.h"

#include <algorithm>
#include <string>

#include "mode/screensetvars.h"
#include "modebase/picturekeys.h"
#include "services/backscriptservices.h"
#include "services/floatingservices.h"
#include "services/modeflowservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "mode/modekeys.h"
#include "widget/animepart.h"
#include "widget/backbutton.h"

namespace {

// "図鑑見たフラグ", "図鑑番号"

}  // namespace

CCommonSelectZukan::CCommonSelectZukan(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(16);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadBgmSetup();
  LoadBackButtonSetup();
  LoadFadeSetup();
  // Leaving for the extras menu takes the special exit.
  fade_.specialMode = modenumber::kOmake;
  fade_.special.createScreen = 1;
  // A book opened without being told where to return goes back to the
  // extras menu, never to a mode that does not exist.
  parameter_ = modenumber::kOmake;

  GetSetupString(&seatName_, picturekeys::kZukanSeat.key);
  GetSetupInt(&printX_, "zukanPrintX");
  GetSetupInt(&printY_, "zukanPrintY");
  GetSetupInt(&sizeX_, "zukanSizeX");
  GetSetupInt(&sizeY_, "zukanSizeY");
  // Sizes, pitches and the row length divide: below 1 they count as 1.
  sizeX_ = std::clamp(sizeX_, 1, kMaxCoordinate);
  sizeY_ = std::clamp(sizeY_, 1, kMaxCoordinate);
  // The pitch defaults to the cell size, so without zukanNextX/Y the cells sit edge to edge. It is
  // taken after the size is clamped, so even the default is at least 1.
  nextX_ = sizeX_;
  nextY_ = sizeY_;
  GetSetupInt(&nextX_, "zukanNextX");
  GetSetupInt(&nextY_, "zukanNextY");
  nextX_ = std::clamp(nextX_, 1, kMaxCoordinate);
  nextY_ = std::clamp(nextY_, 1, kMaxCoordinate);
  GetSetupInt(&numberX_, "zukanNumberX");
  GetSetupInt(&numberY_, "zukanNumberY");
  // A row holds at least one column because Print and HitTest divide by numberX_ and take its
  // remainder. numberY_ may be 0: HitTest then finds nothing, while Print still places items using
  // numberX_ alone.
  numberX_ = std::clamp(numberX_, 1, kMaxItems);
  numberY_ = std::clamp(numberY_, 0, kMaxItems);
  GetSetupInt(&number_, "zukanNumber");
  // With 0 items no appear variable is made and Function rejects every item.
  number_ = std::clamp(number_, 0, kMaxItems);
  HoldCoordinates({&printX_, &printY_});

  // Ceiling division, e.g. 31 items need (31 + 29) / 30 = 2 variables, 30 items need 1 and 0 items
  // need none.
  const int vars = (number_ + kItemsPerVar - 1) / kItemsPerVar;
  // -1 marks a slot with no variable; Function and Init skip such slots.
  appearVars_.assign(static_cast<size_t>(vars), -1);
  appearValues_.assign(static_cast<size_t>(vars), 0);
  // Each numbered key falls back to the one before it, the first to the
  // unnumbered key, and that to the screen's default variable.
  const char* name = nullptr;
  GetSetupString(&name, screensetvars::kZukanAppear);
  // -2 means the default has not been looked up yet. It is kept apart from -1, which appearVars_
  // uses for no variable.
  int defaultAppear = -2;  // looked up (and told) once
  for (int k = 1; k <= vars; ++k) {
    GetSetupString(&name, Numbered(screensetvars::kZukanAppear, k).c_str());
    // name is null here only when neither the unnumbered key nor any earlier numbered key was set.
    if (!name) {
      if (defaultAppear == -2)
        defaultAppear = DefaultVarNumber(screensetvars::kZukanAppear, screensetvars::kZukanAppearDefault);
      appearVars_[static_cast<size_t>(k - 1)] = defaultAppear;
    } else if (game_) {
      appearVars_[static_cast<size_t>(k - 1)] = game_.variables->GetVarNumber(name);
    }
  }
  const char* returnName = nullptr;
  // The return variable follows the same rule: its own key, else the screen's default variable.
  if (!GetSetupString(&returnName, screensetvars::kZukanReturn))
    returnVar_ = DefaultVarNumber(screensetvars::kZukanReturn, screensetvars::kZukanReturnDefault);
  else if (game_)
    returnVar_ = game_.variables->GetVarNumber(returnName);
  cursor_ = std::make_unique<CAnimePart>("zukanCursor", GetSetupList(), 1);
  seat_ = std::make_unique<CPicture>();

  // The script function's name defaults to "zukanon" and can be changed by "functionName". It is
  // registered under this mode's number, so script calls reach Function.
  const char* function = "zukanon";
  GetSetupString(&function, "functionName");
  if (game_) game_.modeFlow->RegistSystemFunction(kModeNumber, function, 0);
}

CCommonSelectZukan::~CCommonSelectZukan() { Release(); }

void CCommonSelectZukan::Release() {
  cursor_.reset();
  seat_.reset();
}

// args[0] is the 1-based item. Item 31 goes to variable index (31 - 1) / 30 = 1, bit (31 - 1) % 30
// = 0. The bit is ORed into the variable's current value, so setting it again changes nothing.
// appearValues_ is not updated until the next Init.
int CCommonSelectZukan::Function(int, int count, const int* args) {
  if (!args || count < 1 || !game_) return 0;
  const int n = args[0];
  // Only items 1..zukanNumber exist.
  if (n < 1 || n > number_) return 0;
  const int w = (n - 1) / kItemsPerVar;
  const int var = appearVars_[static_cast<size_t>(w)];
  if (var < 0) return 0;
  const uint32_t bits = static_cast<uint32_t>(game_.variables->GetVar(var)) | (1u << ((n - 1) % kItemsPerVar));
  game_.variables->SetVar(var, static_cast<int>(bits));
  return 0;
}

// Zeroes the return variable on entry. Chosen items are stored from 1, so 0 never names an item.
void CCommonSelectZukan::BeforeInit() {
  chosen_ = -1;
  if (game_) {
    if (returnVar_ >= 0) game_.variables->SetVar(returnVar_, 0);
    game_.backScript->ResetBackScript();
  }
}

int CCommonSelectZukan::Init() {
  // The seat is loaded again from the "sys\\" folder on every entry.
  if (seat_ && seatName_) seat_->LoadDWQ(("sys\\" + std::string(seatName_)).c_str());
  // A missing or narrow seat has no columns: its items draw nothing.
  seatColumns_ = seat_ ? seat_->GetWidth() / sizeX_ : 0;
  seatRows_ = seat_ ? seat_->GetHeight() / sizeY_ : 0;
  // The snapshot that HasAppeared reads until the next entry.
  for (size_t w = 0; w < appearVars_.size(); ++w)
    appearValues_[w] = appearVars_[w] >= 0 && game_ ? game_.variables->GetVar(appearVars_[w]) : 0;
  pageButtons_.ReloadBackPicture();
  pageButtons_.SetBackPos();
  if (pageButtons_.Back()) pageButtons_.Back()->Init();
  if (cursor_) cursor_->Init();
  // Clearing the hover lets the cursor animation restart on the first item the mouse reaches.
  hovered_ = prevHovered_ = -1;
  return -1;
}

bool CCommonSelectZukan::HasAppeared(int i) const {
  if (i < 0 || i >= number_) return false;
  // Item 35 reads value index 35 / 30 = 1, bit 35 % 30 = 5.
  return (static_cast<uint32_t>(appearValues_[static_cast<size_t>(i / kItemsPerVar)]) >> (i % kItemsPerVar)) & 1u;
}

int CCommonSelectZukan::HitTest(int x, int y) const {
  // Differences are taken in 64 bits, so extreme mouse or print coordinates cannot wrap.
  const int64_t dx = static_cast<int64_t>(x) - printX_, dy = static_cast<int64_t>(y) - printY_;
  if (dx < 0 || dy < 0) return -1;
  const int64_t column = dx / nextX_, row = dy / nextY_;
  // The gap between cells hits nothing. With printX 10, nextX 20 and sizeX 16: x = 45 gives dx 35,
  // column 1, remainder 15, a hit. x = 47 gives remainder 17, which is at least 16, so it is in
  // the gap.
  if (column >= numberX_ || dx % nextX_ >= sizeX_) return -1;
  if (row >= numberY_ || dy % nextY_ >= sizeY_) return -1;
  // Items are numbered row by row across numberX_ columns. Cells past number_ or not yet appeared
  // are not hits.
  const int64_t item = column + row * numberX_;
  return item < number_ && HasAppeared(static_cast<int>(item)) ? static_cast<int>(item) : -1;
}

// Clears the page state, zeroes the return variable and restarts the back script so that it leaves
// the item's page.
void CCommonSelectZukan::ReturnToGrid() {
  prevHovered_ = -1;
  chosen_ = -1;
  hovered_ = -1;
  if (!game_) return;
  if (returnVar_ >= 0) game_.variables->SetVar(returnVar_, 0);
  game_.backScript->ResetBackScript();
  game_.backScript->CalcuBackScript(1);
}

int CCommonSelectZukan::Calcu() {
  if (chosen_ >= 0) {
    // While a page is shown, a click of any of the three mouse buttons goes back to the grid;
    // nothing else is checked.
    if (mouse_ && (mouse_->GetClick(0) || mouse_->GetClick(1) || mouse_->GetClick(2))) ReturnToGrid();
    return -1;
  }
  // The back button leaves for the mode in parameter_ and sets the flow's return flag.
  if (pageButtons_.Back() && CheckButtonResult2(pageButtons_.Back()->Calcu(input_)) >= 0) {
    if (game_) game_.modeFlow->SetReturnFlag();
    return ExitToMode(parameter_);
  }
  platform::Point p{};
  if (mouse_) mouse_->GetPos(&p);
  hovered_ = HitTest(p.x, p.y);
  // The cursor animation restarts only when the mouse moves onto an item from no item, not when it
  // moves between items.
  if (hovered_ >= 0 && prevHovered_ < 0 && cursor_) cursor_->Init();
  prevHovered_ = hovered_;
  if (hovered_ >= 0 && GetClick(0)) {
    if (pageButtons_.Back()) pageButtons_.Back()->Init();
    chosen_ = hovered_;
    if (game_) {
      // The return variable gets the 1-based item number, which the back script uses to show the
      // page.
      if (returnVar_ >= 0) game_.variables->SetVar(returnVar_, chosen_ + 1);
      game_.floating->RestoreFloatingLayers();
      game_.backScript->ResetBackScript();
      game_.backScript->CalcuBackScript(1);
    }
  }
  return -1;
}

int CCommonSelectZukan::Print() {
  CScreenBuffer::SetFullRedraw(0);
  background_.Print(*this);
  // While a page is shown, only the background draws; the back script draws the page.
  if (chosen_ >= 0) return -1;
  if (seat_ && seatColumns_ > 0) {
    for (int i = 0; i < number_; ++i) {
      if (!HasAppeared(i)) continue;
      const int64_t x = static_cast<int64_t>(i % numberX_) * nextX_ + printX_;
      const int64_t y = static_cast<int64_t>(i / numberX_) * nextY_ + printY_;
      // An item whose top-left corner lies beyond the screen is skipped; an item partly on screen
      // still draws.
      if (x > CScreenBuffer::GetWidth() || y > CScreenBuffer::GetHeight()) continue;
      // The seat cell follows the item index across the seat's own columns, not the grid's. With a
      // 6-column seat, item 7 takes seat cell (1, 1), while a 5-column grid draws it at column 2,
      // row 1.
      const int64_t sx = static_cast<int64_t>(i % seatColumns_) * sizeX_;
      const int64_t sy = static_cast<int64_t>(i / seatColumns_) * sizeY_;
      // Items past the seat's last row have no cell and draw nothing.
      if (sy >= seat_->GetHeight()) continue;
      seat_->Blt(static_cast<int>(x), static_cast<int>(y), static_cast<int>(sx), static_cast<int>(sy), sizeX_, sizeY_,
                 1);
    }
  }
  if (hovered_ >= 0 && cursor_) {
    const int64_t x = static_cast<int64_t>(hovered_ % numberX_) * nextX_ + printX_;
    const int64_t y = static_cast<int64_t>(hovered_ / numberX_) * nextY_ + printY_;
    // The cursor place is capped at kMaxCoordinate before the narrowing cast.
    cursor_->Print(HoldCoordinate(static_cast<int>(std::min<int64_t>(x, kMaxCoordinate))),
                   HoldCoordinate(static_cast<int>(std::min<int64_t>(y, kMaxCoordinate))));
    cursor_->Calcu(1);
  }
  if (pageButtons_.Back()) pageButtons_.Back()->Print();
  return -1;
}
