// The game's services behind the modes: system sounds and sound files on
// the headless audio device, voices and per-character switches, music by
// number, the option setter, the system volume, the screen-mode switch on
// the headless window, the boss-coming cover, the lower stack levels, the
// frame-skip bookkeeping, the MESSAGE chunk and the game starts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effect/alleffect.h"
#include "effect/effectchannel.h"
#include "effect/effectmanager.h"
#include "modebase/commongeneral.h"
#include "game/floatingpart.h"
#include "game/framepart.h"
#include "game/game.h"
#include "game/inputpart.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/savepart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/variablepart.h"
#include "game_test.h"
#include "graphics/screenbuffer.h"
#include "mode/gallerygrid.h"
#include "platform/backend.h"
#include "savedata/messagechunk.h"
#include "savedata/systemfile.h"
#include "sound/bgmplayer.h"
#include "sound/bgmstream.h"
#include "sound/mixer.h"
#include "sound/music_fixtures.h"
#include "sound/sound_fixtures.h"
#include "sound/soundbuffer.h"
#include "sound/voiceplayer.h"

namespace game_test {
namespace {

// Records its drawing into the shared log.
class LoggingMode : public CCommonGeneral {
 public:
  // Created only through ServicesGame::MakeMode for numbers 50 to 52. Every Print appends the
  // mode's own number to the game's prints vector, so a test reads the drawing order straight from
  // that vector.
  LoggingMode(const GameRoles& game, int number, std::vector<int>* log)
      : CCommonGeneral(game), log_(log) {
    SetModeNumber(number);
  }
  // Calcu does no work and answers -1, so only Print leaves a trace.
  int Calcu() override { return -1; }
  int Print() override {
    log_->push_back(GetModeNumber());
    return -1;
  }
  int Init() override { return 1; }

 private:
  // Not owned: it points at ServicesGame::prints.
  std::vector<int>* log_;
};

// Built with 64, 48 and 32, and the boss-cover test relies on this by filling 64 * 48 pixels. The
// game creates the three logging modes, records each hook as a word in hooks, and wraps the parts'
// getters so tests reach buffers, mixer, effects and frame bookkeeping by short names.
class ServicesGame : public CGame {
 public:
  ServicesGame(platform::Window* window, CCommonSystemFile* systemFile)
      : CGame(window, systemFile, 64, 48, 32) {}
  // The destroy step while the logs still stand.
  ~ServicesGame() override { ReleaseAll(); }
  // Any other number gives nullptr, so only 50, 51 and 52 can be created.
  std::unique_ptr<CCommonGeneral> MakeMode(int n) override {
    return n >= 50 && n <= 52 ? std::make_unique<LoggingMode>(Roles(), n, &prints) : nullptr;
  }
  // Each hook appends one word and a space, so a sequence compares as one string such as "begin
  // before after end ".
  void OnScreenChangeBegin() override { hooks += "begin "; }
  void OnScreenChangeEnd() override { hooks += "end "; }
  void OnBeforeScreenChange() override { hooks += "before "; }
  void OnAfterScreenChange() override { hooks += "after "; }
  // The save hooks print as "save( " and ") ", so the pair reads as brackets around the write.
  void OnBeforeSaveSystemFile() override { hooks += "save( "; }
  void OnAfterSaveSystemFile() override { hooks += ") "; }

  // The system buffer now playing: 0, 1, or -1 for none.
  int PlayingBuffer() const {
    // Buffer 0 is checked before 1. A buffer that was never created is skipped before its inner
    // buffer is asked whether it plays.
    for (int i : {0, 1})
      if (Buffer(i)->IsCreated() && Buffer(i)->GetBuffer()->IsPlaying()) return i;
    return -1;
  }
  CSoundBuffer* Buffer(int i) const { return Sound().GetSystemSoundBuffer(i); }
  // The buffer the last system sound or sound file used.
  int Last() const { return Sound().GetLastSystemBuffer(); }
  // False both when the last buffer has no inner buffer and when that inner buffer is not playing.
  bool LastPlays() const {
    CSoundBuffer* b = Buffer(Last());
    return b->GetBuffer() && b->GetBuffer()->IsPlaying();
  }
  // 1 means no buffer. The tests expect level * 100 - 10000 for levels 0 to 100, a range from
  // -10000 to 0, so 1 never matches one of them.
  int Volume(int i) const {
    return i >= 0 && Buffer(i)->GetBuffer() ? Buffer(i)->GetBuffer()->GetVolume() : 1;
  }
  CMixer* Mixer() const { return Sound().GetMixer(); }
  CAllEffect* Effect() const { return Screen().Effects().GetEffect(); }
  CVoicePlayer* Voices() const { return Sound().GetVoicePlayer(); }
  int WheelCountdown() const { return Input().GetWheelPause(); }
  // Sets the top level first, then the mode number and draw-through word of each level from 0
  // upward. Levels beyond the vectors given are not touched.
  void SetLevels(int level, std::vector<int> modes, std::vector<int> words) {
    CModeFlowPart& flow = Modes();
    flow.SetModeLevel(level);
    for (size_t i = 0; i < modes.size(); ++i) flow.SetModeAtLevel(static_cast<int>(i), modes[i]);
    for (size_t i = 0; i < words.size(); ++i) flow.SetDrawThrough(static_cast<int>(i), words[i]);
  }
  // Lateness is kept in milliseconds, as the parameter of SetLateness names it.
  int Lateness() const { return Frames().GetLateness(); }
  void SetLateness(int ms) { Frames().SetLateness(ms); }

