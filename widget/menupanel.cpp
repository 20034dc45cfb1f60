/*
 * Lays out a menu as a grid of button cells, with columns across and menus down. CMenuButtonSetup
 * reads the grid size, the per-cell exist and enable flags and one CCommonButtonSetup per cell
 * from a name list. CMenuButtonPanel builds one CCommonButton per cell from those setups and works
 * only on the row of the current menu. Cell (column, menu) is column + menu * columns everywhere,
 * so flags, setups and buttons share one index. The panel keeps per-cell overrides that Init
 * applies on top of the setup's flags, and it routes input through either a latched or an open
 * step.
 */
#include "widget/menupanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/clamp.h"
#include "platform/types.h"
#include "setup/setuplist.h"
#include "widget/buttonappear.h"
#include "widget/buttoncode.h"
#include "widget/commonbutton.h"
#include "widget/commonbuttonsetup.h"
#include "widget/members.h"

// --- CMenuButtonSetup ---

CMenuButtonSetup::CMenuButtonSetup(CNameList* list, int defaultBasicNumber)
    : setupList_(std::make_unique<CSetupList>()) {
  setupList_->AttachList(list);
  CSetupList& s = *setupList_;
  basic_ = defaultBasicNumber;
  // basicButtonNumber overrides the caller's default, and negative counts are raised to 0.
  s.GetSetupInt(&basic_, "basicButtonNumber");
  s.GetSetupInt(&extModes_, "extModeNumber");
  basic_ = std::max(basic_, 0);
  extModes_ = std::max(extModes_, 0);
  // A grid that cannot be made is empty: one menu, no columns.
  const auto fits = [](int64_t columns, int64_t menus) {
    return columns <= kMaxColumns && columns * menus <= kMaxCells;
  };
  if (!fits(basic_, int64_t{extModes_} + 1)) basic_ = extModes_ = 0;
  // Each basic column's special mode defaults to -1.
  basicSpecial_.assign(basic_, -1);
  for (int i = 0; i < basic_; ++i) s.GetSetupInt(&basicSpecial_[i], SpecialModeKey(true, i).c_str());
  if (extModes_ > 0) {
    // Once extension menus exist, there is one extension column by default.
    ext_ = 1;
    s.GetSetupInt(&ext_, "extButtonNumber");
    ext_ = std::max(ext_, 0);
    // Checked again with the extension columns added; a failure clears every count, and the resize
    // then empties basicSpecial_.
    if (!fits(int64_t{basic_} + ext_, int64_t{extModes_} + 1)) basic_ = ext_ = extModes_ = 0;
    basicSpecial_.resize(basic_);
    s.GetSetupString(&checkVarName_, "extModeCheckVarName");
    s.GetSetupString(&returnVarName_, "extModeReturnVarName");
    extSpecial_.assign(ext_, -1);
    for (int i = 0; i < ext_; ++i) s.GetSetupInt(&extSpecial_[i], SpecialModeKey(false, i).c_str());
  }
  // Basic columns come first, so extension column j is column basic_ + j.
  columns_ = basic_ + ext_;
  s.GetSetupInt(&animeAdjust_, "menuAnimeAdjustFlag");
  s.GetSetupInt(&firstSizeX_, "menu1Button1SizeX");
  s.GetSetupInt(&firstSizeY_, "menu1Button1SizeY");
  // menuNextY defaults to the first button's height unless the list sets it.
  nextY_ = firstSizeY_;
  s.GetSetupInt(&nextX_, "menuNextX");
  s.GetSetupInt(&nextY_, "menuNextY");
  // Both readers use the final columns_ and extModes_, so they must run after the counts are
  // settled.
  ReadCellFlags();
  ReadCellSetups(list);
}

CMenuButtonSetup::~CMenuButtonSetup() = default;

void CMenuButtonSetup::Release() {
  for (auto& setup : setups_)
    if (setup) setup->Release();
  setups_.clear();
  exist_.clear();
  enable_.clear();
  extSpecial_.clear();
  basicSpecial_.clear();
  setupList_.reset();
}

