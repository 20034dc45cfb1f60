/*
 * Implements the character choice page shared by the CG gallery (mode 16) and the scene gallery
 * (mode 20), which differ in a CharaPageKind constant and in the counts they read from the CG or
 * scene list. The constructor reads the settings and places each character's cell. Init decides
 * which characters are enabled and their hearts, and draws the static page into the background
 * picture. Calcu tracks the hovered cell and turns a click into a blink countdown; when the
 * countdown ends it calls Choose and exits to the gallery. Print redraws only the cells that
 * changed, unless a full redraw is due.
 */
#include "mode/selectchara.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "mode/modekeys.h"
#include "modebase/picturekeys.h"
#include "services/backscriptservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "savedata/cglist.h"
#include "savedata/scenedata.h"
#include "widget/backbutton.h"
#include "widget/buttoncode.h"
#include "widget/numberprint.h"

namespace {

// Indexed by the heart state; each value is the column of that state's image in the heart picture.
constexpr int kHeartCells[] = {2, 0, 1, 3};  // by heart state

// The default names are loaded as "sys\\<name>" or taken from the system
// pictures, which live in "sys" already: they carry no folder.
constexpr CharaPageKind kCGPage = {CCommonSelectCGChara::kModeNumber,
                                   modenumber::kSelectCG,
                                   256,
                                   &picturekeys::kCharaCGBackground,
                                   &picturekeys::kCharaCGPicture,
                                   32,
                                   1,
                                   true,
                                   true,
                                   false};
constexpr CharaPageKind kScenePage = {CCommonSelectSceneChara::kModeNumber,
                                      modenumber::kSelectScene,
                                      256,
                                      &picturekeys::kCharaSceneBackground,
                                      &picturekeys::kCharaScenePicture,
                                      127,
                                      0,
                                      false,
                                      false,
                                      true};

}  // namespace

int CGalleryCharaPage::HeartCell(int heart, int percent) {
  // States outside the table give -1 and no heart is drawn. The no-marked state shows only when
  // the character is fully seen.
  if (heart < kNoMarked || heart > kAllSeen) return -1;
  if (heart == kNoMarked && percent != 100) return -1;
  return kHeartCells[heart];
}

int CGalleryCharaPage::HeartOf(int marked, int seen) {
  // Example: 3 marked scenes with 2 of them seen give kSomeSeen, and 3 of 3 give kAllSeen.
  if (marked <= 0) return kNoMarked;
  if (seen <= 0) return kNoneSeen;
  return seen < marked ? kSomeSeen : kAllSeen;
}

CGalleryCharaPage::CGalleryCharaPage(const ModeLinks<Roles>& game, const CharaPageKind& kind, int charas)
    : CCommonGeneral(game), kind_(kind), charas_(std::max(charas, 1)), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kind_.mode);
  LoadModeList(kind_.listPairs);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadBackButtonSetup();
  LoadBgmSetup();
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  ReadSettings();
  PlaceAreas();
}

CGalleryCharaPage::~CGalleryCharaPage() { Release(); }

void CGalleryCharaPage::Release() {
  chara_.reset();
  heartPicture_.reset();
  totalPrinter_.reset();
  percentPrinter_.reset();
  cursor_ = nullptr;
}

