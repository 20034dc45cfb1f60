/*
 * Runs the heroine selection circle. Init turns each numbered heroine variable whose value is
 * above 0 into an entry (a position and a variant), loads each entry's picture from the name list
 * and takes the front entry from the music-room value. Calcu either moves a running turn forward,
 * taking no input while it runs, or checks the floating buttons, the turn pair, OK, Next and the
 * short-cut keys in that order. Print places every entry on an ellipse each frame and draws the
 * entries from back to front. A choice writes its value to the return variable and marks the film
 * skip for AtExit.
 */
#include "mode/selectheroin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "mode/screensetvars.h"
#include "modebase/picturekeys.h"
#include "services/floatingservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "mode/modekeys.h"
#include "platform/system.h"
#include "setup/namelist.h"
#include "widget/backbutton.h"
#include "widget/buttoncode.h"
#include "widget/commonbutton.h"
#include "widget/updownbutton.h"

namespace selectheroin {

// Slot s of n sits step degrees further round than slot s - 1, starting at 90 degrees plus
// deltaAngle, where the sine is 1. That slot has depth 100, x 0, y 0 and opacity percent2; the
// slot at 270 degrees has depth -100, y circleY and opacity percent1. With n 4 and deltaAngle 0,
// slot 1 lies at 180 degrees: depth 0, x -circleX, y circleY / 2.
Placement PlaceOnCircle(const Circle& c, int s, int n, int t, int d) {
  const int64_t step = n > 0 ? 360 / n : 360;
  // The turn's part-angle grows with frame t: step 90, turnFrame 10, t 5 and d 1 give 45 degrees,
  // and the integer division drops any remainder.
  const int64_t turn = t * step / std::max(c.turnFrame, 1) * d;
  int64_t a = (c.deltaAngle + s * step + 90 + turn + 720) % 360;
  // deltaAngle may be far below -720, so the remainder can still be negative here.
  if (a < 0) a += 360;
  Placement p;
  p.angle = static_cast<int>(a);
  // The circle's own constant for a full turn.
  const double r = static_cast<double>(a) * 6.28318 / 360.0;
  const double sine = std::sin(r);
  p.depth = static_cast<int>(sine * 100.0 + 0.5);
  p.x = static_cast<int>(std::cos(r) * c.circleX + 0.5);
  p.y = static_cast<int>((1.0 - sine) / 2.0 * c.circleY + 0.5);
  // Opacity moves linearly from percent1 to percent2 as the sine goes from -1 to 1, and is then
  // held to 1..100; Print draws a value of 100 without blending.
  const int opacity = static_cast<int>((sine + 1.0) / 2.0 * (c.percent2 - c.percent1)) + c.percent1;
  p.opacity = std::clamp(opacity, 1, 100);
  return p;
}

// Returns the indices sorted by ascending depth, so the entries nearest the front are drawn last,
// over the others. Entries with equal depths may not keep their order.
std::vector<int> DrawOrder(const std::vector<int>& depths) {
  std::vector<int> order(depths.size());
  std::vector<int> keys = depths;
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j)
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(order[i], order[j]);
      }
  return order;
}

// The list holds printMax names per variant, row after row (Init reads name variant * printMax +
// position). It therefore needs at least one full row and only whole rows. The text names the
// first problem found; it is empty when there is none or when printMax is not above 0.
std::string ListProblem(int words, int printMax) {
  if (printMax <= 0) return "";
  const std::string row = " (\"heroinPrintMax\" " + std::to_string(printMax) + ")";
  if (words == 0) return "the list is empty: the heroine circle shows no heroine's picture";
  if (words < printMax)
    return "the list holds " + std::to_string(words) + (words == 1 ? " word" : " words") +
           ", less than one row of a picture for each position" + row + ": the heroines at positions " +
           std::to_string(words + 1) + " to " + std::to_string(printMax) + " have no picture";
  // With printMax 4 and 10 words, the last row holds 2 words, so variant 2 has names only for its
  // first two positions.
  if (words % printMax != 0)
    return "its last row holds " + std::to_string(words % printMax) + " of its " + std::to_string(printMax) +
           " words" + row + ": that variant's heroines at the positions past them have no picture";
  return "";
}

}  // namespace selectheroin

namespace {

// The turn pair rests on page 2 of 5, so both of its buttons stay usable;
// a decided up click reports page 1, a down click page 3.
constexpr int kTurnPages = 5, kTurnPage = 2, kTurnUp = 1, kTurnDown = 3;
// Effect channels of entries 0..9, then of entries 10 and 11.
constexpr int kEntryChannels[CCommonSelectHeroin::kMaxHeroines] = {6, 7, 8, 9, 10, 11,
                                                                   12, 13, 14, 15, 2, 3};

}  // namespace

