/*
 * Keeps one card style table shared by every caller (a print style and a seat column per status,
 * an add colour and a translucency percent) and draws card pictures through it. CardStyleBlt
 * chooses the blit from the status whenever the style is non-zero. CCardPicture reads its sheet
 * lazily on each Print and takes the style of the status from the table at that moment.
 * CCardPowerPrint copies the table's values as defaults when it is built and lets its own keys
 * replace them, so the table must be filled first; CCardBarPrint only reads keys.
 */
#include "mode/carddata.h"

#include <algorithm>
#include <climits>
#include <string>

#include "graphics/picture.h"
#include "mode/modekeys.h"
#include "modebase/picturekeys.h"
#include "setup/setuplist.h"

namespace {

struct StyleTable {
  int printType[kCardStatusCount];
  int seat[kCardStatusCount];
  int r, g, b;
  int percent;
};

// Statuses 0..4 start in styles 0..4 and the rest in style 0; every seat column is 0; the add
// colour is (64, 96, 32) and the percent 50.
constexpr StyleTable kInitialTable = {{0, 1, 2, 3, 4, 0, 0, 0, 0, 0}, {}, 64, 96, 32, 50};

// A function-local static, copied from kInitialTable on the first call and shared by every
// function below.
StyleTable& Table() {
  static StyleTable table = kInitialTable;
  return table;
}

bool ValidStatus(int status) { return status >= 0 && status < kCardStatusCount; }

// Coordinates reach CardStyleBlt as 64-bit sums and products; any that does not fit an int cancels
// the draw.
bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// The default comes back when the setup leaves the value null.
const char* CardKeyString(CNameList* list, const char* key, const char* def) {
  CSetupList setup;
  setup.AttachList(list);
  const char* value = def;
  setup.GetSetupString(&value, key);
  return value ? value : def;
}

bool GetKey(CNameList* list, const char* key, int* out) {
  CSetupList setup;
  setup.AttachList(list);
  return setup.GetSetupInt(out, key) != 0;
}

// The picture is returned even when LoadDWQ fails, since its result is not checked.
std::unique_ptr<CPicture> LoadSysPicture(CNameList* list, const char* key, const char* def) {
  auto picture = std::make_unique<CPicture>();
  picture->LoadDWQ((std::string("sys\\") + CardKeyString(list, key, def)).c_str());
  return picture;
}

}  // namespace

// --- The card style table ---

void SetCardPrintType(int status, int style) {
  // Statuses outside the table are ignored here and read as 0 by the getters.
  if (ValidStatus(status)) Table().printType[status] = style;
}

void SetCardSeatTable(int status, int column) {
  if (ValidStatus(status)) Table().seat[status] = column;
}

void SetCardAddColor(int r, int g, int b) {
  Table().r = r;
  Table().g = g;
  Table().b = b;
}

void SetCardTransPercent(int percent) { Table().percent = percent; }

int GetCardPrintType(int status) { return ValidStatus(status) ? Table().printType[status] : 0; }

int GetCardSeatTable(int status) { return ValidStatus(status) ? Table().seat[status] : 0; }

void GetCardAddColor(int* r, int* g, int* b) {
  *r = Table().r;
  *g = Table().g;
  *b = Table().b;
}

int GetCardTransPercent() { return Table().percent; }

void ResetCardStyleTable() { Table() = kInitialTable; }

int CardKeyInt(CNameList* list, const char* key, int def) {
  int value = def;
  GetKey(list, key, &value);
  return value;
}

// Settings count from 1 and the table from 0: 3 becomes 2. INT_MIN is kept as it is, because
// subtracting 1 from it would overflow.
int CountedFromOne(int value) { return value > INT_MIN ? value - 1 : INT_MIN; }