void CGalleryCharaPage::ReadSettings() {
  // Raises a value below 1 to 1, so it can be used as a divisor.
  const auto at_least_1 = [](int& v) { v = std::max(v, 1); };
  const size_t n = static_cast<size_t>(charas_);
  background_.ReadFileName(*this, *kind_.background);
  GetSetupInt(&pictureMode_, "pictureMode");
  GetSetupInt(&cursorMode_, "cursorMode");
  GetSetupInt(&checkOnByPicFlag_, "checkOnByPicFlag");
  // A character picture is named only in picture modes other than 0, and a cursor picture only in
  // cursor modes above 1.
  if (pictureMode_ != 0) {
    charaName_ = kind_.chara->defaultName;
    GetSetupString(&charaName_, kind_.chara->key);
  }
  if (cursorMode_ > 1) {
    cursorName_ = picturekeys::kCharaCursor.defaultName;
    GetSetupString(&cursorName_, picturekeys::kCharaCursor.key);
  }
  // By default the character picture holds all characters in one row.
  picNumberX_ = charas_;
  GetSetupInt(&picNumberX_, "picNumberX");
  at_least_1(picNumberX_);
  GetSetupInt(&cursorPrintType_, "cursorPrintType");
  GetSetupInt(&cursorR_, "cursorColorR");
  GetSetupInt(&cursorG_, "cursorColorG");
  GetSetupInt(&cursorB_, "cursorColorB");
  if (cursorMode_ != 0) GetSetupInt(&cursorPercent_, "cursorPercent");
  sizeX_ = sizeY_ = kind_.size;
  GetSetupInt(&sizeX_, "sizeX");
  GetSetupInt(&sizeY_, "sizeY");

  GetSetupInt(&totalPercentPrintFlag_, "totalPercentPrintFlag");
  GetSetupInt(&charaPercentPrintFlag_, "charaPercentPrintFlag");
  totalPercentGlyph_ = percentGlyph_ = kind_.percentGlyphDefault;
  GetSetupInt(&totalPercentGlyph_, "totalPercentPercentFlag");
  GetSetupInt(&percentGlyph_, "percentPercentFlag");
  const char* font = picturekeys::kCharaFont.defaultName;
  int fontX = 0, fontY = 0;
  if (totalPercentPrintFlag_) {
    GetSetupString(&font, picturekeys::kCharaTotalFont.key);
    GetSetupInt(&totalX_, "totalPercentPrintX");
    GetSetupInt(&totalY_, "totalPercentPrintY");
    GetSetupInt(&fontX, "totalPercentSizeX");
    GetSetupInt(&fontY, "totalPercentSizeY");
    // The digit step defaults to the glyph width unless a separate next-X key is set.
    totalNextX_ = fontX;
    GetSetupInt(&totalNextX_, "totalPercentNextX");
    totalFont_ = {font, fontX, fontY};
  }
  if (charaPercentPrintFlag_) {
    font = picturekeys::kCharaFont.defaultName;
    GetSetupString(&font, picturekeys::kCharaFont.key);
    GetSetupInt(&percentX_, "percentPrintX");
    GetSetupInt(&percentY_, "percentPrintY");
    fontX = fontY = 0;
    GetSetupInt(&fontX, "percentSizeX");
    GetSetupInt(&fontY, "percentSizeY");
    percentNextX_ = fontX;
    GetSetupInt(&percentNextX_, "percentNextX");
    percentFont_ = {font, fontX, fontY};
  }

  appearPercent_.assign(n, 0);
  appearVar_.assign(n, -1);
  // Per character: the seen percentage it needs in order to appear, and a variable number that
  // must be nonzero, where -1 means no variable. Both are read only where the page kind uses
  // appearance rules.
  if (kind_.appearRules) {
    for (int i = 0; i < charas_; ++i) {
      GetSetupInt(&appearPercent_[static_cast<size_t>(i)], Numbered("charaAppearPercent", i + 1).c_str());
      const char* var = nullptr;
      if (game_ && GetSetupString(&var, Numbered("charaAppearVarName", i + 1).c_str()) && var)
        appearVar_[static_cast<size_t>(i)] = game_.variables->GetVarNumber(var);
    }
  }
  if (kind_.scenePage) {
    GetSetupInt(&heartPrintFlag_, "heartPrintFlag");
    GetSetupInt(&heartX_, "heartPrintX");
    GetSetupInt(&heartY_, "heartPrintY");
    GetSetupInt(&heartSizeX_, "heartSizeX");
    GetSetupInt(&heartSizeY_, "heartSizeY");
    heartName_ = picturekeys::kCharaHeart.defaultName;
    GetSetupString(&heartName_, picturekeys::kCharaHeart.key);
  }
  // Everyone is enabled and has no hearts until Init works out the real values.
  enabled_.assign(n, 1);
  heart_.assign(n, kNoMarked);
}

