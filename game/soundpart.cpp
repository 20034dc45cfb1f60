/*
 * Runs the game's sounds: the music, the script's voice and sound-effect channels, two
 * system-sound buffers, the sound device and mixer, and the movie player. ReadSettings fills
 * settings_ from the list "game" and has to run before Init, which builds every device and player
 * from those values; Shutdown deletes the players before the destructor deletes the device. A
 * voice file name leads to a character through its first two characters, and then to a switch and
 * volume entry whose off bits are kept in system-data words. PlayPendingSounds uses the record of
 * what each script channel's buffer holds to restart only the loops that are no longer sounding.
 * PutStatus and GetStatus copy the music, the channel words and the voice names to and from the
 * saved game.
 */
#include "game/soundpart.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/gamelists.h"
#include "game/gameparts.h"
#include "game/modeflowpart.h"
#include "game/settingkeys.h"
#include "game/variablepart.h"
#include "modebase/moderoles.h"
#include "platform/codec.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/systemfile.h"
#include "setup/namelist.h"
#include "sound/bgmplayer.h"
#include "sound/directsound.h"
#include "sound/mixer.h"
#include "sound/movieplayer.h"
#include "sound/seplayer.h"
#include "sound/soundbuffer.h"
#include "sound/voiceplayer.h"
#include "sound/wavebuffer.h"
#include "savedata/gamestatus.h"

namespace {

// The voice-off switches take 32 words of 32 bits, so 1024 characters: character n uses word n %
// 32 and bit n / 32. For example, n = 33 uses word 1, bit 1, and n = 1023 uses word 31, bit 31.
constexpr int kVoiceOffWords = 32;
constexpr int kVoiceOffCharas = kVoiceOffWords * 32;
// The system-data offset of the sound volume mode, which picks between the device and the mixer in
// SetSystemVolume.
constexpr int kSoundVolumeModeOffset = 88;
// Volume entry e (0..71) is system setting 500 + e, so entries run from 500 to 571.
constexpr int kCharaVolumeFirst = 500;
constexpr int kCharaVolumeCount = 72;
// The music delta that leaves the option volume unchanged; the literal -9999 passed elsewhere in
// this file is the same value.
constexpr int kNoDelta = -9999;

namespace soundkeys {

using Key = IntKey<CSoundPart::Settings>;
using S = CSoundPart::Settings;

// The sound keys, in their reading order.
const Key kSoundKeys[] = {
    {"directXVolumeFlag", &S::directXVolumeFlag},
    {"directXVolume", &S::directXVolume},
    {"loadVoiceErrorPrintFlag", &S::loadVoiceErrorPrintFlag},
    {"loadSeErrorPrintFlag", &S::loadSeErrorPrintFlag},
    {"charaVoiceVolumeDelta", &S::charaVoiceVolumeDelta},
    {"mustSetVoiceFlag", &S::mustSetVoiceFlag},
    {"mustSetMusicFlag", &S::mustSetMusicFlag},
    {"enableButtonVoiceCharaVolume", &S::enableButtonVoiceCharaVolume},
    {"seVoiceDontStopFlag", &S::seVoiceDontStopFlag},
    {"skipToScriptVoiceStopFlag", &S::skipToScriptVoiceStopFlag},
    {"defaultMusicFadeInTime", &S::defaultMusicFadeInTime},
    {"defaultMusicFadeOutTime", &S::defaultMusicFadeOutTime},
    {"soundChannel", &S::soundChannel},
    {"samplingRate", &S::samplingRate},
    {"samplingBit", &S::samplingBit},
    {"primaryFormatSetFlag", &S::primaryFormatSetFlag},
    {"sound3DFlag", &S::sound3DFlag},
    {"allMusicSetFlag", &S::allMusicSetFlag},
};
}  // namespace soundkeys

// Clamps in 64 bits so that the sum of two ints is held to 0..100 without overflowing first: 80 +
// 30 gives 100 and -5 gives 0.
int Level(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 100)); }


// The bytes of the first `count` characters of text (a double-byte
// character counts once).
size_t CharsPrefix(const char* text, int count) {
  // Counts bytes while walking characters; the walk stops at the terminator even if count is
  // larger, so "ab" with a count of 5 gives 2.
  size_t i = 0;
  for (int c = 0; c < count && text[i]; ++c) {
    // A lead byte takes its trail byte only when one follows; a lead byte just before the
    // terminator counts as a single byte, so the walk never passes the end.
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(text[i])) && text[i + 1]) ++i;
    ++i;
  }
  return i;
}