int CMenuButtonSetup::Cell(int column, int menu) const {
  // menu runs from 0 to extModes_ inclusive, because menu 0 is the basic menu.
  if (column < 0 || column >= columns_ || menu < 0 || menu > extModes_) return -1;
  return column + menu * columns_;
}

// Menu 1 shows the basic columns; every further menu shows what the menu
// before it shows plus, from menu 2 on, the extension columns.
void CMenuButtonSetup::ReadCellFlags() {
  const int cells = columns_ * (extModes_ + 1);
  exist_.assign(cells, 0);
  enable_.assign(cells, 0);
  char key[64];
  for (int m = 0; m <= extModes_; ++m) {
    for (int c = 0; c < columns_; ++c) {
      const int i = c + m * columns_;
      const bool basic = c < basic_;
      int exist = 0;
      // The defaults are as follows: menu index 0 shows the basic columns, and index 1 also turns
      // the extension columns on. Later indexes copy the cell above; for example, basic column 0
      // of index 2 takes index 1's flag. The list key can override any of these.
      if (m == 0)
        exist = basic ? 1 : 0;
      else
        exist = (m == 1 && !basic) ? 1 : exist_[i - columns_];
      std::snprintf(key, sizeof key, "menu%dButton%dExistFlag", m + 1, c + 1);
      setupList_->GetSetupInt(&exist, key);
      // Enable defaults to exist. In a later menu, a shown basic cell instead copies the enable
      // flag of the cell above, so disabling a basic button carries into the menus after it.
      int enable = exist;
      if (m > 0 && exist && basic) enable = enable_[i - columns_];
      std::snprintf(key, sizeof key, "menu%dButton%dEnableFlag", m + 1, c + 1);
      setupList_->GetSetupInt(&enable, key);
      exist_[i] = exist;
      enable_[i] = enable;
    }
  }
}

// "menu%dbutton%d": down menu 1 one step (menuNextX, menuNextY) per
// column; every further menu where the menu before it lies.
void CMenuButtonSetup::ReadCellSetups(CNameList* list) {
  setups_.clear();
  setups_.reserve(static_cast<size_t>(columns_) * (extModes_ + 1));
  char name[64];
  const platform::Point next{nextX_, nextY_};
  const platform::Point same{0, 0};
  for (int m = 0; m <= extModes_; ++m) {
    for (int c = 0; c < columns_; ++c) {
      std::snprintf(name, sizeof name, "menu%dbutton%d", m + 1, c + 1);
      const CCommonButtonSetup* previous = nullptr;
      const platform::Point* delta = nullptr;
      // Later menus inherit the cell above without moving. First-menu columns inherit the column
      // to their left, moved by (menuNextX, menuNextY). Cell (0, 0) starts from the defaults.
      if (m > 0) {
        previous = setups_[c + (m - 1) * columns_].get();
        delta = &same;
      } else if (c > 0) {
        previous = setups_[c - 1].get();
        delta = &next;
      }
      // Cells are pushed in index order, so the previous cell a setup inherits from is always
      // already in setups_.
      setups_.push_back(std::make_unique<CCommonButtonSetup>(list, name, previous, delta));
    }
  }
}

int CMenuButtonSetup::GetExist(int column, int menu) const {
  const int i = Cell(column, menu);
  return i < 0 ? 0 : exist_[i];
}

int CMenuButtonSetup::GetEnable(int column, int menu) const {
  const int i = Cell(column, menu);
  return i < 0 ? 0 : enable_[i];
}

std::string CMenuButtonSetup::SpecialModeKey(bool basic, int i) {
  return std::string(basic ? "basicButtonSpecialMode" : "extButtonSpecialMode") + std::to_string(i + 1);
}

std::string CMenuButtonSetup::PictureKey(int column, int menu) {
  return "menu" + std::to_string(menu + 1) + "button" + std::to_string(column + 1) + "Filename";
}

bool CMenuButtonSetup::NamesPicture(int column, int menu) const {
  const char* name = nullptr;
  // True only when the cell's Filename key exists with non-empty text, and always false after
  // Release.
  return setupList_ && setupList_->GetSetupString(&name, PictureKey(column, menu).c_str()) && name && *name;
}

