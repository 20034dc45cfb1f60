// CGameCallBack: construction, the parts, the destroy step, the settings
// list "game" and the interpreter's callback. Initialisation is in
// gamecallback_init.cpp, the frame in gamecallback_frame.cpp, the window's
// messages in gamecallback_window.cpp, the window-thread handshake in
// threadhandshake.cpp, the mode factory in gamecallback_modes.cpp, and a
// script call, the built-in script functions and the end of the game in
// gamecallback_script.cpp.
#include "game/gamecallback.h"

#include "game/debugpart.h"
#include "game/floatingpart.h"
#include "game/framepart.h"
#include "game/gamelists.h"
#include "game/inputpart.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/savepart.h"
#include "game/screenpart.h"
#include "game/scriptcommands.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/textpart.h"
#include "game/variablepart.h"
#include "input/inputstatus.h"
#include "message/facecontrol.h"
#include "platform/sync.h"
#include "platform/types.h"
#include "savedata/cglist.h"
#include "savedata/scenedata.h"
#include "script/commandtable.h"
#include "setup/setuplist.h"
#include "setup/text.h"

// The face control leaves the saves' extension rows before the parts go.
GameParts::~GameParts() {
  // ~GameParts runs before its members are destroyed, so the face control is still alive here. The
  // checks cover a set whose save part or message window was never made.
  if (saves && messageWindow && messageWindow->GetFaceControl())
    saves->ForgetExtSaveObject(messageWindow->GetFaceControl());
}

// Each part's links, taken from the set: the slots of the parts it calls and
// what the game was given.
template <>
CScreenPart::Links LinksOf<CScreenPart>(GameParts& p) {
  // The links hold references to the set's slots, not to the parts. The frame slot, filled after
  // the screen part in MakeParts, is therefore found once it exists.
  return {p.frame, p.vars, p.debug, p.window, p.systemFile, p.width, p.height, p.bpp, p.hooks, p.displaySwitch,
          p.list};
}

template <>
CFramePart::Links LinksOf<CFramePart>(GameParts& p) {
  return {p.vars, p.list};
}

template <>
CGameLists::Links LinksOf<CGameLists>(GameParts& p) {
  return {p.list};
}

template <>
CVariablePart::Links LinksOf<CVariablePart>(GameParts& p) {
  return {p.debug, p.systemFile, p.hooks, p.varHost, p.options, p.list};
}

template <>
CSoundPart::Links LinksOf<CSoundPart>(GameParts& p) {
  return {p.lists, p.vars, p.modes, p.window, p.systemFile, p.list};
}

template <>
CTextPart::Links LinksOf<CTextPart>(GameParts& p) {
  return {p.window, p.systemFile, p.list};
}

template <>
CSavePart::Links LinksOf<CSavePart>(GameParts& p) {
  // owners is set to the game in MakeParts before any part is made, so dereferencing it here is in
  // order.
  return {*p.owners, p.systemFile, p.width, p.height, p.hooks, p.list};
}

template <>
CInputPart::Links LinksOf<CInputPart>(GameParts& p) {
  return {p.list};
}

template <>
CFloatingPart::Links LinksOf<CFloatingPart>(GameParts& p) {
  return {p.sound, p.input, p.messageWindow, p.modes, p.systemFile, p.hooks, p.list};
}

template <>
CMessageWindowPart::Links LinksOf<CMessageWindowPart>(GameParts& p) {
  return {p.vars, p.scripts, p.modes, p.systemFile, p.hooks, p.list};
}

template <>
CScriptPart::Links LinksOf<CScriptPart>(GameParts& p) {
  return {p.lists, p.saves, p.messageWindow, p.modes, p.hooks, p.scriptEvents, p.callback, p.list};
}

template <>
CDebugPart::Links LinksOf<CDebugPart>(GameParts& p) {
  return {p.text, p.window, p.width, p.height, p.callback, p.list};
}

template <>
CModeFlowPart::Links LinksOf<CModeFlowPart>(GameParts& p) {
  return {p.saves, p.input, p.messageWindow, p.scripts, p.window, p.systemFile, p.hooks, p.starts, p.list};
}

CGameCallBack::CGameCallBack(platform::Window* window, CCommonSystemFile* systemFile, int width, int height,
                             int bpp)
    : window_(window), systemFile_(systemFile), width_(width), height_(height), bpp_(bpp) {
  // The parts exist from construction on, before LoadSetupFile or the initialisation run.
  MakeParts();
}

// ReleaseAll returns at once for a game whose initialisation never ran.
CGameCallBack::~CGameCallBack() { ReleaseAll(); }