// The system-data word and bit of character n's voice-off flag.
int VoiceOffOffset(int n) { return CCommonSystemFile::kVoiceOffOffset + 4 * (n % kVoiceOffWords); }
// The callers keep n below 1024, so the shift is at most 31.
uint32_t VoiceOffBit(int n) { return 1u << (n / kVoiceOffWords); }

}  // namespace

// For example, an offset of -20 with a setting of 70 gives 50. The quiet offset gives 1 where
// Level would give 0 or a louder value.
int CSoundPart::VolumeFor(int offset, int setting) {
  return offset == kQuietOffset ? 1 : Level(static_cast<long long>(offset) + setting);
}

// -1 marks an empty buffer, so sound effect 0 is not taken as already loaded.
CSoundPart::CSoundPart(const Links& links) : links_(links) { std::fill(std::begin(seInBuffer_), std::end(seInBuffer_), -1); }

CSoundPart::~CSoundPart() = default;

void CSoundPart::ReadSettings() {
  // The sound keys are read in table order, and a missing key keeps its default.
  ReadIntKeys(links_.list, &settings_, soundkeys::kSoundKeys);
  // Without the system-sound list nothing is preloaded unless the list
  // says so.
  if (links_.lists->GetSettings().noSystemSeFlag) settings_.systemSoundLoadNumber = 0;
  // This read comes after the line above, so an explicit key still overrides the 0 set when
  // noSystemSeFlag is on.
  ReadInt(links_.list, &settings_.systemSoundLoadNumber, "systemSoundLoadNumber");
}

void CSoundPart::Init() {
  const Settings& s = settings_;
  soundDevice_ = std::make_unique<CDirectSound>(links_.window);
  mixer_ = std::make_unique<CMixer>();
  // The movie player, with the movie cursor option the window's cursor
  // follows, told at once that the display mode changed.
  const int movieCursor =
      links_.systemFile ? links_.systemFile->GetSystemData(CCommonSystemFile::kMovieCursorOffset) : 0;
  // The movie player is tied to the window and starts with the saved cursor option, or 0 without a
  // system file.
  moviePlayer_ = std::make_unique<CMoviePlayer>(links_.window, CMoviePlayer::kNotifyMessage, movieCursor);
  moviePlayer_->DisplayModeChanged();
  // The primary format is set before Create, which is also told whether to apply it.
  if (s.primaryFormatSetFlag) soundDevice_->SetPrimaryFormat(s.soundChannel, s.samplingRate, s.samplingBit);
  soundDevice_->SetSound3DFlag(s.sound3DFlag);
  soundDevice_->Create(s.primaryFormatSetFlag);
  bgmPlayer_ = std::make_unique<CBgmPlayer>(soundDevice_.get());
  bgmPlayer_->SetDefaultFadeTimes(s.defaultMusicFadeInTime, s.defaultMusicFadeOutTime);
  // Both system buffers are made on the device's own sound object, so they exist before any system
  // sound plays.
  for (auto& b : systemSoundBuffer_) b = std::make_unique<CSoundBuffer>(soundDevice_->GetDirectSound(), 0);
  int voiceExpand[4] = {}, seExpand[8] = {};
  // The keys are scriptVoiceExpand1..4 and scriptSoundExpand1..8; a missing key leaves its slot at
  // 0.
  for (int i = 0; i < 4; ++i) ReadInt(links_.list, &voiceExpand[i], NumberedKey("scriptVoiceExpand%d", i + 1).c_str());
  for (int i = 0; i < 8; ++i) ReadInt(links_.list, &seExpand[i], NumberedKey("scriptSoundExpand%d", i + 1).c_str());
  voicePlayer_ = std::make_unique<CVoicePlayer>(soundDevice_.get(), voiceExpand);
  sePlayer_ = std::make_unique<CSePlayer>(soundDevice_.get(), seExpand);
  systemSoundLoader_ = std::make_unique<CWaveBuffer>();
  // Only the sounds the list names: a number past its end loads nothing.
  const CNameList* list = links_.lists->GetSystemSeList();
  // The list holds pairs with the name at even indices. With 7 names, (7 + 1) / 2 gives 4 entries.
  const int listed = list ? (list->GetCount() + 1) / 2 : 0;
  // For example, systemSoundLoadNumber 4 with 3 listed sounds preloads 3, and a negative number
  // preloads none.
  const int count = std::clamp(s.systemSoundLoadNumber, 0, listed);
  for (int i = 0; i < count; ++i) {
    auto wave = std::make_unique<CWaveBuffer>();
    // Preloaded sound i is list name 2i, which is the same numbering PlaySystemSe uses to index
    // systemSounds_.
    wave->LoadFile(CWaveBuffer::kSystemSounds, list->GetName(2 * i));
    systemSounds_.push_back(std::move(wave));
  }
  // The mixer's wave volume is changed only when directXVolumeFlag is set.
  if (s.directXVolumeFlag) mixer_->SetWaveVolume(s.directXVolume, 0);
}