void CGalleryCharaPage::PlaceAreas() {
  const size_t n = static_cast<size_t>(charas_);
  // By default the cells form one row stepping sizeX_. Example: with numberX = 4, character 5 sits
  // at column 1, row 1, so x = sizeX_ + baseX and y = nextY + baseY.
  int numberX = charas_, baseX = 0, baseY = 0, nextX = sizeX_, nextY = 0;
  GetSetupInt(&numberX, "numberX");
  numberX = std::max(numberX, 1);
  GetSetupInt(&baseX, "baseX");
  GetSetupInt(&baseY, "baseY");
  GetSetupInt(&nextX, "baseNextX");
  GetSetupInt(&nextY, "baseNextY");
  x_.assign(n, 0);
  y_.assign(n, 0);
  const auto place = [&](int i, int column, int row) {
    x_[static_cast<size_t>(i)] = static_cast<int>(int64_t{column} * nextX + baseX);
    y_[static_cast<size_t>(i)] = static_cast<int>(int64_t{row} * nextY + baseY);
  };
  for (int i = 0; i < charas_; ++i) place(i, i % numberX, i / numberX);

  int first = 1, last = charas_;
  if (kind_.scenePage) {
    int combineFlag = 0, combineType = 0, combineNumber = 1;
    GetSetupInt(&combineFlag, "combineFlag");
    GetSetupInt(&combineType, "combineType");
    GetSetupInt(&combineNumber, "combineNumber");
    if (combineFlag) {
      // A triangle of rows: type 0 shortens each row from the left, any
      // other type grows each row to the right; the walk ends once every
      // character has its place.
      int k = 0;
      // Example with combineNumber 3: type 0 fills columns 0 to 2, then 1 to 2, then 2; other
      // types fill column 0, then 0 to 1, then 0 to 2.
      for (int r = 0; r < combineNumber && k < charas_; ++r) {
        const int from = combineType == 0 ? r : 0, to = combineType == 0 ? combineNumber - 1 : r;
        for (int c = from; c <= to && k < charas_; ++c) place(k++, c, r);
      }
    }
    GetSetupInt(&first, "customStart");
    GetSetupInt(&last, "customEnd");
    // They number entries of the position table.
    first = std::clamp(first, 1, charas_);
    last = std::clamp(last, 1, charas_);
  }
  // Custom positions override the computed ones from the 1-based keys printX<i> and printY<i>. The
  // scene page limits them to customStart through customEnd; other pages use every character.
  int customPrintFlag = 0;
  GetSetupInt(&customPrintFlag, "customPrintFlag");
  if (!customPrintFlag) return;
  for (int i = first; i <= last; ++i) {
    GetSetupInt(&x_[static_cast<size_t>(i) - 1], Numbered("printX", i).c_str());
    GetSetupInt(&y_[static_cast<size_t>(i) - 1], Numbered("printY", i).c_str());
  }
}

// out must have room for two ints. An index out of range gives (0, 0).
int* CGalleryCharaPage::GetGridCell(int* out, int i) const {
  const bool in = i >= 0 && i < charas_;
  out[0] = in ? x_[static_cast<size_t>(i)] : 0;
  out[1] = in ? y_[static_cast<size_t>(i)] : 0;
  return out;
}

int CGalleryCharaPage::IsEnabled(int i) const {
  return i >= 0 && i < charas_ ? enabled_[static_cast<size_t>(i)] : 0;
}

int CGalleryCharaPage::GetHeart(int i) const {
  return i >= 0 && i < charas_ ? heart_[static_cast<size_t>(i)] : kNoMarked;
}

