/*
 * Runs the scene gallery for the scene list's current character. The constructor reads the setup
 * keys and builds the grid and page helpers. Init resets the game state, fills the seen table and
 * builds the current page. Each frame, Calcu passes input to the pages helper, which reports an
 * opened scene, the back button or a frame of pointing; the last drives the delayed hover voice in
 * StepVoice. When a scene was opened, AtExit records it in the scene list and starts the scene
 * script for its replay.
 */
#include "mode/selectscene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "modebase/picturekeys.h"
#include "script/gamevars.h"
#include "services/backscriptservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "message/textprint.h"
#include "mode/gallerygrid.h"
#include "platform/system.h"
#include "savedata/scenedata.h"
#include "savedata/scenevoice.h"
#include "widget/updownbutton.h"

namespace {

// Both the glyph size and the line step of a seen cell's text lines, so line i is drawn kTextSize
// * i pixels below the cell's top plus 2.
constexpr int kTextSize = 16;

// "データ警告"
const char kCheckCaption[] = "\x83\x66\x81\x5b\x83\x5e\x8c\x78\x8d\x90";
// "spt/scene.datとmok/sceneVoice.xtxの登録人数が違います\n\nscene.dat=%d\nsceneVoice.xtx=%d"
const char kCharaCountText[] =
    "spt/scene.dat\x82\xc6mok/sceneVoice.xtx\x82\xcc\x93\x6f\x98\x5e\x90\x6c\x90\x94\x82\xaa\x88\xe1\x82\xa2\x82"
    "\xdc\x82\xb7\n\nscene.dat=%d\nsceneVoice.xtx=%d";
// "spt/scene.datとmok/sceneVoice.xtxの%d番目のキャラのシーン数が違います\n\nscene.dat=%d\nsceneVoice.xtx=%d"
const char kSceneCountText[] =
    "spt/scene.dat\x82\xc6mok/sceneVoice.xtx\x82\xcc%d\x94\xd4\x96\xda\x82\xcc\x83\x4c\x83\x83\x83\x89\x82\xcc"
    "\x83\x56\x81\x5b\x83\x93\x90\x94\x82\xaa\x88\xe1\x82\xa2\x82\xdc\x82\xb7\n\nscene.dat=%d\nsceneVoice.xtx=%d";

}  // namespace

// Stops at the first mismatch, so at most one box appears: with 3 characters in the table and 4
// sections, only the count box shows and no scene counts are compared. Characters are reported
// from 1 (i + 1), and the message is cut to fit 256 bytes.
void CCommonSelectScene::CheckData(const CSceneDataFile* data, const CSceneVoiceList* voices) {
  if (!data || !voices || !data->IsLoaded() || !voices->IsLoaded()) return;
  char text[256];
  const int a = data->GetCharaCount(), b = voices->GetSectionCount();
  if (a != b) {
    std::snprintf(text, sizeof text, kCharaCountText, a, b);
    platform::MessageBox(nullptr, text, kCheckCaption, MB_OK | MB_ICONWARNING);
    return;
  }
  for (int i = 0; i < a; ++i) {
    const int sa = data->GetSceneCount(i), sb = voices->GetSceneCount(i);
    if (sa == sb) continue;
    std::snprintf(text, sizeof text, kSceneCountText, i + 1, sa, sb);
    platform::MessageBox(nullptr, text, kCheckCaption, MB_OK | MB_ICONWARNING);
    return;
  }
}

// background_ is set before the setup reads because ReadFileName and pages_ use it. sceneList_
// stays null when game_ is false, which is why later code guards it. pages_ is made last: it needs
// grid_ and the back-script flag, and gets no page picture when a back script draws the
// background.
CCommonSelectScene::CCommonSelectScene(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(32);
  if (game_) sceneList_ = game_.saves->GetSceneList();
  voiceList_ = std::make_unique<CSceneVoiceList>();
  LoadBackScriptSetup();
  LoadBackButtonSetup();
  LoadUpDownButtonSetup();
  pageButtons_.MakeControl();
  LoadBgmSetup();
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  int listCheckFlag = 1;
  GetSetupInt(&listCheckFlag, "listCheckFlag");
  // listCheckFlag defaults to 1, so the data check runs unless the setup turns it off.
  if (listCheckFlag && game_) CheckData(game_.saves->GetSceneDataFile(), voiceList_.get());
  GetSetupInt(&scenePianoSoundFlag_, "scenePianoSoundFlag");
  background_.ReadFileName(*this, picturekeys::kSceneBackground);
  GetSetupInt(&selectSound_, "selectSound");
  GetSetupInt(&exitStopVoiceFlag_, "exitStopVoiceFlag");
  GetSetupInt(&exitStopVoiceFadeOutTime_, "exitStopVoiceFadeOutTime");
  grid_ = std::make_unique<CGalleryGrid>(*this);
  grid_->SetThumbnailPrefix("sys\\sc\\");
  grid_->HideCounts();
  grid_->KeepCoverTransparent();
  pages_ = std::make_unique<CGalleryPages>(*this, *grid_, [this] { BuildPage(); }, picturekeys::kSceneAdd,
                                           backScriptFlag_ ? nullptr : background_.Picture());
}