// No pauses for the sound to come to rest: the device mixes under its own
// lock, so a buffer released between two mixes is simply not heard again,
// and the music's stream joins its worker when it goes.
void CSoundPart::Shutdown() {
  // sePlayer_ is made after bgmPlayer_ in Init, so it being present shows the music player exists.
  // StopBgm also resets both music words to -1.
  if (sePlayer_) StopBgm(-1);
  voicePlayer_.reset();
  sePlayer_.reset();
  for (auto& b : systemSoundBuffer_) b.reset();
  bgmPlayer_.reset();
  systemSoundLoader_.reset();
}

// --- Voices ---

int CSoundPart::GetVoiceChara(const char* name) const {
  // The character list is read at every call, so a list loaded later is still found.
  const CNameList* charas = links_.lists->GetCharaNameList();
  if (!name || !*name || !charas) return -1;
  // Only the first two characters are compared: "AB0012" matches a key "ab" or "abc", but not a
  // key "a".
  const std::string_view prefix(name, CharsPrefix(name, 2));
  const int pairs = charas->GetCount() / 2;
  // Pair 0 is skipped, so it never matches, and p is returned as the character number.
  for (int p = 1; p < pairs; ++p) {
    const char* key = charas->GetName(2 * p);
    if (!key || !*key) continue;
    if (platform::EqualNoCase(prefix, std::string_view(key, CharsPrefix(key, 2)))) return p;
  }
  return -1;
}

// The switch and volume entry of the voice's character. With the
// configuration screen it is the index of the voice button that governs
// the character (the screen answers 1-based button numbers; its button i
// keeps switch i and volume 500 + i); without it each character is its own
// entry.
int CSoundPart::VoiceEntry(const char* name) const {
  // The config screen's button number minus one becomes the entry, so a button number of 0 gives
  // -1, which callers treat as none.
  const int chara = GetVoiceChara(name);
  const CConfigScreen* config = links_.modes->GetConfigScreen();
  return chara >= 0 && config ? config->GetVoiceOffButton(chara) - 1 : chara;
}

int CSoundPart::GetCharaVoiceFlag(int chara) {
  // Numbers outside the table have no bit: their voice counts as on.
  CCommonSystemFile* file = links_.systemFile;
  // The range test keeps VoiceOffBit's shift in range and the word offset within the 32 words.
  if (!file || chara < 0 || chara >= kVoiceOffCharas) return 1;
  const uint32_t word = static_cast<uint32_t>(file->GetSystemData(VoiceOffOffset(chara)));
  // A set bit means the voice is off.
  return (word & VoiceOffBit(chara)) ? 0 : 1;
}

void CSoundPart::SetCharaVoiceFlag(int chara, int on) {
  CCommonSystemFile* file = links_.systemFile;
  if (!file || chara < 0 || chara >= kVoiceOffCharas) return;
  uint32_t word = static_cast<uint32_t>(file->GetSystemData(VoiceOffOffset(chara)));
  // Turning the voice on clears the bit and turning it off sets it; the other characters sharing
  // the word keep their bits.
  word = on ? word & ~VoiceOffBit(chara) : word | VoiceOffBit(chara);
  file->SetSystemData(VoiceOffOffset(chara), static_cast<int32_t>(word));
}

int CSoundPart::CheckVoiceOff(const char* fileName) {
  const int entry = VoiceEntry(fileName);
  if (entry < 0) return 0;
  // Names that map to no entry are never off.
  return GetCharaVoiceFlag(entry) == 0 ? 1 : 0;
}