CCommonSelectHeroin::CCommonSelectHeroin(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(128);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadFadeSetup();
  LoadBgmSetup();
  LoadEnterExitVoiceSetup();
  LoadUpDownButtonSetup();

  // kMaxHeroines is passed as the limit, which matches the size of the kEntryChannels table.
  printMax_ = ReadCount(*this, "heroinPrintMax", selectheroin::kDefaultPrintMax, kMaxHeroines);
  // A missing name names no variable.
  auto var = [&](const std::string& key) {
    const char* name = nullptr;
    return GetSetupString(&name, key.c_str()) && game_ ? game_.variables->GetVarNumber(name) : -1;
  };
  // The keys are numbered from 1, so position 0 reads heroinVarName1. A position without a name
  // gets -1 and never makes an entry.
  for (int p = 0; p < printMax_; ++p) heroinVars_[p] = var(Numbered("heroinVarName", p + 1));
  returnVar_ = var(screensetvars::kHeroinReturn);
  nextVar_ = var("nextButtonVarName");
  GetSetupInt(&okFlag_, "okButtonFlag");
  GetSetupInt(&nextFlag_, "nextButtonFlag");
  GetSetupInt(&createBuffer_, "createBufferFlag");
  GetSetupInt(&minTurn_, "minTurnNumber");
  GetSetupInt(&circle_.turnFrame, "turnFrame");
  // Held to at least 1, so a turn always ends once turnFrame frames have passed.
  circle_.turnFrame = std::max(circle_.turnFrame, 1);
  GetSetupInt(&circle_.deltaAngle, "deltaAngle");
  circle_.deltaAngle = std::clamp(circle_.deltaAngle, -1000000, 1000000);
  GetSetupInt(&circle_.percent1, "percent1");
  GetSetupInt(&circle_.percent2, "percent2");
  // The clamps keep percent2 - percent1 in PlaceOnCircle within int range.
  circle_.percent1 = std::clamp(circle_.percent1, -1000000, 1000000);
  circle_.percent2 = std::clamp(circle_.percent2, -1000000, 1000000);
  GetSetupInt(&circle_.circleX, "circleX");
  GetSetupInt(&circle_.circleY, "circleY");
  HoldCoordinates({&circle_.circleX, &circle_.circleY});
  background_.ReadFileName(*this, picturekeys::kHeroinBackground);
  GetSetupString(&plateName_, picturekeys::kHeroinPlate.key);
  GetSetupInt(&plateX_, "plateX");
  GetSetupInt(&plateY_, "plateY");
  HoldCoordinates({&plateX_, &plateY_});

  if (okFlag_) {
    okButton_ = std::make_unique<CCommonButton>(GetSetupList(), "ok", nullptr);
    okButton_->SetPicture(CPicturePool::GetPicture(kOkPicture));
  }
  if (nextFlag_) {
    nextButton_ = std::make_unique<CCommonButton>(GetSetupList(), "next", nullptr);
    nextButton_->SetPicture(CPicturePool::GetPicture(kNextPicture));
  }
  heroinList_ = std::make_unique<CNameList>();
  // An emptied or cut list leaves heroines without pictures: told here.
  if (heroinList_->Load("mok\\heroin.xtx", false, false)) {
    const std::string problem = selectheroin::ListProblem(heroinList_->GetCount(), printMax_);
    if (!problem.empty()) platform::ErrorOutput(("mok/heroin.xtx: " + problem).c_str());
  }
}

CCommonSelectHeroin::~CCommonSelectHeroin() { Release(); }

void CCommonSelectHeroin::Release() {
  okButton_.reset();
  nextButton_.reset();
  for (auto& p : ownPictures_) p.reset();
  plate_.reset();
  heroinList_.reset();
  entries_.clear();
}

void CCommonSelectHeroin::SetCallArgs(int, const int*) {}

int CCommonSelectHeroin::GetEntryPosition(int k) const {
  return k >= 0 && k < GetEntryCount() ? entries_[k].position : -1;
}

CPicture* CCommonSelectHeroin::Holder(int k) const {
  if (k < 0 || k >= kMaxHeroines) return nullptr;
  // Holders belong to the entry index k, not to the heroine position. With createBufferFlag they
  // are the mode's own pictures; otherwise each is the screen's effect picture on channel
  // kEntryChannels[k].
  if (createBuffer_) return ownPictures_[k].get();
  return game_ ? game_.screen->GetEffectPicture(kEntryChannels[k]) : nullptr;
}