void CGameCallBack::MakeParts() {
  // The set is filled with the game's values before any part is made, because each part's
  // constructor takes links into it.
  parts_ = std::make_unique<GameParts>();
  GameParts& p = *parts_;
  p.window = window_;
  p.systemFile = systemFile_;
  p.width = width_;
  p.height = height_;
  p.bpp = bpp_;
  p.hooks = this;
  p.callback = this;
  p.owners = this;
  p.displaySwitch = this;
  p.varHost = this;
  p.options = this;
  p.starts = this;
  p.scriptEvents = this;
  // setupList_ may still be null here. The parts keep a reference to this pointer field, so a
  // later LoadSetupFile that sets it is seen by all of them.
  p.list = setupList_.get();
  p.screen = std::make_unique<CScreenPart>(LinksOf<CScreenPart>(p));
  p.frame = std::make_unique<CFramePart>(LinksOf<CFramePart>(p));
  p.lists = std::make_unique<CGameLists>(LinksOf<CGameLists>(p));
  p.vars = std::make_unique<CVariablePart>(LinksOf<CVariablePart>(p));
  p.sound = std::make_unique<CSoundPart>(LinksOf<CSoundPart>(p));
  p.text = std::make_unique<CTextPart>(LinksOf<CTextPart>(p));
  p.saves = std::make_unique<CSavePart>(LinksOf<CSavePart>(p));
  p.input = std::make_unique<CInputPart>(LinksOf<CInputPart>(p));
  p.floating = std::make_unique<CFloatingPart>(LinksOf<CFloatingPart>(p));
  p.messageWindow = std::make_unique<CMessageWindowPart>(LinksOf<CMessageWindowPart>(p));
  p.scripts = std::make_unique<CScriptPart>(LinksOf<CScriptPart>(p));
  p.debug = std::make_unique<CDebugPart>(LinksOf<CDebugPart>(p));
  p.modes = std::make_unique<CModeFlowPart>(LinksOf<CModeFlowPart>(p));
  // The hosts get the set only after every slot is filled.
  hosts_ = std::make_unique<GameHostClasses>(p);
}

void CGameCallBack::ReleaseAll() {
  // A game object whose initialisation never ran owns nothing.
  if (!initialised_) return;
  // The sound is shut down while the whole set still exists, before the reset destroys every part.
  parts_->sound->Shutdown();
  parts_.reset();
  // A fresh, uninitialised set replaces the old one, so the accessors and Roles still find parts
  // after a release.
  MakeParts();
  // The texts of the settings pointed into the settings list.
  settings_ = Settings();
  setupList_.reset();
  // MakeParts copied the list pointer before setupList_ was reset, so it is cleared here. The
  // parts then see null, as they do before the list loads.
  parts_->list = nullptr;
  handshake_.Release();
  // Back to 0, so the destructor's later ReleaseAll does nothing.
  initialised_ = 0;
}

// The pointers point into the current set and no longer hold once ReleaseAll rebuilds it.
GameRoles CGameCallBack::Roles() {
  GameParts& p = *parts_;
  GameRoles roles;
  roles.saves = p.saves.get();
  roles.sound = p.sound.get();
  roles.screen = p.screen.get();
  roles.floating = p.floating.get();
  roles.backScript = p.scripts.get();
  roles.text = p.text.get();
  roles.messageWindow = p.messageWindow.get();
  roles.input = p.input.get();
  roles.modeFlow = p.modes.get();
  roles.variables = p.vars.get();
  return roles;
}

int CGameCallBack::LoadSetupFile(const char* name, int pairs) {
  // The list object is made on the first call only; later calls load into the same object.
  if (!setupList_) setupList_ = std::make_unique<CSetupList>();
  // Set on every call, which also covers a set rebuilt by ReleaseAll with a null list.
  parts_->list = setupList_.get();
  return setupList_->LoadSetupFile(name, pairs);
}

// The short-cut rows come from the system menu's added options (target,
// action, key code; the options carry no sound of their own).
void CGameCallBack::PrepareModeTables() {
  // Row i comes from menu option kBuiltInOptions + i. Without a system menu, the table is emptied.
  std::vector<CFloatingPart::ShortCutRow> rows;
  if (const CSystemMenuOptions* menu = Modes().GetSystemMenuOptions()) {
    for (int r = CSystemMenuOptions::kBuiltInOptions; r < menu->GetOptionNumber(); ++r)
      rows.push_back({menu->GetOptionAccelKey(r), menu->GetOptionMode(r), menu->GetOptionCommand(r), 0});
  }
  Floating().SetShortCutRows(std::move(rows));
}

// --- What the application's loop asks ---

int CGameCallBack::GetFrameTime() { return Frames().GetFrameTime(); }

void CGameCallBack::SetFullScreenSize(int width, int height) { Screen().SetFullScreenSize(width, height); }

void CGameCallBack::SetClipLeftTop(int left, int top) { Screen().SetClipLeftTop(left, top); }

void CGameCallBack::SetClipRightBottom(int right, int bottom) { Screen().SetClipRightBottom(right, bottom); }