int CMenuButtonSetup::GetBasicButtonSpecialMode(int i) const {
  return i >= 0 && i < static_cast<int>(basicSpecial_.size()) ? basicSpecial_[i] : 0;
}

int CMenuButtonSetup::GetExtButtonSpecialMode(int i) const {
  return i >= 0 && i < static_cast<int>(extSpecial_.size()) ? extSpecial_[i] : 0;
}

CCommonButtonSetup* CMenuButtonSetup::GetSetup(int column, int menu) const {
  const int i = Cell(column, menu);
  // setups_ is checked by size as well, since Release empties it.
  return i < 0 || i >= static_cast<int>(setups_.size()) ? nullptr : setups_[i].get();
}

// --- CMenuButtonPanel ---

CMenuButtonPanel::CMenuButtonPanel(CMenuButtonSetup* setup, CPicture* backPicture) : setup_(setup) {
  if (setup_) {
    basic_ = setup_->GetBasicButtonNumber();
    ext_ = setup_->GetExtButtonNumber();
    columns_ = setup_->GetColumns();
    extModes_ = setup_->GetExtModeNumber();
    // While this flag is 0, Calcu answers kNothing.
    enable_ = setup_->GetMakeSetupsFlag();
  }
  const int cells = columns_ * (extModes_ + 1);
  buttons_.reserve(cells);
  for (int i = 0; i < cells; ++i) {
    auto button = std::make_unique<CCommonButton>();
    // i % columns_ and i / columns_ invert the cell index: with 4 columns, cell 6 is column 2 of
    // menu 1.
    if (const CCommonButtonSetup* s = setup_->GetSetup(i % columns_, i / columns_)) s->SetToButton(button.get());
    if (backPicture) button->SetBackPicture(backPicture);
    buttons_.push_back(std::move(button));
  }
  // Overrides start at 1, so the setup's flags apply unchanged until SetExist or SetEnable change
  // them.
  existOverride_.assign(cells, 1);
  enableOverride_.assign(cells, 1);
}

CMenuButtonPanel::~CMenuButtonPanel() = default;

void CMenuButtonPanel::Release() {
  existOverride_.clear();
  enableOverride_.clear();
  for (auto& button : buttons_)
    if (button) button->Release();
  buttons_.clear();
  // With columns_ at 0, every loop runs no steps and GetButton returns null.
  columns_ = 0;
}

CCommonButton* CMenuButtonPanel::GetButton(int column, int menu) const {
  if (column < 0 || column >= columns_ || menu < 0 || menu > extModes_) return nullptr;
  const size_t i = static_cast<size_t>(column) + static_cast<size_t>(menu) * columns_;
  return i < buttons_.size() ? buttons_[i].get() : nullptr;
}

// The menu is held to the range 0 to extModes_.
void CMenuButtonPanel::SetMenu(int m) { menu_ = std::clamp(m, 0, extModes_); }

void CMenuButtonPanel::Init() {
  latched_ = 0;
  latchedColumn_ = -1;
  for (int c = 0; c < columns_; ++c) {
    CCommonButton* button = GetButton(c, menu_);
    if (!button) continue;
    const size_t i = static_cast<size_t>(c) + static_cast<size_t>(menu_) * columns_;
    // A cell is shown only when both its setup flag and its override allow it. The latch is also
    // cleared, so input starts fresh.
    button->SetExist(setup_->GetExist(c, menu_) ? existOverride_[i] : 0);
    button->SetEnable(setup_->GetEnable(c, menu_) ? enableOverride_[i] : 0);
    button->Init();
  }
}

int32_t CMenuButtonPanel::Calcu(const CInputStatus* input, int) {
  if (!enable_) return buttoncode::kNothing;
  return CalcuButton(input);
}

void CMenuButtonPanel::ResetMenuAnime() {
  for (int c = 0; c < columns_; ++c)
    if (CCommonButton* button = GetButton(c, menu_)) button->ResetAnime();
}