CCommonSelectScene::~CCommonSelectScene() { Release(); }

// pages_ was built with *grid_, so it is dropped before the grid.
void CCommonSelectScene::Release() {
  pages_.reset();
  grid_.reset();
}

// Pictures are reloaded on every entry; the game state, the layer mask, all sounds and every game
// variable are cleared before the gallery shows.
int CCommonSelectScene::Init() {
  grid_->LoadPictures();
  pages_->LoadHeaderPictures();
  if (game_) {
    game_.screen->SetLayerDisableMask(0);
    game_.sound->StopAllSound();
    game_.saves->ClearGameState();
    // The gallery clears the game variables on entry.
    for (int v = 0; v < CGameVariables::kVarCount; ++v)
      if (CGameVariables::IsGameVar(v)) game_.variables->SetVar(v, 0);
    game_.screen->ResetFrameTime();
  }
  replay_ = 0;
  // A character with 250 scenes shows 200, and a negative count gives 0.
  chara_ = sceneList_ ? sceneList_->GetCurrentChara() : 0;
  sceneCount_ = sceneList_ ? std::clamp(sceneList_->GetSceneCount(chara_), 0, kMaxScenes) : 0;
  // The page of the last visit, where a replay comes back to.
  pages_->Enter(pages_->GetPage(), sceneCount_);
  // Entries at or past sceneCount_ are zeroed. sceneList_ is read only when s < sceneCount_, which
  // is 0 when sceneList_ is null.
  for (int s = 0; s < kMaxScenes; ++s) seen_[s] = s < sceneCount_ && sceneList_->IsSceneSeen(chara_, s) ? 1 : 0;
  seenPercent_ = sceneList_ ? sceneList_->GetSeenPercent(chara_) : 0;
  BuildPage();
  pageButtons_.ReloadUpDownPicture();
  pageButtons_.ReloadBackPicture();
  // Cleared so a voice that was waiting when the mode left does not play after the return.
  pendingVoice_ = -1;
  voiceCountdown_ = 0;
  pageButtons_.SetBackPos();
  if (pageButtons_.Control()) pageButtons_.Control()->Init();
  hoverScene_ = -1;
  pages_->Pick().Enter();
  return -1;
}

// For cell k, entry s past sceneCount_ keeps the default CellInfo. A seen scene gets kSeen with
// its thumbnail. An unseen one shows its thumbnail as kUnseenShown only when the grid's must-print
// percent is nonzero, and otherwise stays a kCover without a thumbnail.
void CCommonSelectScene::BuildPage() {
  grid_->BuildPage([&](int k) {
    CGalleryGrid::CellInfo info;
    const int s = pages_->EntryOf(k);
    if (s >= sceneCount_) return info;
    info.state = CGalleryGrid::CellState::kCover;
    const char* name = voiceList_ ? voiceList_->GetScenePictureName(chara_, s) : nullptr;
    if (seen_[s]) {
      info.state = CGalleryGrid::CellState::kSeen;
      info.thumbnail = name;
    } else if (grid_->GetPicMustPrintPercent() != 0) {
      info.state = CGalleryGrid::CellState::kUnseenShown;
      info.thumbnail = name;
    }
    return info;
  });
  pages_->DrawPagePicture(background_, [this] { PrintStatic(); });
}

void CCommonSelectScene::PrintTexts(int k) const {
  CTextPrint* printer = game_ ? game_.text->GetTextBuffer() : nullptr;
  if (!printer || !voiceList_) return;
  const int s = pages_->EntryOf(k);
  int x = 0, y = 0;
  grid_->CellPos(k, &x, &y);
  // The entry's first two fields are not text lines, so an entry of length 2 or less prints
  // nothing.
  const int lines = voiceList_->GetEntryLength(chara_, s) - 2;
  for (int i = 0; i < lines; ++i) {
    const char* text = voiceList_->GetSceneText(chara_, s, i);
    if (text) printer->Print(x + 2, y + 2 + kTextSize * i, text, kTextSize, 255, 255, 255, 1, 16, 0, 1);
  }
}