int CGalleryCharaPage::Init() {
  if (game_) game_.screen->ResetFrameTime();
  if (pageButtons_.Back()) pageButtons_.Back()->Init();
  pageButtons_.SetBackPos();
  background_.Load(*this);
  if (charaName_) {
    // The character picture object is created once and reused, but its file is reloaded on every
    // entry.
    if (!chara_) chara_ = std::make_unique<CPicture>();
    chara_->LoadDWQ(("sys\\" + std::string(charaName_)).c_str());
  }
  if (cursorName_ && !cursor_ && game_) cursor_ = game_.screen->LoadSystemPicture(cursorName_, 0);
  // The fonts come from the system pictures when the page is first shown.
  const auto printer = [&](std::unique_ptr<CNumberPrint>& p, const Font& font, int nextX) {
    if (p || !font.name || !game_) return;
    p = std::make_unique<CNumberPrint>(game_.screen->LoadSystemPicture(font.name, 0), font.sizeX, font.sizeY,
                                       numberfont::kPercentKeta, nextX, 0, 1, 0);
  };
  printer(totalPrinter_, totalFont_, totalNextX_);
  printer(percentPrinter_, percentFont_, percentNextX_);
  if (heartPrintFlag_ && heartName_ && !heartPicture_) heartPicture_.reset(NewSysPicture(heartName_));
  hover_ = prevHover_ = selected_ = -1;

  for (int i = 0; i < charas_; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (kind_.appearRules) {
      const int var = appearVar_[k];
      // A character appears when its seen percentage reaches its threshold and its variable, if
      // any, is nonzero. Without the game roles the variable test passes.
      enabled_[k] = SeenPercent(i) >= appearPercent_[k] && (var < 0 || !game_ || game_.variables->GetVar(var) != 0) ? 1 : 0;
    }
    heart_[k] = CountHeart(i);
  }
  totalPercent_ = TotalPercent();

  // Draws the unchanging parts onto the screen over the background: the cells in picture mode 1,
  // and for the scene page the percentages and hearts in modes 0 and 1. GetScreen on the
  // background picture then follows, and Restores-based redraws copy cells back from that picture.
  if (!backScriptFlag_ && background_.Picture()) {
    background_.Picture()->Put(0, 0, 0);
    for (int i = 0; i < charas_; ++i)
      if (enabled_[static_cast<size_t>(i)] && pictureMode_ == 1) PrintCell(i, false);
    if (kind_.scenePage && (pictureMode_ == 0 || pictureMode_ == 1)) {
      for (int i = 0; i < charas_; ++i) {
        if (charaPercentPrintFlag_) PrintPercent(i);
        PrintHeart(i);
      }
    }
  }
  PrintTotal();
  pageButtons_.ReloadBackPicture();
  if (!backScriptFlag_ && background_.Picture()) background_.Picture()->GetScreen();
  if (!kind_.scenePage && game_) game_.messageWindow->EndSkipFilm();
  return -1;
}

void CGalleryCharaPage::PrintTotal() const {
  if (!totalPrinter_) return;
  totalPrinter_->Print(totalX_, totalY_, totalPercent_);
  // The percent sign sits three digit steps to the right. For example, x 600 with a step of 16
  // puts it at 648.
  if (totalPercentGlyph_) totalPrinter_->PrintChar(totalX_ + 3 * totalNextX_, totalY_, numberfont::kPercent);
}

void CGalleryCharaPage::PrintPercent(int i) const {
  if (!percentPrinter_) return;
  const int x = x_[static_cast<size_t>(i)] + percentX_, y = y_[static_cast<size_t>(i)] + percentY_;
  percentPrinter_->Print(x, y, SeenPercent(i));
  if (percentGlyph_) percentPrinter_->PrintChar(x + 3 * percentNextX_, y, numberfont::kPercent);
}

void CGalleryCharaPage::PrintHeart(int i) const {
  if (!heartPrintFlag_ || !heartPicture_) return;
  const int cell = HeartCell(heart_[static_cast<size_t>(i)], SeenPercent(i));
  if (cell < 0) return;
  // The heart image is taken from its column of the heart picture, heartSizeX_ wide.
  heartPicture_->Blt(x_[static_cast<size_t>(i)] + heartX_, y_[static_cast<size_t>(i)] + heartY_, cell * heartSizeX_, 0,
                     heartSizeX_, heartSizeY_, 1);
}

// Character i's cell of the character picture; with picture mode 3 each
// character row holds the normal row and, below it, the highlighted one.
void CGalleryCharaPage::PrintCell(int i, bool highlighted) const {
  if (!chara_) return;
  // Example: with picNumberX_ = 4, character 5 is column 1, row 1. In mode 3 its highlighted
  // source row starts at 2 * sizeY_ + sizeY_ = 3 * sizeY_.
  const int column = i % picNumberX_, row = i / picNumberX_;
  int sy = row * sizeY_;
  if (pictureMode_ == 3) sy = row * 2 * sizeY_ + (highlighted ? sizeY_ : 0);
  chara_->Blt(x_[static_cast<size_t>(i)], y_[static_cast<size_t>(i)], column * sizeX_, sy, sizeX_, sizeY_, 1);
}

bool CGalleryCharaPage::Restores() const {
  // Cells are restored from the background picture only when there is one and no back script. The
  // CG page also skips the restore under must-all-print.
  return !backScriptFlag_ && background_.Picture() && (kind_.scenePage || !mustAllPrintFlag_);
}