int32_t CMenuButtonPanel::CalcuButton(const CInputStatus* input) {
  const auto at = [&](int c) { return GetButton(c, menu_); };
  if (latched_) {
    // While latched, only the latched column is stepped, and a decided code gets that column's
    // number.
    int32_t code = widget::LatchedStep(columns_, latchedColumn_, input, at);
    if (GetButtonCodeKind(code) == buttoncode::kDecided) code = SetButtonCodeNumber(code, latchedColumn_);
    return code;
  }
  // The first press or decision latches its column.
  return widget::OpenStep(columns_, input, at, [&](int c, int32_t* code) {
    const int32_t kind = GetButtonCodeKind(*code);
    if (kind == buttoncode::kPressed || kind == buttoncode::kDecided) {
      latched_ = 1;
      latchedColumn_ = c;
      // A press is reported without a number.
      if (kind == buttoncode::kDecided) *code = SetButtonCodeNumber(*code, c);
      return true;
    }
    // All buttons animate in step.
    if ((kind == buttoncode::kEntered || kind == buttoncode::kLeft) && setup_->GetAnimeAdjustFlag())
      ResetMenuAnime();
    return false;
  });
}

void CMenuButtonPanel::Print(int unused) {
  for (int c = 0; c < columns_; ++c) {
    CCommonButton* button = GetButton(c, menu_);
    if (button && button->GetExist()) button->Print(unused);
  }
}

// Clears first, so looks holds only the current menu's shown buttons, in column order.
void CMenuButtonPanel::GetLooks(std::vector<CCommonButton::Look>* looks) {
  looks->clear();
  for (int c = 0; c < columns_; ++c) {
    CCommonButton* button = GetButton(c, menu_);
    if (button && button->GetExist()) looks->push_back(button->GetLook());
  }
}

void CMenuButtonPanel::PrintKept() {
  for (int c = 0; c < columns_; ++c) {
    CCommonButton* button = GetButton(c, menu_);
    if (button && button->GetExist()) button->PrintKept();
  }
}

// The low bit of type turns on a fade by elapsed time, and type / 2 picks the motion. The offsets
// shrink from (dx, dy) at time 0 to nothing at timeMax; for example, with timeMax 10, time 4 and
// dx 50, ox is 30.
void CMenuButtonPanel::PrintAnime(int time, int timeMax, int type, int dx, int dy) {
  // A timeMax below 1 is treated as 1, so the divisions never divide by zero.
  const int64_t t = std::max(timeMax, 1);
  int percent = 100;
  if (type & 1) percent = static_cast<int>(std::clamp<int64_t>(int64_t{time} * 100 / t, 0, 100));
  const int64_t left = t - time;
  const int ox = platform::ClampInt(left * dx / t), oy = platform::ClampInt(left * dy / t);
  const int kind = type / 2;
  if (kind >= 6 && kind <= 11) {
    PrintWipeAnime(time, timeMax, kind - 6);
    return;
  }
  // Kinds outside 0 to 5, and a fade at 0, draw nothing.
  if (kind < 0 || kind > 5 || percent <= 0) return;
  int z = 100;
  if (kind >= 3) {
    const int64_t zoom = int64_t{time} * 100 / t;
    // Zoom kinds draw nothing until some time has passed.
    if (zoom <= 0) return;
    z = static_cast<int>(std::min<int64_t>(zoom, 100));
  }
  // One turn, to five decimals; the offsets are truncated, so this value
  // decides where a flying button stands.
  constexpr double kTurn = 6.28318;
  for (int c = 0; c < columns_; ++c) {
    CCommonButton* button = GetButton(c, menu_);
    if (!button || !button->GetExist()) continue;
    switch (kind) {
      case 0:
        buttonappear::PrintShift(*button, ox, oy, percent);
        break;
      case 1:
      case 2: {
        // Each column flies in from its own direction (turning for kind 2).
        double a = static_cast<double>(c) / columns_ * kTurn;
        if (kind == 2) a += static_cast<double>(time) / t * kTurn;
        // Rotates (ox, oy) by a; adding 0.5 before truncation rounds non-negative results to the
        // nearest whole number.
        const double x = ox * std::cos(a) - oy * std::sin(a) + 0.5;
        const double y = ox * std::sin(a) + oy * std::cos(a) + 0.5;
        buttonappear::PrintShift(*button, platform::ClampInt(static_cast<int64_t>(x)),
                                 platform::ClampInt(static_cast<int64_t>(y)), percent);
        break;
      }
      case 3:
        buttonappear::PrintZoom(*button, z, z, 0, 0, percent);
        break;
      case 4:
        buttonappear::PrintZoom(*button, 100, z, 0, 0, percent);
        break;
      default:
        buttonappear::PrintZoom(*button, z, 100, 0, 0, percent);
        break;
    }
  }
}