int CSoundPart::GetCharaVoiceVolume(const char* fileName) {
  const int entry = VoiceEntry(fileName);
  // Entries outside 0..71 have no volume setting and add nothing.
  if (entry < 0 || entry >= kCharaVolumeCount) return 0;
  // In 64 bits: the factor comes from the settings and may be anything.
  const long long delta = static_cast<long long>(links_.vars->GetSystemSetting(kCharaVolumeFirst + entry)) *
                          settings_.charaVoiceVolumeDelta;
  // For example, setting 10 with a delta of 2 adds 20. A product beyond the int range is clamped
  // to it.
  return static_cast<int>(std::clamp<long long>(delta, INT_MIN, INT_MAX));
}

void CSoundPart::PlayVoice(const char* name) {
  CVariablePart& vars = *links_.vars;
  // Option 202 is "voices on". This path always uses voice channel 0.
  if (!voicePlayer_ || !name || vars.GetSystemSetting(202) == 0 || CheckVoiceOff(name)) return;
  // The channel is stopped before loading, so a failed load leaves it quiet instead of replaying
  // the old voice.
  voicePlayer_->Stop(0, 0, 0);
  CWaveBuffer wave;
  // The voice pack is tried first and a single voice file second.
  if (!wave.LoadVoicePack(name) && !wave.LoadVoiceFile(name)) {
    CWaveBuffer::ReportMissingVoice(name);
    return;
  }
  voicePlayer_->CreateBuffer(0, wave.GetData(), wave.GetDataSize(), wave.GetChannels(),
                             wave.GetSamplesPerSec(), wave.GetBitsPerSample());
  // Recording the name lets PlayPendingSounds see what channel 0 holds.
  voiceInBuffer_[0] = name;
  // The option volume plus the character's volume, for example 80 + 20 = 100; the sum is held to
  // 0..100.
  voicePlayer_->SetVolume(0, Level(static_cast<long long>(vars.GetSystemSetting(102)) +
                                       GetCharaVoiceVolume(name)),
                          0);
  voicePlayer_->Play(0, 0, 0);
}

void CSoundPart::FadeOutVoice(int time) {
  // Fades only voice channel 0, and only while voices are on.
  if (voicePlayer_ && links_.vars->GetSystemSetting(202) != 0) voicePlayer_->Stop(0, 0, time);
}

void CSoundPart::StopAllSound() {
  if (sePlayer_) sePlayer_->StopAll();
  if (voicePlayer_) voicePlayer_->StopAll();
}

int CSoundPart::GetSoundVolumeMode() {
  return links_.systemFile ? links_.systemFile->GetSystemData(kSoundVolumeModeOffset) : 0;
}

int CSoundPart::SetSystemVolume(int id) {
  const int v = links_.vars->GetSystemSetting(id);
  // Returns 0 when the option is 0. Any id other than 102 returns 1 without applying anything.
  if (v == 0) return 0;
  // An unchanged voice volume is not applied again. lastVoiceVolume_ starts at 101, so the first
  // call always applies.
  if (id != 102 || v == lastVoiceVolume_) return 1;
  // The in-program system wave volume; the desktop's mixer is not touched.
  if (GetSoundVolumeMode() != 0) {
    // A nonzero mode sets the device's volume; mode 0 sets the mixer's wave volume.
    if (soundDevice_) soundDevice_->SetVolume(Level(v));
  } else if (mixer_) {
    mixer_->SetWaveVolume(Level(v), 0);
  }
  lastVoiceVolume_ = v;
  return 1;
}

// --- System sounds: two buffers used in turn ---

CSoundBuffer* CSoundPart::GetSystemSoundBuffer(int i) const {
  // Indices other than 0 and 1 return nullptr.
  return i == 0 || i == 1 ? systemSoundBuffer_[i].get() : nullptr;
}

void CSoundPart::PlayOnSystemBuffer(const CWaveBuffer& wave, int volume) {
  // Plays on whichever buffer systemSeToggle_ selects, so the callers flip or keep the toggle
  // before calling.
  CSoundBuffer* b = systemSoundBuffer_[systemSeToggle_].get();
  if (!b || !wave.GetData() || wave.GetDataSize() <= 0) return;
  // If the buffer cannot be created from the wave, nothing plays.
  if (!b->CreateBuffer(wave.GetData(), wave.GetDataSize(), wave.GetChannels(),
                       wave.GetSamplesPerSec(), wave.GetBitsPerSample()))
    return;
  b->SetVolume(Level(volume));
  b->Play(0);
}