void CGalleryCharaPage::PrintNormal(int i) const {
  const int x = x_[static_cast<size_t>(i)], y = y_[static_cast<size_t>(i)];
  if (Restores()) background_.Picture()->Blt(x, y, x, y, sizeX_, sizeY_, 0);
  if (pictureMode_ == 1 || pictureMode_ == 3) PrintCell(i, false);
  if (charaPercentPrintFlag_) PrintPercent(i);
  // The cell is marked dirty so that the screen buffer shows the change.
  CScreenBuffer::AddDirtyRect(x, y, sizeX_, sizeY_);
}

void CGalleryCharaPage::PrintCursor(int i) const {
  const int x = x_[static_cast<size_t>(i)], y = y_[static_cast<size_t>(i)];
  if (Restores()) background_.Picture()->Blt(x, y, x, y, sizeX_, sizeY_, 0);
  if (pictureMode_ >= 1 && pictureMode_ <= 3) {
    PrintCell(i, true);
    if (charaPercentPrintFlag_) PrintPercent(i);
  }
  if (kind_.scenePage && (pictureMode_ == 2 || pictureMode_ == 3)) PrintHeart(i);
  // Cursor mode 1 is a translucent coloured box. Mode 2 draws the cursor picture translucent,
  // additive or plain, depending on the print type.
  if (cursorMode_ == 1) {
    CAllGeo::TransBoxFill(x, y, sizeX_, sizeY_, cursorR_, cursorG_, cursorB_, cursorPercent_);
  } else if (cursorMode_ == 2 && cursor_) {
    if (cursorPrintType_ == 1)
      cursor_->TransLucentBlt3(x, y, 0, 0, sizeX_, sizeY_, cursorPercent_);
    else if (cursorPrintType_ == 2)
      cursor_->AddBlt(x, y, 0, 0, sizeX_, sizeY_);
    else
      cursor_->Blt(x, y, 0, 0, sizeX_, sizeY_, 1);
  }
  CScreenBuffer::AddDirtyRect(x, y, sizeX_, sizeY_);
}

// Returns the first enabled character whose cell holds the point; cells overlap only through
// custom positions.
int CGalleryCharaPage::HitTest(int px, int py) const {
  for (int i = 0; i < charas_; ++i) {
    if (!enabled_[static_cast<size_t>(i)]) continue;
    const int64_t dx = int64_t{px} - x_[static_cast<size_t>(i)], dy = int64_t{py} - y_[static_cast<size_t>(i)];
    if (dx < 0 || dy < 0 || dx >= sizeX_ || dy >= sizeY_) continue;
    if (checkOnByPicFlag_ && (pictureMode_ == 2 || pictureMode_ == 3) && chara_) {
      // The point counts where the highlighted picture shows something.
      const int64_t row = i / picNumberX_;
      const int64_t sx = int64_t{i % picNumberX_} * sizeX_ + dx;
      // Uses the same source rows as PrintCell with highlighted set, so the hit test matches what
      // is shown.
      const int64_t sy = (pictureMode_ == 3 ? row * 2 * sizeY_ + sizeY_ : row * sizeY_) + dy;
      if (sx >= chara_->GetWidth() || sy >= chara_->GetHeight()) continue;
      if (!chara_->HitCheck(static_cast<int>(sx), static_cast<int>(sy), 0, 0)) continue;
    }
    return i;
  }
  return -1;
}

int CGalleryCharaPage::Calcu() {
  if (kind_.scenePage && backScriptFlag_ && game_) game_.backScript->CalcuBackScript(1);
  // A chosen character blinks for kBlinkFrames frames, ignoring input, and is then chosen and the
  // gallery opened.
  if (selected_ >= 0) {
    if (--countdown_ >= 1) return -1;
    const int chosen = selected_;
    selected_ = -1;
    Choose(chosen);
    if (game_) game_.modeFlow->NotifyMode(kind_.gallery, kind_.mode);
    return ExitToMode(kind_.gallery);
  }
  if (pageButtons_.Back()) {
    const int32_t code = pageButtons_.Back()->Calcu(input_);
    const int result = CheckButtonResult(code);
    // One page kind leaves on any button result of 0 or more, the other only on 0.
    if (kind_.anyBackResultLeaves ? result >= 0 : result == 0) return ExitToMode(modenumber::kOmake);
    if (GetButtonCodeKind(code) == buttoncode::kPressed) {
      // -2 marks the back button as held down, which stops clicks on characters until it is
      // released.
      selected_ = -2;
      return -1;
    }
    if (selected_ == -2) selected_ = -1;
  }
  prevHover_ = hover_;
  platform::Point p{-1, -1};
  if (mouse_) mouse_->GetPos(&p);
  hover_ = HitTest(p.x, p.y);
  // A click is taken only when nothing is selected or blinking.
  if (selected_ == -1 && hover_ >= 0 && GetClick(0)) {
    selected_ = hover_;
    countdown_ = kBlinkFrames;
    if (game_) game_.sound->PlaySystemSeAlt(kSelectSound);
  }
  return -1;
}