void CMenuButtonPanel::PrintWipeAnime(int time, int timeMax, int wipe) {
  if (wipe < 0 || wipe > 5 || columns_ <= 0) return;
  const int64_t t = std::max(timeMax, 1);
  // e is the elapsed share in ten-thousandths. f is the delay between column starts, and span is
  // how long each column takes. With 4 columns, f = 1111 and span = 5556, so column 3 starts at
  // 3333 and is complete at 8889.
  const int64_t e = std::clamp<int64_t>(int64_t{time} * 10000 / t, 0, 10000);
  const int64_t f = 10000 / (2 * int64_t{columns_} + 1);
  const int64_t span = std::max<int64_t>(10000 - f * columns_, 1);
  for (int c = 0; c < columns_; ++c) {
    CCommonButton* button = GetButton(c, menu_);
    if (!button || !button->GetExist()) continue;
    const int64_t start = c * f;
    // Columns that have not started yet are not drawn at all.
    if (e < start) continue;
    const int p = static_cast<int>(std::min<int64_t>((e - start) * 100 / span, 100));
    switch (wipe) {
      case 0: buttonappear::PrintSlideFromTop(*button, p); break;
      case 1: buttonappear::PrintSlideFromBottom(*button, p); break;
      case 2: buttonappear::PrintSlideFromLeft(*button, p); break;
      case 3: buttonappear::PrintSlideFromRight(*button, p); break;
      case 4: buttonappear::PrintOpenFromCentreY(*button, p); break;
      default: buttonappear::PrintOpenFromCentreX(*button, p); break;
    }
  }
}

template <typename F>
void CMenuButtonPanel::ForCells(int column, int menu, F f) {
  // A menu of -1 applies to every menu of the column; an out-of-range column does nothing.
  if (column < 0 || column >= columns_) return;
  for (int m = 0; m <= extModes_; ++m)
    if (menu == -1 || menu == m) f(static_cast<size_t>(column) + static_cast<size_t>(m) * columns_);
}

void CMenuButtonPanel::SetCancelButton(int column) {
  // The cancel flag is set on the column's button in every menu.
  ForCells(column, -1, [&](size_t i) { buttons_[i]->SetCancelButton(1); });
}

void CMenuButtonPanel::SetExist(int column, int flag, int menu) {
  // Overrides take effect at the next Init.
  ForCells(column, menu, [&](size_t i) { existOverride_[i] = flag; });
}

void CMenuButtonPanel::SetEnable(int column, int flag, int menu) {
  ForCells(column, menu, [&](size_t i) { enableOverride_[i] = flag; });
}

void CMenuButtonPanel::SetPicture(int column, CPicture* picture, int menu) {
  ForCells(column, menu, [&](size_t i) { buttons_[i]->SetPicture(picture); });
}

CPicture* CMenuButtonPanel::GetPicture(int column, int menu) const {
  const CCommonButton* button = GetButton(column, menu);
  return button ? button->GetPicture() : nullptr;
}

const char* CMenuButtonPanel::GetFilename(int column, int menu) const {
  const CCommonButton* button = GetButton(column, menu);
  return button ? button->GetFileName() : nullptr;
}

const char* CMenuButtonPanel::GetExtModeCheckVarName() const {
  return setup_ ? setup_->GetExtModeCheckVarName() : nullptr;
}

const char* CMenuButtonPanel::GetExtModeReturnVarName() const {
  return setup_ ? setup_->GetExtModeReturnVarName() : nullptr;
}