CPicture* CCommonSelectHeroin::GetEntryPicture(int k) const {
  // Null until Init has loaded a picture into that entry's holder, so Print skips any entry whose
  // name was missing or whose picture did not load.
  return k >= 0 && k < static_cast<int>(loaded_.size()) && loaded_[k] ? Holder(k) : nullptr;
}

bool CCommonSelectHeroin::CanTurn() const {
  // minTurnNumber sets how many entries the circle needs before it can turn.
  return GetEntryCount() > 0 && GetEntryCount() >= minTurn_;
}

void CCommonSelectHeroin::ResetButtons() {
  // Runs on Init and after every finished turn, so each turn starts from the same page.
  if (pageButtons_.UpDown()) {
    pageButtons_.UpDown()->SetPage(kTurnPage);
    pageButtons_.UpDown()->Init();
  }
  if (okButton_) okButton_->Init();
  if (nextButton_) nextButton_->Init();
}

int CCommonSelectHeroin::Init() {
  if (!game_) return -1;
  game_.screen->ResetFrameTime();
  // The option button stays decided until it is hidden: the menu it opened
  // must not open again when the circle comes back (or is loaded).
  game_.floating->HideFloatingButtons();
  // Next is offered only when its button exists and its variable is set to a value other than 0.
  // This answer holds until the next Init.
  nextOffered_ = nextButton_ && nextVar_ != -1 && game_.variables->GetVar(nextVar_) != 0;
  entries_.clear();
  for (int p = 0; p < printMax_; ++p) {
    if (heroinVars_[p] == -1) continue;
    const int v = game_.variables->GetVar(heroinVars_[p]);
    // A value v above 0 gives variant v - 1: if position 2's variable holds 3, the entry is {2,
    // 2}. A value of 0 or below leaves that heroine out.
    if (v > 0) entries_.push_back({p, v - 1});
  }
  if (pageButtons_.UpDown()) {
    pageButtons_.ReloadUpDownPicture();
    pageButtons_.SetUpDownPos();
    pageButtons_.UpDown()->SetPageMax(kTurnPages);
    pageButtons_.UpDown()->SetPage(kTurnPage);
  }
  const int n = GetEntryCount();
  step_ = n > 0 ? 360 / n : 360;

  loaded_.assign(n, 0);
  for (int k = 0; k < n; ++k) {
    // Own pictures are made once and kept across Init calls until Release.
    if (createBuffer_ && !ownPictures_[k]) ownPictures_[k] = std::make_unique<CPicture>();
    CPicture* holder = Holder(k);
    // A variant past the list has no picture.
    const int64_t index = int64_t{entries_[k].variant} * printMax_ + entries_[k].position;
    const char* name = index < heroinList_->GetCount() ? heroinList_->GetName(static_cast<int>(index))
                                                       : nullptr;
    if (holder && name) loaded_[k] = holder->LoadDWQ((std::string("ta\\") + name).c_str()) ? 1 : 0;
  }
  if (plateName_) {
    if (!plate_) plate_ = std::make_unique<CPicture>();
    plate_->LoadDWQ((std::string("sys\\") + plateName_).c_str());
  }
  background_.Load(*this);
  if (okButton_) ReloadButtonPicture(okButton_.get(), nullptr);
  if (nextButton_) ReloadButtonPicture(nextButton_.get(), nullptr);

  front_ = 0;
  // The front entry is the one whose position matches the music-room value, which Calcu writes
  // after each turn. The circle therefore comes back facing the same heroine; with no match, entry
  // 0 leads.
  for (int k = 0; k < n; ++k)
    if (entries_[k].position == game_.variables->GetMusicRoomValue()) {
      front_ = k;
      break;
    }
  direction_ = turnCounter_ = 0;
  chosen_ = 0;
  ResetButtons();
  return -1;
}

int CCommonSelectHeroin::Leave() { return -1; }

void CCommonSelectHeroin::StartTurn(int direction) {
  // A click during a running turn, or a direction of zero, is ignored; any other direction becomes
  // a single step.
  if (!CanTurn() || direction_ != 0 || direction == 0) return;
  direction_ = direction > 0 ? 1 : -1;
  turnCounter_ = 0;
  if (pageButtons_.UpDown()) {
    pageButtons_.UpDown()->SetPage(kTurnPage);
    pageButtons_.UpDown()->Init();
  }
}

int CCommonSelectHeroin::Choose(int value) {
  // Without a return variable nothing is written.
  if (returnVar_ != -1) game_.variables->SetVar(returnVar_, value);
  // chosen_ tells AtExit to set the film skip flag; a short-cut exit clears it instead.
  chosen_ = 1;
  return ExitToMode(-1);
}