void CSoundPart::PlaySystemSe(int n, int asVoice) {
  CVariablePart& vars = *links_.vars;
  // Uses option 202 (voices) when the sound plays as a voice, otherwise option 201 (sound
  // effects).
  if (vars.GetSystemSetting(asVoice ? 202 : 201) == 0) return;
  // Stops the buffer used last, flips the toggle, and stops the other buffer as well. With n < 0
  // the call therefore only silences both buffers.
  if (systemSoundBuffer_[systemSeToggle_]) systemSoundBuffer_[systemSeToggle_]->Stop(0);
  systemSeToggle_ ^= 1;
  if (systemSoundBuffer_[systemSeToggle_]) systemSoundBuffer_[systemSeToggle_]->Stop(0);
  if (n < 0) return;
  const CNameList* list = links_.lists->GetSystemSeList();
  const CWaveBuffer* wave = nullptr;
  const char* name = nullptr;
  // Preloaded numbers use the cached wave; the name is still looked up so a voice-style sound can
  // take its character's volume.
  if (n < static_cast<int>(systemSounds_.size())) {
    wave = systemSounds_[n].get();
    name = list ? list->GetName(2 * n) : nullptr;
  } else if (list && systemSoundLoader_ && n <= (INT_MAX - 1) / 2) {
    // A number past the list or a file that does not load plays nothing
    // (never the sound loaded before).
    name = list->GetName(2 * n);
    // A failed load leaves wave null, so the loader's earlier contents are never played.
    if (name && systemSoundLoader_->LoadFile(CWaveBuffer::kSystemSounds, name)) wave = systemSoundLoader_.get();
  }
  if (!wave) return;
  // For example, a voice-style sound at option 102 = 70 with a character volume of 20 plays at 90.
  long long volume = vars.GetSystemSetting(101);
  if (asVoice) {
    volume = vars.GetSystemSetting(102);
    if (settings_.enableButtonVoiceCharaVolume) volume += GetCharaVoiceVolume(name);
  }
  PlayOnSystemBuffer(*wave, Level(volume));
}

// Number 4 plays system sound 2, and every other number plays itself.
void CSoundPart::PlaySystemSeAlt(int n) { PlaySystemSe(n == 4 ? 2 : n, 0); }

void CSoundPart::PlaySeFile(const char* name, int delta) {
  CVariablePart& vars = *links_.vars;
  if (vars.GetSystemSetting(201) == 0) return;
  // Flips the toggle and stops only the newly selected buffer, so the sound on the other buffer
  // plays on.
  systemSeToggle_ ^= 1;
  if (systemSoundBuffer_[systemSeToggle_]) systemSoundBuffer_[systemSeToggle_]->Stop(0);
  if (!systemSoundLoader_ || !systemSoundLoader_->LoadFile(CWaveBuffer::kSystemSounds, name)) return;
  PlayOnSystemBuffer(*systemSoundLoader_, Level(static_cast<long long>(vars.GetSystemSetting(101)) + delta));
}

void CSoundPart::PlaySystemVoiceFile(const char* name, int, int sameBuffer) {
  CVariablePart& vars = *links_.vars;
  if (vars.GetSystemSetting(202) == 0) return;
  // A nonzero sameBuffer replaces the sound on the buffer used last instead of switching buffers.
  if (!sameBuffer) systemSeToggle_ ^= 1;
  if (systemSoundBuffer_[systemSeToggle_]) systemSoundBuffer_[systemSeToggle_]->Stop(0);
  if (!systemSoundLoader_ || !systemSoundLoader_->LoadFile(CWaveBuffer::kSystemSounds, name)) return;
  // Plays at option 102; PlayOnSystemBuffer holds the value to 0..100.
  PlayOnSystemBuffer(*systemSoundLoader_, vars.GetSystemSetting(102));
}

// --- The script's voices and sound effects ---

