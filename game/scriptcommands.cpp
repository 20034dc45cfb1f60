// The script command dispatcher, the text and choice handoff to the message
// modes, the small setters and the sub-script calls. Pictures and sounds are
// in scriptcommands_media.cpp.
//
// Scripts are untrusted: every channel, list and variable number a command
// carries is checked before it is used, and a handler reads only the words
// its record holds (a missing optional word takes its default).
#include "game/scriptcommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "effect/alleffect.h"
#include "effect/effectwipe.h"
#include "game/backscriptrunner.h"
#include "game/debugpart.h"
#include "game/floatingpart.h"
#include "game/framepart.h"
#include "game/gamehooks.h"
#include "game/gameparts.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/variablepart.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "modebase/moderoles.h"
#include "modebase/modenumbers.h"
#include "platform/system.h"
#include "savedata/systemfile.h"
#include "script/commandtable.h"
#include "script/script.h"

namespace {

// Both limits come from this cap: a choice shows at most this many texts, and the question lines
// are kept before the answer texts when the two kinds together pass it.
constexpr int kChoiceSlots = 64;

// Only -1 is turned into 0; any other value passes through, so -2 stays -2 and 3 stays 3.
int OffForMinusOne(int v) { return v == -1 ? 0 : v; }

// The project number of the running level (level 0 outside the levels).
int RunningProject(const CScriptPart& scripts) {
  // A level outside 0..kLevels-1 reads level 0's script number rather than indexing past the
  // levels.
  const int level = scripts.GetScriptLevel();
  return scripts.GetScriptNumber(level >= 0 && level < CScriptPart::kLevels ? level : 0);
}

}  // namespace

// A code must pass two lookups: the script's command list (for its shape) and this file's handler
// table. A code missing from either is dropped without a word.
void RunScriptCommand(GameParts& parts, int code, int param, const void* data, int extra) {
  const script::CommandInfo* command = script::FindCommand(code);
  if (!command) return;
  const scriptcommand::Entry* entry = nullptr;
  // A linear scan of kTable. HandlersMatchRows allows one entry per code, so the first match is
  // the only one.
  for (int i = 0; i < scriptcommand::kTableSize && !entry; ++i)
    if (scriptcommand::kTable[i].code == code) entry = &scriptcommand::kTable[i];
  if (!entry) return;
  ScriptArgs a;
  a.code = code;
  a.param = param;
  a.data = data;
  a.extra = extra;
  // The words the record holds, by the command's shape.
  const auto* words = static_cast<const int32_t*>(data);
  // The shape sets how many words Word(i) may read. Any index past `count` returns the handler's
  // fallback instead of reading past the record.
  switch (command->shape) {
    case script::CommandShape::kWords1: a.words = words, a.count = words ? 1 : 0; break;
    // A negative parameter counts as no words, so a broken record reads only fallbacks.
    case script::CommandShape::kWordsN: a.words = words, a.count = words ? std::max(param, 0) : 0; break;
    // The choice list holds n, m, the n + m texts and P, Q, R: one word
    // more than the parameter counts.
    case script::CommandShape::kChoice: a.words = words, a.count = words && param >= 0 ? param + 1 : 0; break;
    // A value-shape command carries its number in the parameter. Pointing `words` at a.param lets
    // the handler read it as Word(0) like any other word.
    case script::CommandShape::kValue: a.words = &a.param, a.count = 1; break;
    default: break;
  }
  // The entry's run is a Call<F> instance, which gathers the parts the handler names from `parts`
  // before calling it.
  entry->run(parts, a);
}