  std::vector<int> prints;
  std::string hooks;
};

// Tests write their files into dir_ before calling Open, which builds and initialises a new game
// with the given keys; calling Open again replaces the game.
class GameServicesTest : public GameTest {
 protected:
  void Open(const Pairs& game = {}) {
    WriteList("game", game);
    systemFile_.SetDefault();  // the options as a new player has them
    // The game gets the address of systemFile_, and the tests read systemFile_ directly to see
    // what the game stored.
    game_ = std::make_unique<ServicesGame>(window_, &systemFile_);
    game_->Init();
  }
  void TearDown() override {
    // The game is destroyed before the base fixture's own teardown runs.
    game_.reset();
    GameTest::TearDown();
  }
  // A sound file of "sys" with `frames` frames of 8-bit mono.
  void WriteSound(const std::string& name, int frames) const {
    // At 8 bits and one channel a frame is one byte, so frames is also the size the tests read
    // back: 800 frames give GetSize 800.
    dir_->Write("vaw/sys/" + name + ".vaw",
                soundtest::Str(soundtool::MakePcmVoice(soundtest::Sine(11025, 1, 8, frames))));
  }

  // Declared before game_, so it is destroyed after the game.
  CCommonSystemFile systemFile_;
  std::unique_ptr<ServicesGame> game_;
};

// --- System sounds ---

TEST_F(GameServicesTest, SystemSoundsAlternateBuffersAndAMissingSoundPlaysNothing) {
  // Each sound takes a name and one more word. Only click and chime get files, so number 2, lost,
  // cannot load.
  dir_->Write("mok/systemse.xtx", "click x chime x lost x");
  WriteSound("click", 400);
  WriteSound("chime", 800);
  Open({{"systemSoundLoadNumber", "1"}});
  // Setting 101 at 60 puts system sounds at level 60, a volume of 60 * 100 - 10000 = -4000.
  game_->Vars().SetSystemSetting(101, 60);

  game_->Sound().PlaySystemSe(0, 0);  // preloaded
  // The preloaded sound plays from buffer 1, and the next play moves to buffer 0.
  EXPECT_EQ(game_->PlayingBuffer(), 1);
  EXPECT_EQ(game_->Volume(1), 60 * 100 - 10000);
  game_->Sound().PlaySystemSe(1, 0);  // loaded on demand; the first one stops
  EXPECT_EQ(game_->PlayingBuffer(), 0);
  // 800 is chime's frame count, which shows buffer 0 now holds the second sound.
  EXPECT_EQ(game_->Buffer(0)->GetSize(), 800);
  EXPECT_FALSE(game_->Buffer(1)->GetBuffer()->IsPlaying());

  // A file that does not load, and a number past the list: the sound
  // loaded before is not played again.
  for (int n : {2, 7, 1 << 30}) {
    // Each round plays chime first so that a sound is running. Nothing plays after the bad number,
    // so the failed call also stopped the running sound.
    SCOPED_TRACE(n);
    game_->Sound().PlaySystemSe(1, 0);
    game_->Sound().PlaySystemSe(n, 0);
    EXPECT_EQ(game_->PlayingBuffer(), -1);
  }

  // Sound effects off: nothing stops, nothing plays.
  game_->Sound().PlaySystemSe(0, 0);
  // Whichever buffer plays now must still play after setting 201 at 0 turns sound effects off.
  const int playing = game_->PlayingBuffer();
  game_->Vars().SetSystemSetting(201, 0);
  game_->Sound().PlaySystemSe(1, 0);
  EXPECT_EQ(game_->PlayingBuffer(), playing);
}

TEST_F(GameServicesTest, ASystemSoundAsAVoiceTakesTheCharacterDeltaHeldTo100) {
  dir_->Write("mok/systemse.xtx", "abYes x");
  dir_->Write("spt/charaname.xtx", "none x ab Aki cd Ban");
  WriteSound("abYes", 400);
  // The voice volume of a system sound then also takes the character's step times 3.
  Open({{"enableButtonVoiceCharaVolume", "1"}, {"charaVoiceVolumeDelta", "3"}});
  struct Case {
    int voice, step, level;
  };
  // Level is voice volume plus step * 3, held to 0 to 100. So 50 + 5 * 3 = 65, 90 + 15 * 3 = 135
  // gives 100, and 20 - 16 * 3 = -28 gives 0.
  for (const Case& c : std::vector<Case>{{50, 5, 65}, {90, 15, 100}, {20, -16, 0}}) {
    SCOPED_TRACE(c.voice);
    // Setting 501 is the step of character 1, Aki. Aki's key ab matches the first two characters
    // of abYes.
    game_->Vars().SetSystemSetting(102, c.voice);
    game_->Vars().SetSystemSetting(501, c.step);
    // A second argument of 1 plays the sound as a voice, with the voice volume and the character's
    // step.
    game_->Sound().PlaySystemSe(0, 1);
    ASSERT_NE(game_->PlayingBuffer(), -1);
    EXPECT_EQ(game_->Volume(game_->PlayingBuffer()), c.level * 100 - 10000);
  }
}

TEST_F(GameServicesTest, SoundFilesClampTheirVolumeAndTheVoiceFileCanKeepItsBuffer) {
  WriteSound("ding", 400);
  WriteSound("o4b", 300);
  WriteSound("o5c", 500);
  Open();
  struct Case {
    int option, delta, level;
  };
  // Level is the option plus the delta, held to 0 to 100. So 20 - 30 = -10 gives 0, 90 + 30 = 120
  // gives 100, and 50 + 10 = 60.
  for (const Case& c : std::vector<Case>{{20, -30, 0}, {90, 30, 100}, {50, 10, 60}}) {
    game_->Vars().SetSystemSetting(101, c.option);
    game_->Sound().PlaySeFile("ding", c.delta);
    ASSERT_TRUE(game_->LastPlays());
    EXPECT_EQ(game_->Volume(game_->Last()), c.level * 100 - 10000);
  }

  // The same buffer again: the new sound replaces the last one.
  game_->Sound().PlaySystemVoiceFile("ding", 1, 0);
  // Once the other buffer is stopped, PlayingBuffer can report first only if the kept buffer took
  // the new sound.
  const int first = game_->Last();
  game_->Buffer(1 - first)->Stop(0);
  // A last argument of 1 keeps the buffer the previous sound used instead of moving to the other
  // one.
  game_->Sound().PlaySystemVoiceFile("ding", 1, 1);
  EXPECT_EQ(game_->Last(), first);
  EXPECT_EQ(game_->PlayingBuffer(), first);
  // With 0 it alternates again, to 1 - first.
  game_->Sound().PlaySystemVoiceFile("ding", 1, 0);
  EXPECT_EQ(game_->Last(), 1 - first);

  // A gallery cell's note: octave n / 7 + 4 and the letter of n mod 7.
  auto playNote = [&](int cell) { game_->Sound().PlaySeFile(CGalleryPick::NoteName(cell).c_str(), 0); };
  // Cell 6 gives 6 / 7 + 4 = 4 and letter 6, o4b, written with 300 frames. Cell 7 gives octave 5
  // and letter 0, o5c, with 500 frames.
  playNote(6);
  EXPECT_EQ(game_->Buffer(game_->Last())->GetSize(), 300);
  playNote(7);
  EXPECT_EQ(game_->Buffer(game_->Last())->GetSize(), 500);
  playNote(8);  // o5d: no file
  EXPECT_FALSE(game_->LastPlays());
}

// --- Characters' voices ---

TEST_F(GameServicesTest, VoiceSwitchesAreBitsOfThirtyTwoWords) {
  // Pair 1 has the key ab, and pair 2 has a key of two double-byte characters.
  dir_->Write("spt/charaname.xtx", "none x ab Aki \x83\x41\x83\x43 Ai");
  Open();
  // Character 33 is 1 * 32 + 1, so it is bit 1 of the second 4-byte word, and that word reads 2.
  // Turning the voice back on clears it to 0.
  game_->Sound().SetCharaVoiceFlag(33, 0);
  EXPECT_EQ(systemFile_.GetSystemData(CCommonSystemFile::kVoiceOffOffset + 4), 2);
  EXPECT_EQ(game_->Sound().GetCharaVoiceFlag(33), 0);
  EXPECT_EQ(game_->Sound().GetCharaVoiceFlag(1), 1);
  game_->Sound().SetCharaVoiceFlag(33, 1);
  EXPECT_EQ(systemFile_.GetSystemData(CCommonSystemFile::kVoiceOffOffset + 4), 0);

  // Numbers outside 0..1023 have no bit: ignored, their voice counts as on.
  const std::vector<uint8_t> before(systemFile_.GetImage(),
                                    systemFile_.GetImage() + CCommonSystemFile::kFileSize);
  // 1024 is the first number past 32 words of 32 bits, and the int extremes are included as well.
  for (int n : {-1, 1024, -2147483647 - 1, 2147483647}) {
    game_->Sound().SetCharaVoiceFlag(n, 0);
    EXPECT_EQ(game_->Sound().GetCharaVoiceFlag(n), 1);
  }
  // The whole image is compared byte for byte, so no stray bit was written anywhere.
  EXPECT_EQ(std::memcmp(before.data(), systemFile_.GetImage(), before.size()), 0);

  // The character of a voice file: its first two characters against the
  // keys of pair 1 on, case-blind; a double-byte character counts once.
  EXPECT_EQ(game_->Sound().GetVoiceChara("AB0001"), 1);
  EXPECT_EQ(game_->Sound().GetVoiceChara("\x83\x41\x83\x43" "01"), 2);
  EXPECT_EQ(game_->Sound().GetVoiceChara("no0001"), -1);  // pair 0 is no character
  // A one-character name has no two characters to match.
  EXPECT_EQ(game_->Sound().GetVoiceChara("a"), -1);
  game_->Sound().SetCharaVoiceFlag(1, 0);
  // The answer is 1 for a voice of a character whose voice is off, and 0 for a name that matches
  // no character.
  EXPECT_EQ(game_->Sound().CheckVoiceOff("ab0001"), 1);
  EXPECT_EQ(game_->Sound().CheckVoiceOff("zz0001"), 0);
  game_->Vars().SetSystemSetting(502, -4);
  // Character 2's step of -4 times the default delta of 2 gives -8, and an unknown character gets
  // 0.
  EXPECT_EQ(game_->Sound().GetCharaVoiceVolume("\x83\x41\x83\x43" "01"), -8);  // default delta 2
  EXPECT_EQ(game_->Sound().GetCharaVoiceVolume("zz0001"), 0);
}

TEST_F(GameServicesTest, AVoiceLinePlaysOnChannelZeroUnlessItsCharacterIsOff) {
  dir_->Write("spt/charaname.xtx", "none x ab Aki cd Ban");
  // Voice files go under cdvaw/, then the first two characters of the name, with 600 frames each.
  for (const char* name : {"ab0001", "cd0001"})
    dir_->Write(std::string("cdvaw/") + std::string(name, 2) + "/" + name + ".vaw",
                soundtest::Str(soundtool::MakePcmVoice(soundtest::Sine(11025, 1, 8, 600))));
  Open();
  auto playing = [&] {
    CSoundBuffer* b = game_->Voices()->GetBuffer(0);
    return b && b->GetBuffer() && b->GetBuffer()->IsPlaying();
  };
  // Turns the buffer volume back into a level: -3700 / 100 + 100 = 63.
  auto level = [&] { return game_->Voices()->GetBuffer(0)->GetBuffer()->GetVolume() / 100 + 100; };
  game_->Vars().SetSystemSetting(102, 95);
  game_->Vars().SetSystemSetting(501, 10);  // Aki +20: held to 100
  game_->Sound().PlayVoice("ab0001");
  ASSERT_TRUE(playing());
  EXPECT_EQ(level(), 100);
  game_->Vars().SetSystemSetting(502, -16);  // Ban -32
  game_->Sound().PlayVoice("cd0001");
  ASSERT_TRUE(playing());
  // 95 - 32 = 63, within range, so it is not held.
  EXPECT_EQ(level(), 63);
  game_->Sound().FadeOutVoice(0);
  EXPECT_FALSE(playing());

  game_->Sound().SetCharaVoiceFlag(1, 0);  // Aki's voice off
  // Each of the next three calls starts from a silent channel, so playing() staying false means
  // nothing was started.
  game_->Sound().PlayVoice("ab0001");
  EXPECT_FALSE(playing());
  game_->Sound().PlayVoice("zz0001");  // no file: silent
  EXPECT_FALSE(playing());
  game_->Vars().SetSystemSetting(202, 0);  // voices off
  game_->Sound().PlayVoice("cd0001");
  EXPECT_FALSE(playing());
}

// --- Music ---

class GameMusicTest : public GameServicesTest {
 protected:
  // Writes two 2-second tones, m0 and m1, listed as numbers 0 and 1 with the titles One and Two,
  // then opens the game with allMusicSetFlag on.
  void SetUp() override {
    GameServicesTest::SetUp();
    musictest::WriteMusic(*dir_, "m0", musictest::Tone({0.5}, 2.0, 440.0));
    musictest::WriteMusic(*dir_, "m1", musictest::Tone({0.5}, 2.0, 660.0));
    dir_->Write("spt/bgmlist.xtx", "m0 One m1 Two");
    Open({{"allMusicSetFlag", "1"}});
  }
  // The stream at the player's current index, the one last started.
  CBgmStream& Current() const {
    return *game_->Sound().GetBgmPlayer()->GetStream(game_->Sound().GetBgmPlayer()->GetCurrentIndex());
  }
};

TEST_F(GameMusicTest, VolumesNumbersAndTheMusicSwitch) {
  // With the music option at 0, a delta of -9999 gives -10000, while a delta of 0 leaves level 1,
  // which is -9900.
  game_->Vars().SetSystemSetting(100, 0);
  game_->Sound().PlayBgm("m0", 0, -9999, 0, 0);
  EXPECT_EQ(Current().GetBuffer()->GetVolume(), -10000);
  game_->Sound().PlayBgm("m1", 0, 0, 0, 0);
  EXPECT_EQ(Current().GetBuffer()->GetVolume(), 1 * 100 - 10000);
  game_->Vars().SetSystemSetting(100, 80);

  // Playing track 1 by number marks its music flag.
  game_->Sound().PlayBgmNumber(1, 0, -9999, 0, 0);
  EXPECT_EQ(game_->Sound().GetMusicFlag(1), 1);
  const int index = game_->Sound().GetBgmPlayer()->GetCurrentIndex();
  // A number past the list leaves the same stream playing, yet GetBgmNumber reports the 5 that was
  // asked for.
  game_->Sound().PlayBgmNumber(5, 0, -9999, 0, 0);  // past the list
  EXPECT_EQ(game_->Sound().GetBgmPlayer()->GetCurrentIndex(), index);
  EXPECT_EQ(Current().IsPlaying(), 1);
  EXPECT_EQ(game_->Sound().GetBgmNumber(), 5);
  // The search matches file names and ignores case, so the title One is not found.
  EXPECT_EQ(game_->Sound().SearchBgmName("M1"), 1);
  EXPECT_EQ(game_->Sound().SearchBgmName("One"), -1);

  // Music off stops the track and keeps it; on plays it again.
  game_->Sound().PlayBgmNumber(0, 0, -9999, 0, 0);
  game_->Sound().SetBgmLoop(0);
  game_->Vars().SetSystemSetting(200, 0);  // fades out over the default time
  EXPECT_EQ(game_->Sound().GetBgmNumber(), -1);
  // Turning music back on starts track 0 on another stream, so the current index moves.
  const int before = game_->Sound().GetBgmPlayer()->GetCurrentIndex();
  game_->Vars().SetSystemSetting(200, 1);
  EXPECT_NE(game_->Sound().GetBgmPlayer()->GetCurrentIndex(), before);
  EXPECT_EQ(game_->Sound().GetBgmPlayer()->IsPlaying(), 1);
  EXPECT_EQ(game_->Sound().GetBgmNumber(), 0);
}

// --- Options ---

TEST_F(GameServicesTest, TheOptionSetterWritesOnlyWhatItsTableHas) {
  Open({{"expModeButtonIsMouse", "3"}});
  const int voice = game_->Vars().GetSystemSetting(102);
  game_->Vars().SetSystemSetting(104, 50);  // the fifth volume reads the voice volume
  EXPECT_EQ(game_->Vars().GetSystemSetting(104), voice);
  EXPECT_EQ(game_->Vars().GetSystemSetting(102), voice);
  struct Case {
    int id, value, expected;
  };
  // 510 keeps 7 but answers -12 for 20, which is 20 - 32. 571, 300, 415 and 106 answer what they
  // were given.
  for (const Case& c : std::vector<Case>{{510, 7, 7}, {510, 20, -12}, {571, -1, -1}, {300, 4, 4},
                                         {415, 9, 9}, {106, 30, 30}}) {
    SCOPED_TRACE(c.id);
    game_->Vars().SetSystemSetting(c.id, c.value);
    EXPECT_EQ(game_->Vars().GetSystemSetting(c.id), c.expected);
  }
  const std::vector<uint8_t> before(systemFile_.GetImage(),
                                    systemFile_.GetImage() + CCommonSystemFile::kFileSize);
  // No id in this list is in the setter's table, so the image stays byte for byte the same. 572
  // and 416 sit just past 571 and 415, which are in the table.
  for (int id : {572, 0, 1, 316, 416, 499, -1, 2147483647}) game_->Vars().SetSystemSetting(id, 12345);
  EXPECT_EQ(std::memcmp(before.data(), systemFile_.GetImage(), before.size()), 0);

  // Option 302 is the game mouse's design number.
  game_->Vars().SetSystemSetting(302, 5);
  EXPECT_EQ(game_->Floating().GetMouseNumberConfig(), 5);
  game_->Vars().SetSystemSetting(301, 7);
  // Setting 301 leaves the mouse number at 5, so only 302 reaches it.
  EXPECT_EQ(game_->Floating().GetMouseNumberConfig(), 5);
}

TEST_F(GameServicesTest, SavingTheSystemFileKeepsTheVariablesAndNames) {
  Open();
  game_->SetVar(250, 42);
  game_->SetVar(150, 9);
  game_->Vars().SetNames("Kai", "Ren");
  // Cleared so that only the hooks of the save are compared.
  game_->hooks.clear();
  game_->Saves().SaveSystemFile();
  EXPECT_EQ(game_->hooks, "save( ) ");
  // Variable 250 lands 50 words after the block header, so the saved block starts at variable 200.
  EXPECT_EQ(systemFile_.GetBlockWord(CCommonSystemFile::kSystemVar, CCommonSystemFile::kHeaderSize + 4 * 50), 42);
  EXPECT_STREQ(systemFile_.GetFamilyName(), "Kai");
  EXPECT_STREQ(systemFile_.GetGivenName(), "Ren");
}

TEST_F(GameServicesTest, TheVoiceVolumeGoesToTheMixerOnceAndNotAtZero) {
  Open();
  game_->Vars().SetSystemSetting(102, 70);
  // Answers 1 and hands 70 to the mixer's wave volume; the check allows a difference of 1.
  EXPECT_EQ(game_->Sound().SetSystemVolume(102), 1);
  EXPECT_NEAR(game_->Mixer()->GetWaveVolume(0), 70, 1);
  // The mixer is moved by hand, so a second apply would show up as a change.
  game_->Mixer()->SetWaveVolume(30, 0);
  const int other = game_->Mixer()->GetWaveVolume(0);
  EXPECT_EQ(game_->Sound().SetSystemVolume(102), 1);  // unchanged: not applied again
  EXPECT_EQ(game_->Mixer()->GetWaveVolume(0), other);
  EXPECT_EQ(game_->Sound().SetSystemVolume(101), 1);  // only the voice volume applies
  EXPECT_EQ(game_->Mixer()->GetWaveVolume(0), other);
  // A voice volume of 0 answers 0 and leaves the mixer as it was.
  game_->Vars().SetSystemSetting(102, 0);
  EXPECT_EQ(game_->Sound().SetSystemVolume(102), 0);
  EXPECT_EQ(game_->Mixer()->GetWaveVolume(0), other);
  game_->Vars().SetSystemSetting(102, 50);
  EXPECT_EQ(game_->Sound().SetSystemVolume(102), 1);
  EXPECT_NEAR(game_->Mixer()->GetWaveVolume(0), 50, 1);
}

// --- Screen mode and covers ---

TEST_F(GameServicesTest, FullScreenAndBackOnTheHeadlessWindow) {
  Open();
  game_->Screen().ToWindowMode(0);  // already a window: nothing, not even the wheel pause
  EXPECT_EQ(game_->hooks, "");
  EXPECT_EQ(game_->WheelCountdown(), 0);

  // Going full screen fires all four hooks in this order, stores 1 in setting 4, sets both the
  // window and the screen buffer's flag, and starts a wheel pause of 2.
  game_->Screen().ToFullScreenMode(0);
  EXPECT_EQ(game_->hooks, "begin before after end ");
  EXPECT_EQ(game_->Vars().GetSystemSetting(4), 1);
  EXPECT_TRUE(window_->IsFullScreen());
  EXPECT_EQ(CScreenBuffer::GetFullScreenFlag(), 1);
  EXPECT_EQ(game_->WheelCountdown(), 2);

  game_->hooks.clear();
  // Already full screen, so no hook fires.
  game_->Screen().ToFullScreenMode(1);
  EXPECT_EQ(game_->hooks, "");
  game_->Screen().ToggleScreenMode(1);  // quiet: no begin and end hooks
  EXPECT_EQ(game_->hooks, "before after ");
  // Setting 4 returns to 0, and the window and the buffer flag both go back to windowed.
  EXPECT_EQ(game_->Vars().GetSystemSetting(4), 0);
  EXPECT_FALSE(window_->IsFullScreen());
  EXPECT_EQ(CScreenBuffer::GetFullScreenFlag(), 0);
}

TEST_F(GameServicesTest, TheBossComingCoverFillsWithItsColour) {
  struct Case {
    Pairs keys;
    uint32_t pixel;
  };
  // Type 1 fills with the configured colour: black with no colour keys, or 0xFF0010 from R 255 and
  // B 16. Type 2 without its picture and type 0 leave the fill 0x123456.
  const std::vector<Case> cases = {
      {{{"bossComingType", "1"}}, 0x000000u},
      {{{"bossComingType", "1"}, {"bossComingColorR", "255"}, {"bossComingColorB", "16"}},
       0xFF0010u},
      {{{"bossComingType", "2"}}, 0x123456u},  // no picture file: nothing drawn
      {{{"bossComingType", "0"}, {"bossComingColorR", "255"}}, 0x123456u},
  };
  for (const Case& c : cases) {
    Open(c.keys);
    uint32_t* pixels = CScreenBuffer::GetBuffer();
    ASSERT_NE(pixels, nullptr);
    // Every pixel gets 0x123456 first, so an untouched screen can be told from a drawn one; the
    // first and last pixels cover both ends.
    for (int i = 0; i < 64 * 48; ++i) pixels[i] = 0x123456u;
    game_->Screen().PrintBossComing();
    // The top byte is masked off, so only the colour is compared.
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, c.pixel);
    EXPECT_EQ(pixels[64 * 48 - 1] & 0xFFFFFFu, c.pixel);
    // Reset here because assigning the next Open's game would build it while this one still
    // exists.
    game_.reset();
  }
}

TEST_F(GameServicesTest, LowerLevelsAreDrawnAsTheirWordsSay) {
  Open();
  // All three modes must exist before their levels can be drawn.
  for (int n : {50, 51, 52}) ASSERT_EQ(game_->Modes().CreateMode(n), 1);
  struct Case {
    int level;
    std::vector<int> words;
    std::vector<int> drawn;
  };
  // Lower levels print bottom first, so 50 comes before 51. At top 2, level 1's word decides
  // first: 0 draws nothing, 1 draws level 1 and passes on to level 0, and 7 draws level 1 alone.
  // Level 0 draws on any nonzero word, 5 included, and top 0 draws nothing.
  const std::vector<Case> cases = {
      {2, {1, 1}, {50, 51}}, {2, {1, 0}, {}},      {2, {5, 1}, {50, 51}},
      {2, {0, 1}, {51}},     {2, {1, 7}, {51}},    {0, {1, 1}, {}},
      {1, {1}, {50}},
  };
  for (const Case& c : cases) {
    game_->prints.clear();
    game_->SetLevels(c.level, {50, 51, 52}, c.words);
    game_->Modes().PrintLowerModes();
    EXPECT_EQ(game_->prints, c.drawn);
  }
}

TEST_F(GameServicesTest, OnlyTheRangeThatEndsWithTheTopChannelFinishesEffects) {
  Open();
  ASSERT_NE(game_->Effect(), nullptr);
  // A channel whose run is over takes its end rectangle when effects finish.
  EffectChannel* channel = game_->Effect()->GetChannel(3);
  ASSERT_NE(channel, nullptr);
  // The channel is marked active and given 77 as the first value of its end rectangle.
  channel->Active() = 1;
  channel->DrawEnd()[0] = 77;
  // The range 0 to 14 stops short of channel 15, so channel 3 keeps a start of 0.
  game_->Screen().Effects().PrintEffect(0, 14);
  EXPECT_EQ(channel->DrawStart()[0], 0);
  game_->Screen().Effects().PrintEffect(15, 15);
  EXPECT_EQ(channel->DrawStart()[0], 77);
  channel->DrawEnd()[0] = 78;
  // EndEffectMove also finishes the effects and copies the new end value 78.
  game_->Screen().Effects().EndEffectMove();
  EXPECT_EQ(channel->DrawStart()[0], 78);
}

// --- Frame bookkeeping ---

TEST_F(GameServicesTest, LatenessAllowanceAndTheVoiceCountdown) {
  Open({{"frameTime", "50"}, {"maxSkipFrame", "2"}});
  std::vector<int> late;
  // Lateness grows by elapsed minus 50 and does not go below 0. So 40 leaves 0, 80 gives 30, then
  // 30 + 20 - 50 = 0.
  for (int elapsed : {40, 40, 80, 20}) {
    game_->Frames().CalcuFrameSkip(elapsed);
    late.push_back(game_->Lateness());
  }
  EXPECT_EQ(late, (std::vector<int>{0, 0, 30, 0}));
  // The wait time here equals the last elapsed time, 20; the negative time at the end gives 0.
  EXPECT_EQ(game_->Frames().GetMessageWaitTime(), 20);

  game_->SetLateness(120);
  game_->Frames().CalcuFrameSkip(100);  // 170 late
  EXPECT_EQ(game_->Frames().GetSkipFrameCount(), 100);

  // After the reset, 0 + 400 - 50 = 350 and then 49 + 400 - 50 = 399 are both cut to 49, one below
  // a frame. The third call is past maxSkipFrame 2 and keeps 49 + 400 - 50 = 399.
  game_->ResetFrameSkip();
  for (int i = 0; i < 2; ++i) {
    game_->Frames().CalcuFrameSkip(400);
    EXPECT_EQ(game_->Lateness(), 49);
  }
  game_->Frames().CalcuFrameSkip(400);
  EXPECT_EQ(game_->Lateness(), 399);

  game_->Frames().StartVoiceCountdown(3000);
  std::vector<int> flags;
  // The count-down runs 3000 ms. After 1000 + 1000 + 999 = 2999 the speed is still 1, and the next
  // 1 ms ends it.
  for (int elapsed : {1000, 1000, 999, 1, 50}) {
    game_->Frames().CalcuFrameSkip(elapsed);
    flags.push_back(game_->Frames().GetEffectSpeed());
  }
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0, 0}));
  game_->Frames().CalcuFrameSkip(-5);
  EXPECT_EQ(game_->Frames().GetMessageWaitTime(), 0);
}