void CardStyleBlt(CPicture* picture, long long x, long long y, long long srcX, long long srcY,
                  int w, int h, int status, const CardStyle& style) {
  if (!picture || w < 1 || h < 1) return;
  if (!FitsInt(x) || !FitsInt(y) || !FitsInt(srcX) || !FitsInt(srcY)) return;
  const int dx = static_cast<int>(x), dy = static_cast<int>(y);
  const int sx = static_cast<int>(srcX), sy = static_cast<int>(srcY);
  // Style 0 draws the plain picture in any status.
  if (style.style == 0) {
    picture->Blt(dx, dy, sx, sy, w, h, 1);
    return;
  }
  // Status 1 adds the colour at 100, status 2 is translucent by the percent, status 3 is grey, and
  // every other status (0 included) is drawn red.
  switch (status) {
    case 1:
      picture->ColorAddBlt(dx, dy, sx, sy, w, h, 1, style.r, style.g, style.b, 100);
      break;
    case 2:
      picture->TransLucentBlt3(dx, dy, sx, sy, w, h, style.percent);
      break;
    case 3:
      picture->GreyBlt(dx, dy, sx, sy, w, h, 1);
      break;
    default:
      picture->RedBlt(dx, dy, sx, sy, w, h, 1);
      break;
  }
}

// --- CCardPicture ---

CCardPicture::CCardPicture(const char* base, int cellWidth, int cellHeight, int levelMinus1)
    : base_(base ? base : ""),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      levelMinus1_(levelMinus1),
      picture_(std::make_unique<CPicture>()) {}

CCardPicture::~CCardPicture() = default;

void CCardPicture::Load(int level) {
  // Level -1 keeps whatever was read last; before any read it still loads.
  if (level == -1 && tried_) return;
  // The same level again: its file was read (or failed) already.
  if (tried_ && level == loadedLevel_) return;
  // With levelMinus1_ set, the file name is built from the base and level + 1 (level 0 asks for
  // 1), computed in 64 bits so INT_MAX does not overflow; otherwise the base alone is used.
  const std::string name = levelMinus1_ != 0 ? picturekeys::LevelName(base_, static_cast<long long>(level) + 1) : base_;
  picture_->LoadDWQ(("sys\\" + name).c_str());
  loadedLevel_ = level;
  // Marked as tried even when the read failed, so a failing file is not read again each frame.
  tried_ = true;
}

void CCardPicture::Print(int x, int y, int status, int level) {
  Load(level);
  CardStyle style;
  style.style = GetCardPrintType(status);
  GetCardAddColor(&style.r, &style.g, &style.b);
  style.percent = GetCardTransPercent();
  // The sheet holds one cell per seat column in a row: seat 2 with cells 100 wide starts at x 200.
  const long long srcX = static_cast<long long>(GetCardSeatTable(status)) * cellWidth_;
  CardStyleBlt(picture_.get(), x, y, srcX, 0, cellWidth_, cellHeight_, status, style);
}

// --- CCardPowerPrint ---

CCardPowerPrint::CCardPowerPrint(CNameList* list) {
  byCard_ = CardKeyInt(list, "cardPowerPicByCard", 0);
  // Card columns only count when marks are chosen by card, and the count is kept within 0..32.
  if (byCard_) cardNumber_ = std::clamp(CardKeyInt(list, "cardNumber", 1), 0, 32);
  byLevel_ = CardKeyInt(list, "cardPowerPicByLevel", 1);
  levelMax_ = std::max(CardKeyInt(list, "cardLevelMax", 1), 1);
  byStatus_ = CardKeyInt(list, "cardPowerPicByStatus", 0);
  for (int s = 0; s < kCardStatusCount; ++s) {
    // A missing key keeps the table's value.
    printType_[s] = GetCardPrintType(s);
    int v = 0;
    if (GetKey(list, Numbered("cardPowerPrintType", s + 1).c_str(), &v))
      printType_[s] = CountedFromOne(v);
    if (byStatus_) {
      seatGroup_[s] = GetCardSeatTable(s);
      if (GetKey(list, Numbered("cardPowerSeatTable", s + 1).c_str(), &v))
        seatGroup_[s] = CountedFromOne(v);
    }
  }
  GetCardAddColor(&r_, &g_, &b_);
  r_ = CardKeyInt(list, "cardPowerAddColorR", r_);
  g_ = CardKeyInt(list, "cardPowerAddColorG", g_);
  b_ = CardKeyInt(list, "cardPowerAddColorB", b_);
  percent_ = CardKeyInt(list, "cardPowerTransPercent", GetCardTransPercent());
  printX_ = CardKeyInt(list, "cardPowerPrintX", 10);
  printY_ = CardKeyInt(list, "cardPowerPrintY", 10);
  sizeX_ = CardKeyInt(list, "cardPowerSizeX", 16);
  sizeY_ = CardKeyInt(list, "cardPowerSizeY", 16);
  // By default each mark sits one mark's width right of the last.
  nextX_ = CardKeyInt(list, "cardPowerNextX", sizeX_);
  nextY_ = CardKeyInt(list, "cardPowerNextY", 0);
  picture_ = LoadSysPicture(list, picturekeys::kCardPower.key, picturekeys::kCardPower.defaultName);
}