namespace scriptcommand {

namespace {

// What a handler's parameter of each type is handed: the part of that type,
// the system file by pointer. A handler that asks for any other type does
// not compile.
template <class T>
struct Tag {};
// Each overload dereferences the part's owning pointer, so that part must exist whenever a handler
// asking for it runs.
CScreenPart& From(GameParts& g, Tag<CScreenPart>) { return *g.screen; }
CFramePart& From(GameParts& g, Tag<CFramePart>) { return *g.frame; }
CVariablePart& From(GameParts& g, Tag<CVariablePart>) { return *g.vars; }
CSoundPart& From(GameParts& g, Tag<CSoundPart>) { return *g.sound; }
CFloatingPart& From(GameParts& g, Tag<CFloatingPart>) { return *g.floating; }
CMessageWindowPart& From(GameParts& g, Tag<CMessageWindowPart>) { return *g.messageWindow; }
CScriptPart& From(GameParts& g, Tag<CScriptPart>) { return *g.scripts; }
CDebugPart& From(GameParts& g, Tag<CDebugPart>) { return *g.debug; }
CModeFlowPart& From(GameParts& g, Tag<CModeFlowPart>) { return *g.modes; }
CGameHooks& From(GameParts& g, Tag<CGameHooks>) { return *g.hooks; }
// The system file alone is handed over as it is held and may be null, so handlers taking it test
// it before use.
CCommonSystemFile* From(GameParts& g, Tag<CCommonSystemFile*>) { return g.systemFile; }

// F's parameter list after the ScriptArgs is deduced from the function-pointer argument as P...,
// and each P becomes one From call.
template <auto F, class... P>
void CallWith(GameParts& g, const ScriptArgs& a, void (*)(const ScriptArgs&, P...)) {
  // remove_cvref_t lets a handler take a part by reference or const reference and still match the
  // Tag overload of the bare type.
  F(a, From(g, Tag<std::remove_cvref_t<P>>{})...);
}

// The table's call of handler F: the words, then the parts F names.
template <auto F>
void Call(GameParts& g, const ScriptArgs& a) {
  // F is passed twice: once as the template value that is called, and once as an argument so
  // CallWith can deduce its parameter types.
  CallWith<F>(g, a, F);
}

}  // namespace

using script::CommandCode;
// The handler of each command of the script's table that the game acts on.
constexpr Entry kTable[] = {
    {CommandCode("text"), &Call<&Message>},
    {CommandCode("fulltext"), &Call<&Message>},
    {CommandCode("moretext"), &Call<&Message>},
    {CommandCode("wait"), &Call<&Wait>},
    {CommandCode("wipe"), &Call<&Transition>},
    {CommandCode("choice"), &Call<&Choice>},
    {CommandCode("bgm"), &Call<&Music>},
    {CommandCode("voice"), &Call<&Voice>},
    {CommandCode("se"), &Call<&SoundEffect>},
    {CommandCode("getscreen"), &Call<&GetScreen>},
    {CommandCode("effectclear"), &Call<&EffectClear>},
    {CommandCode("effect"), &Call<&Effect>},
    {CommandCode("effectreset"), &Call<&EffectReset>},
    {CommandCode("loaddwq"), &Call<&LoadDwq>},
    {CommandCode("effectrect"), &Call<&EffectRect>},
    {CommandCode("textshown"), &Call<&TextShown>},
    {CommandCode("cgflag"), &Call<&PictureFlag>},
    {CommandCode("filmflag"), &Call<&SceneFlag>},
    {CommandCode("windowstate"), &Call<&WindowState>},
    {CommandCode("windowdisplay"), &Call<&WindowDisplay>},
    {CommandCode("option6"), &Call<&StoredOption>},
    {CommandCode("preloaddwq"), &Call<&PreloadDwq>},
    {CommandCode("frametime"), &Call<&FrameTime>},
    {CommandCode("defaultframetime"), &Call<&DefaultFrameTime>},
    {CommandCode("debugline"), &Call<&DebugLine>},
    {CommandCode("name1"), &Call<&FirstName>},
    {CommandCode("name2"), &Call<&SecondName>},
    {CommandCode("scriptword"), &Call<&ScriptWord>},
    {CommandCode("windowdesign"), &Call<&WindowDesign>},
    {CommandCode("cursordesign"), &Call<&CursorDesign>},
    {CommandCode("mousedesign"), &Call<&MouseDesign>},
    {CommandCode("skipprohibit"), &Call<&SkipProhibit>},
    {CommandCode("messageswitch"), &Call<&SkipWord2>},
    {CommandCode("autoprohibit"), &Call<&AutoProhibit>},
    {CommandCode("floatingbuttonoff"), &Call<&SkipWord4>},
    {CommandCode("cutin"), &Call<&CutinNumber>},
    {CommandCode("frameflag"), &Call<&FrameFlag>},
    {CommandCode("choicereturn"), &Call<&ChoiceReturn>},
    {CommandCode("scripthook"), &Call<&ScriptHook>},
    {CommandCode("windowmode"), &Call<&WindowMode>},
    {CommandCode("costumemask"), &Call<&CostumeMask>},
    {CommandCode("cgflagif"), &Call<&PictureFlagIf>},
    {CommandCode("setvar"), &Call<&SetVariable>},
    {CommandCode("variantvar"), &Call<&VariantVar>},
    {CommandCode("face"), &Call<&FaceType>},
    {CommandCode("facenumber"), &Call<&FaceNumber>},
    {CommandCode("sefade"), &Call<&SeFade>},
    {CommandCode("voicefade"), &Call<&VoiceFade>},
    {CommandCode("sevolume"), &Call<&SeVolume>},
    {CommandCode("voicevolume"), &Call<&VoiceVolume>},
    {CommandCode("bgmvolume"), &Call<&MusicVolume>},
    {CommandCode("callscript"), &Call<&CallScript>},
    {CommandCode("jumpscript"), &Call<&ReplaceScript>},
    {CommandCode("callscript2"), &Call<&CallScript>},
};
// Computed from the array, so adding an entry to kTable also widens the scan in RunScriptCommand.
constexpr int kTableSize = sizeof(kTable) / sizeof(kTable[0]);

// Each command row the game acts on (not marked ignored) has one handler
// here, and each handler has such a row: a row added without its handler,
// or a handler left for a row marked ignored or gone, stops the build.
constexpr bool HandlersMatchRows() {
  // Runs at compile time, so the command list and FindCommand must be usable in constant
  // expressions.
  for (const script::CommandInfo& row : script::kCommands) {
    int handlers = 0;
    for (const Entry& e : kTable)
      if (e.code == row.code && e.run) ++handlers;
    // An ignored row needs zero handlers and any other row exactly one; either mismatch fails the
    // build.
    if (handlers != (row.ignored ? 0 : 1)) return false;
  }
  // The second pass catches the other direction: an entry whose code has no row, or whose row is
  // marked ignored.
  for (const Entry& e : kTable) {
    const script::CommandInfo* row = script::FindCommand(e.code);
    if (!row || row->ignored) return false;
  }
  return true;
}
static_assert(HandlersMatchRows(),
              "each command row of script/commandtable.h that is not marked ignored has one handler in "
              "scriptcommand::kTable, and each handler its row");

// The debug line names the accepted range, e.g. channel 9 with count 8 prints "outside 0..7".
bool ChannelOk(int channel, int count, const char* what) {
  if (channel >= 0 && channel < count) return true;
  platform::DebugPrintf("script: %s channel %d is outside 0..%d; the command is ignored", what, channel,
                        count - 1);
  return false;
}

CScript* CommandScript(const CScriptPart& scripts) {
  // The back script's script is used only while it runs and its runner exists; otherwise the
  // foreground script, which may be null.
  if (scripts.IsBackScriptRunning() && scripts.GetBackScriptRunner()) return scripts.GetBackScriptRunner()->GetScript();
  return scripts.CurrentScript();
}

std::string CommandPlace(const CScriptPart& scripts) {
  const CScript* script = CommandScript(scripts);
  // An empty loaded name falls back to "the script". With no script at all the place reads "the
  // script at word -1: ".
  const std::string name = script && *script->File().GetLoadedName() ? script->File().GetLoadedName() : "the script";
  const int at = script ? script->GetCommandStart() : -1;
  return name + " at word " + std::to_string(at) + ": ";
}

void ReportCommandFault(const CScriptPart& scripts, const std::string& what) {
  platform::ErrorOutput((CommandPlace(scripts) + what).c_str());
}

bool WipeExists(const CScreenPart& screen, int n) {
  // Any missing link in effect, manager and simple-wipe effect gives false. The dynamic_cast also
  // gives false when the effect at that number is of another type.
  const CAllEffect* effect = screen.Effects().GetEffect();
  const CEffectManager* manager = effect ? effect->GetManager() : nullptr;
  const auto* wipe =
      manager ? dynamic_cast<const CEffectSimpleWipe*>(manager->GetEffect(CEffectSimpleWipe::kNumber)) : nullptr;
  return wipe && wipe->GetWipe(n);
}

// --- Text and choices ---

void Message(const ScriptArgs& a, CMessageWindowPart& story, CScriptPart& scripts, CModeFlowPart& modes) {
  // The pending switch is applied before the text is handed over, so the page is set up under the
  // switch the script asked for last.
  story.ApplyPendingSwitch();
  const uint32_t project = static_cast<uint32_t>(RunningProject(scripts));
  // The running project fills the upper 16 bits and the key's low 16 bits the lower ones; project
  // 3 with param 0x12345 gives id 0x32345.
  const int id = static_cast<int>((project << 16) | (static_cast<uint32_t>(a.param) & 0xFFFF));
  story.Words().messageKey = a.param;
  // While skipping to a position the text is never shown. It only marks the message read, and only
  // when the settings ask for that.
  if (scripts.IsSkippingToPosition()) {
    if (scripts.GetSettings().mustSetMessageFlag) story.SetMessageReadFlag(a.param, -1);
    return;
  }
  // Without a print-message mode nothing is shown, but the window state and the mode switch below
  // still happen.
  if (CStoryMessageMode* pm = modes.GetPrintMessage()) {
    pm->SetMessage(a.code, id, a.Text(), a.extra);
    // What of the page does not fit is drawn as it comes; the author hears of it.
    const std::string problem = pm->TakePageFitProblem();
    if (!problem.empty())
      ReportCommandFault(scripts, ((a.param & 0xFFFF) == 0xFFFF ? std::string("the page without a key")
                                                          : "the page with key " + std::to_string(a.param)) +
                                ": " + problem);
  }
  // Only these two codes set the window: kTextWindow turns it on, kTextFull off, and "moretext"
  // leaves it as it was.
  if (a.code == script::kTextWindow) story.SetMessageWindowOn(1);
  if (a.code == script::kTextFull) story.SetMessageWindowOn(0);
  // The mode is set only when it is not already current, so each text in a running page stays in
  // the same mode.
  if (modes.GetCurrentMode() != modenumber::kPrintMessage) modes.SetNextMode(modenumber::kPrintMessage);
  CScreenBuffer::SetFullRedraw(0);
}

void Wait(const ScriptArgs& a, CMessageWindowPart& story, CScriptPart& scripts, CModeFlowPart& modes) {
  story.ApplyPendingSwitch();
  // A record without the word waits 0 frames.
  const int frames = a.Word(0);
  CBackScriptRunner* back = scripts.GetBackScriptRunner();
  // A running back script counts down on its own runner and never touches the message mode or the
  // redraw.
  if (scripts.IsBackScriptRunning() && back) {
    back->StartCountDown(frames);
    return;
  }
  // The wait time is handed over even for 0 frames. The mode switch below happens only for a real
  // wait outside a skip.
  if (CStoryMessageMode* pm = modes.GetPrintMessage()) pm->SetWaitTime(frames);
  if (frames != 0 && !scripts.IsSkippingToPosition()) {
    if (modes.GetCurrentMode() != modenumber::kPrintMessage) modes.SetNextMode(modenumber::kPrintMessage);
    CScreenBuffer::SetFullRedraw(0);
  }
}

void Transition(const ScriptArgs& a, CScreenPart& screen, CMessageWindowPart& story, CScriptPart& scripts, CModeFlowPart& modes) {
  CAllEffect* effect = screen.Effects().GetEffect();
  CPicture* from = screen.GetBufferPicture(0);
  CPicture* to = screen.GetBufferPicture(1);
  const int kind = a.Word(0), length = a.Word(1);
  // A missing wipe is only reported; the capture and draw steps below still run, so the screen
  // still changes.
  if (!WipeExists(screen, kind))
    ReportCommandFault(scripts, "wipe " + std::to_string(kind) + " does not exist; the transition shows no wipe");
  CStoryMessageMode* pm = modes.GetPrintMessage();
  CBackScriptRunner* back = scripts.GetBackScriptRunner();
  if (scripts.IsBackScriptRunning() && back) {
    // The screen as it stood is where the wipe starts.
    if (from) from->GetScreen();
    if (effect) effect->Print(0, 0);
    if (story.GetAutoModeFlag()) story.PrintMessageWindow(1, 1, nullptr);
    if (effect) effect->Print(1, 0);
    screen.Effects().SetWipe(kind, length);
    if (to) to->GetScreen();
    back->StartTransition(kind, length);
    return;
  }
  // Unlike the back-script path, the foreground transition is skipped entirely during a position
  // skip with the replay-second fast-forward set.
  if (scripts.IsSkippingToPosition() && scripts.GetFastForward(CScriptPart::kReplaySecond)) return;
  if (from) from->GetScreen();
  // Layers are drawn with onlyEnabled=1 only when the back-script mode is 0; any other mode draws
  // them all.
  const int onlyEnabled = scripts.GetBackScriptMode() == 0 ? 1 : 0;
  if (effect) effect->Print(0, onlyEnabled);
  if (story.GetAutoModeFlag()) {
    const int displayKind = story.Words().displayKind;
    // Display kind 0 draws the window itself; kinds 1 and 2 leave it to the print mode; any other
    // kind draws no window before the "to" capture.
    if (displayKind == 0)
      story.PrintMessageWindow(1, 1, nullptr);
    else if ((displayKind == 1 || displayKind == 2) && pm)
      pm->CheckPrintLprintBG();
  }
  if (effect) effect->Print(1, onlyEnabled);
  screen.Effects().SetWipe(kind, length);
  if (to) to->GetScreen();
  if (pm) pm->SetScreenWait(kind, length);
  if (modes.GetCurrentMode() != modenumber::kPrintMessage) modes.SetNextMode(modenumber::kPrintMessage);
  CScreenBuffer::SetFullRedraw(0);
}

void Choice(const ScriptArgs& a, CMessageWindowPart& story, CScriptPart& scripts, CModeFlowPart& modes) {
  CScript* script = scripts.CurrentScript();
  // The list layout is n, m, then n+m text words, then P, Q, R.
  int n = a.Word(0), m = a.Word(1);
  const long long texts = static_cast<long long>(n) + m;
  // The sum is in long long so two huge counts cannot wrap past the check. The list needs n+m+5
  // words: n=2, m=1 needs 8.
  if (n < 0 || m < 0 || texts + 5 > a.count) {
    if (script) script->AddError("choice list is broken; the choice is ignored");
    return;
  }
  // P, Q and R are read at their place in the full list, before any cut below, so a long list
  // still gets its own timing words.
  const int p = a.Word(2 + n + m), q = a.Word(3 + n + m), r = a.Word(4 + n + m);
  const int firstText = 2;
  // The cut keeps the question lines and fills the rest with answers: n=50, m=20 becomes m=20,
  // n=44.
  if (texts > kChoiceSlots) {
    if (script) script->AddError("choice has more than 64 texts; the rest are left out");
    m = std::min(m, kChoiceSlots);
    n = kChoiceSlots - m;
  }
  story.SetMessageWindowOn(0);
  CStoryChoiceMode* sm = modes.GetSelectMessage();
  if (sm) {
    sm->AddBackLogHeader();
    sm->SetSelectRange(n, m);
    sm->SetSelectExtra(r);
  }
  // A restored game finds the choice record again by the record's own key
  // word; P is the time limit, shared by many choices.
  story.Words().choiceKey = script ? script->GetChoiceKey() : -1;
  // Texts are word indices into the script file's strings; a missing script or string becomes "".
  for (int i = 0; i < n + m; ++i) {
    const char* text = script ? script->File().GetString(a.Word(firstText + i)) : "";
    if (!text) text = "";
    // The question lines lose their first byte (a mark of the compiler).
    if (i < m && *text) ++text;
    if (sm) sm->SetSelectText(i, text);
  }
  // A Q of 0 is replaced by n+1, so 3 answers give 4.
  if (sm) sm->SetTimeLimit(p, q == 0 ? n + 1 : q);
  // Fast-forward is cleared before the choice mode starts, so a replay or skip always stops at a
  // choice.
  scripts.ClearFastForward();
  // Unlike text, the choice mode is set even when it is already current.
  modes.SetNextMode(modenumber::kSelectMessage);
}

// --- Small setters ---

void TextShown(const ScriptArgs&, CMessageWindowPart& story) { story.SetMessageWindowOn(1); }

void StoredOption(const ScriptArgs& a, CMessageWindowPart& story) {
  const int v = a.Word(0);
  // A stored value of 2 is kept as 0; every other value is kept as given.
  story.SetStoredOption(v == 2 ? 0 : v);
}

void FrameTime(const ScriptArgs& a, CFramePart& frame) {
  const int ms = a.Word(0);
  // Negative values change nothing, 0 restores the default, and any positive value sets the frame
  // time in ms.
  if (ms > 0) frame.SetFrameTime(ms);
  if (ms == 0) frame.ResetFrameTime();
}

void DefaultFrameTime(const ScriptArgs&, CFramePart& frame) { frame.ResetFrameTime(); }

// A line for the on-screen debug list.
void DebugLine(const ScriptArgs& a, CDebugPart& debug) {
  if (debug.GetDebugFlag()) debug.AddDebugLine(a.Text());
}

void FirstName(const ScriptArgs& a, CDebugPart& debug) { debug.SetSceneNameText(0, a.Text()); }

void SecondName(const ScriptArgs& a, CDebugPart& debug) { debug.SetSceneNameText(1, a.Text()); }

void ScriptWord(const ScriptArgs& a, CVariablePart& vars) {
  const int v = a.Word(0);
  // Zero leaves the word as it was, and any negative value clears it to 0.
  if (v > 0) vars.SetScriptWord(v);
  if (v < 0) vars.SetScriptWord(0);
}

void WindowDesign(const ScriptArgs& a, CMessageWindowPart& story) { story.SetWindowNumberScript(a.Word(0)); }

void CursorDesign(const ScriptArgs& a, CFloatingPart& floating) { floating.SetCursorNumberScript(a.Word(0)); }

void MouseDesign(const ScriptArgs& a, CFloatingPart& floating) { floating.SetMouseNumberScript(a.Word(0)); }

void WindowMode(const ScriptArgs& a, CMessageWindowPart& story) { story.SetMessageWindowMode(a.Word(0)); }

// The prohibit words: -1 counts as 0; a positive one also stops a running
// skip when the settings say so.
void SkipProhibit(const ScriptArgs& a, CMessageWindowPart& story) {
  story.SetCannotSkipFlag(OffForMinusOne(a.Word(0)));
}

void SkipWord2(const ScriptArgs& a, CMessageWindowPart& story) { story.SetMessageSwitch(OffForMinusOne(a.Word(0))); }

void AutoProhibit(const ScriptArgs& a, CMessageWindowPart& story) {
  story.SetAutoMessageCheckFlag(OffForMinusOne(a.Word(0)));
}

void SkipWord4(const ScriptArgs& a, CFloatingPart& floating) { floating.SetFloatingButtonOffFlag(OffForMinusOne(a.Word(0))); }

void CutinNumber(const ScriptArgs& a, CMessageWindowPart& story, CModeFlowPart& modes) {
  // The number is kept in the story words as well as handed to the print mode, so it is held even
  // when no print mode exists.
  int& number = story.Words().cutinNumber;
  number = a.Word(0);
  if (CStoryMessageMode* pm = modes.GetPrintMessage()) pm->SetCutinNumber(number);
}

void FrameFlag(const ScriptArgs& a, CModeFlowPart& modes) {
  if (CStoryMessageMode* pm = modes.GetPrintMessage()) pm->SetFrameFlag(a.Word(0));
}

void ChoiceReturn(const ScriptArgs& a, CMessageWindowPart& story) {
  // Only 1 sets the flag, and nothing here clears it; any other value leaves it as it stood.
  if (a.Word(0) == 1) story.Words().choiceReturn = 1;
}

void ScriptHook(const ScriptArgs& a, CGameHooks& hooks) { hooks.OnScriptCommand(a.Word(0)); }

void CostumeMask(const ScriptArgs& a, CScriptPart& scripts) { scripts.Pictures().costumeMask = a.Word(0); }

void SetVariable(const ScriptArgs& a, CVariablePart& vars) {
  // Both words are required; with fewer, no variable is set.
  if (a.count >= 2) vars.SetVar(a.Word(0), a.Word(1));
}

void VariantVar(const ScriptArgs& a, CScriptPart& scripts) {
  const int ch = a.Word(0);
  // The channel indexes variantVars directly, so ChannelOk must accept it first.
  if (ChannelOk(ch, CScriptPart::kEffectChannels, "effect")) scripts.Pictures().variantVars[ch] = a.Word(1);
}

// A negative second word is clamped to 0.
void FaceType(const ScriptArgs& a, CMessageWindowPart& story) { story.SetFaceType(a.Word(0), std::max(a.Word(1), 0)); }

void FaceNumber(const ScriptArgs& a, CMessageWindowPart& story) { story.SetFaceNumber(a.Word(0)); }

// --- Message-window state ---

void WindowState(const ScriptArgs& a, CMessageWindowPart& story, CScriptPart& scripts) {
  CMessageWindowPart::StoryWords& words = story.Words();
  if (a.param > 0) {
    // A missing key reads -1. Only non-negative keys replace messageKey, but any key other than -1
    // is checked against the read flags.
    const int key = a.Word(0, -1);
    if (key >= 0) words.messageKey = key;
    // A message not read yet ends a replay.
    if (key != -1 && scripts.IsFastForwarding() && !story.CheckMessageReadFlag(key, -1))
      scripts.SetFastForward(CScriptPart::kReplayRunning, 0);
    // Kind 1 gives readSkip 0, kind 2 gives 1, and any other kind (or a missing word) gives -1.
    const int kind = a.count >= 2 ? a.Word(1) : 0;
    words.readSkip = kind == 1 ? 0 : kind == 2 ? 1 : -1;
  }
  // Cleared even when the record holds no words.
  words.windowPendingWord = 0;
}

void WindowDisplay(const ScriptArgs& a, CMessageWindowPart& story, CScriptPart& scripts) {
  // A record with no words changes nothing here, unlike WindowState, which still clears its
  // pending word.
  if (a.param <= 0) return;
  CMessageWindowPart::StoryWords& words = story.Words();
  // The same read check as WindowState, but an unread message clears the replay-second
  // fast-forward instead.
  const int key = a.Word(0, -1);
  if (key != -1 && scripts.IsFastForwarding() && !story.CheckMessageReadFlag(key, -1))
    scripts.SetFastForward(CScriptPart::kReplaySecond, 0);
  // Missing words default to display kind 3 and auto kind -1, and that pair leaves the window
  // untouched.
  words.displayKind = a.Word(1, 3);
  words.autoKind = a.Word(2, -1);
  // Auto kind 2 always shows the window. Display kind 0 shows it unless auto kind is 1, so [key,
  // 0, 1] leaves it off.
  if (words.autoKind == 2 || (words.displayKind == 0 && words.autoKind != 1)) story.SetMessageWindowOn(1);
}

// --- Gallery flags ---

bool UnlockAllowed(const CScriptPart& scripts, int replayFlag) {
  const CScriptPart::Settings& s = scripts.GetSettings();
  // From a back script the unlock is kept only during a scene replay or when the settings allow
  // it.
  if (scripts.IsBackScriptRunning() && !scripts.GetSceneReplay() && !s.backScriptSetCGOkFlag) return false;
  // During a fast-forward the caller's flag decides; PictureFlag and SceneFlag pass their own
  // settings.
  if (scripts.IsFastForwarding() && !replayFlag) return false;
  return true;
}

bool GroupLayerOff(const CScriptPart& scripts, const CScreenPart& screen, int group) {
  // Without the setting, or with a group outside 0..31 (including the -1 of a missing word), no
  // picture is held back.
  if (!scripts.GetSettings().offLayerDontSetCG || group < 0 || group >= 32) return false;
  // Group g tests bit g of the disable mask; group 3 tests 0x8.
  const uint32_t bit = group < 1 ? 1u : 1u << group;
  return (static_cast<uint32_t>(screen.Effects().GetLayerDisableMask()) & bit) != 0;
}

void PictureFlag(const ScriptArgs& a, CScriptPart& scripts, CScreenPart& screen, CCommonSystemFile* systemFile) {
  // The group is word 2; the unlock rules are checked before the system file.
  if (!UnlockAllowed(scripts, scripts.GetSettings().mustSetCGFlag) || GroupLayerOff(scripts, screen, a.Word(2, -1)))
    return;
  // Script numbers are 1-based and stored 0-based: words 4, 2 set flag (3, 1).
  if (systemFile && a.count >= 2) systemFile->SetCGFlag(a.Word(0) - 1, a.Word(1) - 1);
}

void PictureFlagIf(const ScriptArgs& a, CScriptPart& scripts, CScreenPart& screen, CVariablePart& vars, CCommonSystemFile* systemFile) {
  // All five words are required: the three PictureFlag reads, then the variable number and the
  // required value.
  if (a.count < 5) return;
  const int value = vars.GetVar(a.Word(3));
  const int required = a.Word(4);
  // A required 0 or 1 accepts a variable of either 0 or 1. Any other required value must match
  // exactly, so 5 needs the variable to be 5.
  if (required == 0 || required == 1) {
    if (value != 0 && value != 1) return;
  } else if (value != required) {
    return;
  }
  // The same record is handed on, so words 0 to 2 mean here what they mean for "cgflag".
  PictureFlag(a, scripts, screen, systemFile);
}

void SceneFlag(const ScriptArgs& a, CScriptPart& scripts, CCommonSystemFile* systemFile) {
  if (!UnlockAllowed(scripts, scripts.GetSettings().mustSetFilmFlag)) return;
  // The scene flag is filed under the running level's project, with word 0 converted from 1-based.
  if (systemFile && a.count >= 1) systemFile->SetFilmFlag(RunningProject(scripts), a.Word(0) - 1);
}

// --- Sub-scripts ---

void CallScript(const ScriptArgs& a, CScriptPart& scripts) { scripts.CallSubScript(a.Text(), 1); }

// Differs from CallScript only in passing 0 instead of 1; "callscript2" shares CallScript.
void ReplaceScript(const ScriptArgs& a, CScriptPart& scripts) { scripts.CallSubScript(a.Text(), 0); }

}  // namespace scriptcommand
