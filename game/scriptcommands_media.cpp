// The script commands that load pictures into the effect channels and play
// voices, sound effects and music.
//
// Options read here: 100 music volume, 101 sound-effect volume, 102 voice
// volume (104 for voice channels above 1), 200 music on, 201 sound effects
// on, 202 voices on (204 above channel 1), 2 the skip kind.
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "effect/alleffect.h"
#include "effect/effectstart.h"
#include "effect/effectwipe.h"
#include "game/floatingpart.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/screenpart.h"
#include "game/scriptcommands.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/variablepart.h"
#include "graphics/picture.h"
#include "graphics/picturepath.h"
#include "graphics/screenbuffer.h"
#include "modebase/moderoles.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/systemfile.h"
#include "setup/text.h"
#include "sound/bgmplayer.h"
#include "sound/seplayer.h"
#include "sound/voiceplayer.h"

namespace {

// The three rectangle kinds that EffectRect sets. LoadDwq reads them before SetPicture and writes
// them back afterwards when the channel's hold flag has bit 2 set.
constexpr int kKindsHeld[] = {2, 3, 5};
// This is the most bytes CopyCp932Cut copies into voiceNames[ch]. VoiceVolume later reads that
// stored name for the character's volume.
constexpr int kVoiceNameBytes = 62;
constexpr int kEffectChannels = CScreenEffects::kEffectChannels;
constexpr int kEffectNameSize = CScreenEffects::kEffectNameSize;

// Loads `path` into channel ch's picture and names the channel after it;
// a failure leaves the channel without a name.
int LoadChannelPicture(const std::string& path, char* nameOut, CPicture* picture) {
  // The && chain stops early, so LoadDWQ is never called for an empty path or a null picture.
  const int ok = !path.empty() && picture && picture->LoadDWQ(path.c_str(), 0, nullptr);
  // The name is cleared before the result is used, so a failed load leaves it empty. Copying at
  // most kEffectNameSize - 2 bytes over the zeroed buffer keeps its last two bytes zero, so even a
  // longer path ends in a terminated, cut name.
  std::memset(nameOut, 0, kEffectNameSize);
  if (ok) std::strncpy(nameOut, path.c_str(), kEffectNameSize - 2);
  return ok;
}

// A film skip or the shift skip runs, or a replay.
bool Skipping(const CMessageWindowPart& story, const CScriptPart& scripts) { return story.IsSkipping() || scripts.IsFastForwarding(); }

}  // namespace

