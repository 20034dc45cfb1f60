// The lint's checks of the data lists, the scene table, the screens'
// default variables and a one-byte game's back-log texts: each finding with
// the exact line it prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lint_fixture.h"
#include "platform/headless/headless.h"
#include "script/gamevars.h"
#include "support/temp_dir.h"
#include "support/text.h"
#include "tools/check/datacheck.h"
#include "tools/check/finding.h"
#include "tools/check/screencheck.h"
#include "tools/check/textcheck.h"

namespace {

using testsupport::Sjis;
using linttest::Files;
using linttest::Replace;
using Check = void (*)(const gamecheck::CheckInput&, gamecheck::Findings&);

// The lines a check prints for a game folder of these files, with the
// headless host quiet.
std::vector<std::string> LintData(const Files& files, Check check) {
  // Called for each case rather than once per test, so the headless host is installed before the
  // lint runs, whichever test comes first.
  platform::InstallHeadless().SetBoxEcho(false);
  // The empty second argument gives no source folder, so every finding names a file of the game
  // folder, printed under GAME. Only `check` runs, so no other check's findings reach the compared
  // lines.
  return linttest::Lint(files, {}, check);
}

// Packs each 32-bit word into four bytes, lowest byte first. For example, 40 becomes 0x28 0x00
// 0x00 0x00. The six words of a scene-table case make the 24 bytes that its findings quote as the
// file's size.
std::string Words(const std::vector<int32_t>& words) {
  std::string bytes;
  for (int32_t v : words)
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(static_cast<uint32_t>(v) >> shift & 0xFF);
  return bytes;
}

// A variable list with every name the engine computes (and without the
// place screen's default name), one a line; `leaveOut` is left out.
std::string VarNames(const std::string& leaveOut = "") {
  // Starts with the plain names var0 and var1, which the place-list case names with
  // selectedPlaceVarName. Then come the name of each system variable from kSystemYear up to, but
  // not including, kCount.
  std::string text = "var0\r\nvar1\r\n";
  for (int i = static_cast<int>(SystemVar::kSystemYear); i < static_cast<int>(SystemVar::kCount); ++i) {
    const std::string name = CGameVariables::SystemVarName(static_cast<SystemVar>(i));
    // A name equal to leaveOut is skipped, so a case can drop exactly one computed name. The
    // mousex case does this to get the finding about 1 of the 37 names.
    if (name != leaveOut) text += name + "\r\n";
  }
  // Four more names follow the system variables. leaveOut applies to them too, and every line ends
  // in CR LF like the other lists of the cases.
  for (const char* name : {"listenbgmmode", "listenbgmnumber", "rnd", "date"})
    if (name != leaveOut) text += std::string(name) + "\r\n";
  return text;
}

TEST(CheckDataTest, DataListFindings) {
  // 128 bytes is one byte over the 127-byte limit that the findings quote. The case with 127 bytes
  // must stay quiet, so the two cases bracket the limit.
  const std::string longWord(128, 'a');
  // A case holds the game files by path and the exact lines the data check prints for them, in
  // order. An empty list means the case must find nothing.
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // The scene-table cases build spt/scene.dat with Words(), so the file is always 24 bytes and
  // only the first word or the counts change. With listCheckFlag,0 the gallery case must be quiet,
  // although its counts still disagree with mok/sceneVoice.xtx.
  const Case cases[] = {
      {"clean lists", {{"spt/selist.xtx", "door,Door\r\n"}, {"mok/systemse.xtx", ""}, {"spt/var.fxf", VarNames()}}, {}},
      {"a word of 127 bytes is read", {{"spt/charaname.xtx", std::string(127, 'a') + ",1\r\n"}}, {}},
      {"the characters' list of two words a line", {{"spt/charaname.xtx", "--,--\r\nyu,Yui\r\n\r\nmi,Mina\r\n"}}, {}},
      {"a character's line of one word shifts the pairs",
       {{"spt/charaname.xtx", "--,--\r\nyu\r\nmi,Mina\r\nre\r\n"}},
       {"GAME/spt/charaname.xtx:2: error: this line holds 1 word; each line is a character: the first two letters "
        "of its voices' file names and its name (\"yu,\u30e6\u30a4\"), read in pairs, so every character after "
        "this line is taken for another and the voice buttons of the configuration screen switch the wrong "
        "voices"}},
      {"a word over 127 bytes, in each folder",
       {{"spt/selist.xtx", "door,Door\r\n" + longWord + ",x\r\n"}, {"mok/systemse.xtx", "a\r\nb\r\n\r\n" + longWord}},
       {"GAME/spt/selist.xtx:2: error: a word longer than 127 bytes: the game shows an error box and stops reading "
        "the list before it",
        "GAME/mok/systemse.xtx:4: error: a word longer than 127 bytes: the game shows an error box and stops reading "
        "the list before it"}},
      {"a settings list is left to the settings lists' check", {{"init/title.xtx", longWord}}, {}},
      {"the scene table's size word disagrees with the file",
       {{"spt/scene.dat", Words({40, 1, 1, 2, 1, 1})}},
       {"GAME/spt/scene.dat: error: the scene table is damaged: its first word says the table has 40 bytes, but "
        "the file has 24; the scene gallery's cells do not match its scenes; make it again with zor-scene"}},
      {"a scene that does not fit the table",
       {{"spt/scene.dat", Words({24, 1, 2, 2, 1, 1})}},
       {"GAME/spt/scene.dat: error: the scene table is damaged: scene 2 of character 1 does not fit in the table "
        "(character 1 counts 2 scenes); the scene gallery's cells do not match its scenes; make it again with "
        "zor-scene"}},
      {"a table counting more characters than it holds",
       {{"spt/scene.dat", Words({24, 2, 1, 2, 1, 1})}},
       {"GAME/spt/scene.dat: error: the scene table is damaged: it counts 2 characters but holds 1; the scene "
        "gallery's cells do not match its scenes; make it again with zor-scene"}},
      {"the scene voices list another count of characters",
       {{"spt/scene.dat", Words({24, 1, 1, 2, 1, 1})}, {"mok/sceneVoice.xtx", "[a\r\n@s1\r\n[b\r\n@s2\r\n"}},
       {"GAME/spt/scene.dat: error: the scene table has 1 characters and mok/sceneVoice.xtx 2; the scene gallery "
        "shows the box \"\u30c7\u30fc\u30bf\u8b66\u544a\" (data warning) when it opens"}},
      {"the scene voices list another count of scenes",
       {{"spt/scene.dat", Words({24, 1, 1, 2, 1, 1})}, {"mok/sceneVoice.xtx", "[a\r\n@s1\r\n@s2\r\n"}},
       {"GAME/spt/scene.dat: error: character 1 has 1 scenes in the scene table and 2 in mok/sceneVoice.xtx; the "
        "scene gallery shows the box \"\u30c7\u30fc\u30bf\u8b66\u544a\" (data warning) when it opens"}},
      {"the gallery's comparison turned off",
       {{"spt/scene.dat", Words({24, 1, 1, 2, 1, 1})},
        {"mok/sceneVoice.xtx", "[a\r\n@s1\r\n@s2\r\n"},
        {"init/SelectScene.xtx", "listCheckFlag,0\r\n"}},
       {}},
      {"an emptied place list whose default variable the game lacks",
       {{"spt/var.fxf", VarNames()}, {"init/SelectPlace.xtx", ""}},
       {"GAME/init/SelectPlace.xtx: error: the list is empty, so \"selectedPlaceVarName\" is not set and the screen "
        "sets its default variable \"\u5834\u6240\u9078\u629e\u756a\u53f7\", which spt/var.fxf does not name: when "
        "it sets up the screen the game says so on stderr and in a box \"var not found\" that names this list; set "
        "\"selectedPlaceVarName\" to a variable of spt/var.fxf"}},
      {"a place list naming its variable", {{"spt/var.fxf", VarNames()}, {"init/SelectPlace.xtx", "selectedPlaceVarName,var1\r\n"}}, {}},
      {"a variable list without a name the engine computes",
       {{"spt/var.fxf", VarNames("mousex")}},
       {"GAME/spt/var.fxf: error: the list does not name 1 of the 37 variables the engine computes (\"mousex\"): "
        "the game shows the box \"var not found\" at its start; every one of them must be listed, anywhere"}},
      {"a call list without a call",
       {{"spt/command.xtx", "title\r\n"}},
       {"GAME/spt/command.xtx: error: the list holds no calls (a call is a screen's name and a number); scripts "
        "cannot call any screen, and the game says so at its start"}},
      {"a game whose variables hold the default name",
       {{"spt/var.fxf", VarNames() + Sjis("場所選択番号\r\n")}, {"init/SelectPlace.xtx", ""}},
       {}},
  };
  for (const Case& c : cases) {
    // Names the case in any failure, since every case shares the one EXPECT below.
    SCOPED_TRACE(c.name);
    // A copy, because `cases` is const and the variable list is complemented in place below. The
    // cases themselves keep the plain text of VarNames().
    Files files = c.files;
    // spt/var.fxf holds its bytes complemented.
    if (files.count("spt/var.fxf"))
      for (char& ch : files["spt/var.fxf"]) ch = static_cast<char>(~static_cast<unsigned char>(ch));
    // The whole list is compared, order included, so an extra or reordered finding fails as well
    // as a missing one.
    EXPECT_EQ(LintData(files, gamecheck::CheckDataFiles), c.expected);
  }
}

// Files larger than the game takes are told from their size before they
// are read (the files are sparse: they take no disk).
TEST(CheckDataTest, HugeFilesAreToldFromTheirSize) {
  // The host is installed here too, because this test calls CheckDataFiles directly instead of
  // going through LintData.
  platform::InstallHeadless().SetBoxEcho(false);
  testsupport::TempDir game;
  game.Write("spt/facelist.xtx", "");
  game.Write("spt/scene.dat", "");
  const uintmax_t huge = 3221225472u;
  // resize_file grows the two empty files to the huge size. The expected lines show that the list
  // is measured against the game's list limit and the scene table against its first word, both
  // from the size alone.
  std::filesystem::resize_file(game / "spt/facelist.xtx", huge);
  std::filesystem::resize_file(game / "spt/scene.dat", huge);
  gamecheck::Findings findings;
  // No source folder is given, as in LintData, and only the data check runs.
  gamecheck::CheckDataFiles({game.path(), ""}, findings);
  std::vector<std::string> lines;
  // FormatFinding gives the printed line. The temp folder's real path is replaced by GAME, so the
  // lines compare the same wherever the folder was made.
  for (const gamecheck::Finding& f : findings) lines.push_back(Replace(gamecheck::FormatFinding(f), game.path(), "GAME"));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "GAME/spt/facelist.xtx: error: the list is 3221225472 bytes, over the 134217728 bytes the game "
                       "takes for a list; the game refuses it and reads nothing of it",
                       "GAME/spt/scene.dat: error: the scene table is damaged: the file has 3221225472 bytes, more "
                       "than its first word (a 32-bit size) can count; the scene gallery's cells do not match its "
                       "scenes; make it again with zor-scene"}));
}