int CGalleryCharaPage::Print() {
  const int full = CScreenBuffer::CheckFullRedraw();
  background_.Print(*this);
  if (backScriptFlag_) PrintTotal();
  if (pageButtons_.Back()) pageButtons_.Back()->Print();
  const bool moved = hover_ != prevHover_;
  for (int i = 0; i < charas_; ++i) {
    if (!enabled_[static_cast<size_t>(i)]) continue;
    // Unless a full redraw is due, only the blinking cell and the cells the hover left or entered
    // are redrawn.
    const bool changed = i == selected_ || (moved && (i == hover_ || i == prevHover_));
    if (!full && !changed) continue;
    PrintNormal(i);
    // While blinking, the cursor shows on frames with an even countdown, so it toggles every
    // frame.
    const bool cursor = selected_ >= 0 ? i == selected_ && countdown_ % 2 == 0 : i == hover_;
    if (cursor) PrintCursor(i);
  }
  return -1;
}

int CGalleryCharaPage::PrintEnterScreen() {
  // Clears the full-redraw flag before the entry frame is drawn.
  CScreenBuffer::SetFullRedraw(0);
  return Print();
}

// --- Mode 16 ---

CCommonSelectCGChara::CCommonSelectCGChara(const ModeLinks<Roles>& game)
    : CGalleryCharaPage(game, kCGPage,
                        game.roles && game.roles.saves->GetCGList() ? game.roles.saves->GetCGList()->GetCharaCount()
                                                                    : 1) {}

int CCommonSelectCGChara::SeenPercent(int i) const {
  // Reads 0 without the game roles or the CG list.
  return game_ && game_.saves->GetCGList() ? game_.saves->GetCGList()->GetSeenPercent(i) : 0;
}

int CCommonSelectCGChara::TotalPercent() const {
  return game_ && game_.saves->GetCGList() ? game_.saves->GetCGList()->GetTotalSeenPercent() : 0;
}

void CCommonSelectCGChara::Choose(int i) {
  // Selects the character and starts its gallery at the first picture.
  if (CCGList* list = game_ ? game_.saves->GetCGList() : nullptr) list->SetCurrentChara(i)->SetCurrentCG(0);
}

// --- Mode 20 ---

CCommonSelectSceneChara::CCommonSelectSceneChara(const ModeLinks<Roles>& game)
    : CGalleryCharaPage(game, kScenePage,
                        game.roles && game.roles.saves->GetSceneList()
                            ? game.roles.saves->GetSceneList()->GetCharaCount()
                            : 1) {}

int CCommonSelectSceneChara::SeenPercent(int i) const {
  return game_ && game_.saves->GetSceneList() ? game_.saves->GetSceneList()->GetSeenPercent(i) : 0;
}

int CCommonSelectSceneChara::TotalPercent() const {
  return game_ && game_.saves->GetSceneList() ? game_.saves->GetSceneList()->GetTotalSeenPercent() : 0;
}

void CCommonSelectSceneChara::Choose(int i) {
  // Selects the character and starts its gallery at the first scene.
  if (CSceneList* list = game_ ? game_.saves->GetSceneList() : nullptr) list->SetCurrentChara(i)->SetCurrentScene(0);
}

int CCommonSelectSceneChara::CountHeart(int i) const {
  const CSceneList* list = game_ ? game_.saves->GetSceneList() : nullptr;
  if (!list) return kNoMarked;
  int seen = 0;
  // Counts the scenes that are both marked and seen. HeartOf compares that count with the number
  // of marked scenes.
  for (int s = 0; s < list->GetSceneCount(i); ++s)
    if (list->IsSceneMarked(i, s) && list->IsSceneSeen(i, s)) ++seen;
  return HeartOf(list->GetMarkedSceneCount(i), seen);
}