// The frame hands the voice count-down to the effects as their speed.
TEST_F(GameServicesTest, TheFrameGivesTheEffectsTheVoiceCountdown) {
  Open();
  ASSERT_NE(game_->Screen().Effects().GetEffect(), nullptr);
  const CEffectManager* manager = game_->Screen().Effects().GetEffect()->GetManager();
  game_->Frames().StartVoiceCountdown(100);
  std::vector<int> speeds;
  for (int elapsed : {40, 40, 40}) {
    // Frame passes the elapsed time on: 40 and 80 are below 100 and give speed 1, and at 120 the
    // count-down has run out.
    game_->Frame(elapsed);
    speeds.push_back(manager->GetEffectSpeed());
  }
  EXPECT_EQ(speeds, (std::vector<int>{1, 1, 0}));
}

// --- Message chunk, cursor and game starts ---

TEST_F(GameServicesTest, MessageEntriesAreCutAndCounted) {
  // A 32-byte header followed by 64 entries of 256 bytes.
  constexpr size_t kSize = 32 + 64 * 256;
  // 0xEE marks bytes that were never written.
  std::vector<uint8_t> chunk(kSize, 0xEE);
  // 300 characters cannot fit, so the entry keeps 254 and ends in zeros.
  const std::string longLine(300, 'x');
  // 70 texts for 64 entries, so the last six are dropped.
  std::vector<const char*> texts(70, "line");
  texts[1] = longLine.c_str();
  messagechunk::FillEntries(chunk.data(), kSize, texts);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&chunk[32])), "line");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&chunk[32 + 256])), std::string(254, 'x'));
  EXPECT_EQ(chunk[32 + 256 + 255], 0);
  EXPECT_EQ(chunk[32 + 256 + 256 - 1], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&chunk[32 + 63 * 256])), "line");
  EXPECT_EQ(chunk[31], 0xEE);  // the header is not touched

  // A short chunk takes the entries that fit.
  std::vector<uint8_t> shortChunk(32 + 256 + 10, 0xEE);
  // Room for the header, one entry and 10 bytes, so the second entry is not started.
  messagechunk::FillEntries(shortChunk.data(), shortChunk.size(), texts);
  EXPECT_EQ(shortChunk[32 + 256], 0xEE);

  // Without the modes it copies from, the entries stay zero.
  Open();
  // PutMessage zeroes every entry byte and leaves the header.
  game_->Saves().PutMessage(chunk.data(), kSize);
  EXPECT_EQ(chunk[31], 0xEE);
  for (size_t i = 32; i < kSize; ++i) ASSERT_EQ(chunk[i], 0) << i;

  int x = 0, y = 0, kind = 0;
  // Setting the cursor also raises its request flag to 1.
  game_->Floating().SetMessageCursor(100, 200, 1);
  game_->Floating().GetMessageCursor(&x, &y, &kind);
  EXPECT_EQ(std::vector<int>({x, y, kind, game_->Floating().GetMessageCursorRequest()}),
            (std::vector<int>{100, 200, 1, 1}));
}