// Lists the screens read that an emptied or cut copy leaves broken: the
// heroine circle's pictures and settings, the configuration screen's
// samples, the missing-codec screen's buttons and the save slots' layout.
// Each case's findings on its damaged file.
TEST(CheckDataTest, DamagedScreenListsAreNamed) {
  // Prefixes of the three files the cases compare. Each ends in ": error: ", so a finding that
  // carries a line number does not match them.
  const std::string heroin = "GAME/mok/heroin.xtx: error: ";
  const std::string codec = "GAME/init/CodecError.xtx: error: ";
  const std::string heroinSettings = "GAME/init/SelectHeroin.xtx: error: ";
  // Sets the circle's count, its variables and the OK button's size, but no button's place or
  // picture. So the cut case expects one finding for each missing pair or picture, in the order
  // the check prints them.
  const std::string heroinKeys =
      "heroinPrintMax,3\r\nheroinVarName1,var1\r\nreturnVarName,var1\r\nokSizeX,100\r\nokSizeY,32\r\n";
  // The game makes the heroine circle's screen.
  const std::string made = "selectheroinIsDefault,1\r\n";
  struct Case {
    const char* name;
    Files files;
    std::string file;  // the findings on this file are compared
    std::vector<std::string> expected;
  };
  // Rows of mok/heroin.xtx are measured against heroinPrintMax. With 3, the row "d" holds 1 of its
  // 3 words and is reported. With 2, the two rows of two words are whole and the case is quiet.
  const Case cases[] = {
      {"mok/heroin emptied", {{"init/game.xtx", made}, {"mok/heroin.xtx", ""}}, heroin,
       {heroin + "the list is empty: the heroine circle shows no heroine's picture"}},
      {"mok/heroin cut inside its second row",
       {{"init/game.xtx", made}, {"init/SelectHeroin.xtx", "heroinPrintMax,3\r\n"}, {"mok/heroin.xtx", "a,b,c\r\nd\r\n"}},
       heroin,
       {heroin + "its last row holds 1 of its 3 words (\"heroinPrintMax\" 3): that variant's heroines at the "
                 "positions past them have no picture"}},
      {"mok/heroin whole",
       {{"init/game.xtx", made}, {"init/SelectHeroin.xtx", "heroinPrintMax,2\r\n"}, {"mok/heroin.xtx", "a,b\r\nc,d\r\n"}},
       heroin, {}},
      {"init/SelectHeroin cut after the OK button's size",
       {{"init/game.xtx", made}, {"init/SelectHeroin.xtx", heroinKeys}, {"mok/heroin.xtx", "a,b,c\r\n"}},
       heroinSettings,
       {heroinSettings + "\"okPrintX\" and \"okPrintY\" are not set: the OK button stands in the top left corner, "
                         "where the player does not look for it",
        heroinSettings + "\"okFilename\" is not set: the OK button has no picture: the player sees nothing to click "
                         "to choose a heroine",
        heroinSettings + "\"upSizeX\" and \"upSizeY\" are not set: the buttons that turn the circle take their "
                         "default size, 16 x 16 pixels",
        heroinSettings + "\"upPrintX\" and \"upPrintY\" are not set: the button that turns the circle left stands "
                         "in the top left corner",
        heroinSettings + "\"downPrintX\" and \"downPrintY\" are not set: the button that turns the circle right "
                         "stands in the top left corner"}},
      {"mok/configSe cut short of a bar's samples",
       {{"init/Config.xtx", "extSeFlag,1\r\nmusicSeNumber,2\r\nmusicSeBunkatsu,3\r\n"},
        {"mok/configSe.xtx", "se1,x\r\nse2,x\r\nse3,x\r\n"}},
       "GAME/mok/configSe.xtx",
       {"GAME/mok/configSe.xtx: error: the bar \"music\" plays samples 2 to 6 (\"musicSeNumber\" 2, "
        "\"musicSeBunkatsu\" 3), but the list holds 3 samples: past it the bar plays nothing"}},
      {"mok/configSe without extSeFlag is never read",
       {{"init/Config.xtx", "musicSeNumber,2\r\n"}, {"mok/configSe.xtx", ""}}, "GAME/mok/configSe.xtx", {}},
      {"init/CodecError cut after its buttons' pictures",
       {{"init/CodecError.xtx",
         "notButtonFilename,a\r\nnotButtonPrintX,134\r\nnotButtonPrintY,374\r\ncanButtonFilename,b\r\n"
         "canButtonPrintX,316\r\ncanButtonPrintY,374\r\nexitButtonFilename,c\r\n"}},
       codec,
       {codec + "\"exitButtonPrintX\" and \"exitButtonPrintY\" are not set: the missing-codec screen's third "
                "button stands below and to the right of the second, one button's size away, not where the game's "
                "dialog has it"}},
      {"init/CodecError emptied: the screen's box", {{"init/CodecError.xtx", ""}}, codec, {}},
      {"init/dataFile emptied", {{"init/dataFile.xtx", ""}}, "GAME/init/dataFile.xtx",
       {"GAME/init/dataFile.xtx: error: the list is empty, so \"areaSizeX\" and \"areaSizeY\" are not set: the save "
        "and load screens' slots take the engine's own layout, not the game's: an area of 132 x 100 pixels showing "
        "the thumbnail and the save time alone"}},
      {"init/dataFile that sets some keys keeps the engine's area", {{"init/dataFile.xtx", "picPrintX,9\r\n"}},
       "GAME/init/dataFile.xtx", {}},
  };
  // Each case runs only the screen check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> found;
    // Only lines that begin with the case's file are kept, so the comparison ignores whatever the
    // screen check reports on the files a case leaves out.
    for (const std::string& line : LintData(c.files, gamecheck::CheckScreens))
      if (line.starts_with(c.file)) found.push_back(line);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(CheckDataTest, TwoByteCharactersAreNamedWithTheirOneByteText) {
  // A one-byte character such as 0xB1 is not a two-byte one, so a text of ASCII and half-width
  // kana gives the empty string.
  EXPECT_EQ(gamecheck::TwoByteCharacters("plain ASCII, \xB1 half-width kana"), "");
  // Each two-byte character is named once, in the order first met. U+2015 stands twice in the
  // input but once in the answer. Each character that has a one-byte form carries its "write"
  // hint.
  EXPECT_EQ(gamecheck::TwoByteCharacters(Sjis("a\u2015b\u2026\u2015\u3000\uff01")),
            "\"\u2015\" (write \"-\"), \"\u2026\" (write \"...\"), \"\u3000\" (write \" \"), \"\uff01\" (write \"!\")");
  // A character with no one-byte form gets the hint to write it in one-byte letters instead.
  EXPECT_EQ(gamecheck::TwoByteCharacters(Sjis("\u266a")), "\"\u266a\" (no one-byte form: write it in one-byte letters)");
}

TEST(CheckDataTest, OneByteGamesBackLogTexts) {
  // The tail that every one-byte finding shares. Cases append it, and then the key's own remedy.
  const std::string oneByte = ", which this one-byte game (\"codeByte,1\" of init/game) draws as wrong letters or not at all";
  // Gives each back-log text a one-byte value. firstMessage1 with an empty value counts as given.
  // The failing cases drop or swap a single key with Replace, so each finding is tied to that one
  // key.
  const std::string allGiven =
      "titleMessage,Log\r\nupArrowMessage,^\r\ndownArrowMessage,v\r\nvoiceMessage,*\r\nbarMessage,-----\r\n"
      "firstMessageNumber,1\r\nfirstMessage1,\r\n";
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // Without codeByte,1 in init/game.xtx the game is two-byte, so even an emptied back-log list is
  // quiet.
  const Case cases[] = {
      {"every text given in one byte", {{"init/game.xtx", "codeByte,1\r\n"}, {"init/BackLog.xtx", allGiven}}, {}},
      {"a two-byte game keeps its defaults", {{"init/game.xtx", ""}, {"init/BackLog.xtx", ""}}, {}},
      {"the voice mark left to its default",
       {{"init/game.xtx", "codeByte,1\r\n"},
        {"init/BackLog.xtx", Replace(allGiven, "voiceMessage,*\r\n", "")}},
       {"GAME/init/BackLog.xtx: error: \"voiceMessage\" is not set, so the back log draws its two-byte default "
        "\"\u266a\"" + oneByte + "; give it a one-byte text"}},
      {"a voice picture needs no voice mark",
       {{"init/game.xtx", "codeByte,1\r\n"},
        {"init/BackLog.xtx", Replace(allGiven, "voiceMessage,*\r\n", "voicePicFlag,1\r\n")}},
       {}},
      {"a given text with two-byte characters",
       {{"init/game.xtx", "codeByte,1\r\n"},
        {"init/BackLog.xtx", Replace(allGiven, "barMessage,-----", Sjis("barMessage,\u2015\u2015\u2015"))}},
       {"GAME/init/BackLog.xtx: error: \"barMessage\" has two-byte characters" + oneByte +
        ": \"\u2015\" (write \"-\")"}},
      {"the choice heading given with two-byte characters",
       {{"init/game.xtx", "codeByte,1\r\n"},
        {"init/BackLog.xtx", allGiven},
        {"init/SelectMessage.xtx", Sjis("backlogMessage,\u2015Choice\u2015\r\n")}},
       {"GAME/init/SelectMessage.xtx: error: \"backlogMessage\" has two-byte characters" + oneByte +
        ": \"\u2015\" (write \"-\")"}},
      {"the choice heading's default is one-byte",
       {{"init/game.xtx", "codeByte,1\r\n"}, {"init/BackLog.xtx", allGiven}, {"init/SelectMessage.xtx", ""}},
       {}},
      {"the default first line",
       {{"init/game.xtx", "codeByte,1\r\n"},
        {"init/BackLog.xtx", Replace(allGiven, "firstMessageNumber,1\r\nfirstMessage1,\r\n", "")}},
       {"GAME/init/BackLog.xtx: error: \"firstMessageNumber\" is not set, so the back log starts with its two-byte "
        "default first line \"#\u8d64#\u732b#\u767d\u3000\u904e\u53bb\u3001\u305d\u308c\u306f\u5358\u306a\u308b"
        "\u901a\u904e\u70b9\u306e\u96c6\u307e\u308a\u30fb\u30fb\u30fb\u3000#\u8d64#\u732b\"" + oneByte +
        "; write \"firstMessageNumber,1\" and \"firstMessage1,TEXT\" (or \"firstMessage1,\" for none)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only CheckOneByteTexts runs, so the findings compared are the one-byte ones alone.
    EXPECT_EQ(LintData(c.files, gamecheck::CheckOneByteTexts), c.expected);
  }
}

// The other screens' own texts a one-byte game can show, each given by a
// key: the name entry's fixed names and the default names it takes for an
// empty field, and the music room's name of a locked track.
TEST(CheckDataTest, OneByteGamesScreenTexts) {
  const std::string oneByte = ", which this one-byte game (\"codeByte,1\" of init/game) draws as wrong letters or not at all";
  // codeByte,1 makes the game one-byte, and nameinputIsDefault,1 makes the name entry. The
  // switched-off case keeps only codeByte,1 and stays quiet, although seiFixFlag is set and
  // seiFixData is not.
  const std::string game = "codeByte,1\r\nnameinputIsDefault,1\r\n";
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> expected;
  };
  // In the default-name case, meiInitData is given in two-byte text. It is reported for its
  // characters, while the unset seiInitData is reported for its default. Both findings stand on
  // init/game.xtx, in that order.
  const Case cases[] = {
      {"fixed names left to their defaults",
       {{"init/game.xtx", game}, {"init/nameInput.xtx", "seiFixFlag,1\r\nmeiFixFlag,1\r\nmeiFixData,Taro\r\n"}},
       {"GAME/init/nameInput.xtx: error: \"seiFixData\" is not set, so the name entry, for a family name not "
        "entered, draws its two-byte default \"\u5c71\u7530\"" + oneByte + "; give it a one-byte text"}},
      {"fixed names not used", {{"init/game.xtx", game}, {"init/nameInput.xtx", ""}}, {}},
      {"the name entry switched off",
       {{"init/game.xtx", "codeByte,1\r\n"}, {"init/nameInput.xtx", "seiFixFlag,1\r\n"}},
       {}},
      {"an empty name takes a default name of init/game",
       {{"init/game.xtx", game + Sjis("meiInitData,\u592a\u90ce\r\n")}, {"init/nameInput.xtx", "nullNameOk,1\r\n"}},
       {"GAME/init/game.xtx: error: \"seiInitData\" is not set, so the name entry, for an empty family name, draws "
        "its two-byte default \"\u30a8\u30e9\u30fc\u540d\"" + oneByte + "; give it a one-byte text",
        "GAME/init/game.xtx: error: \"meiInitData\" has two-byte characters" + oneByte +
            ": \"\u592a\" (no one-byte form: write it in one-byte letters), \"\u90ce\" (no one-byte form: write it in "
            "one-byte letters)"}},
      {"a locked track's name",
       {{"init/game.xtx", "codeByte,1\r\n"}, {"init/ListenBGM.xtx", "checklisten,1\r\n"}},
       {"GAME/init/ListenBGM.xtx: error: \"cannotMusicName\" is not set, so the music room, for a track not yet "
        "heard, draws its two-byte default \"\uff1f\uff1f\uff1f\"" + oneByte + "; give it a one-byte text"}},
      {"locked tracks named by the list",
       {{"init/game.xtx", "codeByte,1\r\n"}, {"init/ListenBGM.xtx", "checklisten,1\r\nuseCannotByList,1\r\n"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Same comparison as the back-log test, here over the name entry's keys and the music room's
    // locked-track name.
    EXPECT_EQ(LintData(c.files, gamecheck::CheckOneByteTexts), c.expected);
  }
}

}  // namespace
