// The lint's checks of settings lists and pictures, and zor-check's command
// line: each finding with the exact line it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dwqwriter.h"
#include "lint_fixture.h"
#include "graphics/pictureloader.h"
#include "modebase/picturekeys.h"
#include "packwriter.h"
#include "platform/codec.h"
#include "platform/headless/headless.h"
#include "setup/systempictures.h"
#include "soundwriter.h"
#include "support/temp_dir.h"
#include "tools/asm/assembler.h"
#include "tools/check/filecheck.h"
#include "tools/check/finding.h"
#include "tools/check/knownkeys.h"
#include "tools/check/listcheck.h"
#include "tools/check/screencheck.h"

namespace {

using gamecheck::KnownKeys;

using linttest::Files;
using linttest::Lint;
using linttest::Replace;

// Makes a w x h picture file whose pixels all have one colour. If the maker fails, the calling
// test fails through EXPECT_TRUE with the maker's error. The bytes come back as a string to store
// in a Files entry.
std::string Picture(int w, int h) {
  dwqtool::Picture picture{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0x123456), {}};
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(dwqtool::MakeDwq(picture, dwqtool::Options{}, &bytes, &error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

TEST(KnownKeysTest, ChainsOfLiteralsAndNumbersAreKeys) {
  // Patterns as the catalogue holds them: %d stands for a number, and %s and %c join other text.
  // As the cases show, "%sVolumeMax" with "bgm" gives "bgmVolumeMax", and "o%d%c" gives "o12x".
  const KnownKeys keys({"windowTitle", "menu%dbutton%d", "SizeX", "nameColor", "R", "logo", "exitFadeOutColor",
                        "Special", "fukuro%d_%d", "%sVolumeMax", "bgm", "o%d%c", "a", "abc"});
  struct Case {
    const char* key;
    bool known;
  };
  const Case cases[] = {
      {"windowTitle", true},       {"WINDOWtitle", true},  // the game's lookups ignore ASCII case
      {"menu1button12SizeX", true}, {"nameColorR", true},   {"logo2", true},
      {"exitFadeOutColorSpecialR", true}, {"fukuro3_4", true}, {"bgmVolumeMax", true},
      {"o12x", true},              {"o123", true},         // the byte after the number may be a digit
      {"windowTitel", false},      {"2logo", false},       {"menubutton1SizeX", false},
      {"logo_", false},            {"", false},
      {"abcabcabcabc", true},      {"abcabcabcabcabc", false},  // at most four pieces of text
      // After the first piece, a short one is a single capital letter that
      // ends the text (numbers aside).
      {"nameColorR2", true},       {"nameColorRR", false},  {"logoa", false},
  };
  // Each key is checked on its own and printed on failure, so a wrong case can be found among the
  // many.
  for (const Case& c : cases) EXPECT_EQ(keys.IsKnown(c.key), c.known) << c.key;

  // Nearest gives the known key closest to a misspelling and keeps its numbers. "menu1button1SizX"
  // comes back as "menu1button1SizeX", with its digits as written.
  EXPECT_EQ(keys.Nearest("windowTitel"), "windowTitle");
  EXPECT_EQ(keys.Nearest("menu1button1SizX"), "menu1button1SizeX");
  EXPECT_EQ(keys.Nearest("nameColour"), "nameColor");
  // A key far from every pattern gets the empty string.
  EXPECT_EQ(keys.Nearest("qqqqqqq"), "");
}

// The catalogue made from the engine's sources knows keys read every way
// the engine reads them, and not their misspellings.
TEST(KnownKeysTest, EngineCatalogueFollowsTheReadingCode) {
  // Engine() gives the catalogue by reference. The keys listed cover plain, numbered and chained
  // forms. Each misspelling below, which differs from a real key by a letter or two, must be
  // unknown.
  const KnownKeys& keys = KnownKeys::Engine();
  for (const char* key : {"windowTitle", "windowSizeX", "startupJumpScriptFlag", "noSceneListFlag",
                          "dwqPackLevel", "menu1button1SizeX", "menu1button2Filename", "fontSize",
                          "nameShadeColorR", "exitFadeOutColorSpecialR", "scriptVoiceExpand3",
                          "pictureBufferSizeX2", "filenameBG", "setDefaultShortCutFlag"})
    EXPECT_TRUE(keys.IsKnown(key)) << key;
  for (const char* key : {"windowTitel", "startupJumpScriptFlg", "fontSiz", "nameShadowColorR"})
    EXPECT_FALSE(keys.IsKnown(key)) << key;
  // The misspelt flag still leads back to the real key.
  EXPECT_EQ(keys.Nearest("startupJumpScriptFlg"), "startupJumpScriptFlag");
}

TEST(CheckListsTest, SettingsListFindings) {
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
    // Empty by default. A case gives source files only when it tests that a finding names the
    // source file instead of the game file.
    Files sources = {};
  };
  // The remedy that every blank-in-a-value finding ends with.
  const std::string cut =
      "; a value cannot hold a blank or a comma (a full-width blank \"\u3000\" can stand in for a blank)";
  const Case cases[] = {
      {"clean", {{"init/mainControl.xtx", "windowTitle,Lighthouse\r\nwindowSizeX,800\r\nversionTitleMessage,\r\n"}}, {}},
      {"a misspelt key, with the key meant",
       {{"init/mainControl.xtx", "windowSizeX,800\r\nwindowTitel,Lighthouse\r\n"}},
       {"GAME/init/mainControl.xtx:2: error: the engine reads no key \"windowTitel\" (did you mean "
        "\"windowTitle\"?)"}},
      {"a key like no other", {{"init/game.xtx", "zqxwvy,1\r\n"}},
       {"GAME/init/game.xtx:1: error: the engine reads no key \"zqxwvy\""}},
      {"a blank in a value",
       {{"init/mainControl.xtx", "windowTitle,The Lighthouse\r\nwindowSizeX,800\r\n"}},
       {"GAME/init/mainControl.xtx:1: error: the value of \"windowTitle\" ends at a blank or comma: the game "
        "reads \"The\" and takes \"Lighthouse\" for keys and values of their own, which puts every later key "
        "in the place of a value" + cut}},
      {"two blanks in a value", {{"init/mainControl.xtx", "windowTitle,The Old Lighthouse\r\n"}},
       {"GAME/init/mainControl.xtx:1: error: the value of \"windowTitle\" ends at a blank or comma: the game "
        "reads \"The\" and takes \"Old Lighthouse\" for keys and values of their own" + cut}},
      {"a key without a value", {{"init/game.xtx", "noSceneListFlag\r\ndwqPackLevel,1\r\n"}},
       {"GAME/init/game.xtx:1: error: \"noSceneListFlag\" has no value, so the game takes the next word of "
        "the list for its value and every later key for a value; write \"noSceneListFlag,VALUE\" (or "
        "\"noSceneListFlag,\" for an empty value)"}},
      {"the last key without a value", {{"init/game.xtx", "dwqPackLevel,1\r\nnoSceneListFlag\r\n"}},
       {"GAME/init/game.xtx:2: error: \"noSceneListFlag\" has no value; write \"noSceneListFlag,VALUE\" (or "
        "\"noSceneListFlag,\" for an empty value)"}},
      {"a key set twice", {{"init/game.xtx", "dwqPackLevel,1\r\nDWQPACKLEVEL,0\r\n"}},
       {"GAME/init/game.xtx:2: warning: \"DWQPACKLEVEL\" is set again; the game reads only its first value, "
        "on line 1"}},
      {"a word over 127 bytes", {{"init/game.xtx", "dwqPackLevel,1\r\nwindowTitle," + std::string(128, 'x')}},
       {"GAME/init/game.xtx:2: error: a word longer than 127 bytes: the game stops reading the list before it"}},
      {"the source file is named where there is one",
       {{"init/game.xtx", "dwqPackLevl,1\r\n"}, {"init/title.xtx", "filenameBK,title\r\n"}},
       {"SRC/init/game.txt:1: error: the engine reads no key \"dwqPackLevl\" (did you mean \"dwqPackLevel\"?)",
        "GAME/init/title.xtx:1: error: the engine reads no key \"filenameBK\" (did you mean \"filenameBG\"?)"},
       {{"init/game.txt", "dwqPackLevl,1\n"}}},
      {"init2 lists are read inverted and take the place of init ones",
       {{"init/game.xtx", "zqxwvy,1\r\n"}, {"init2/game.fxf", std::string("dwqPackLevl,1\r\n")}},
       {"GAME/init2/game.fxf:1: error: the engine reads no key \"dwqPackLevl\" (did you mean "
        "\"dwqPackLevel\"?)"}},
      {"a list the engine does not ask for", {{"init/titel.xtx", "filenameBG,title\r\n"}},
       {"GAME/init/titel.xtx: warning: the engine reads no settings list named \"titel\" (did you mean "
        "\"title\"?); its keys are checked all the same"}},
      {"data lists are not settings lists",
       {{"spt/bgmlist.xtx", "music,The Song\r\n"}, {"mok/systemse.xtx", "a b c\r\n"}}, {}},
  };
  for (const Case& c : cases) {
    // A copy, so the complement below leaves the const cases untouched.
    Files files = c.files;
    // Every .fxf list is stored with each byte complemented, so the case's plain text is flipped
    // before the lint reads it. For example, 'd' (0x64) becomes 0x9B.
    for (auto& [rel, bytes] : files)
      if (rel.ends_with(".fxf"))
        for (char& b : bytes) b = static_cast<char>(~static_cast<unsigned char>(b));
    // Lint runs its default checks here. The source files, when a case gives them, go to a
    // separate folder printed as SRC.
    EXPECT_EQ(Lint(files, c.sources), c.expected) << c.name;
  }
}

TEST(CheckListsTest, PicturesLargerThanTheScreen) {
  // The remedy tail of every too-large finding. Each finding appends the screen's size as
  // zor-picture's --fit argument.
  const std::string fit = "; pictures are drawn pixel for pixel, so the part beyond the screen shows only where "
                          "the game moves the picture (gallery scrolling, effects); \"zor-picture --fit ";
  // Default screen: 800 x 600; one pixel more either way is reported.
  EXPECT_EQ(Lint({{"dwq/bg/bg01.dwq", Picture(800, 600)},
                   {"dwq/bg/bg02.dwq", Picture(801, 10)},
                   {"dwq/ev/ev01.dwq", Picture(10, 601)}}),
            (std::vector<std::string>{
                "GAME/dwq/bg/bg02.dwq: warning: the picture is 801 x 10, larger than the 800 x 600 screen" + fit +
                    "800x600\" makes it fit",
                "GAME/dwq/ev/ev01.dwq: warning: the picture is 10 x 601, larger than the 800 x 600 screen" + fit +
                    "800x600\" makes it fit"}));
  // The screen is the window's size from "mainControl".
  EXPECT_EQ(Lint({{"init/mainControl.xtx", "windowSizeX,1024\r\nwindowSizeY,768\r\n"},
                   {"dwq/bg/bg01.dwq", Picture(1024, 768)},
                   {"dwq/bg/bg02.dwq", Picture(1025, 100)}}),
            (std::vector<std::string>{"GAME/dwq/bg/bg02.dwq: warning: the picture is 1025 x 100, larger than the "
                                      "1024 x 768 screen" + fit + "1024x768\" makes it fit"}));
  // dwq/sys holds sheets cut into cells (button looks, cards, glyphs).
  EXPECT_EQ(Lint({{"dwq/sys/t_start.dwq", Picture(1600, 40)}}), std::vector<std::string>{});
  // Three bytes is less than the 64-byte header, so this is an error and not a size warning.
  EXPECT_EQ(Lint({{"dwq/ev/broken.dwq", "DWQ"}}),
            (std::vector<std::string>{"GAME/dwq/ev/broken.dwq: error: the picture is shorter than a picture "
                                      "file's 64-byte header; the game cannot load it"}));

  // Pictures in a pack volume, named by their entry.
  std::vector<packtool::Entry> entries;
  // bg01 fits the default screen exactly, and bg02 is 100 pixels too wide. So only bg02 is
  // reported, by its entry name on the data file.
  for (const auto& [name, w, h] : {std::tuple{"bg01", 800, 600}, std::tuple{"bg02", 900, 600}}) {
    const std::string bytes = Picture(w, h);
    entries.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  std::vector<uint8_t> index, data;
  std::string error;
  // MakeVolume gives the index and the data as separate byte vectors. The test stops here if the
  // volume cannot be made, since every later check reads it.
  ASSERT_TRUE(packtool::MakeVolume(entries, &index, &data, &error)) << error;
  // The index is stored as dwq/bg0.gtb and the data as dwq/bg0.gpk. The finding names the .gpk
  // file and the entry.
  EXPECT_EQ(Lint({{"dwq/bg0.gtb", std::string(index.begin(), index.end())},
                   {"dwq/bg0.gpk", std::string(data.begin(), data.end())}}),
            (std::vector<std::string>{"GAME/dwq/bg0.gpk: warning: the picture \"bg02\" is 900 x 600, larger than "
                                      "the 800 x 600 screen" + fit + "800x600\" makes it fit"}));
  // With the index alone, the lint reports the missing data file on the index and reads no
  // picture.
  const std::vector<std::string> orphan = Lint({{"dwq/bg0.gtb", std::string(index.begin(), index.end())}});
  EXPECT_EQ(orphan, (std::vector<std::string>{"GAME/dwq/bg0.gtb: error: the pack index has no data file bg0.gpk "
                                              "beside it; the game reads none of its pictures"}));
  // Four 0xFF bytes make no valid index. Only the start of the line is compared, since the reason
  // in brackets is the index reader's own.
  const std::vector<std::string> damaged = Lint({{"dwq/bg0.gtb", "\xFF\xFF\xFF\xFF"}, {"dwq/bg0.gpk", "x"}});
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_TRUE(damaged[0].starts_with("GAME/dwq/bg0.gtb: error: the pack index is damaged (")) << damaged[0];
}

// Every picture, sound and music file is read by the engine's own readers;
// what a reader refuses is an error with the reader's reason.
// A voice file and a music file of 0.4 s of silence.
struct Sounds {
  // Each sound's whole file as bytes in a string, ready for a Files entry.
  std::string voice, music;
};
// Both sounds come from one WAV whose PCM values are all 0. MakePcmVoice and MakeMusicFile turn it
// into the files that the whole-files cases expect to pass. If the music maker fails, the calling
// test fails through EXPECT_TRUE.
Sounds MakeSounds() {
  platform::WavData wav;
  wav.format = {2, 44100, 16};
  wav.pcm.assign(44100 * 4 / 10, 0);
  const std::vector<uint8_t> voice = soundtool::MakePcmVoice(wav);
  std::vector<uint8_t> music;
  std::string error;
  EXPECT_TRUE(soundtool::MakeMusicFile(wav, 0.1f, &music, &error)) << error;
  return {std::string(voice.begin(), voice.end()), std::string(music.begin(), music.end())};
}

TEST(CheckFilesTest, FilesTheReadersRefuse) {
  platform::InstallHeadless().SetBoxEcho(false);
  // Structured bindings take the two sounds. Each case cuts or swaps one of these whole files to
  // produce one refusal.
  const auto [voice, music] = MakeSounds();
  const std::string picture = Picture(40, 30);
  // MP3 bytes as a player's file starts: an ID3 tag, then frames.
  const std::string mp3 = std::string("ID3\x03\0\0\0\0\0\0", 10) + std::string(4000, '\xFF');

  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // The tail that every unloadable-picture finding ends with.
  const std::string noPicture =
      "; the game names it on stderr (in a box too for the message window's picture, in debug mode or with "
      "\"startupLoadErrorPrintFlag\") and draws nothing in its place";
  // Each refusal is made from a file of the whole-files case: the first 64 bytes of the picture,
  // half of the picture, 30 bytes of the voice, or 200 bytes of the music. A path ending in /x
  // makes its parent a folder where the game reads a file, and the x files themselves are never
  // reported.
  const Case cases[] = {
      {"whole files",
       {{"dwq/bg/bg01.dwq", picture}, {"dwq/sys/ta_meswin.dwq", picture}, {"vaw/se/door.vaw", voice},
        {"cdvaw/mi/mi01.vaw", voice}, {"wgq/bgm01.wgq", music}},
       {}},
      {"a picture cut after its header", {{"dwq/bg/bg01.dwq", picture.substr(0, 64)}},
       {"GAME/dwq/bg/bg01.dwq: error: the game cannot load this picture: the bitmap headers are cut short" + noPicture}},
      {"a picture cut in its rows", {{"dwq/sys/ta_meswin.dwq", picture.substr(0, picture.size() / 2)}},
       {"GAME/dwq/sys/ta_meswin.dwq: error: the game cannot load this picture: the rows run past the end of the "
        "file" + noPicture}},
      {"a folder where a file belongs", {{"dwq/bg/bg01.dwq/x", ""}, {"init/title.xtx/x", ""}},
       {"GAME/dwq/bg/bg01.dwq: error: is a folder where the game reads a file of that name; the game cannot read "
        "it",
        "GAME/init/title.xtx: error: is a folder where the game reads a file of that name; the game cannot read "
        "it"}},
      {"MP3 bytes under a voice's name", {{"cdvaw/mi/mi01.vaw", mp3}},
       {"GAME/cdvaw/mi/mi01.vaw: error: the game cannot play this sound: it is not a voice file made by the "
        "sound tool (it is an MP3 file): make it with `zor-sound voice`; nothing plays"}},
      {"a cut sound", {{"vaw/se/door.vaw", voice.substr(0, 30)}},
       {"GAME/vaw/se/door.vaw: error: the game cannot play this sound: shorter than its 84-byte header; nothing "
        "plays"}},
      {"MP3 bytes under a music file's name", {{"wgq/bgm01.wgq", mp3}},
       {"GAME/wgq/bgm01.wgq: error: the game cannot play this music: it is too short for an Ogg stream; no music plays"}},
      {"a music file cut in its headers", {{"wgq/bgm01.wgq", music.substr(0, 200)}},
       {"GAME/wgq/bgm01.wgq: error: the game cannot play this music: it ends before its Vorbis headers do; no "
        "music plays"}},
  };
  // Each case runs CheckFiles alone. The empty picture below goes through the default Lint, which
  // reports the short header.
  for (const Case& c : cases) EXPECT_EQ(Lint(c.files, {}, gamecheck::CheckFiles), c.expected) << c.name;

  // A picture too short for its header, system pictures included.
  EXPECT_EQ(Lint({{"dwq/sys/ta_meswin.dwq", ""}}),
            (std::vector<std::string>{"GAME/dwq/sys/ta_meswin.dwq: error: the picture is shorter than a picture "
                                      "file's 64-byte header; the game cannot load it"}));
}

// Pictures inside the pack volumes the game reads, voices inside voice
// packs and music lists go through the same readers as loose files.
TEST(CheckFilesTest, PacksAndMusicListsTheReadersRefuse) {
  platform::InstallHeadless().SetBoxEcho(false);
  const auto [voiceFile, music] = MakeSounds();
  // The voice as bytes, the form MakeVoicePack takes for its entries.
  const std::vector<uint8_t> voice(voiceFile.begin(), voiceFile.end());
  std::string error;
  const std::string picture = Picture(40, 30);

  // Volume bg0 (bg01 whole, bg02 cut in its rows) and a later bg1 whose
  // whole bg02 serves the name instead.
  auto volume = [&](std::vector<std::pair<std::string, std::string>> pictures) {
    // Each named picture becomes an entry. The volume's index and data come back as strings for
    // Files, and `error` is shared with the voice pack below.
    std::vector<packtool::Entry> entries;
    for (const auto& [name, bytes] : pictures) entries.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    std::vector<uint8_t> index, data;
    EXPECT_TRUE(packtool::MakeVolume(entries, &index, &data, &error)) << error;
    return std::pair{std::string(index.begin(), index.end()), std::string(data.begin(), data.end())};
  };
  // bg02 in bg0 is the first half of a whole picture, so its rows are cut. bg1 holds a whole bg02
  // under the same name.
  const auto [bg0, bg0Data] = volume({{"bg01", picture}, {"bg02", picture.substr(0, picture.size() / 2)}});
  const auto [bg1, bg1Data] = volume({{"bg02", picture}});
  std::vector<uint8_t> pack, index;
  // mi02 holds the first 40 bytes of the voice, less than the 84-byte header that its finding
  // names. The test stops if the pack cannot be made.
  ASSERT_TRUE(soundtool::MakeVoicePack({{"mi01", voice}, {"mi02", std::vector<uint8_t>(voice.begin(), voice.begin() + 40)}},
                                       &pack, &index, &error)) << error;
  // The cases store the pack data as cdvaw/mi.vpk and the index as cdvaw/mi.vtb. Cut to 100 bytes,
  // the pack holds neither entry whole: mi01 spans 0 to the voice's size, and mi02 the next 40
  // bytes. One byte added to the index makes 37 bytes, not a whole number of 12-byte records, yet
  // mi02 is still reported.
  const std::string vpk(pack.begin(), pack.end()), vtb(index.begin(), index.end());
  // dwqPackLevel in init/game.xtx decides the outcome. At level 1 the cut bg02 of bg0 is reported,
  // and so it is again when a loose bg/bg02.dwq stands beside it. At level 2 the whole bg02 of bg1
  // serves the name and nothing is reported. With no level set, the cut entry is still reported
  // for what its header declares.
  const std::string level1 = "dwqPackLevel,1\r\n", level2 = "dwqPackLevel,2\r\n";

  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // The finding on the cut bg02, shared by the two cases in which the game reads bg0's entry.
  const std::string cut = "GAME/dwq/bg0.gpk: error: the game cannot load the picture \"bg02\" of this pack: the rows "
                          "run past the end of the file; the game names it on stderr (in a box too for the message window's "
                          "picture, in debug mode or with \"startupLoadErrorPrintFlag\") and draws nothing in its place";
  // The two-byte case writes its list through Utf8ToCp932, so the list's bytes are CP932 while the
  // file names and the printed finding stay UTF-8. A missing name is reported once per list,
  // although "b" stands twice in the list "a [2:b a] b".
  const Case cases[] = {
      {"a picture cut inside a volume the game reads",
       {{"init/game.xtx", level1}, {"dwq/bg0.gtb", bg0}, {"dwq/bg0.gpk", bg0Data}}, {cut}},
      {"the same volume at pack level 0: the game never reads it, but the cut picture's header says more than "
       "its entry holds, which zor-pack refuses",
       {{"dwq/bg0.gtb", bg0}, {"dwq/bg0.gpk", bg0Data}},
       {"GAME/dwq/bg0.gpk: error: the picture \"bg02\" of this pack declares what the game's picture loader does "
        "not take: the body size does not fit the file (zor-pack refuses to pack it for the same reason)"}},
      {"a later volume serves the name with a whole picture",
       {{"init/game.xtx", level2}, {"dwq/bg0.gtb", bg0}, {"dwq/bg0.gpk", bg0Data}, {"dwq/bg1.gtb", bg1},
        {"dwq/bg1.gpk", bg1Data}},
       {}},
      {"a loose copy of a packed name is not what the game reads",
       {{"init/game.xtx", level1}, {"dwq/bg0.gtb", bg0}, {"dwq/bg0.gpk", bg0Data}, {"dwq/bg/bg02.dwq", picture}},
       {cut}},
      {"a voice cut inside its pack", {{"cdvaw/mi.vtb", vtb}, {"cdvaw/mi.vpk", vpk}},
       {"GAME/cdvaw/mi.vpk: error: the voice \"mi02\": shorter than its 84-byte header; the sound is not played"}},
      {"a voice pack cut short", {{"cdvaw/mi.vtb", vtb}, {"cdvaw/mi.vpk", vpk.substr(0, 100)}},
       {"GAME/cdvaw/mi.vpk: error: the entry mi01 (bytes 0.." + std::to_string(voice.size()) +
            ") lies outside the pack of 100 bytes",
        "GAME/cdvaw/mi.vpk: error: the entry mi02 (bytes " + std::to_string(voice.size()) + ".." +
            std::to_string(voice.size() + 40) + ") lies outside the pack of 100 bytes"}},
      {"a voice index of broken records", {{"cdvaw/mi.vtb", vtb + "x"}, {"cdvaw/mi.vpk", vpk}},
       {"GAME/cdvaw/mi.vtb: error: 37 bytes is not a whole number of 12-byte records; the index is broken",
        "GAME/cdvaw/mi.vpk: error: the voice \"mi02\": shorter than its 84-byte header; the sound is not played"}},
      {"a voice index without its pack", {{"cdvaw/mi.vtb", vtb}},
       {"GAME/cdvaw/mi.vtb: error: its data file mi.vpk is missing; the game finds none of its 2 voices there"}},
      {"a music list of whole files", {{"wgq/a.wgq", music}, {"wgq/loop.mml", "a [2:a] [a]"}}, {}},
      {"a music list that cannot play", {{"wgq/a.wgq", music}, {"wgq/loop.mml", "a [2:]"}},
       {"GAME/wgq/loop.mml: error: the list names nothing that can play; the music is not played"}},
      {"a music list naming music the game lacks", {{"wgq/a.wgq", music}, {"wgq/loop.mml", "a [2:b a] b"}},
       {"GAME/wgq/loop.mml: error: names the music \"b\", which is not in wgq (looked for wgq/b.wgq); that part "
        "of the list plays nothing"}},
      {"music and a music list of two-byte names",
       {{"wgq/ソ.wgq", music}, {"wgq/海.mml", platform::Utf8ToCp932("ソ [2:ソ] 歌")}},
       {"GAME/wgq/海.mml: error: names the music \"歌\", which is not in wgq (looked for wgq/歌.wgq); that part "
        "of the list plays nothing"}},
  };
  // Each case runs CheckFiles alone, and its lines are compared whole and in order.
  for (const Case& c : cases) EXPECT_EQ(Lint(c.files, {}, gamecheck::CheckFiles), c.expected) << c.name;
}

// The system pictures the screens' settings lists name (modebase/picturekeys.h),
// or their screens' defaults, are looked up where the screen looks and read
// by the picture loader.
TEST(CheckFilesTest, PicturesTheScreensAskFor) {
  platform::InstallHeadless().SetBoxEcho(false);
  const std::string picture = Picture(40, 30);
  // `set` gives SelectMessage one key so that the screen is set up, since an emptied list asks for
  // no picture. Lines here end in LF alone, and the cases pass with them as well.
  const std::string list = "init/SelectMessage.xtx", set = "messagePrintX,66\n";
  // The window picture's default name, under dwq/sys.
  const std::string window = "dwq/sys/ta_win_select.dwq";
  const std::string noPicture =
      "; the game names it on stderr (in a box too for the message window's picture, in debug mode or with "
      "\"startupLoadErrorPrintFlag\") and draws nothing in its place";
  // Begins every finding on the default window picture. The cases end it with "cannot find" or
  // "cannot load" and the reason.
  const std::string defaultWindow =
      "GAME/init/SelectMessage.xtx: error: \"windowFileName\" is not set, so the screen asks for its default "
      "picture \"ta_win_select\", which the game ";
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // A cut default is reported once, by the picture's own check on its file, and not again as the
  // default the screen asks for. backPrintMode,1 asks for a second default, sel_bg, which is
  // reported even though the window picture is there.
  const Case cases[] = {
      {"the default there; the optional cursor's default missing is quiet", {{list, set}, {window, picture}}, {}},
      {"the default missing",
       {{list, set}},
       {defaultWindow + "cannot find: no GAME/dwq/sys/ta_win_select.dwq and no pack lists it" + noPicture}},
      {"the default empty",
       {{list, set}, {window, ""}},
       {defaultWindow + "cannot load (GAME/dwq/sys/ta_win_select.dwq): the file is shorter than its header" +
        noPicture}},
      {"the default cut: told once, by the picture's own check",
       {{list, set}, {window, picture.substr(0, picture.size() / 2)}},
       {"GAME/dwq/sys/ta_win_select.dwq: error: the game cannot load this picture: the rows run past the end of "
        "the file" + noPicture}},
      {"a list left empty sets up no screen", {{list, ""}}, {}},
      {"a default the screen does not ask for: windowPrintFlag,0", {{list, "windowPrintFlag,0\n"}}, {}},
      {"a default asked for by a key's value: backPrintMode,1",
       {{list, "backPrintMode,1\n"}, {window, picture}},
       {"GAME/init/SelectMessage.xtx: error: \"backFileName\" is not set, so the screen asks for its default "
        "picture \"sel_bg\", which the game cannot find: no GAME/dwq/sys/sel_bg.dwq and no pack lists it" +
        noPicture}},
      {"an optional key without value is quiet", {{list, set + "cursorFileName,\n"}, {window, picture}}, {}},
      {"an optional key naming a picture the game lacks",
       {{list, set + "cursorFileName,mine\n"}, {window, picture}},
       {"GAME/init/SelectMessage.xtx:2: error: \"cursorFileName\" names the picture \"mine\", which the game cannot "
        "find: no GAME/dwq/sys/mine.dwq and no pack lists it" + noPicture}},
      {"a screen's own back button", {{"init/Config.xtx", "backPrintX,10\n"}, {"dwq/sys/bg_config.dwq", picture}},
       {"GAME/init/Config.xtx: error: \"BackFileName\" is not set, so the screen asks for its default picture "
        "\"ta_backButton\", which the game cannot find: no GAME/dwq/sys/ta_backButton.dwq and no pack lists it" +
        noPicture}},
      {"the game's shared back button: backButtonType,1", {{"init/Config.xtx", "backButtonType,1\n"}, {"dwq/sys/bg_config.dwq", picture}}, {}},
      {"the back button over the game's list: useCommonBackSetup,1",
       {{"init/Config.xtx", "useCommonBackSetup,1\n"}, {"dwq/sys/bg_config.dwq", picture}},
       {}},
      {"a named picture there", {{list, set + "cursorFileName,mine\n"}, {window, picture}, {"dwq/sys/mine.dwq", picture}},
       {}},
  };
  // Each case runs CheckFiles alone.
  for (const Case& c : cases) EXPECT_EQ(Lint(c.files, {}, gamecheck::CheckFiles), c.expected) << c.name;

  // Pictures whose names the screen makes from the key's value: a number
  // from 1 to a count key, to the pages a grid fills, or of two digits; a
  // number a variable holds at play is not checked.
  const std::string cards = "init/cardSystem.xtx", results = "init/printResult.xtx", place = "init/SelectPlace.xtx";
  // ta_cardseat1 is present, so with cardNumber,2 only seat 2 is missing. The other two pictures
  // keep the card screen's own defaults quiet.
  const Files cardPictures = {{"dwq/sys/ta_cardPower.dwq", picture}, {"dwq/sys/ta_cardBar.dwq", picture},
                              {"dwq/sys/ta_cardseat1.dwq", picture}};
  // The single finding for cardNumber,2: the seat numbered 2 is the one picture not given.
  const std::string seat2 = "GAME/init/cardSystem.xtx: error: \"tagNameCard\" is not set, so the screen asks for its "
                            "default picture \"ta_cardseat\" with a number (1 to 2): \"ta_cardseat2\", which the game "
                            "cannot find: no GAME/dwq/sys/ta_cardseat2.dwq and no pack lists it" + noPicture;
  // Three results across and one down make 3 a page. With resultsMax,7 the grid fills 3 pages (7 /
  // 3 rounded up), so pl1 to pl3 are asked for, and pl3, the one not given, is reported.
  // backButtonType,1 keeps the back button's picture out of the findings.
  const std::string plates = "resultsNumberX,3\nresultsNumberY,1\nfilenameResultsTag,pl\nbackButtonType,1\n";
  // Takes `files` by value, so cardPictures stays the same for every case built from it, and adds
  // the case's own list from `more`.
  const auto with = [](Files files, const Files& more) {
    files.insert(more.begin(), more.end());
    return files;
  };
  // Dialog pictures take two digits, numbered from 01 to resultsMax: 2 gives dg01 and dg02, and 6
  // gives dg01 to dg06.
  const std::string dialogs = "GAME/init/printResult.xtx: error: \"filenameDialogTag\" names the picture \"dg\" with a "
                              "number (01 to 06): ";
  // Shared middle of every "cannot find" finding, before the missing file's name.
  const std::string notFound = ", which the game cannot find: no GAME/dwq/sys/";
  // Six missing dialog pictures give three lines of their own and one line counting the other
  // three. The damaged dg02 is reported as "cannot load" with the file's path, not as missing.
  const Case suffixed[] = {
      {"a seat a card, numbered to cardNumber", with(cardPictures, {{cards, "cardNumber,2\n"}}), {seat2}},
      {"every seat there", with(cardPictures, {{cards, "cardNumber,1\n"}}), {}},
      {"a seat a level: the levels are known only at play",
       with(cardPictures, {{cards, "cardNumber,2\ncardLevelMax,2\n"}}), {}},
      {"a plate a page: 7 results 3 a page",
       {{results, plates + "resultsMax,7\n"}, {"dwq/sys/pl1.dwq", picture}, {"dwq/sys/pl2.dwq", picture}},
       {"GAME/init/printResult.xtx: error: \"filenameResultsTag\" names the picture \"pl\" with a number (1 to 3): "
        "\"pl3\"" + notFound + "pl3.dwq and no pack lists it" + noPicture}},
      {"two-digit dialogs, one damaged",
       {{results, plates + "resultsMax,2\ndialogFlag,1\nfilenameDialogTag,dg\n"}, {"dwq/sys/pl1.dwq", picture},
        {"dwq/sys/dg01.dwq", picture}, {"dwq/sys/dg02.dwq", ""}},
       {"GAME/init/printResult.xtx: error: \"filenameDialogTag\" names the picture \"dg\" with a number (01 to 02): "
        "\"dg02\", which the game cannot load (GAME/dwq/sys/dg02.dwq): the file is shorter than its header" +
        noPicture}},
      {"the default dialogs not asked for without dialogFlag",
       {{results, plates + "resultsMax,2\n"}, {"dwq/sys/pl1.dwq", picture}}, {}},
      {"many missing: three told, the rest counted",
       {{results, plates + "resultsMax,6\ndialogFlag,1\nfilenameDialogTag,dg\n"}, {"dwq/sys/pl1.dwq", picture},
        {"dwq/sys/pl2.dwq", picture}},
       {dialogs + "\"dg01\"" + notFound + "dg01.dwq and no pack lists it" + noPicture,
        dialogs + "\"dg02\"" + notFound + "dg02.dwq and no pack lists it" + noPicture,
        dialogs + "\"dg03\"" + notFound + "dg03.dwq and no pack lists it" + noPicture,
        dialogs + "3 more of these pictures fail the same way"}},
      {"a character numbered at play is not looked for",
       {{place, "charaFlag,1\nfileNameCharaBase,nothere\n"}, {"dwq/sys/idou_bg.dwq", picture}}, {}},
      {"the place screen's picture of every character",
       {{place, "charaFlag,1\nallCharaFlag,1\n"}, {"dwq/sys/idou_bg.dwq", picture}},
       {"GAME/init/SelectPlace.xtx: error: \"fileNameAllChara\" is not set, so the screen asks for its default picture "
        "\"ta_allchara\"" + notFound + "ta_allchara.dwq and no pack lists it" + noPicture}},
  };
  // Each case runs CheckFiles alone.
  for (const Case& c : suffixed) EXPECT_EQ(Lint(c.files, {}, gamecheck::CheckFiles), c.expected) << c.name;

  // With the author's folder the finding names the list's source.
  EXPECT_EQ(Lint({{list, set}, {window, picture}, {"init/SystemMenu.xtx", "backScreenType,1\n"}},
                 {{"init/SystemMenu.txt", "backScreenType,1\n"}}, gamecheck::CheckFiles),
            (std::vector<std::string>{"SRC/init/SystemMenu.txt: error: \"backScreenFileName\" is not set, so the screen "
                                      "asks for its default picture \"bg_sysmenu\", which the game cannot find: no "
                                      "GAME/dwq/sys/bg_sysmenu.dwq and no pack lists it" + noPicture}));

  // The parts below the screens (setup/systempictures.h): the message
  // window, the print-message screen, the page-end cursor, the notice and
  // the mouse; and the screens' page buttons and a flag whose default
  // asks for the picture.
  const auto defaultNotFound = [&](const std::string& list, const std::string& key, const std::string& name) {
    // A default's finding has no line number, since no line of the list names the key.
    return "GAME/init/" + list + ".xtx: error: \"" + key + "\" is not set, so the screen asks for its default picture \"" +
           name + "\", which the game cannot find: no GAME/dwq/sys/" + name + ".dwq and no pack lists it" + noPicture;
  };
  // A named picture's finding stands on the key's line.
  const auto namedNotFound = [&](const std::string& list, const std::string& key, int line) {
    // Every named case uses the picture name "mine", so only the list, the key and the line vary
    // between findings.
    return "GAME/init/" + list + ".xtx:" + std::to_string(line) + ": error: \"" + key +
           "\" names the picture \"mine\", which the game cannot find: no GAME/dwq/sys/mine.dwq and no pack lists it" +
           noPicture;
  };
  // The message window's default picture and its list, shared by the window cases.
  const std::string meswin = "dwq/sys/ta_meswin.dwq", windowList = "init/messageWindow.xtx";
  // A gallery without the grid's cover, counts and total, which need pictures of their own.
  const std::string grid = "futaPrintFlag,0\ntotalPercentPrintFlag,0\ndifferencePrintFlag,0\n";
  // Like `grid`, but with the shared back button and updownButtonType,2, so neither back nor page
  // buttons ask for pictures of their own. differencePrintFlag is left for the cases to set.
  const std::string sceneGrid = "futaPrintFlag,0\ntotalPercentPrintFlag,0\nbackButtonType,1\nupdownButtonType,2\n";
  // differencePrintFlag,3 is odd, so the counts' font is asked for, while 2 is even and quiet. The
  // save slots' case expects the lines of keys 2, 1 and 3 in that order, which is the order the
  // check takes its keys, not the list's lines.
  const Case partCases[] = {
      {"the message window's default missing", {{windowList, "printX,30\n"}},
       {defaultNotFound("messageWindow", "filenameWindow", "ta_meswin")}},
      {"the message window's default empty",
       {{windowList, "printX,30\n"}, {meswin, ""}},
       {"GAME/init/messageWindow.xtx: error: \"filenameWindow\" is not set, so the screen asks for its default "
        "picture \"ta_meswin\", which the game cannot load (GAME/dwq/sys/ta_meswin.dwq): the file is shorter than "
        "its header" + noPicture}},
      {"a window design's key naming a picture the game lacks",
       {{windowList, "printX,30\nfilenameWindow2_1_Font1,mine\n"}, {meswin, picture}},
       {namedNotFound("messageWindow", "filenameWindow2_1_Font1", 2)}},
      {"the name window, asked for with nameWindowFlag,1",
       {{windowList, "nameWindowFlag,1\n"}, {meswin, picture}},
       {defaultNotFound("messageWindow", "filenameNameWindow", "ta_namewin")}},
      {"the page-end cursor's default missing is quiet", {{"init/messageCursor.xtx", "fullFixX,0\n"}}, {}},
      {"a cursor kind naming a picture the game lacks", {{"init/messageCursor.xtx", "filenameCursor3,mine\n"}},
       {namedNotFound("messageCursor", "filenameCursor3", 1)}},
      {"the notice's plates", {{"init/notice.xtx", "noticeNumber,2\n"}},
       {defaultNotFound("notice", "filenameNoticeTag", "ta_notice")}},
      {"the mouse pointer and a design's pointer",
       {{"init/gameMouse.xtx", "sizeX,16\nfilenameMouse1_2,mine\n"}},
       {defaultNotFound("gameMouse", "fileNameMouse", "ta_mouse"), namedNotFound("gameMouse", "filenameMouse1_2", 2)}},
      {"the name picture with namePicFlag,1; a cut-in base the scripts complete is not looked up",
       {{"init/PrintMessage.xtx", "namePicFlag,1\nfilenameCutin,mine\n"}},
       {defaultNotFound("PrintMessage", "filenameNamePic", "ta_namepic")}},
      {"the page buttons of a screen that always turns pages",
       {{"init/SelectCG.xtx", grid + "backButtonType,1\n"}, {"dwq/sys/cg_bg.dwq", picture}},
       {defaultNotFound("SelectCG", "UpFileName", "ta_upButton"), defaultNotFound("SelectCG", "DownFileName", "ta_downButton")}},
      {"the counts' font: loaded while differencePrintFlag (default 1) is odd, by the scene gallery too",
       {{"init/SelectScene.xtx", sceneGrid}, {"init/SelectCG.xtx", sceneGrid + "differencePrintFlag,3\n"},
        {"dwq/sys/cg_bg.dwq", picture}, {"dwq/sys/scene_bg.dwq", picture}},
       {defaultNotFound("SelectCG", "fileNameDifferenceFont", "ta_sl_font3"),
        defaultNotFound("SelectScene", "fileNameDifferenceFont", "ta_sl_font3")}},
      {"a scene gallery thumbnail the game lacks; one it has",
       {{"mok/sceneVoice.xtx", "[a]\n@sc_one,,x\n[b]\n@sc_two\n"}, {"dwq/sys/sc/sc_two.dwq", picture}},
       {"GAME/mok/sceneVoice.xtx: error: scene 1 of character 1 names the thumbnail \"sc_one\", which the game "
        "cannot find: no GAME/dwq/sys/sc/sc_one.dwq and no pack lists it" + noPicture}},
      {"no thumbnails without a scene list", {{"mok/sceneVoice.xtx", "[a]\n@sc_one\n"}, {"init/game.xtx", "noSceneListFlag,1\n"}},
       {}},
      {"no counts' font with differencePrintFlag,2", {{"init/SelectScene.xtx", sceneGrid + "differencePrintFlag,2\n"}, {"dwq/sys/scene_bg.dwq", picture}},
       {}},
      {"no page buttons of its own: updownButtonType,2", {{"init/SelectCG.xtx", grid + "backButtonType,1\nupdownButtonType,2\n"}, {"dwq/sys/cg_bg.dwq", picture}},
       {}},
      {"a screen that may turn pages: only a named button is looked up",
       {{"init/Config.xtx", "backButtonType,1\nDownFileName,mine\n"}, {"dwq/sys/bg_config.dwq", picture}},
       {namedNotFound("Config", "DownFileName", 2)}},
      {"the codec error screen's dialog, drawn unless dialogFlag,0",
       {{"init/CodecError.xtx", "filenameBG,mine\n"}, {"dwq/sys/mine.dwq", picture}},
       {defaultNotFound("CodecError", "filenameDialog", "ta_dialog5")}},      // The save slots' list and the keys a screen or part fills in: each
      // looked up where the list names it, the viewer's from dwq/bg.
      {"the save slots' marks and fonts, named",
       {{"init/dataFile.xtx", "fileNameError,mine\nfileNameSaveTimeFont,mine\nfilenameQuickSaveBase,mine\n"}},
       {namedNotFound("dataFile", "fileNameSaveTimeFont", 2), namedNotFound("dataFile", "fileNameError", 1),
        namedNotFound("dataFile", "filenameQuickSaveBase", 3)}},
      {"the save slots' fonts and marks not named are quiet", {{"init/dataFile.xtx", "saveTimePrintFlag,1\n"}}, {}},
      {"a configuration bar, a mini-game's set and a page of description, filled-in keys",
       {{"init/Config.xtx", "backButtonType,1\nmusicBarFileName,mine\n"}, {"dwq/sys/bg_config.dwq", picture},
        {"init/miniGame.xtx", "trumpPicFileName,mine\nminiGameDescFileName2_3,mine\n"}},
       {namedNotFound("Config", "musicBarFileName", 2), namedNotFound("miniGame", "trumpPicFileName", 1),
        namedNotFound("miniGame", "miniGameDescFileName2_3", 2)}},
      {"the viewer's backgrounds are looked up in dwq/bg",
       {{"init/PrintCG.xtx", "taBGFileName,mine\ntaBGCharaFileName2,back\n"}, {"dwq/sys/mine.dwq", picture},
        {"dwq/bg/back.dwq", picture}},
       {"GAME/init/PrintCG.xtx:1: error: \"taBGFileName\" names the picture \"mine\", which the game cannot find: no "
        "GAME/dwq/bg/mine.dwq and no pack lists it" + noPicture}},
      {"the encyclopedia's cursor, made with the screen", {{"init/selectzukan.xtx", "backButtonType,1\n"}},
       {defaultNotFound("selectzukan", "filenamezukanCursor", "ta_anime")}},
      {"a floating button's decoration", {{"init/optionButton.xtx", "kazari2FileName,mine\n"}},
       {namedNotFound("optionButton", "kazari2FileName", 1)}},
  };
  // Each case runs CheckFiles alone.
  for (const Case& c : partCases) EXPECT_EQ(Lint(c.files, {}, gamecheck::CheckFiles), c.expected) << c.name;
}

// Every screen's background and the logos: the default asked for unless a
// back script draws the screen, a named one, a configuration page's own.
TEST(CheckFilesTest, TheScreensBackgroundsAndLogos) {
  platform::InstallHeadless().SetBoxEcho(false);
  const std::string picture = Picture(40, 30);
  const std::string noPicture =
      "; the game names it on stderr (in a box too for the message window's picture, in debug mode or with "
      "\"startupLoadErrorPrintFlag\") and draws nothing in its place";
  const std::string back = "dwq/sys/ta_backButton.dwq";
  // Every background finding quotes the key as "filenameBG". The extras' list writes fileNameBG
  // and is still reported under that spelling, as key lookups ignore ASCII case.
  const auto notSet = [&](const char* list, const char* name) {
    return std::string("GAME/init/") + list + ".xtx: error: \"filenameBG\" is not set, so the screen asks for its "
           "default picture \"" + name + "\", which the game cannot find: no GAME/dwq/sys/" + name +
           ".dwq and no pack lists it" + noPicture;
  };
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // With logoNumber,3, logos 1 to 3 are asked for. logo1 and logo3 are given, so only logo2 is
  // reported. useCustomFileFlag,1 lets the list name its logos, and the default is then not looked
  // for.
  const Case cases[] = {
      {"the title's default missing", {{"init/title.xtx", "basicButtonNumber,2\n"}}, {notSet("title", "title_bg")}},
      {"the title's default there", {{"init/title.xtx", "basicButtonNumber,2\n"}, {"dwq/sys/title_bg.dwq", picture}}, {}},
      {"a back script draws the title", {{"init/title.xtx", "backScriptFlag,1\n"}}, {}},
      {"the configuration's default", {{"init/Config.xtx", "backPrintX,10\n"}, {back, picture}},
       {notSet("Config", "bg_config")}},
      {"a configuration page's own",
       {{"init/Config.xtx", "filenameBG1,cfg1\n"}, {back, picture}, {"dwq/sys/bg_config.dwq", picture}},
       {"GAME/init/Config.xtx:1: error: \"filenameBG1\" names the picture \"cfg1\", which the game cannot find: no "
        "GAME/dwq/sys/cfg1.dwq and no pack lists it" + noPicture}},
      {"the load screen's default", {{"init/load.xtx", "page,2\n"}, {back, picture}}, {notSet("load", "load_bg")}},
      {"the extras' named background",
       {{"init/omake.xtx", "fileNameBG,ex_bg\n"}},
       {"GAME/init/omake.xtx:1: error: \"filenameBG\" names the picture \"ex_bg\", which the game cannot find: no "
        "GAME/dwq/sys/ex_bg.dwq and no pack lists it" + noPicture}},
      {"the card table draws bands without one", {{"init/cardSystem.xtx", "cardNumber,0\n"},
        {"dwq/sys/ta_cardPower.dwq", picture}, {"dwq/sys/ta_cardBar.dwq", picture}}, {}},
      {"the logos, logoNumber of them",
       {{"init/logo.xtx", "logoNumber,3\n"}, {"dwq/sys/logo1.dwq", picture}, {"dwq/sys/logo3.dwq", picture}},
       {"GAME/init/logo.xtx: error: \"filename\" is not set, so the screen asks for its default picture \"logo\" "
        "with a number (1 to 3): \"logo2\", which the game cannot find: no GAME/dwq/sys/logo2.dwq and no pack lists "
        "it" + noPicture}},
      {"logos the list names itself", {{"init/logo.xtx", "useCustomFileFlag,1\nfilename1,mine\n"}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lint(c.files, {}, gamecheck::CheckFiles), c.expected) << c.name;
}

// The title and the message window are set up in every game: their lists
// emptied are errors.
TEST(CheckListsTest, TheTitleAndTheMessageWindowListsEmptied) {
  // The finding on an emptied title list.
  const std::string title =
      "GAME/init/title.xtx: error: the list is empty: the title screen has no buttons (the list names no button "
      "picture), so no game can be started or loaded and the player can only close the window; the game says so "
      "in a box";
  const std::string window =
      "GAME/init/messageWindow.xtx: error: the list is empty: the message window takes its default picture, place "
      "and size, not the game's, and no name window";
  // Only the default Lint runs here.
  EXPECT_EQ(Lint({{"init/title.xtx", ""}}), std::vector<std::string>{title});
  // A list of blank lines alone counts as emptied. The window's finding comes before the title's.
  EXPECT_EQ(Lint({{"init/title.xtx", "\r\n\r\n"}, {"init/messageWindow.xtx", ""}}),
            (std::vector<std::string>{window, title}));
  // An emptied SelectMessage list adds nothing, since that screen is set up only from a list that
  // holds keys.
  EXPECT_TRUE(Lint({{"init/title.xtx", "basicButtonNumber,2\r\n"}, {"init/messageWindow.xtx", "printX,10\r\n"},
                    {"init/SelectMessage.xtx", ""}})
                  .empty());
}

// Lists emptied or cut short that a screen cannot do without, keys that
// name a screen the game lacks, and data lists the screens read, each for a
// screen the game makes: each finding with the exact line it prints.
TEST(CheckScreensTest, EachScreenNamesWhatItCannotDoWithout) {
  // The effect that every back-button-size finding appends after its colon.
  const std::string back =
      " the back button takes its default size, 16 x 16 pixels, and shows a corner of its picture at "
      "(\"backPrintX\", \"backPrintY\"), the top left corner unless they are set; the player finds no way back but "
      "the right button";
  // The tail of every finding on a button that names no usable screen.
  const std::string noButton = ": the button does nothing (the game says so on stderr at each click)";
  // A message window of 740 x 132 at (30, 456), whose picture ends at (770, 588). With a 740 x 100
  // picture it ends at (770, 556) instead: the finding takes the height from the picture, not from
  // sizeY.
  const std::string window = "printX,30\r\nprintY,456\r\nsizeX,740\r\nsizeY,132\r\n";
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // In the window sample case, the 740 x 132 window at (100, 500) reaches (100 + 740, 500 + 132) =
  // (840, 632), past the 800 x 600 screen on both axes. Screen 19 exists in no form, while screen
  // 27 exists but is switched off. The text "selectcg" is read as 0.
  const Case cases[] = {
      {"the save screen's list emptied",
       {{"init/save.xtx", ""}},
       {"GAME/init/save.xtx: error: the list is empty, so \"backSizeX\" and \"backSizeY\" are not set:" + back}},
      {"the question's list emptied: the engine's own layout",
       {{"init/SelectMessage.xtx", ""}},
       {"GAME/init/SelectMessage.xtx: error: the list is empty, so \"messagePrintX\" and \"messagePrintY\" are not "
        "set: a question and its answers take the engine's own layout, not the game's: the first line at (66, 383), "
        "over a window of 800 x 200 at (0, 400) drawn from the picture ta_win_select"}},
      {"a question's list that keeps some defaults", {{"init/SelectMessage.xtx", "windowPrintFlag,0\r\n"}}, {}},
      {"the mini-games' list emptied where the extras open them",
       {{"init/miniGame.xtx", ""}, {"init/omake.xtx", "miniGameFlag,1\r\n"}},
       {"GAME/init/miniGame.xtx: error: the list is empty, so \"addMiniGame\" is not set: the mini-game screen has "
        "no games: a mini-game a script or the extras asks for shows nothing"}},
      {"the mini-games' list emptied in a game without them", {{"init/miniGame.xtx", ""}}, {}},
      {"the configuration screen: a bar without its picture, a switch without one, keys no control reads",
       {{"init/Config.xtx",
         "volumeNumber,2\r\nmessageSpeedVolumePrintX,100\r\nmusicVolumePrintX,100\r\nmusicButton2Filename,on\r\n"
         "musicButtonPrintX,40\r\nwindowPercentVolumePrintX,100\r\nskipModeButtonPrintPage,0\r\n"
         "autoModeButtonPrintPage,0\r\nscreenModeButtonPrintPage,0\r\nbackSizeX,100\r\nbackSizeY,32\r\n"}},
       {"GAME/init/Config.xtx: error: the \"messageSpeed\" bar is drawn from the picture \"ta_opt_bar\" "
        "(\"messageSpeedBarFileName\" is not set), which the game does not have (dwq/sys/ta_opt_bar.dwq): it is not "
        "drawn, though a click where it stands still moves it",
        "GAME/init/Config.xtx: error: the \"music\" bar is drawn from the picture \"ta_opt_bar\" "
        "(\"musicBarFileName\" is not set), which the game does not have (dwq/sys/ta_opt_bar.dwq): it is not drawn, "
        "though a click where it stands still moves it",
        "GAME/init/Config.xtx: error: \"musicButton1Filename\" is not set, so the \"music\" bar's on/off button has "
        "no picture while off: it is not drawn while off (a 16 x 16 button at (40, 19))",
        "GAME/init/Config.xtx:4: error: \"musicButton2Filename\" names the picture \"on\", which the game does not "
        "have (dwq/sys/on.dwq): the \"music\" bar's on/off button is not drawn while on",
        "GAME/init/Config.xtx:6: error: the configuration screen does not read \"windowPercentVolumePrintX\" with this "
        "list: no control of its pages takes it (a bar past \"volumeNumber\" or switched off by its \"ExistFlag\", a "
        "control of a page past \"modePageMax\", a key of a feature left off); the game's --debug-output names it "
        "too"}},
      {"a radio's chosen look naming a picture the game lacks, every other look's there",
       {{"init/Config.xtx",
         "volumeNumber,0\r\nscreenModeButtonPrintPage,0\r\nautoModeButtonPrintPage,0\r\nbackSizeX,100\r\n"
         "backSizeY,32\r\nskip1Button1Filename,off\r\nskip1Button2Filename,on\r\nskip2Button1Filename,off\r\n"
         "skip2Button2Filename,nothere\r\n"},
        {"dwq/sys/off.dwq", "x"},
        {"dwq/sys/on.dwq", "x"}},
       {"GAME/init/Config.xtx:9: error: \"skip2Button2Filename\" names the picture \"nothere\", which the game does "
        "not have (dwq/sys/nothere.dwq): the \"skip\" radio's button 2 is not drawn while chosen"}},
      {"a voice button's place under a wrong guess of its key: the key the screen asked for is named",
       {{"init/Config.xtx",
         "volumeNumber,0\r\nscreenModeButtonPrintPage,0\r\nskipModeButtonPrintPage,0\r\nautoModeButtonPrintPage,0\r\n"
         "backSizeX,100\r\nbackSizeY,32\r\nvoiceCutButtonNumber,1\r\nvoice1Button1Filename,off\r\n"
         "voice1ButtonPrintX,40\r\n"},
        {"dwq/sys/off.dwq", "x"}},
       {"GAME/init/Config.xtx:9: error: the configuration screen does not read \"voice1ButtonPrintX\" with this list "
        "(did you mean \"voice1Button1PrintX\"?): no control of its pages takes it (a bar past \"volumeNumber\" or "
        "switched off by its \"ExistFlag\", a control of a page past \"modePageMax\", a key of a feature left off); "
        "the game's --debug-output names it too"}},
      {"the window sample running off the screen",
       {{"init/Config.xtx",
         "volumeNumber,0\r\nscreenModeButtonPrintPage,0\r\nskipModeButtonPrintPage,0\r\nautoModeButtonPrintPage,0\r\n"
         "backSizeX,100\r\nbackSizeY,32\r\nwindowPrintFlag,1\r\nwindowPrintX,100\r\nwindowPrintY,500\r\n"},
        {"init/messageWindow.xtx", "filenameWindow,win\r\nprintX,30\r\nprintY,456\r\nsizeX,740\r\nsizeY,132\r\n"},
        {"dwq/sys/win.dwq", Picture(740, 132)}},
       {"GAME/init/Config.xtx:8: error: the window sample (\"windowPrintFlag\") draws the whole message window, 740 x "
        "132 pixels (the picture of init/messageWindow), at (\"windowPrintX\" 100, \"windowPrintY\" 500), so it reaches "
        "(840, 632) on a screen of 800 x 600: the part outside the screen is not shown; place it where the whole "
        "window fits"}},
      {"the result screen's list cut short",
       {{"init/game.xtx", "printresultIsDefault,1\r\n"}, {"init/printResult.xtx", "resultsMax,3\r\nbackSizeX,100\r\n"}},
       {"GAME/init/printResult.xtx: error: \"backSizeY\" is not set:" + back}},
      {"a screen the game switches off is not looked at",
       {{"init/game.xtx", "configClassDisable,1\r\nlistenbgmClassDisable,1\r\n"},
        {"init/Config.xtx", ""},
        {"init/ListenBGM.xtx", ""},
        {"mok/listenbgmlist.xtx", ""}},
       {}},
      {"a back button of the game's own setup",
       {{"init/Config.xtx",
         "useCommonBackSetup,1\r\nvolumeNumber,0\r\nscreenModeButtonPrintPage,0\r\nskipModeButtonPrintPage,0\r\n"
         "autoModeButtonPrintPage,0\r\n"}},
       {}},
      {"the heroine circle's list emptied",
       {{"init/game.xtx", "selectheroinIsDefault,1\r\n"}, {"init/SelectHeroin.xtx", ""}},
       {"GAME/init/SelectHeroin.xtx: error: the list is empty, so \"heroinVarName1\" is not set: no position of the "
        "circle names the variable that puts a heroine there, so the circle stays empty",
        "GAME/init/SelectHeroin.xtx: error: the list is empty, so \"returnVarName\" is not set: the heroine chosen "
        "is kept in no variable, so the script never learns the answer",
        "GAME/init/SelectHeroin.xtx: error: the list is empty, so \"okSizeX\" and \"okSizeY\" are not set: the OK "
        "button takes its default size, 16 x 16 pixels, at (\"okPrintX\", \"okPrintY\"), the top left corner "
        "unless they are set"}},
      {"the program's list emptied",
       {{"init/mainControl.xtx", ""}},
       {"GAME/init/mainControl.xtx: error: the list is empty, so \"windowTitle\" is not set: the window's title bar "
        "shows the engine's placeholder title, not the game's name"}},
      {"a title button naming no screen",
       {{"init/title.xtx", "basicButtonNumber,6\r\nbasicButtonSpecialMode6,19\r\n"}},
       {"GAME/init/title.xtx:2: error: \"basicButtonSpecialMode6\" is \"19\", but there is no screen 19" + noButton}},
      {"a title button naming a screen switched off",
       {{"init/title.xtx", "basicButtonNumber,6\r\nbasicButtonSpecialMode6,27\r\n"}},
       {"GAME/init/title.xtx:2: error: \"basicButtonSpecialMode6\" is \"27\", but screen 27 (\"printmovie\") is "
        "switched off: init/game.xtx does not set \"printmovieIsDefault,1\"" + noButton}},
      {"an extras button naming a screen by its name",
       {{"init/omake.xtx", "extModeNumber,1\r\nextButtonSpecialMode1,selectcg\r\n"}},
       {"GAME/init/omake.xtx:2: error: \"extButtonSpecialMode1\" is \"selectcg\", which is not a number: the game "
        "reads it as 0, so the button starts a new game instead of opening a screen; write the screen's number (17 "
        "for \"selectcg\")"}},
      {"a mode key naming no screen, and one the game switches off",
       {{"init/game.xtx", "printmovieIsDefault,1\r\n"},
        {"init/PrintMovie.xtx", "nextMode,tit\r\n"},
        {"init/title.xtx", "restartNextMode,selectplace\r\nexitFadeOutSpecialMode,-1\r\n"}},
       {"GAME/init/PrintMovie.xtx:1: error: \"nextMode\" is \"tit\", which names no screen (a screen's name, such as "
        "\"title\", or its number): the screen keeps its default",
        "GAME/init/title.xtx:1: error: \"restartNextMode\" is \"selectplace\", but screen 22 (\"selectplace\") is "
        "switched off: init/game.xtx does not set \"selectplaceIsDefault,1\": the game goes to no screen there"}},
      {"the system menu's list cut short",
       {{"init/SystemMenu.xtx", "optionNumber,3\r\nmenu1button1Filename,sm_save\r\nmenu1button3Filename,sm_c\r\n"}},
       {"GAME/init/SystemMenu.xtx: error: \"menu1button2Filename\" is not set, so option 2 (load) draws the picture "
        "of option 1, \"sm_save\""}},
      {"the system menu's list emptied",
       {{"init/SystemMenu.xtx", ""}},
       {"GAME/init/SystemMenu.xtx: error: the list is empty, so no option of the menu has a picture: the menu shows "
        "no buttons (their keys still work)"}},
      {"the story text's list emptied",
       {{"init/messageWindow.xtx", window}, {"init/PrintMessage.xtx", ""}, {"dwq/sys/ta_meswin.dwq", Picture(740, 132)}},
       {"GAME/init/PrintMessage.xtx: error: the list is empty, so the text's first line starts at its default place "
        "(100, 100), outside the message window picture, which init/messageWindow draws from (30, 456) to (770, "
        "588): the text stands away from its window"}},
      {"the story text set below its window",
       {{"init/messageWindow.xtx", window},
        {"init/PrintMessage.xtx", "printX,60\r\nprintY,590\r\n"},
        {"dwq/sys/ta_meswin.dwq", Picture(740, 100)}},
       {"GAME/init/PrintMessage.xtx: error: the text's first line starts at (60, 590) (\"printX\", \"printY\"), "
        "outside the message window picture, which init/messageWindow draws from (30, 456) to (770, 556): the text "
        "stands away from its window"}},
      {"the music room's list emptied", {{"mok/listenbgmlist.xtx", ""}},
       {"GAME/mok/listenbgmlist.xtx: error: the list is empty: the music room (init/ListenBGM) shows no music"}},
      {"the music room's list cut short",
       {{"mok/listenbgmlist.xtx", "Lake,lake,0,6,none,*,@,-\r\nStar,star\r\n"}, {"wgq/lake.wgq", "x"}},
       {"GAME/mok/listenbgmlist.xtx:2: error: the last track has 2 of its 8 words (title, music, minutes, seconds, "
        "locked name, music number, variable, one more): the music room leaves it out"}},
      {"a track naming music the game lacks",
       {{"mok/listenbgmlist.xtx", "Lake,lakk,0,6,none,*,@,-\r\n"}},
       {"GAME/mok/listenbgmlist.xtx:1: error: track 1 (\"Lake\") plays \"lakk\", which is not in wgq (looked for "
        "wgq/lakk.wgq): the music room plays nothing for it"}},
      {"the picture voices garbled",
       {{"spt/cgVoice.xtx", "1,x,mi01\r\n1,2,mi01\r\n0,1,mi01\r\n2,5\r\n"}, {"cdvaw/mi/mi01.vaw", "x"}},
       {"GAME/spt/cgVoice.xtx:1: error: entry 1 (\"1 x mi01\"): \"x\" is not a picture number (from 1), so the "
        "entry plays nothing",
        "GAME/spt/cgVoice.xtx:3: error: entry 3 (\"0 1 mi01\"): \"0\" is not a character number (from 1), so the "
        "entry plays nothing",
        "GAME/spt/cgVoice.xtx:4: error: entry 4 (\"2 5\"): it has 2 of its three words (character, picture, voice), "
        "so it plays nothing"}},
      {"a picture voice the game lacks",
       {{"spt/cgVoice.xtx", "1,1,mi09\r\n"}},
       {"GAME/spt/cgVoice.xtx:1: error: entry 1 plays the voice \"mi09\", which is not in the game (looked in "
        "cdvaw/mi.vpk and for cdvaw/mi/mi09.vaw): the picture viewer plays nothing for it"}},
  };
  // Each case runs CheckScreens alone.
  for (const Case& c : cases) EXPECT_EQ(Lint(c.files, {}, gamecheck::CheckScreens), c.expected) << c.name;
}

// The pictures the loader does not report missing are the table's quiet
// pictures, and no row requires one: every default a row names is quiet to
// the loader exactly when the table lists it as such.
TEST(ScreenPictureTableTest, TheLoadersQuietPicturesAreTheTables) {
  // True when the name is in the table of quiet pictures.
  const auto quiet = [](const char* name) {
    return std::any_of(std::begin(picturekeys::kQuietPictures), std::end(picturekeys::kQuietPictures),
                       [&](const char* q) { return std::string(q) == name; });
  };
  // Every quiet picture must be optional to the loader.
  for (const char* name : picturekeys::kQuietPictures) {
    EXPECT_TRUE(IsOptionalSystemPicture(name)) << name;
    std::string upper = "SYS\\";
    for (const char* c = name; *c; ++c) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    EXPECT_TRUE(IsOptionalSystemPicture(upper.c_str())) << name;
  }
  // Rows without a default name are skipped. For the rest, a default is optional to the loader
  // exactly when the table lists it as quiet. A quiet default must also have the row's need set to
  // kOptional.
  const auto row = [&](const char* list, const char* key, const char* name, picturekeys::Need need) {
    if (!name) return;
    SCOPED_TRACE(std::string(list ? list : "(fixed)") + " " + (key ? key : ""));
    EXPECT_EQ(IsOptionalSystemPicture(name), quiet(name)) << name;
    if (quiet(name)) {
      EXPECT_EQ(need, picturekeys::Need::kOptional) << name;
    }
  };
  // Both tables go through the same row check, the screens' keys and the parts' keys alike.
  for (const auto& r : picturekeys::kPictureKeys) row(r.list, r.key, r.defaultName, r.need);
  for (const auto& r : picturekeys::kPartPictureKeys) row(r.list, r.key, r.defaultName, r.need);
}

// zor-check's command line: its status and what it prints.
struct CheckRun {
  // The exit status, or -1 when there is none.
  int status;
  std::string output;
};

// Runs the built zor-check through the shell, with stderr joined to stdout, so `output` holds
// everything printed in order. A pipe that cannot be opened, or a program that does not exit
// normally, gives status -1.
CheckRun RunCheck(const std::string& arguments) {
  const std::string command = std::string(ZOR_BINARY_DIR) + "/bin/zor-check " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  CheckRun run{-1, ""};
  if (!pipe) return run;
  char buffer[512];
  // Reads 512-byte chunks until fread returns 0, appending exactly the bytes read.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ZorCheckTest, StatusAndMessages) {
  testsupport::TempDir dir;
  const std::string game = dir.path();
  // No arguments prints the usage and exits with 2, as do two folders and --source without a
  // folder.
  const CheckRun usage = RunCheck("");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.output, "usage: zor-check GAME_DIR [--source SOURCE_DIR]\n");
  EXPECT_EQ(RunCheck(game + " " + game).status, 2);
  EXPECT_EQ(RunCheck(game + " --source").status, 2);

  // A folder that does not exist gives status 1 and one error line naming it.
  const CheckRun missing = RunCheck(game + "/nothing");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, game + "/nothing: error: no such folder\n");

  // A folder with init/ but no spt/project.xtx is refused as not a game folder.
  dir.Write("init/game.xtx", "");
  const CheckRun noProject = RunCheck(game);
  EXPECT_EQ(noProject.status, 1);
  EXPECT_EQ(noProject.output, game + ": error: not a game folder: it has no spt/project.xtx (a game folder holds "
                                     "init/ and spt/project.xtx)\n");

  // spt/project.xtx names one script, sys, whose assembled bytes hold only endgame. With a window
  // title set, nothing is found, and the status is 0 with no output.
  dir.Write("spt/project.xtx", "sys\r\n");
  dir.Write("spt/sys.spt", zasm::Assemble("  endgame\n").FileBytes());
  dir.Write("init/mainControl.xtx", "windowTitle,Game\r\n");
  const CheckRun clean = RunCheck(game);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.output, "");

  // A misspelt key turns the status to 1 and prints the finding with its line and the key meant.
  dir.Write("init/mainControl.xtx", "windowTitle,Game\r\nwindowSizeQ,800\r\n");
  const CheckRun mistake = RunCheck(game);
  EXPECT_EQ(mistake.status, 1);
  EXPECT_EQ(mistake.output, game + "/init/mainControl.xtx:2: error: the engine reads no key \"windowSizeQ\" (did "
                                   "you mean \"windowSizeX\"?)\n");
  // --source naming a missing folder gives status 1, and the message says the folder was the
  // sources.
  const CheckRun noSources = RunCheck(game + " --source " + game + "/nothing");
  EXPECT_EQ(noSources.status, 1);
  EXPECT_EQ(noSources.output, game + "/nothing: error: no such folder (the sources given with --source)\n");

  // A broken pack index the game reads is told once, by the lint's own line.
  dir.Write("init/mainControl.xtx", "windowTitle,Game\r\n");
  // dwqPackLevel,1 makes the game read the broken volume.
  dir.Write("init/game.xtx", "dwqPackLevel,1\r\n");
  dir.Write("dwq/bg0.gtb", "\xFF\xFF\xFF\xFF");
  dir.Write("dwq/bg0.gpk", "x");
  const CheckRun broken = RunCheck(game);
  EXPECT_EQ(broken.status, 1);
  EXPECT_TRUE(broken.output.starts_with(game + "/dwq/bg0.gtb: error: the pack index is damaged (")) << broken.output;
  // Counting newlines checks that the output is that one line and no more.
  EXPECT_EQ(std::count(broken.output.begin(), broken.output.end(), '\n'), 1) << broken.output;
}

}  // namespace