CCardPowerPrint::~CCardPowerPrint() = default;

int CCardPowerPrint::GetPrintType(int status) const {
  return ValidStatus(status) ? printType_[status] : 0;
}

int CCardPowerPrint::GetSeatGroup(int status) const {
  return ValidStatus(status) ? seatGroup_[status] : 0;
}

void CCardPowerPrint::Print(int x, int y, int count, int status, int level, int card) {
  // Marks with no size are not drawn.
  if (sizeX_ < 1 || sizeY_ < 1) return;
  const CardStyle style{GetPrintType(status), r_, g_, b_, percent_};
  // Each seat group spans cardNumber_ columns: group 1 with 4 cards and card 2 gives column 6, so
  // srcX 96 for marks 16 wide.
  long long column = static_cast<long long>(GetSeatGroup(status)) * cardNumber_;
  if (byCard_) column += card;
  const long long srcX = column * sizeX_;
  // With byLevel_, each level is a row further down the sheet.
  const long long srcY = byLevel_ ? static_cast<long long>(level) * sizeY_ : 0;
  for (int i = 0; i < count; ++i) {
    // Mark i moves by i steps: x 200, printX 10, nextX 16 and i 2 place it at 242.
    const long long mx = static_cast<long long>(x) + printX_ + static_cast<long long>(i) * nextX_;
    const long long my = static_cast<long long>(y) + printY_ + static_cast<long long>(i) * nextY_;
    CardStyleBlt(picture_.get(), mx, my, srcX, srcY, sizeX_, sizeY_, status, style);
  }
}

// --- CCardBarPrint ---

CCardBarPrint::CCardBarPrint(CNameList* list) {
  tate_ = CardKeyInt(list, "cardBarTate", 0);
  picture_ = LoadSysPicture(list, picturekeys::kCardBar.key, picturekeys::kCardBar.defaultName);
  // From 1 up to kMaxTypes types are read.
  typeNumber_ = std::clamp(CardKeyInt(list, "cardBarTypeNumber", 1), 1, kMaxTypes);
  // The unnumbered keys give type 1's defaults.
  Type before{CardKeyInt(list, "cardBarSizeX", 100), CardKeyInt(list, "cardBarSizeY", 30),
              CardKeyInt(list, "cardBarPrintX", 0), CardKeyInt(list, "cardBarPrintY", 0)};
  for (int t = 1; t <= typeNumber_; ++t) {
    Type& type = types_[t - 1];
    type.sizeX = CardKeyInt(list, Numbered("cardBarSizeX", t).c_str(), before.sizeX);
    type.sizeY = CardKeyInt(list, Numbered("cardBarSizeY", t).c_str(), before.sizeY);
    type.printX = CardKeyInt(list, Numbered("cardBarPrintX", t).c_str(), before.printX);
    type.printY = CardKeyInt(list, Numbered("cardBarPrintY", t).c_str(), before.printY);
    // Each type defaults to the one before it, so setting only cardBarSizeX1 to 50 makes every
    // later type 50 wide as well.
    before = type;
  }
}

CCardBarPrint::~CCardBarPrint() = default;

// Types are numbered from 1; any other number gives null, and the getters then answer 0.
const CCardBarPrint::Type* CCardBarPrint::Find(int type) const {
  return type >= 1 && type <= typeNumber_ ? &types_[type - 1] : nullptr;
}

int CCardBarPrint::GetSizeX(int type) const { return Find(type) ? Find(type)->sizeX : 0; }
int CCardBarPrint::GetSizeY(int type) const { return Find(type) ? Find(type)->sizeY : 0; }
int CCardBarPrint::GetPrintX(int type) const { return Find(type) ? Find(type)->printX : 0; }
int CCardBarPrint::GetPrintY(int type) const { return Find(type) ? Find(type)->printY : 0; }