namespace scriptcommand {

// --- Pictures and effects ---

void GetScreen(const ScriptArgs&, CScreenPart& screen, CFloatingPart& floating, CScriptPart& scripts) {
  // Unlike Effect's start branch, this does nothing while a replay fast-forwards.
  if (scripts.IsFastForwarding()) return;
  floating.RestoreFloatingLayers();
  if (CPicture* shown = screen.GetScreenPicture()) shown->GetScreen();
}

// With every variant variable zeroed, LoadDwq builds no "__N" names until a script sets them
// again. Costume names are not affected, since they come from costumeVar and costumeMask.
void EffectClear(const ScriptArgs&, CScreenPart& screen, CScriptPart& scripts, CModeFlowPart& modes) {
  if (CAllEffect* effect = screen.Effects().GetEffect()) effect->ResetAll();
  auto& variants = scripts.Pictures().variantVars;
  std::fill(std::begin(variants), std::end(variants), 0);
  if (CStoryMessageMode* pm = modes.GetPrintMessage()) pm->ClearFrameFlag(1);
}

// Word 1 defaults to -1, which means no effect number was given. In that case the channel is reset
// instead of started.
void Effect(const ScriptArgs& a, CScreenPart& screen, CScriptPart& scripts, CModeFlowPart& modes) {
  const int ch = a.Word(0), number = a.Word(1, -1);
  if (!ChannelOk(ch, kEffectChannels, "effect")) return;
  CAllEffect* effect = screen.Effects().GetEffect();
  if (number != -1) {
    const CEffectManager* manager = effect ? effect->GetManager() : nullptr;
    // An unknown effect number is reported and nothing starts. When there is no manager, this
    // check and the value checks below are skipped.
    if (manager && !manager->GetEffect(number)) {
      ReportCommandFault(scripts, "effect " + std::to_string(number) + " does not exist; channel " + std::to_string(ch) +
                                " starts nothing");
      return;
    }
    // The simple wipe's second value is the wipe it draws.
    if (manager && number == CEffectSimpleWipe::kNumber && a.count > 2 + CEffectSimpleWipe::kWipeNumber) {
      const int wipe = a.Word(2 + CEffectSimpleWipe::kWipeNumber);
      if (!WipeExists(screen, wipe))
        ReportCommandFault(scripts, "wipe " + std::to_string(wipe) + " of effect " + std::to_string(number) +
                                  " does not exist; channel " + std::to_string(ch) + " draws nothing");
    }
    // Values its start holds or reads otherwise: told once a script's word.
    const int count = std::max(a.count - 2, 0);
    const int* values = a.words + std::min(a.count, 2);
    if (const auto* table = manager ? dynamic_cast<const CTableStartEffect*>(manager->GetEffect(number)) : nullptr) {
      for (const effectstart::ValueFault& fault : effectstart::FindValueFaults(
               table->Table(), count, values, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight())) {
        const std::string what = "effect " + std::to_string(number) + " on channel " + std::to_string(ch) + ": " +
                                 effectstart::DescribeValueFault(table->Table(), fault);
        // The key joins the command's place with the fault's text. Each fault is therefore
        // reported once per place, not on every run over it.
        if (scripts.FirstTelling(CommandPlace(scripts) + what)) ReportCommandFault(scripts, what);
      }
    }
    if (effect) effect->StartEffect(ch, number, count, values);
    return;
  }
  // Resetting is skipped while fast-forwarding, but starting an effect above is not.
  if (scripts.IsFastForwarding()) return;
  if (effect) effect->ResetChannel(ch);
  if (CStoryMessageMode* pm = modes.GetPrintMessage()) pm->NoticeEffect(ch);
}

// This is the same reset as Effect without a number, except that it also runs while
// fast-forwarding.
void EffectReset(const ScriptArgs& a, CScreenPart& screen, CModeFlowPart& modes) {
  const int ch = a.Word(0);
  if (!ChannelOk(ch, kEffectChannels, "effect")) return;
  if (CAllEffect* effect = screen.Effects().GetEffect()) effect->ResetChannel(ch);
  if (CStoryMessageMode* pm = modes.GetPrintMessage()) pm->NoticeEffect(ch);
}

void EffectRect(const ScriptArgs& a, CScreenPart& screen, CScriptPart& scripts) {
  const int ch = a.Word(0);
  if (!ChannelOk(ch, kEffectChannels, "effect")) return;
  CAllEffect* effect = screen.Effects().GetEffect();
  // Bit 2 of the hold flag freezes the channel's rectangles, so the command is ignored. Otherwise
  // words 1-4 set kinds 2 and 5, and words 5-8 set kind 3.
  if ((scripts.Pictures().holdFlags[ch] & 2) || !effect) return;
  int rectA[4], rectB[4];
  for (int i = 0; i < 4; ++i) {
    rectA[i] = a.Word(1 + i);
    rectB[i] = a.Word(5 + i);
  }
  effect->SetRect(ch, 2, rectA);
  effect->SetRect(ch, 5, rectA);
  effect->SetRect(ch, 3, rectB);
}

void LoadDwq(const ScriptArgs& a, CScreenPart& screen, CScriptPart& scripts, CVariablePart& vars) {
  if (scripts.IsFastForwarding()) return;
  // The channel comes from the command's param, not from a word.
  const int ch = a.param;
  if (!ChannelOk(ch, kEffectChannels, "effect")) return;
  const char* name = a.Text();
  const std::string base = PicturePath(name);
  std::string variant;
  if (!base.empty()) {
    const int variantVar = scripts.Pictures().variantVars[ch];
    // A variant variable of 0 means none. A value of 2 or more names "base__v", so v = 3 loads
    // "base__3", while 0 or 1 keeps the plain name.
    const int v = variantVar ? vars.GetVar(variantVar) : 0;
    if (variantVar && v > 1) variant = base + "__" + std::to_string(v);
    const int costumeVar = scripts.Pictures().costumeVar;
    // The costume applies only to channels whose bit is set in costumeMask; for example, mask
    // 0b101 covers channels 0 and 2. When it applies, the costume replaces any variant built
    // above.
    if (costumeVar != -1 && ((static_cast<uint32_t>(scripts.Pictures().costumeMask) >> ch) & 1)) {
      const int c = vars.GetVar(costumeVar);
      if (c > 0) {
        const auto& suffixes = scripts.Pictures().costumeSuffixes;
        // For c below the list's size, suffix c - 1 is used, and an empty suffix appends the
        // number itself, so c = 2 with an empty second entry gives "base2". If c is equal to or
        // above the size, the name becomes "base__c".
        if (c < static_cast<int>(suffixes.size())) {
          const char* suffix = suffixes[c - 1].data();
          variant = *suffix ? base + suffix : base + std::to_string(c);
        } else {
          variant = base + "__" + std::to_string(c);
        }
      }
    }
  }
  const int hold = scripts.Pictures().holdFlags[ch];
  // Bit 1 of the hold flag keeps the picture already loaded. lastLoadedChannel and the picture's
  // name change only when a load happens here.
  if (!(hold & 1)) {
    scripts.Pictures().lastLoadedChannel = ch;
    CPicture* picture = screen.GetEffectPicture(ch);
    char* slot = screen.Effects().GetEffectPictureName(ch);
    // A name too short for its folder is a missing picture.
    const std::string shown = base.empty() ? "__\\" + std::string(name) : base;
    // If the variant fails and varControlLoadDWQErrorPrint is set, a box names the variant and the
    // base is not tried, which leaves the channel with no name. Otherwise the base is tried, and a
    // box appears only if it fails too.
    if (!variant.empty()) {
      if (!LoadChannelPicture(variant, slot, picture)) {
        if (scripts.GetSettings().varControlLoadDWQErrorPrint)
          platform::MessageBox(nullptr, variant.c_str(), "SystemCommand LOADDWQ ERROR", MB_OK);
        else if (!LoadChannelPicture(base, slot, picture))
          platform::MessageBox(nullptr, shown.c_str(), "SystemCommand LOADDWQ ERROR", MB_OK);
      }
    } else if (!LoadChannelPicture(base, slot, picture)) {
      platform::MessageBox(nullptr, shown.c_str(), "SystemCommand LOADDWQ ERROR", MB_OK);
    }
  }
  // The channel shows its picture from (0, 0) at its size, or where it
  // stood when it holds its rectangles.
  CAllEffect* effect = screen.Effects().GetEffect();
  if (!effect) return;
  int held[3][4] = {};
  const bool keep = hold & 2;
  if (keep)
    for (int i = 0; i < 3; ++i) effect->GetRect(ch, kKindsHeld[i], held[i]);
  // SetPicture runs even when bit 1 skipped the load. Only bit 2 decides whether the three kinds
  // survive it.
  effect->SetPicture(ch, ch);
  if (keep)
    for (int i = 0; i < 3; ++i) effect->SetRect(ch, kKindsHeld[i], held[i]);
}

// Unlike LoadDwq, this runs while fast-forwarding and ignores variants and costumes. It also
// leaves the channel's effect unchanged, since it never calls SetPicture.
void PreloadDwq(const ScriptArgs& a, CScreenPart& screen, CScriptPart& scripts) {
  const int ch = a.param;
  if (!ChannelOk(ch, kEffectChannels, "effect")) return;
  if (scripts.Pictures().holdFlags[ch] & 1) return;
  const std::string base = PicturePath(a.Text());
  scripts.Pictures().lastLoadedChannel = ch;
  if (!LoadChannelPicture(base, screen.Effects().GetEffectPictureName(ch), screen.GetEffectPicture(ch))) {
    const std::string shown = base.empty() ? "__\\" + std::string(a.Text()) : base;
    platform::MessageBox(nullptr, shown.c_str(), "SystemCommand PRELOADDWQ ERROR", MB_OK);
  }
}

// --- Voices ---

void Voice(const ScriptArgs& a, CSoundPart& sound, CMessageWindowPart& story, CScriptPart& scripts, CModeFlowPart& modes, CVariablePart& vars, CCommonSystemFile* systemFile) {
  CSoundPart::ScriptSounds& state = sound.GetScriptSounds();
  const int number = a.Word(0, -1), ch = a.Word(1);
  // The fade is taken and cleared at entry, so a VoiceFade applies only to the next voice command,
  // even one that returns early on a bad channel.
  const int fade = state.voiceFadeTime;
  state.voiceFadeTime = 0;
  if (!ChannelOk(ch, CVoicePlayer::kChannels, "voice")) return;
  const char* name = state.noticedVoice;
  const bool skipping = Skipping(story, scripts);
  // The story's voices (channels 0 and 1) go to the back log and mark
  // their character's voice as heard; a stop names no voice.
  if (number != -1 && ch <= 1) {
    if (CStoryBackLogMode* log = modes.GetBackLog()) log->SetVoice(name);
    const int chara = sound.GetVoiceChara(name);
    if (chara >= 0 && systemFile && (sound.GetSettings().mustSetVoiceFlag || !skipping))
      systemFile->SetVoiceFlag(chara);
  }
  CVoicePlayer* player = sound.GetVoicePlayer();
  const int cannotSkip = story.GetCannotSkipFlag(), messageSwitch = story.GetMessageSwitch();
  // Skipping stops what still sounds.
  if (skipping && cannotSkip == 0 && (ch <= 1 || messageSwitch == 0) && player && player->IsPlaying(ch))
    player->Stop(ch, 0, fade);
  // Whether this voice is wanted.
  if (scripts.IsFastForwarding()) return;
  const bool held = cannotSkip != 0 || (ch > 1 && messageSwitch != 0);
  // When a skip runs without a hold, the voice plays only if option 2 is not 1 and the current
  // message is unread. With option 2 set to 1, a skip silences every voice.
  bool wanted = !story.IsSkipping() || held ||
                (vars.GetSystemSetting(2) != 1 && !story.CheckMessageReadFlag(story.Words().messageKey, -1));
  // Option 202 covers the story channels 0 and 1, and option 204 covers the channels above them.
  if (vars.GetSystemSetting(ch <= 1 ? 202 : 204) == 0) wanted = false;
  if (number != -1 && sound.CheckVoiceOff(name)) wanted = false;
  if (!wanted || !player) return;
  // A stop is reached only when the voice is wanted and a player exists. With voices switched off
  // by option 202 or 204, the channel is left as it is.
  if (number == -1) {
    player->Stop(ch, 0, fade);
    player->SetLoopFlag(ch, 0);
    return;
  }
  player->SetParams(ch, number, sound.GetCharaVoiceVolume(name), a.count, a.words);
  // The script's own -101 asks for the quietest volume; the record's
  // offset is held to -100..100, so the word itself is looked at.
  if (a.Word(2) == CSoundPart::kQuietOffset) player->SetParam(ch, SoundChannelRecord::kVolume, CSoundPart::kQuietOffset);
  // The stored name lets VoiceVolume add this character's volume to later changes.
  setup::CopyCp932Cut(state.voiceNames[ch], name, kVoiceNameBytes);
  if (ch <= 1) {
    sound.SetVoiceFlag(1);
    sound.SetVoiceWaitTime(CSoundPart::kDefaultVoiceWaitTime);
  }
  // The fade is set back only for LoadAndStartVoice, which takes no fade of its own, and is
  // cleared again as soon as that call returns.
  state.voiceFadeTime = fade;
  const int loaded = sound.LoadAndStartVoice(ch, name);
  state.voiceFadeTime = 0;
  if (!loaded && ch <= 1) sound.SetVoiceWaitTime(CSoundPart::kDefaultVoiceWaitTime);
}

void VoiceFade(const ScriptArgs& a, CSoundPart& sound) {
  // This value is read and cleared by the next Voice or VoiceVolume.
  sound.GetScriptSounds().voiceFadeTime = a.Word(0);
  platform::DebugOutput("\nNextFadeVoiceFunction\n");
}

void VoiceVolume(const ScriptArgs& a, CSoundPart& sound, CVariablePart& vars) {
  CSoundPart::ScriptSounds& state = sound.GetScriptSounds();
  const int ch = a.Word(0), delta = a.Word(1);
  const int fade = state.voiceFadeTime;
  state.voiceFadeTime = 0;
  CVoicePlayer* player = sound.GetVoicePlayer();
  if (!ChannelOk(ch, CVoicePlayer::kChannels, "voice") || !player) return;
  if (!player->IsPlaying(ch)) return;
  // The base is option 102 for channels 0-1 and option 104 above them, plus the volume of the
  // character whose voice last started on the channel.
  const int setting =
      vars.GetSystemSetting(ch <= 1 ? 102 : 104) + sound.GetCharaVoiceVolume(state.voiceNames[ch]);
  player->SetVolume(ch, CSoundPart::VolumeFor(delta, setting), fade);
  // The record stores the script's delta, not the volume that VolumeFor computed from it.
  player->SetParam(ch, SoundChannelRecord::kVolume, delta);
}

// --- Sound effects ---

void SeFade(const ScriptArgs& a, CSoundPart& sound) { sound.GetScriptSounds().seFadeTime = a.Word(0); }

void SoundEffect(const ScriptArgs& a, CSoundPart& sound, CMessageWindowPart& story, CScriptPart& scripts) {
  CSoundPart::ScriptSounds& state = sound.GetScriptSounds();
  const int number = a.Word(0, -1), ch = a.Word(1);
  const int fade = state.seFadeTime;
  state.seFadeTime = 0;
  CSePlayer* player = sound.GetSePlayer();
  if (!ChannelOk(ch, CSePlayer::kChannels, "sound-effect") || !player) return;
  // A stop with -1 happens even while skipping, and it uses the fade taken above.
  if (number == -1) {
    player->Stop(ch, 0, fade);
    player->SetLoopFlag(ch, 0);
    return;
  }
  // A sound skipped over leaves the channel's record as it was, marked
  // stopped.
  if (Skipping(story, scripts) && story.GetCannotSkipFlag() == 0) {
    // Neither SetParams nor the start runs in this case, so the channel's number and words stay as
    // before.
    player->SetStopped(ch, 1);
    return;
  }
  player->SetParams(ch, number, a.count, a.words);
  // As in Voice, the fade is set back only for the start call and then cleared.
  state.seFadeTime = fade;
  sound.StartSoundEffect(ch, number);
  state.seFadeTime = 0;
}

void SeVolume(const ScriptArgs& a, CSoundPart& sound, CVariablePart& vars) {
  CSoundPart::ScriptSounds& state = sound.GetScriptSounds();
  const int ch = a.Word(0), delta = a.Word(1);
  const int fade = state.seFadeTime;
  state.seFadeTime = 0;
  CSePlayer* player = sound.GetSePlayer();
  if (!ChannelOk(ch, CSePlayer::kChannels, "sound-effect") || !player) return;
  if (!player->IsPlaying(ch)) return;
  // The base is option 101 alone; sound effects have no per-character volume.
  player->SetVolume(ch, CSoundPart::VolumeFor(delta, vars.GetSystemSetting(101)), fade);
  player->SetParam(ch, SoundChannelRecord::kVolume, delta);
}

// --- Music ---

void Music(const ScriptArgs& a, CSoundPart& sound, CScriptPart& scripts, CVariablePart& vars, CCommonSystemFile* systemFile) {
  const int number = a.Word(0);
  if (number > 0) {
    // Script numbers start at 1, so number 1 plays track 0. A number of 0 or a negative other than
    // -1 and -2 does nothing.
    const int track = number - 1, loop = a.Word(1, -1);
    sound.GetScriptSounds().bgmLoopCount = loop;
    sound.SetBgmLoop(loop);
    // The loop count is stored even during a replay, so the later start has it.
    if (scripts.IsFastForwarding()) {
      // Only remembered: the replay ends where the music is started.
      sound.RememberBgm(track);
      return;
    }
    // The play count is skipped when allMusicSetFlag is set or when there is no system file.
    if (!sound.GetSettings().allMusicSetFlag && systemFile) systemFile->AddMusicCount(track);
    sound.PlayBgmNumber(track, loop, a.Word(2, -9999), a.Word(3, -1), a.Word(4, -1));
  } else if (number == -1) {
    sound.StopBgm(a.Word(1, -1));
  } else if (number == -2) {
    // Adding in long long keeps a large word from overflowing before the clamp to 1..100. With
    // option 100 at 80, a word of -30 gives 50, and a word of -90 gives -10, which clamps to 1.
    const long long volume = static_cast<long long>(a.Word(1)) + vars.GetSystemSetting(100);
    if (CBgmPlayer* bgm = sound.GetBgmPlayer()) bgm->SetVolume(static_cast<int>(std::clamp<long long>(volume, 1, 100)));
  }
}

void MusicVolume(const ScriptArgs& a, CSoundPart& sound, CVariablePart& vars) {
  // This uses the same clamped sum as Music's -2 case. Word 1 is the fade and defaults to 0.
  const long long volume = static_cast<long long>(a.Word(0)) + vars.GetSystemSetting(100);
  if (CBgmPlayer* bgm = sound.GetBgmPlayer())
    bgm->FadeVolume(static_cast<int>(std::clamp<long long>(volume, 1, 100)), a.Word(1, 0));
}

}  // namespace scriptcommand