int CSoundPart::LoadAndStartVoice(int ch, const char* name) {
  if (!voicePlayer_ || !name || !*name) return 0;
  // The channel is stopped first, so a failed load leaves it silent.
  voicePlayer_->Stop(ch, 0, 0);
  CWaveBuffer wave;
  if (!wave.LoadVoicePack(name) && !wave.LoadVoiceFile(name)) {
    // A flag of 1 shows a message box, 2 prints a debug line, and any other value does neither;
    // the missing voice is reported in every case.
    if (settings_.loadVoiceErrorPrintFlag == 1)
      platform::MessageBox(nullptr, name, "Error LoadVoice", MB_OK);
    else if (settings_.loadVoiceErrorPrintFlag == 2)
      platform::DebugPrintf("Err LoadVoice:%s", name);
    CWaveBuffer::ReportMissingVoice(name);
    return 0;
  }
  // Set before the switch checks below, so the wait time follows the loaded voice even when it
  // does not play.
  voiceWaitTime_ = wave.GetLength();
  voicePlayer_->CreateBuffer(ch, wave.GetData(), wave.GetDataSize(), wave.GetChannels(),
                             wave.GetSamplesPerSec(), wave.GetBitsPerSample());
  // Only in-range channels record their name, which keeps the array index valid.
  if (ch >= 0 && ch < CVoicePlayer::kChannels) voiceInBuffer_[ch] = name;
  CVariablePart& vars = *links_.vars;
  // Channels 0 and 1 follow options 202/102 and the others follow 204/104. When those are off, the
  // buffer stays loaded but not started, and the call still returns 1.
  if (vars.GetSystemSetting(ch <= 1 ? 202 : 204) == 0) return 1;
  if (CheckVoiceOff(name)) return 1;
  // For example, a record volume of -20 with option 70 gives 50.
  const int volume = VolumeFor(voicePlayer_->GetParam(ch, SoundChannelRecord::kVolume),
                               vars.GetSystemSetting(ch <= 1 ? 102 : 104));
  voicePlayer_->SetVolume(ch, volume, 0);
  // The channel's loop flag and the script's one-shot fade time.
  voicePlayer_->Play(ch, voicePlayer_->GetLoopFlag(ch), script_.voiceFadeTime);
  return 1;
}

void CSoundPart::StartSoundEffect(int ch, int number) {
  // A number past the list is a missing sound: nothing plays.
  const CNameList* list = links_.lists->GetSeList();
  // Negative numbers, numbers too large to double, and a missing list all give no name.
  const char* name = list && number >= 0 && number <= (INT_MAX - 1) / 2 ? list->GetName(2 * number) : nullptr;
  CVariablePart& vars = *links_.vars;
  if (!name || !sePlayer_ || vars.GetSystemSetting(201) == 0) return;
  CWaveBuffer wave;
  if (!wave.LoadFile(CWaveBuffer::kSoundEffects, name)) {
    // A damaged file has had its line from the loader; a missing one gets
    // it here.
    if (wave.GetProblem().empty())
      platform::ErrorOutput((std::string("sound effect ") + std::to_string(number) + " \"" + name +
                             "\" could not be loaded (looked in " + CWaveBuffer::SoundEffectPath(name) +
                             "); nothing plays")
                                .c_str());
    return;
  }
  sePlayer_->CreateBuffer(ch, wave.GetData(), wave.GetDataSize(), wave.GetChannels(),
                          wave.GetSamplesPerSec(), wave.GetBitsPerSample());
  // Recorded so PlayPendingSounds can tell whether this loop is still the one in the buffer.
  if (ch >= 0 && ch < CSePlayer::kChannels) seInBuffer_[ch] = number;
  sePlayer_->SetVolume(ch, VolumeFor(sePlayer_->GetParam(ch, SoundChannelRecord::kVolume), vars.GetSystemSetting(101)), 0);
  sePlayer_->Play(ch, sePlayer_->GetLoopFlag(ch), script_.seFadeTime);
}

namespace {

// Whether the channel's buffer is still looping a sound.
bool StillLooping(const CSoundChannelPlayer& player, int ch) {
  const CSoundBuffer* b = player.GetBuffer(ch);
  const platform::SoundBuffer* buffer = b ? b->GetBuffer() : nullptr;
  // The platform buffer has to be both playing and looping.
  return buffer && buffer->IsPlaying() && buffer->IsLooping();
}

// Whether the record of channel ch asks for a looped sound.
bool WantsLoop(const CSoundChannelPlayer& player, int ch) {
  return player.IsPlaying(ch) && player.GetLoopFlag(ch);
}

}  // namespace