int CCommonSelectHeroin::Calcu() {
  if (!game_) return -1;
  const int n = GetEntryCount();
  // A running turn takes no input.
  if (direction_ != 0) {
    // Each frame adds one to the counter. When it reaches turnFrame, the front moves by one entry:
    // front 0 turning by -1 among 4 entries becomes 3.
    if (++turnCounter_ >= circle_.turnFrame) {
      front_ = n < 1 ? 0 : (front_ + direction_ + n) % n;
      if (n > 0) game_.variables->SetMusicRoomValue(entries_[front_].position);
      turnCounter_ = direction_ = 0;
      ResetButtons();
    }
    return -1;
  }
  // The floating buttons: the system menu opens at once.
  const int code = game_.floating->CheckFloatingButtons();
  const int kind = GetButtonCodeKind(code);
  // A result of 0 means the system button was decided. The game state is kept and the return mode
  // is set before the system menu opens, so the menu can come back here.
  if (CheckButtonResult(code) == 0) {
    game_.saves->KeepGameState();
    game_.modeFlow->SetReturnMode(kModeNumber);
    game_.saves->MakeMiniCG();
    game_.modeFlow->NotifyMode(modenumber::kSystemMenu, kModeNumber);
    return modenumber::kSystemMenu;
  }
  // While a floating button is held or busy, no other control reacts this frame.
  if (kind == buttoncode::kPressed || kind == buttoncode::kBusy) return -1;
  // The turn buttons.
  if (CanTurn() && pageButtons_.UpDown()) {
    const int page = CheckButtonResult(pageButtons_.UpDown()->Calcu(input_));
    if (page == kTurnUp || page == kTurnDown) {
      StartTurn(page == kTurnUp ? 1 : -1);
      return -1;
    }
  }
  // OK: the front heroine's position + 1.
  if (n > 0 && okButton_ && CheckButtonResult(okButton_->Calcu(input_)) == 0)
    return Choose(entries_[front_].position + 1);
  // Next.
  if (nextOffered_ && CheckButtonResult(nextButton_->Calcu(input_)) == 0) return Choose(1);
  // Short-cut keys.
  const int shortcut = game_.floating->CheckShortCut(kModeNumber, CFloatingServices::EnabledModes(game_.variables));
  if (shortcut != -1) {
    // A short-cut exit is not a choice, so AtExit does not set the film skip flag.
    chosen_ = 0;
    return ExitToMode(shortcut);
  }
  return -1;
}

std::vector<selectheroin::Placement> CCommonSelectHeroin::Placements() const {
  const int n = GetEntryCount();
  std::vector<selectheroin::Placement> out;
  for (int q = 0; q < n; ++q) {
    // Slot s counts backwards from the front entry: with n 4 and front_ 1, entry 3 gets s = (1 +
    // 40 - 3) % 4 = 2, the slot opposite the front. Adding 10 * n keeps the dividend positive.
    const int s = ((front_ + 10 * n - q) % n + n) % n;
    out.push_back(selectheroin::PlaceOnCircle(circle_, s, n, turnCounter_, direction_));
  }
  return out;
}

int CCommonSelectHeroin::Print() {
  background_.Print(*this);
  const std::vector<selectheroin::Placement> places = Placements();
  std::vector<int> depths;
  for (const auto& p : places) depths.push_back(p.depth);
  // Entries with lower depth are drawn first, so the entries nearer the front cover them. An entry
  // without a loaded picture leaves its slot empty.
  for (int k : selectheroin::DrawOrder(depths)) {
    CPicture* picture = GetEntryPicture(k);
    if (!picture || !picture->IsLoaded()) continue;
    const selectheroin::Placement& p = places[k];
    if (p.opacity >= 100)
      picture->Put(p.x, p.y, 1);
    else
      picture->TransLucentBlt3(p.x, p.y, 0, 0, picture->GetWidth(), picture->GetHeight(), p.opacity);
  }
  if (plate_ && plate_->IsLoaded()) plate_->Put(plateX_, plateY_, 1);
  if (CanTurn() && pageButtons_.UpDown()) pageButtons_.UpDown()->Print();
  // OK and Next are hidden while the circle turns, just as Calcu takes no input then.
  if (GetEntryCount() > 0 && direction_ == 0 && okButton_) okButton_->Print();
  if (nextOffered_ && direction_ == 0) nextButton_->Print();
  if (game_) game_.floating->RequestFloatingButtons();
  return -1;
}

void CCommonSelectHeroin::AtExit() {
  // Only a choice made through Choose sets the film skip flag, and the flag is cleared on every
  // exit.
  if (chosen_ && game_) game_.messageWindow->SetSkipFilmFlag(1);
  chosen_ = 0;
}