TEST_F(GameServicesTest, GameStartsClearTheStoryVariables) {
  std::string init;
  // Variable i gets 1000 + i from this data, so with varInitFlag on 150 reads 1150 and 999 reads
  // 1999.
  for (int i = 0; i < 1000; ++i) init += std::to_string(1000 + i) + " ";
  dir_->Write("spt/varinitdata.xtx", init);
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    Open({{"varInitFlag", std::to_string(flag)}});
    auto fill = [&] {
      // Marks variables on both sides of each cleared stretch with 7.
      for (int i : {5, 99, 100, 150, 199, 200, 299, 300, 999}) game_->SetVar(i, 7);
    };
    fill();
    // The new game clears 150 and 999 to 0, or to the data with the flag on. 5 and 299 keep 7, and
    // 250 was never set.
    EXPECT_EQ(game_->Modes().StartNewGame(0, 0, -1, 0), -1);
    EXPECT_EQ(game_->GetVar(150), flag ? 1150 : 0);
    EXPECT_EQ(game_->GetVar(999), flag ? 1999 : 0);
    EXPECT_EQ(game_->GetVar(5), 7);
    EXPECT_EQ(game_->GetVar(250), 0);
    EXPECT_EQ(game_->GetVar(299), 7);

    fill();
    // Restarting the script clears 100, 150, 199, 300 and 999 to 0 even with varInitFlag on, keeps
    // 5, 99, 200 and 299, and raises the script start flag.
    game_->StartGameScript(-1, 0);
    for (int i : {5, 99, 200, 299}) EXPECT_EQ(game_->GetVar(i), 7) << i;
    for (int i : {100, 150, 199, 300, 999}) EXPECT_EQ(game_->GetVar(i), 0) << i;
    EXPECT_EQ(game_->Scripts().GetScriptStartFlag(), 1);
    // A first argument of 150 with 3 stores 3 in variable 150.
    game_->StartGameScript(150, 3);
    EXPECT_EQ(game_->GetVar(150), 3);
    game_.reset();
  }
}

// A new game forgets the costume mask and the channels' picture-variant
// variables of the game before; restarting the script keeps them.
TEST_F(GameServicesTest, ANewGameForgetsTheCostumeMaskAndThePictureVariants) {
  Open();
  CScriptPart::PictureWords& words = game_->Scripts().Pictures();
  auto set = [&] {
    words.costumeMask = 0x5;
    words.variantVars[3] = 120;
    words.variantVars[15] = 121;
  };
  set();
  // The cut-in number belongs to the message window's words and is set before both starts.
  int& cutin = game_->MessageWindow().Words().cutinNumber;
  cutin = 3;
  game_->StartGameScript(-1, 0);
  EXPECT_EQ(words.costumeMask, 0x5);
  EXPECT_EQ(words.variantVars[3], 120);
  EXPECT_EQ(game_->Modes().StartNewGame(0, 0, -1, 0), -1);
  EXPECT_EQ(cutin, 0);
  EXPECT_EQ(words.costumeMask, 0);
  for (int ch = 0; ch < CScriptPart::kEffectChannels; ++ch) EXPECT_EQ(words.variantVars[ch], 0) << ch;
}

}  // namespace
}  // namespace game_test