void CSoundPart::PlayPendingSounds() {
  // A channel whose record asks for a looped sound starts it, unless the
  // channel still loops that very sound: it goes on undisturbed.
  if (sePlayer_)
    for (int ch = 0; ch < CSePlayer::kChannels; ++ch) {
      if (!WantsLoop(*sePlayer_, ch)) continue;
      const int number = sePlayer_->GetParam(ch, SoundChannelRecord::kNumber);
      // For example, channel 3 looping sound 12 is left alone while its record says 12, and
      // restarts when the record says 13.
      if (StillLooping(*sePlayer_, ch) && seInBuffer_[ch] == number) continue;
      StartSoundEffect(ch, number);
    }
  if (voicePlayer_)
    for (int ch = 0; ch < CVoicePlayer::kChannels; ++ch) {
      if (!WantsLoop(*voicePlayer_, ch)) continue;
      // Compares the saved name with the script's name for the channel, so a changed name restarts
      // the voice.
      if (StillLooping(*voicePlayer_, ch) && voiceInBuffer_[ch] == script_.voiceNames[ch]) continue;
      LoadAndStartVoice(ch, script_.voiceNames[ch]);
    }
}

void CSoundPart::ClearLoopFlags() {
  // Only the channel records' flags are cleared; sounds already playing are not stopped here.
  for (int ch = 0; ch < CSePlayer::kChannels; ++ch)
    if (sePlayer_) sePlayer_->SetLoopFlag(ch, 0);
  for (int ch = 0; ch < CVoicePlayer::kChannels; ++ch)
    if (voicePlayer_) voicePlayer_->SetLoopFlag(ch, 0);
}

// --- Music ---

int CSoundPart::GetBgmCount() const { return links_.lists->GetBgmCount(); }

const char* CSoundPart::GetBgmFileName(int n) const { return links_.lists->GetBgmFileName(n); }

const char* CSoundPart::GetBgmTitle(int n) const { return links_.lists->GetBgmTitle(n); }

int CSoundPart::SearchBgmName(const char* name) const { return links_.lists->SearchBgmName(name); }

const char* CSoundPart::GetMovieListName(int n) const { return links_.lists->GetMovieListName(n); }

int CSoundPart::GetMusicFlag(int n) const {
  return links_.systemFile ? links_.systemFile->GetMusicFlag(n) : 0;
}

void CSoundPart::SetListenBgmState(int type, int number) { links_.vars->SetListenBgmState(type, number); }

void CSoundPart::PlayBgm(const char* name, int loopCount, int delta, int fadeIn, int fadeOut) {
  long long volume = links_.vars->GetSystemSetting(100);
  // A delta is held to 1..100, so a delta alone never fully silences the music: 50 - 70 gives 1.
  // Without a delta the option volume goes to Level unchanged.
  if (delta != kNoDelta) volume = std::clamp<long long>(volume + delta, 1, 100);
  if (bgmPlayer_ && name) bgmPlayer_->Play(name, loopCount, Level(volume), fadeIn, fadeOut);
}

// Both music number words follow every request, also when nothing can play.
void CSoundPart::PlayBgmNumber(int n, int loopCount, int delta, int fadeIn, int fadeOut) {
  // With allMusicSetFlag set, the track's count is added even when option 200 is off or the track
  // has no file.
  if (settings_.allMusicSetFlag && links_.systemFile) links_.systemFile->AddMusicCount(n);
  const char* name = GetBgmFileName(n);
  if (name && links_.vars->GetSystemSetting(200) != 0) PlayBgm(name, loopCount, delta, fadeIn, fadeOut);
  // Both music words take n even when nothing played.
  currentBgm_ = lastBgm_ = n;
}

void CSoundPart::StopBgm(int fadeOut) {
  if (bgmPlayer_) bgmPlayer_->Stop(fadeOut);
  currentBgm_ = lastBgm_ = -1;
}

void CSoundPart::ApplyMusicVolume(int value) {
  if (bgmPlayer_) bgmPlayer_->SetVolume(std::clamp(value, 0, 100));
}