int CGameCallBack::PrintStartMessage() { return Debug().ShowStartMessage("Initializing.."); }

// --- The interpreter's callback ---

void CGameCallBack::SystemCommand(int code, int param, const void* data, int extra) {
  RunScriptCommand(*parts_, code, param, data, extra);
}

void CGameCallBack::CommandNotice(int code, int, const char* text) {
  // Only the voice command is kept; any other code is ignored.
  if (code != script::CommandCode("voice")) return;
  CSoundPart::ScriptSounds& sounds = Sound().GetScriptSounds();
  // The notice's text is copied, cut to kNameSize - 2, into the noticed voice name.
  setup::CopyCp932Cut(sounds.noticedVoice, text, CSoundPart::ScriptSounds::kNameSize - 2);
}

// --- The window-thread handshake ---

int CGameCallBack::StartGameThread(int a, int b, int c) {
  return handshake_.StartGameThread(parts_->window, a, b, c, settings_.modalCannotCloseFlag);
}

void CGameCallBack::EndGameThread() {
  const int level = Modes().GetModeLevel();
  // The cannot-close flag is passed only while no mode is nested, that is, at mode level 0.
  handshake_.EndGameThread(parts_->window, level, settings_.modalCannotCloseFlag && level == 0);
}

int CGameCallBack::WaitGameEvent() { return handshake_.WaitGameEvent(); }

int CGameCallBack::SetWindowEvent() { return handshake_.SetWindowEvent(); }

int CGameCallBack::AnswerWindowRequest(int answer) { return handshake_.AnswerWindowRequest(answer); }

int CGameCallBack::CheckGameEvent() { return handshake_.CheckGameEvent(); }

void CGameCallBack::SignalGameEvent() { handshake_.SignalGameEvent(); }

int CGameCallBack::GetVar(int number) { return Vars().GetVar(number); }

int CGameCallBack::GetSystemVar(int number) { return Vars().GetSystemVar(number); }

void CGameCallBack::SetVar(int number, int value) { Vars().SetVar(number, value); }

// Every variable change is offered to the floating part, which acts only on the ids that choose a
// design.
void CGameCallBack::OnSetVar(int id, int value) { Floating().ApplyExpansionOption(id, value); }

// --- What the variables ask the game ---

int CGameCallBack::ReadSystemVar(SystemVar which) {
  // The mode, CG and scene percentages are answered first. Any value outside the mouse range goes
  // to the variable part, and the mouse values are 0 without a mouse status.
  GameParts& p = *parts_;
  switch (which) {
    case SystemVar::kMode: return p.modes->GetCurrentMode();
    case SystemVar::kCgPercent: {
      const CCGList* cg = p.saves->GetCGList();
      // 0 when the save part holds no CG list; the scene case below does the same without a scene
      // list.
      return cg ? cg->GetTotalSeenPercent() : 0;
    }
    case SystemVar::kScenePercent: {
      const CSceneList* scenes = p.saves->GetSceneList();
      return scenes ? scenes->GetTotalSeenPercent() : 0;
    }
    default: break;
  }
  // This range test relies on the mouse values from kMouseX to kWheel lying together in SystemVar.
  if (which < SystemVar::kMouseX || which > SystemVar::kWheel) return p.vars->ReadGameSystemVar(which);
  const CMouseStatus* mouse = p.input->GetMouseStatus();
  if (!mouse) return 0;
  platform::Point pos;
  mouse->GetPos(&pos);
  switch (which) {
    case SystemVar::kMouseX: return pos.x;
    case SystemVar::kMouseY: return pos.y;
    // Trig and click indices 0 to 2 stand for mouse buttons 1 to 3.
    case SystemVar::kTrig1: return mouse->GetTrig(0);
    case SystemVar::kTrig2: return mouse->GetTrig(1);
    case SystemVar::kTrig3: return mouse->GetTrig(2);
    case SystemVar::kClick1: return mouse->GetClick(0);
    case SystemVar::kClick2: return mouse->GetClick(1);
    case SystemVar::kClick3: return mouse->GetClick(2);
    case SystemVar::kWheel: return mouse->GetWheel();
    default: return 0;
  }
}

void CGameCallBack::SetEffectLayerHidden(int layer, bool hidden) {
  // SwitchEffectLayer takes 0 for a hidden layer and 1 for a shown one.
  parts_->screen->Effects().SwitchEffectLayer(layer, hidden ? 0 : 1);
}

void CGameCallBack::OptionSet(int id, int value) {
  GameParts& p = *parts_;
  switch (id) {
    // Only ids 100, 106 and 200 act; 106 ignores the value, and any other id does nothing.
    case 100: p.sound->ApplyMusicVolume(value); break;
    case 106: p.messageWindow->ApplyWindowOpacity(); break;
    case 200: p.sound->ApplyMusicSwitch(value); break;
    default: break;
  }
}