// Text lines are drawn only on seen cells; the header then shows the character and its seen
// percent.
void CCommonSelectScene::PrintStatic() {
  for (int k = 0; k < grid_->GetCells(); ++k) {
    grid_->PrintCell(k);
    if (grid_->GetState(k) == CGalleryGrid::CellState::kSeen) PrintTexts(k);
  }
  pages_->PrintHeader(chara_, seenPercent_);
}

int CCommonSelectScene::Calcu() {
  switch (pages_->Step(input_, mouse_, selectSound_, scenePianoSoundFlag_ != 0, game_.sound)) {
    case CGalleryPages::Frame::kOpen:
      // Set so AtExit knows to start the replay of the selected scene.
      replay_ = 1;
      return ExitToMode(-1);
    case CGalleryPages::Frame::kBack:
      // The back button leaves for the mode held in parameter_.
      return ExitToMode(parameter_);
    case CGalleryPages::Frame::kPointed:
      StepVoice();
      return -1;
    default:
      return -1;
  }
}

void CCommonSelectScene::StepVoice() {
  const CGalleryPick& pick = pages_->Pick();
  // A hover change under a nonzero sound guard still updates hoverScene_ but queues no voice.
  // Leaving every cell cancels a pending voice.
  if (pick.HoverChanged()) {
    if (pick.GetHover() >= 0) {
      hoverScene_ = pages_->EntryOf(pick.GetHover());
      if (pick.GetSoundGuard() == 0) {
        pendingVoice_ = hoverScene_;
        voiceCountdown_ = kVoiceWait;
      }
    } else {
      hoverScene_ = pendingVoice_ = -1;
    }
  }
  // The countdown runs only on pointed frames. It is set to 16 and drops to 15 in the same call,
  // so the voice plays on the 16th such call. An empty name, or a voice that is switched off, is
  // skipped, and the pending entry is cleared either way.
  if (pendingVoice_ >= 0 && --voiceCountdown_ <= 0) {
    const char* voice = voiceList_ ? voiceList_->GetSceneVoice(chara_, pendingVoice_) : nullptr;
    if (game_ && voice && *voice && !game_.sound->CheckVoiceOff(voice)) game_.sound->PlayVoice(voice);
    pendingVoice_ = -1;
  }
}

void CCommonSelectScene::AtExit() {
  CCommonGeneral::AtExit();
  if (!game_) return;
  if (exitStopVoiceFlag_) game_.sound->FadeOutVoice(exitStopVoiceFadeOutTime_);
  // The rest runs only when a scene was opened. The selection is cleared so the gallery does not
  // show it selected after the return.
  if (!replay_) return;
  CGalleryPick& pick = pages_->Pick();
  const int scene = pages_->EntryOf(pick.GetSelected());
  pick.ClearSelected();
  if (sceneList_) sceneList_->SetCurrentScene(scene);
  game_.screen->ResetFrameTime();
  game_.backScript->SetBackScriptMode(0);
  game_.messageWindow->SetMessageModeFlag(1);
  // The scene's flags give the replay's disabled layers from their low 16 bits.
  game_.screen->SetLayerDisableMask(voiceList_ ? static_cast<int>(voiceList_->GetSceneFlags(chara_, scene) & 0xFFFF) : 0);
  // The BGM stops only when the scene script was started.
  if (game_.modeFlow->StartSceneScript()) game_.sound->StopBgm(-1);
}

int CCommonSelectScene::Print() {
  // Read once so every cell in this frame uses the same full-redraw decision.
  const int full = CScreenBuffer::CheckFullRedraw();
  background_.Print(*this);
  if (backScriptFlag_) PrintStatic();
  if (pageButtons_.Control()) pageButtons_.Control()->Print();
  for (int k = 0; k < grid_->GetCells(); ++k) {
    const CGalleryGrid::CellState state = grid_->GetState(k);
    if (state == CGalleryGrid::CellState::kEmpty) continue;
    if (state != CGalleryGrid::CellState::kSeen) {
      // An unseen scene's cell is restored from the page picture.
      int x = 0, y = 0, w = 0, h = 0;
      grid_->CellRect(k, &x, &y, &w, &h);
      // Only on a full redraw, and only when the background is a picture rather than a back
      // script.
      if (!backScriptFlag_ && background_.Picture() && full) background_.Picture()->Blt(x, y, x, y, w, h, 0);
      continue;
    }
    pages_->Pick().PrintSeenCell(*grid_, k, full, backScriptFlag_ ? nullptr : background_.Picture());
  }
  return -1;
}

int CCommonSelectScene::PrintEnterScreen() {
  // Clears the full-redraw flag that Print reads through CheckFullRedraw before the entry screen
  // is drawn.
  CScreenBuffer::SetFullRedraw(0);
  return Print();
}