void CSoundPart::ApplyMusicSwitch(int value) {
  if (value == 0) {
    // The remembered track survives the stop, so switching music on
    // again plays it.
    const int remembered = lastBgm_;
    // StopBgm sets lastBgm_ to -1, so the value is saved and put back after the stop.
    StopBgm(-1);
    lastBgm_ = remembered;
  } else if (lastBgm_ != -1) {
    // Replays with the remembered loop value, the option volume and the player's default fades;
    // with no remembered track nothing happens.
    PlayBgmNumber(lastBgm_, bgmLoop_, -9999, -1, -1);
  }
}

// --- Movies ---

int CSoundPart::CheckMovieCodec() {
  // Asked once. Without the movie mode, the movie player or with movies
  // off the answer is 0; otherwise the movie mode's own codec test answers.
  if (codecCheck_ == -1) {
    CMoviePlayback* movieMode = links_.modes->GetMoviePlayback();
    // Stays 0 while movies are off, without running the codec test. SetCodecCheckState(-1) makes
    // the next call ask again.
    codecCheck_ = movieMode && moviePlayer_ && !movieOff_ ? movieMode->CheckCodec() : 0;
    // The player names a file it could not use; these say why no file was
    // tried.
    if (!movieMode)
      platform::ErrorOutput(
          ("movie check: the game has no movie mode (see \"printmovieIsDefault\" in " +
           CNameList::InitFileShown("game") + ")")
              .c_str());
    else if (!moviePlayer_)
      platform::ErrorOutput("movie check: the game has no movie player");
  }
  return codecCheck_;
}

// --- Its share of the saved game ---

void CSoundPart::PutStatus(uint8_t* status) {
  namespace gs = gamestatus;
  // The music number is -1 when no music plays.
  gs::Set(status, gs::kMusic, GetBgmNumber());
  gs::Set(status, gs::kMusicLoop, script_.bgmLoopCount);
  const CSePlayer* se = GetSePlayer();
  const CVoicePlayer* voice = GetVoicePlayer();
  for (int ch = 0; ch < gs::kSoundChannels; ++ch)
    for (int i = 0; i < gs::kSoundParams; ++i) {
      // A player that does not exist writes 0 for each of its words.
      gs::Set(status, gs::kSeParams + gs::kSoundParams * ch + i, se ? se->GetParam(ch, i) : 0);
      gs::Set(status, gs::kVoiceParams + gs::kSoundParams * ch + i, voice ? voice->GetParam(ch, i) : 0);
    }
  // Makes sure the names block of the saved game has exactly the size of the script's name array.
  static_assert(sizeof script_.voiceNames == gs::kSoundChannels * gs::kVoiceNameSize);
  std::memcpy(status + gs::kVoiceNamesOffset, script_.voiceNames, sizeof script_.voiceNames);
}

void CSoundPart::GetStatus(const uint8_t* status) {
  namespace gs = gamestatus;
  CSePlayer* se = GetSePlayer();
  CVoicePlayer* voice = GetVoicePlayer();
  for (int ch = 0; ch < gs::kSoundChannels; ++ch)
    for (int i = 0; i < gs::kSoundParams; ++i) {
      if (se) se->SetParam(ch, i, gs::Get(status, gs::kSeParams + gs::kSoundParams * ch + i));
      if (voice) voice->SetParam(ch, i, gs::Get(status, gs::kVoiceParams + gs::kSoundParams * ch + i));
    }
  for (int v = 0; v < gs::kSoundChannels; ++v) {
    // The slot is cleared first, so a shorter name leaves nothing of the previous one behind.
    const std::string name = gs::GetText(status + gs::kVoiceNamesOffset + gs::kVoiceNameSize * v, gs::kVoiceNameSize);
    std::memset(script_.voiceNames[v], 0, sizeof script_.voiceNames[v]);
    std::memcpy(script_.voiceNames[v], name.data(), name.size());
  }
  const int music = gs::Get(status, gs::kMusic);
  script_.bgmLoopCount = gs::Get(status, gs::kMusicLoop);
  // Saved music -1 stops the music. Otherwise the track plays again with its saved loop count, the
  // option volume and default fades, and PlayBgmNumber records it even when option 200 is off.
  if (music == -1)
    StopBgm(-1);
  else
    PlayBgmNumber(music, script_.bgmLoopCount, -9999, -1, -1);
}
