// The scripts' checks of zor-check on small game folders: each mistake a
// script can make with the exact line it prints, and a game without any.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "dwqwriter.h"
#include "support/temp_dir.h"
#include "support/text.h"
#include "platform/codec.h"
#include "script/codes.h"
#include "script/commandtable.h"
#include "script/script.h"
#include "sound/musicfile.h"
#include "sound/wavebuffer.h"
#include "tools/asm/assembler.h"
#include "tools/check/gamefolder.h"
#include "tools/check/pagelayout.h"
#include "tools/check/scriptcheck.h"
#include "tools/pack/packwriter.h"

namespace {

using testsupport::Sjis;

class ScriptCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallHeadless().SetBoxEcho(false);
    // What every script below may name.
    game_.Write("spt/project.xtx", "sys\r\nscene\r\n");
    game_.Write("spt/bgmlist.xtx", Sjis("music,海辺の歌\r\n"));
    game_.Write("spt/selist.xtx", "door,Door\r\n");
    game_.Write("dwq/bg/bg01.dwq", "x");
    game_.Write("cdvaw/yu/yu0001.vaw", "x");
    game_.Write("vaw/se/door.vaw", "x");
    game_.Write("wgq/music.wgq", "x");
    game_.Write("init/PrintMessage.xtx", "");
    game_.Write("spt/function.xtx", "setresult,0\r\n");
    game_.Write("spt/command.xtx", "nameinput,0\r\nselectplace,0\r\ncall2,0\r\ncall3,0\r\n");
    Script("sys", "  callscript \"scene\"\n  endgame\n");
    // A script in the game that the project list leaves out.
    Script("extra", "  exitscript\n");
  }

  // Assembles a UTF-8 text into the game as spt/NAME.spt and keeps the text
  // as the source spt/NAME.spt.txt.
  void Script(const std::string& name, const std::string& text) {
    const zasm::Assembly assembly = zasm::Assemble(text);
    ASSERT_TRUE(assembly.ok()) << assembly.ErrorText();
    game_.Write("spt/" + name + ".spt", assembly.FileBytes());
    source_.Write("spt/" + name + ".spt.txt", text);
  }

  std::vector<std::string> Check(bool withSource = true) {
    gamecheck::Findings findings;
    gamecheck::CheckScripts({game_.path(), withSource ? source_.path() : ""}, findings);
    std::vector<std::string> out;
    // Findings name files by their place on disk; the cases name them
    // relative to their folder.
    for (gamecheck::Finding f : findings) {
      for (const std::string& folder : {game_.path() + "/", source_.path() + "/"})
        if (f.file.starts_with(folder)) f.file.erase(0, folder.size());
      out.push_back(gamecheck::FormatFinding(f));
    }
    return out;
  }

  // The script (with "  exitscript" added) assembled with the game's
  // layout, as zor-build assembles it, into the game and the source: the
  // window pages it makes (UTF-8, "|" for each line break).
  std::vector<std::string> WrappedPages(const std::string& script, zasm::Assembly* assembly) {
    {
      const gamecheck::GameFolderScope folder(game_.path());
      pagelayout::PageLayout layout;
      zasm::Options options;
      options.wrap = [&](const std::string& text, int extra, int margin) {
        pagelayout::PageLayout::Wrapped wrapped = layout.Wrap(text, extra, margin);
        return zasm::WrappedPages{wrapped.pages, wrapped.notes};
      };
      *assembly = zasm::Assemble(script + "  exitscript\n", options);
    }
    EXPECT_TRUE(assembly->ok()) << assembly->ErrorText();
    std::vector<std::string> pages;
    const std::vector<uint32_t>& w = assembly->words;
    for (size_t pc = w.empty() ? 0 : w[0]; pc + 3 < w.size() && w[pc] > 0; pc += w[pc]) {
      if (static_cast<int32_t>(w[pc + 2]) != script::kTextWindow) continue;
      const std::string text = platform::Cp932ToUtf8(zasm::TableText(w, script::kHeaderMessageTable, w[pc + 3]));
      std::string page;
      for (size_t k = 0; k < text.size(); ++k) {
        if (text.compare(k, 2, "\r\n") == 0) {
          page += '|';
          ++k;
        } else {
          page += text[k];
        }
      }
      pages.push_back(page);
    }
    game_.Write("spt/scene.spt", assembly->FileBytes());
    source_.Write("spt/scene.spt.txt", script + "  exitscript\n");
    return pages;
  }

  // dwq/sys/spfont24.dwq with `glyphs` cells of 50 x 48.
  void WriteSpecialGlyphs(int glyphs) {
    dwqtool::Picture picture{50 * glyphs, 48, std::vector<uint32_t>(50u * glyphs * 48, 0xFFFFFF), {}};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(dwqtool::MakeDwq(picture, dwqtool::Options{}, &bytes, &error)) << error;
    game_.Write("dwq/sys/spfont24.dwq", std::string(bytes.begin(), bytes.end()));
  }

  testsupport::TempDir source_;
  testsupport::TempDir game_;  // made last: the game folder points at it
};

TEST_F(ScriptCheckTest, AGameThatNamesOnlyWhatItHasIsClean) {
  Script("scene",
         ".labelbase -1\n"
         "  bgm 1 0\n"
         "  loaddwq 0 \"BG01\"\n"  // letter case does not count in file names
         "  se 0 0\n"
         "  voice \"yu0001\" 1 0\n"
         "  se -1 0\n"
         "  bgm -1\n"
         "  effect 1 59 20 3 2\n"
         "  effect 1 -1\n"
         "  wipe 0 20\n"
         "  text \"ユイ\\r\\n「はじめまして」\"\n"
         "  fulltext \"一行目\\r\\n二行目\"\n"
         "  choice \"xどこへ？\" \"丘\" / \"川\"\n"
         "hill:\n"
         "  exitscript\n"
         "river:\n"
         "  exitscript\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(ScriptCheckTest, EachMistakeIsNamedWithItsSourceLine) {
  struct Case {
    const char* name;
    std::string script;  // line 2 holds the mistake
    std::string finding;
  };
  const std::string at = "spt/scene.spt.txt:2: error: ";
  const Case cases[] = {
      {"a missing picture", "  nop\n  loaddwq 0 \"bg03\"\n",
       at + "picture \"bg03\" is not in the game (looked for dwq/bg/bg03.dwq); the game shows an error box and "
            "the channel shows nothing"},
      {"a picture name without a folder", "  nop\n  preloaddwq 1 \"b\"\n",
       at + "picture \"b\" cannot be found: a picture's name starts with the two letters of its folder "
            "(dwq/XY/NAME.dwq)"},
      {"a missing voice", "  nop\n  voice \"yu0009\" 1 0\n",
       at + "voice \"yu0009\" is not in the game (looked in cdvaw/yu.vpk and for cdvaw/yu/yu0009.vaw); nothing "
            "plays"},
      {"a sound effect past the list", "  nop\n  se 1 0\n",
       at + "sound effect 1 is not in spt/selist (it lists 1 sound, numbered from 0); nothing plays"},
      {"music past the list", "  nop\n  bgm 2 0\n",
       at + "bgm 2 is not in spt/bgmlist (it lists 1 track, bgm 1); no music plays"},
      {"a missing script", "  nop\n  jumpscript \"ending\"\n",
       at + "script \"ending\" is not in the game (looked for spt/ending.spt); the game shows an error box and "
            "the script stops"},
      {"a script the project list does not name", "  nop\n  callscript \"extra\"\n",
       at + "script \"extra\" is not named in spt/project (letter case counts there); the game then counts it as "
            "the project's first script, so its saves and read-text marks go to the wrong script"},
      {"an effect number that does not exist", "  nop\n  effect 2 3 10\n",
       at + "effect 3 does not exist; channel 2 starts nothing"},
      {"a wipe number that does not exist", "  nop\n  wipe 250 20\n",
       at + "wipe 250 does not exist; the transition shows no wipe"},
      {"the simple wipe's wipe number", "  nop\n  effect 1 59 20 250\n",
       at + "wipe 250 of effect 59 does not exist; channel 1 draws nothing"},
      {"an effect value its start holds (the rain's drops)", "  nop\n  effect 12 13 20 40 400\n",
       at + "effect 13 on channel 12: V3 (drops) is 400; the effect holds it to 150 (the game says so on stderr)"},
      {"an effect value outside what it takes (the rain's blue)", "  nop\n  effect 12 13 20 40 100 20 60 200 200 300\n",
       at + "effect 13 on channel 12: V8 (blue) is 300, outside the values it takes (0..255) (the game says so on "
            "stderr)"},
      {"the sparkles without their picture", "  nop\n  effect 7 42\n  effect 8 42\n",
       at + "effect 42 draws a picture of its own, which is not in the game (looked for dwq/sys/kirakira.dwq); "
            "the effect draws nothing (the game says so on stderr)"},
      {"the snow without either of its pictures", "  nop\n  effect 5 57\n",
       at + "effect 57 draws a picture of its own, which is not in the game (looked for dwq/sys/ta_eff_snow.dwq "
            "and dwq/sys/eff_snow.dwq); the game shows an error box and the effect draws nothing"},
      {"an answer without a label", ".labelbase -1\n  choice \"丘\" \"川\"\nhill:\n  exitscript\n",
       at + "answer 2 of this choice has no label, so the run goes on after the choice (answer k goes on at "
            "label k + -1, the label base, of the script's 1 label counted from 0; write `.labelbase -1` and "
            "the answers' labels first)"},
      {"a timed choice's timeout answer", ".labelbase -1\n  choice \"丘\" time=3000\nhill:\n  exitscript\n",
       at + "answer 2 (the answer when the time runs out) of this choice has no label, so the run goes on "
            "after the choice (answer k goes on at label k + -1, the label base, of the script's 1 label "
            "counted from 0; write `.labelbase -1` and the answers' labels first)"},
      {"a page longer than the window", "  nop\n  text \"ユイ\\r\\n1\\r\\n2\\r\\n3\\r\\n4\\r\\n5\"\n",
       at + "this page does not fit the message window of init/PrintMessage: 6 lines where the message window "
            "holds 4 (the last 2 are not shown)"},
      {"a line wider than the screen", "  nop\n  text \"ユイ\\r\\n" + std::string(29, 'x') + "\"\n",
       at + "this page does not fit the message window of init/PrintMessage: line 2 reaches x 825, past the "
            "screen's right edge at 800"},
      {"a function past spt/function", "  nop\n  func 1 (1)\n  func 1 (2)\n",
       at + "function 1 is not in spt/function (it lists 1 function, numbered from 0); the call does nothing "
            "(the game says so on stderr)"},
      {"a system call past spt/command", "  nop\n  syscall 4\n",
       at + "system call 4 is not in spt/command (it lists 4 calls, numbered from 0); no screen opens"},
      {"a system call of a screen switched off", "  nop\n  syscall 1\n",
       at + "system call 1 (\"selectplace\" in spt/command) opens no screen: screen 22 (\"selectplace\") is "
            "switched off: init/game.xtx does not set \"selectplaceIsDefault,1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script("scene", c.script);
    EXPECT_EQ(Check(), std::vector<std::string>{c.finding});
  }
}

// A line inside the screen but past the message window picture's own
// right edge (its place and width, at most its size) is a warning.
// A one-byte game ("codeByte,1") reads its texts byte by byte: each
// two-byte character of a page is named once, with what to write instead.
TEST_F(ScriptCheckTest, TwoByteCharactersOfAOneByteGame) {
  game_.Write("init/game.xtx", "codeByte,1\r\n");
  Script("scene",
         "  nop\n"
         "  text \"Yui\\r\\n\u201cWait\u2015\u2026\u201d I said. \u266a \u2026 \uff21\"\n"
         "  text \"plain one-byte text\"\n"
         "  exitscript\n");
  EXPECT_EQ(Check(), std::vector<std::string>{
                         "spt/scene.spt.txt:2: error: this page has two-byte characters, which this one-byte game "
                         "(\"codeByte,1\" of init/game) draws as wrong letters or not at all: \"\u201c\" (write "
                         "\"\"\"), \"\u2015\" (write \"-\"), \"\u2026\" (write \"...\"), \"\u201d\" (write "
                         "\"\"\"), \"\u266a\" (no one-byte form: write it in one-byte letters), \"\uff21\" (write "
                         "\"A\")"});
  // The same page in a two-byte game is no mistake (it draws "…" and "―"
  // from the special glyphs' picture).
  game_.Write("init/game.xtx", "codeByte,2\r\n");
  WriteSpecialGlyphs(4);
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

// exitscript where a script runs at level 0 (the control script, and what
// it jumps to, and what that jumps to) has nothing to return to: each one
// code can reach is named. The same script called one level down, or an
// exitscript after endgame, is no finding.
TEST_F(ScriptCheckTest, AnExitscriptAtLevelZeroIsNamed) {
  game_.Write("spt/project.xtx", "sys\r\nscene\r\nletter\r\npost\r\nside\r\n");
  Script("sys",
         ".labelbase -1\n"
         "  $5 = 0\n"
         "  callscript \"scene\"\n"
         "  if $5 == 1 {\n"
         "    exitscript\n"
         "  }\n"
         "  jumpscript \"letter\"\n"
         "  exitscript\n");  // after jumpscript: never runs
  Script("scene", "  text \"a\"\n  exitscript\n");
  Script("letter",
         ".labelbase -1\n"
         "  text \"b\"\n"
         "  if $5 == 2 {\n"
         "    endgame\n"
         "    exitscript\n"  // after endgame: never runs
         "  }\n"
         "  if $5 == 3 {\n"
         "    goto late\n"
         "  }\n"
         "  jumpscript \"post\"\n"
         "late:\n"
         "  exitscript\n");
  Script("post", "  text \"c\"\n  exitscript\n");
  // Called, not jumped to: its exitscript returns.
  Script("side", "  callscript \"scene\"\n  exitscript\n");
  const std::string tail =
      "), where there is no script to return to: the story stands at this line for good (clicks do nothing and no "
      "title comes; the game says so on stderr); end the story with endgame, which shows the title";
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "spt/letter.spt.txt:12: warning: exitscript runs at level 0 here (in the control script's "
                         "place, where jumpscript at spt/sys.spt.txt:7 puts it" + tail,
                         "spt/post.spt.txt:2: warning: exitscript runs at level 0 here (in the control script's "
                         "place, where jumpscript at spt/letter.spt.txt:10 puts it" + tail,
                         "spt/sys.spt.txt:5: warning: exitscript runs at level 0 here (in the control script" + tail}));
  // The guide's ending: no finding.
  Script("sys", "  callscript \"scene\"\n  jumpscript \"letter\"\n");
  Script("letter", "  text \"b\"\n  endgame\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

// A one-byte page's name codes show the names of init/game until the
// player enters them; without "seiInitData" / "meiInitData" the engine's
// two-byte placeholders.
TEST_F(ScriptCheckTest, NameCodesOfAOneByteGameNeedOneByteDefaultNames) {
  Script("scene", "  nop\n  text \"#L #F: hello.\"\n  exitscript\n");
  game_.Write("init/game.xtx", "codeByte,1\r\nmeiInitData,Kai\r\n");
  EXPECT_EQ(Check(), std::vector<std::string>{
                         "init/game.xtx: error: \"seiInitData\" is not set, so a page's family name (\"#L\"), until "
                         "the player enters one, draws its two-byte default \"\u300a\u25c6\u59d3\u300b\", which this "
                         "one-byte game (\"codeByte,1\" of init/game) draws as wrong letters or not at all; give it a "
                         "one-byte text"});
  game_.Write("init/game.xtx", "codeByte,1\r\nseiInitData,Mori\r\nmeiInitData,Kai\r\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(ScriptCheckTest, ALinePastTheWindowPicture) {
  dwqtool::Picture picture{485, 20, std::vector<uint32_t>(485 * 20, 0x123456), {}};
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(dwqtool::MakeDwq(picture, dwqtool::Options{}, &bytes, &error)) << error;
  game_.Write("dwq/sys/ta_meswin.dwq", std::string(bytes.begin(), bytes.end()));
  game_.Write("init/messageWindow.xtx", "printX,40\r\nsizeX,600\r\n");
  Script("scene", "  nop\n  text \"ユイ\\r\\n" + std::string(16, 'x') + "\\r\\n" + std::string(18, 'x') + "\"\n");
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "spt/scene.spt.txt:2: warning: line 3 of this page reaches x 550, past the message window "
                         "picture \"ta_meswin\", which ends at x 525 (485 wide from x 40 of init/messageWindow); "
                         "the text runs over the window's frame"}));
  // A line that ends at the picture's edge is inside.
  Script("scene", "  nop\n  text \"ユイ\\r\\n" + std::string(17, 'x') + "\"\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

// Channels 0-3 and 14 draw their picture without its mask: a picture with
// transparent parts loaded there is a warning at its first such load; one
// whose mask is opaque everywhere, or one on a masked channel, is not.
TEST_F(ScriptCheckTest, APictureWithTransparencyOnAnOpaqueChannel) {
  const auto write = [&](const std::string& file, uint8_t corner) {
    dwqtool::Picture picture{8, 4, std::vector<uint32_t>(32, 0x123456), std::vector<uint8_t>(32, 255)};
    picture.alpha[0] = corner;
    dwqtool::Options options;
    options.mask = true;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(dwqtool::MakeDwq(picture, options, &bytes, &error)) << error;
    game_.Write(file, std::string(bytes.begin(), bytes.end()));
  };
  write("dwq/ch/ch01.dwq", 0);
  write("dwq/ch/ch02.dwq", 255);
  Script("scene", "  nop\n  loaddwq 2 \"ch01\"\n  loaddwq 4 \"ch01\"\n  loaddwq 14 \"ch01\"\n  loaddwq 1 \"ch02\"\n"
                  "  loaddwq 0 \"bg01\"\n");
  const std::string told = "spt/scene.spt.txt:2: warning: picture \"ch01\" has transparent parts, but channel 2 "
                           "draws its picture without the mask (channels 0-3 and 14 do): they show black; load it on "
                           "channel 4-13 or 15";
  EXPECT_EQ(Check(), std::vector<std::string>{told});
  Script("scene", "  nop\n  loaddwq 5 \"ch01\"\n  preloaddwq 3 \"ch01\"\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

// With autoNameWindowFlag a first line the name colour list does not hold
// is narration: a short one over more lines that begins several pages is
// named as a speaker the list forgot.
TEST_F(ScriptCheckTest, ASpeakerMissingFromTheNameColours) {
  game_.Write("init/PrintMessage.xtx", "autoNameWindowFlag,1\r\nnameLengthMax,6\r\n");
  game_.Write("spt/namecol.xtx", "Alice,255,160,160\r\n");
  Script("scene",
         "  text \"Alice\\r\\nHello.\" key=1\n"
         "  text \"Carol\\r\\nHi.\" key=2\n"
         "  text \"Carol\\r\\nBye.\" key=3\n"
         "  text \"Dave\\r\\nOnce.\" key=4\n"           // one page: no pattern yet
         "  text \"The wind rose.\\r\\nIt rained.\" key=5\n"  // longer than a name
         "  text \"The wind rose.\\r\\nIt rained.\" key=6\n"
         "  text \"Carol\" key=7\n");                       // one line: narration
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "spt/scene.spt.txt:2: warning: \"Carol\" begins 2 pages like a speaker's name, but "
                         "spt/namecol.xtx does not list it, so the game draws it as a white first line of "
                         "narration; add \"Carol,R,G,B\" to spt/namecol.xtx if it is a speaker"}));
  game_.Write("spt/namecol.xtx", "Alice,255,160,160\r\nCarol,160,160,255\r\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

// A short first line that the name list lacks and a quotation follows is a
// speaker on a page of her own too; a first line that ends a sentence or
// holds a quotation is narration, whatever follows it.
TEST_F(ScriptCheckTest, ASpeakerMissingFromTheNameColoursAboveAQuotation) {
  game_.Write("init/PrintMessage.xtx", "autoNameWindowFlag,1\r\n");
  game_.Write("spt/namecol.xtx", Sjis("ユイ,255,170,120\r\n"));
  struct Case {
    const char* page;  // the text of one page
    bool told;
  };
  const Case cases[] = {
      {"ミナ\\r\\n「こんにちは」", true},     {"Alice\\r\\n\\\"Hi there.\\\"", true},
      {"ミナ\\r\\n（静かに……）", true},      {"ユイ\\r\\n「こんにちは」", false},
      {"ミナ\\r\\nこんにちは。", false},      {"その時。\\r\\n「待って」", false},
      {"「えっ」\\r\\n「待って」", false},
  };
  WriteSpecialGlyphs(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Script("scene", std::string("  nop\n  text \"") + c.page + "\" key=1\n");
    const std::vector<std::string> findings = Check();
    ASSERT_EQ(findings.size(), c.told ? 1u : 0u);
    if (!c.told) continue;
    const std::string name = std::string(c.page).substr(0, std::string(c.page).find('\\'));
    EXPECT_NE(findings[0].find("warning: \"" + name + "\" begins a page above a quotation like a speaker's name, "
                               "but spt/namecol.xtx does not list it"),
              std::string::npos)
        << findings[0];
  }
}

// The speaker check holds in a one-byte game ("codeByte,1") as in a
// two-byte one: a one-byte letter is half a cell of the name's font, so a
// name of up to twice "nameLengthMax" (default 5) letters counts as short.
TEST_F(ScriptCheckTest, ASpeakerMissingFromTheNameColoursInEitherEncoding) {
  struct Case {
    const char* game;
    std::string name;  // UTF-8
  };
  const Case cases[] = {{"codeByte,1\r\n", "Hiroshi"}, {"codeByte,2\r\n", "ヒロシ"}, {"codeByte,1\r\n", "Alexandra"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_.Write("init/game.xtx", c.game);
    game_.Write("init/PrintMessage.xtx", "autoNameWindowFlag,1\r\n");
    game_.Write("spt/namecol.xtx", "Mara,255,160,160\r\n");
    std::string pages = "  nop\n";
    for (int page = 1; page <= 5; ++page)
      pages += "  text \"" + c.name + "\\r\\nLine " + std::to_string(page) + ".\" key=" + std::to_string(page) + "\n";
    Script("scene", pages);
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           "spt/scene.spt.txt:2: warning: \"" + c.name + "\" begins 5 pages like a speaker's name, but "
                           "spt/namecol.xtx does not list it, so the game draws it as a white first line of "
                           "narration; add \"" + c.name + ",R,G,B\" to spt/namecol.xtx if it is a speaker"}));
  }
}

// A page or a choice that draws "…", "―" or a special glyph code needs its
// glyph in dwq/sys/spfont24: the first such text of all is named, with how
// many more there are, when the picture is missing or too narrow.
TEST_F(ScriptCheckTest, ATextWhoseSpecialGlyphThePictureLacks) {
  const std::string missing =
      "spt/scene.spt.txt:3: error: this text draws the ellipsis \"…\" from the special glyphs' picture "
      "dwq/sys/spfont24.dwq, which the game lacks, so it shows blank there (as in 2 more texts); make the picture "
      "with zor-spfont from tools/spfont/spfont24.txt (as the source dwq/sys/spfont24.spfont.txt of zor-build), or "
      "draw \"…\" from the font with santenUseFlag,0 in init/game";
  Script("scene",
         ".labelbase -1\n"
         "  text \"ユイ\\r\\n「はい」\"\n"
         "  text \"ユイ\\r\\n「さあ……」\"\n"
         "  text \"ユイ\\r\\n「――待って」\"\n"
         "  choice \"行く？……\"\n"
         "    answer \"丘\" -> hill\n"
         "hill:\n"
         "  exitscript\n");
  EXPECT_EQ(Check(), std::vector<std::string>{missing});
  // A picture of four glyphs holds the ellipsis and the dash.
  WriteSpecialGlyphs(4);
  EXPECT_EQ(Check(), std::vector<std::string>{});
  // ... but not the heart of "#心", glyph 5.
  Script("scene", "  nop\n  text \"ユイ\\r\\n「好き#心」……\"\n  exitscript\n");
  EXPECT_EQ(Check(), std::vector<std::string>{
                         "spt/scene.spt.txt:2: error: this text draws the code \"#心\" from the special glyphs' "
                         "picture dwq/sys/spfont24.dwq, which holds 4 glyphs and not glyph 5, so it shows blank "
                         "there; make the picture with zor-spfont from tools/spfont/spfont24.txt (as the source "
                         "dwq/sys/spfont24.spfont.txt of zor-build)"});
  // With the ellipsis and the dash drawn from the font nothing needs the
  // picture.
  std::filesystem::remove(game_ / "dwq/sys/spfont24.dwq");
  game_.Write("init/game.xtx", "santenUseFlag,0\r\ndashUseFlag,0\r\n");
  Script("scene", "  nop\n  text \"ユイ\\r\\n「さあ……――」\"\n  exitscript\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

// A reading that text follows on its line before "#］" leaves the rest of
// the line unmeasured: a warning. Closed by "#］", at the line's end, or in
// a one-byte game (no readings) nothing is said.
TEST_F(ScriptCheckTest, AReadingThatTextFollowsBeforeItsClose) {
  struct Case {
    const char* text;
    const char* run;  // the reading named, "" for none
  };
  const Case cases[] = {
      {"漢字#［2かんじ］です", "#［2かんじ］"},  {"漢字#［2かんじ］#］です", ""},
      {"です、漢字#［２かんじ］", ""},           {"漢字#［2かんじ］\\r\\n次の行", ""},
      {"強く#強・・］言った", "#強・・］"},       {"#［かんじ", "#［"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Script("scene", std::string("  nop\n  text \"") + c.text + "\"\n");
    const std::vector<std::string> findings = Check();
    if (!*c.run) {
      EXPECT_EQ(findings, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(findings, std::vector<std::string>{
                            "spt/scene.spt.txt:2: warning: the reading \"" + std::string(c.run) +
                            "\" is followed on its line by text before a \"#］\", so the game measures the line only "
                            "up to it (its page check, the choice window's width, zor-check and .wrap do not count "
                            "what follows); write \"#］\" after the reading's \"］\""});
  }
}

// A choice's question lines and answers measured as the choice mode lays
// them out: past the screen's right edge the game cuts them (an error),
// past the choice window's (or, with a time limit, the time-limit
// window's) they run over its edge (a warning). One-byte letters are half
// a cell.
TEST_F(ScriptCheckTest, AChoiceWiderThanItsWindowOrTheScreen) {
  std::string a33, i33, a12;
  for (int i = 0; i < 33; ++i) a33 += "あ", i33 += "い";
  for (int i = 0; i < 12; ++i) a12 += "あ";
  const std::string at = "spt/scene.spt.txt:2: ";
  const std::string window = "windowPrintX,240\r\nwindowSizeX,320\r\nmessagePrintX,270\r\n"
                             "timeLimitWindowSizeX,400\r\n";
  struct Case {
    const char* name;
    const char* game;
    std::string selectMessage;
    std::string script;
    std::string finding;
  };
  const Case cases[] = {
      {"an answer past the screen", "", "", ".labelbase -1\n  choice \"" + a33 + "\" \"丘\"\n",
       at + "error: answer 1 (\"" + a33 + "\") reaches x 891, past the screen's right edge at 800: the game cuts it "
            "there"},
      {"a question past the screen", "", "", ".labelbase -1\n  choice \"" + i33 + "\" / \"丘\"\n",
       at + "error: question line 1 reaches x 891, past the screen's right edge at 800: the game cuts it there"},
      {"an answer past the choice window", "", window, ".labelbase -1\n  choice \"" + a12 + "\" \"丘\"\n",
       at + "warning: answer 1 (\"" + a12 + "\") reaches x 570, past the choice window of init/SelectMessage, "
            "which ends at x 560 (\"windowPrintX\" 240 + \"windowSizeX\" 320): it runs over the window's edge"},
      {"the same answer under a time limit, in its wider window", "", window,
       ".labelbase -1\n  choice \"問\" \"" + a12 + "\" / \"丘\" time=3000\n", ""},
      {"one-byte letters", "codeByte,1\r\n", "", ".labelbase -1\n  choice \"" + std::string(60, 'a') + "\" \"b\"\n",
       at + "error: answer 1 (\"" + std::string(60, 'a') + "\") reaches x 846, past the screen's right edge at 800: "
            "the game cuts it there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game_.Write("init/game.xtx", c.game);
    game_.Write("init/SelectMessage.xtx", c.selectMessage);
    Script("scene", c.script + "l1:\n  exitscript\nl2:\n  exitscript\nl3:\n  exitscript\n");
    EXPECT_EQ(Check(), c.finding.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.finding});
  }
}

// A condition reading a variable nothing sets always sees 0. Scripts set
// variables by expressions and may by calls; screens set the variables
// their settings name; the system file keeps 200-299.
TEST_F(ScriptCheckTest, AVariableAConditionReadsThatNothingSets) {
  std::string names;
  for (int i = 0; i < 10; ++i) {
    names += 'v';
    names += std::to_string(i);
    names += "\r\n";
  }
  for (char& b : names) b = static_cast<char>(~static_cast<unsigned char>(b));
  game_.Write("spt/var.fxf", names);
  game_.Write("init/SelectPlace.xtx", "selectedPlaceVarName,v7\r\n");
  Script("scene",
         "var seen 5\nvar pick 6\nvar place 7\nvar kept 210\nvar done 8\nvar flag 9\n"
         "  done = 1\n  flag += 2\n  syscall 3(pick)\n"
         "  if seen == 1 && done == 1 {\n    exitscript\n  }\n"
         "  if pick == 1 || place == 2 || kept == 3 || flag == 4 {\n    exitscript\n  }\n"
         "  if seen == 2 {\n    exitscript\n  }\n");
  const std::string unset = " is read in a condition, but no script sets it and no screen's settings name it; "
                            "the condition always sees 0";
  EXPECT_EQ(Check(), std::vector<std::string>{"spt/scene.spt.txt:10: warning: variable 5 (\"v5\")" + unset});
  // Without the screen's key, the place is read and never set.
  game_.Write("init/SelectPlace.xtx", "");
  EXPECT_EQ(Check(), (std::vector<std::string>{"spt/scene.spt.txt:10: warning: variable 5 (\"v5\")" + unset,
                                               "spt/scene.spt.txt:13: warning: variable 7 (\"v7\")" + unset}));
}

// The game's file holds label numbers alone; the source says which answer
// line names no label, and where its number takes it.
TEST_F(ScriptCheckTest, AnAnswerLineWithoutItsLabelIsNamedFromTheSource) {
  Script("scene",
         "  choice \"Q\"\n    answer \"A\" -> hill\n    answer \"B\"\n  exitscript\nhill:\n  exitscript\n"
         "river:\n  exitscript\n");
  EXPECT_EQ(Check(), std::vector<std::string>{
                         "spt/scene.spt.txt:3: warning: answer 2 of this choice has no \"-> label\", so it goes on "
                         "at label river (label number 2 + the label base -1, whatever label stands there); write "
                         "\"-> river\" on its line if that is meant"});
  EXPECT_EQ(Check(false), std::vector<std::string>{});
}

TEST_F(ScriptCheckTest, ListedNamesWhoseFilesAreMissing) {
  game_.Write("spt/bgmlist.xtx", "music,Sea\r\nstorm,Storm\r\n");
  game_.Write("spt/selist.xtx", "door,Door\r\nbell,Bell\r\n");
  game_.Write("spt/project.xtx", "sys\r\nscene\r\nlost\r\n");
  Script("scene", "  bgm 2 0\n  se 1 0\n");
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "spt/project.xtx: error: script \"lost\" is named by spt/project but is not in the game "
                         "(looked for spt/lost.spt)",
                         "spt/scene.spt.txt:1: error: bgm 2 plays \"storm\", which is not in the game (looked for "
                         "wgq/storm.wgq and wgq/storm.mml); no music plays",
                         "spt/scene.spt.txt:2: error: sound effect 1 plays \"bell\", which is not in the game "
                         "(looked for vaw/se/bell.vaw); nothing plays"}));
}

// The game and the check look for a script, music and a sound effect at the
// same paths, from the loaders' own functions. A two-byte character whose
// second byte is a backslash stays whole, in the paths and in what the
// check shows.
TEST_F(ScriptCheckTest, TheGameAndTheCheckLookForFilesInTheSamePlaces) {
  struct Case {
    std::string name, script, music, musicList, soundEffect;
  };
  const std::string so = Sjis("ソ");
  const Case cases[] = {
      {"scene", "spt\\scene.spt", "wgq\\scene.wgq", "wgq\\scene.mml", "vaw\\se\\scene.vaw"},
      {"Bell.2", "spt\\Bell.2.spt", "wgq\\Bell.2.wgq", "wgq\\Bell.2.mml", "vaw\\se\\Bell.2.vaw"},
      {so + "ng", "spt\\" + so + "ng.spt", "wgq\\" + so + "ng.wgq", "wgq\\" + so + "ng.mml",
       "vaw\\se\\" + so + "ng.vaw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CScriptFile::FilePath(c.name), c.script);
    EXPECT_EQ(MusicFilePath(c.name), c.music);
    EXPECT_EQ(MusicListPath(c.name), c.musicList);
    EXPECT_EQ(CWaveBuffer::SoundEffectPath(c.name.c_str()), c.soundEffect);
  }
  game_.Write("spt/bgmlist.xtx", Sjis("music,Sea\r\nソング,Song\r\n"));
  game_.Write("spt/selist.xtx", Sjis("door,Door\r\nソ,Bell\r\n"));
  Script("scene", "  bgm 2 0\n  se 1 0\n  jumpscript \"ソ\"\n");
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "spt/scene.spt.txt:1: error: bgm 2 plays \"ソング\", which is not in the game (looked "
                         "for wgq/ソング.wgq and wgq/ソング.mml); no music plays",
                         "spt/scene.spt.txt:2: error: sound effect 1 plays \"ソ\", which is not in the game "
                         "(looked for vaw/se/ソ.vaw); nothing plays",
                         "spt/scene.spt.txt:3: error: script \"ソ\" is not in the game (looked for spt/ソ.spt); "
                         "the game shows an error box and the script stops"}));
}

TEST_F(ScriptCheckTest, PicturesAndVoicesInPacksAreFound) {
  // A picture in volume 0 of the "bg" prefix, read with dwqPackLevel 1.
  std::vector<uint8_t> index, data;
  std::string error;
  ASSERT_TRUE(packtool::MakeVolume({{"bg\\bg02", {'x'}}}, &index, &data, &error)) << error;
  ASSERT_TRUE(packtool::WriteBytes(game_ / "dwq/bg0.gtb", index));
  ASSERT_TRUE(packtool::WriteBytes(game_ / "dwq/bg0.gpk", data));
  // A voice pack: 12-byte records of an 8-byte name and an offset, the last
  // record ending the one before.
  std::string vtb(24, '\0');
  vtb.replace(0, 6, "yu0002");
  vtb[20] = 1;
  game_.Write("cdvaw/yu.vtb", vtb);
  game_.Write("cdvaw/yu.vpk", "x");
  Script("scene", "  loaddwq 0 \"bg02\"\n  voice \"yu0002\" 1 0\n  loaddwq 0 \"bg04\"\n");
  const std::string missing =
      "spt/scene.spt.txt:3: error: picture \"bg04\" is not in the game (looked for dwq/bg/bg04.dwq%s); the game "
      "shows an error box and the channel shows nothing";
  auto with = [&](const char* packs) {
    char text[512];
    std::snprintf(text, sizeof text, missing.c_str(), packs);
    return std::string(text);
  };
  // Without the pack level the volume is not read, which the finding says.
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "spt/scene.spt.txt:1: error: picture \"bg02\" is not in the game (looked for "
                         "dwq/bg/bg02.dwq); the pack bg0 lists it, but dwqPackLevel is 0 (dwqPackLevel,1 in the "
                         "list game reads it); the game shows an error box and the channel shows nothing",
                         with("")}));
  game_.Write("init/game.xtx", "dwqPackLevel,1\r\n");
  EXPECT_EQ(Check(), std::vector<std::string>{with(" and in its pack volumes")});
}

TEST_F(ScriptCheckTest, WithoutItsSourceAFindingNamesTheGameFile) {
  Script("scene", "  nop\n  loaddwq 0 \"bg03\"\n");
  const std::string picture =
      "picture \"bg03\" is not in the game (looked for dwq/bg/bg03.dwq); the game shows an error box and the "
      "channel shows nothing";
  EXPECT_EQ(Check(false), std::vector<std::string>{"spt/scene.spt: error: " + picture});
  // A source that is not what the game holds names no line either.
  source_.Write("spt/scene.spt.txt", "  loaddwq 0 \"bg03\"\n");
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "spt/scene.spt.txt: warning: does not assemble to spt/scene.spt (the game holds another "
                         "build of it); the findings below name spt/scene.spt",
                         "spt/scene.spt: error: " + picture}));
}

TEST_F(ScriptCheckTest, AFileThatIsNoScriptIsNamed) {
  Script("scene", "  exitscript\n");
  game_.Write("spt/broken.spt", "abc");
  EXPECT_EQ(Check(), std::vector<std::string>{"spt/broken.spt: error: not a compiled script: the file is not a "
                                              "whole number of 4-byte words; the game refuses to run it"});
}

// `.wrap`: the assembler breaks a window page by the game's own layout (here
// the defaults: text from x 100, 25 pixels a character, the screen's edge
// at 800, four lines with the speaker's name), and what it makes is what
// the lint then passes. Each case: the script, the pages it assembles to,
// the assembler's warnings and the lint's findings.
TEST_F(ScriptCheckTest, ALongPageIsWrappedByTheGamesLayout) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> pages;  // UTF-8, "|" for each line break
    std::vector<std::string> warnings;
    std::vector<std::string> findings;
  };
  const std::string a(20, 'a'), b(20, 'b'), c(20, 'c'), d(20, 'd'), x(30, 'x');
  const Case cases[] = {
      {"a line broken at a blank", ".wrap\n  text \"ユイ\\r\\n" + a + " " + b.substr(0, 7) + " " + b + "\"\n",
       {"ユイ|" + a + " " + b.substr(0, 7) + "|" + b}, {}, {}},
      {"a right margin: the lines end 50 pixels sooner",
       ".wrap margin=50\n  text \"ユイ\\r\\n" + a + " " + b.substr(0, 7) + " " + b + "\"\n",
       {"ユイ|" + a + "|" + b.substr(0, 7) + "|" + b}, {}, {}},
      {"a page that fits stays as written", ".wrap\n  text \"ユイ\\r\\nOne  two.\\r\\nThree.\"\n",
       {"ユイ|One  two.|Three."}, {}, {}},
      {"a page break: the next page starts with the name again",
       ".wrap\n  text \"ユイ\\r\\n" + a + " " + b + " " + c + " " + d + "\"\n",
       {"ユイ|" + a + "|" + b + "|" + c, "ユイ|" + d}, {}, {}},
      {"lines written by hand are kept and filled on",
       ".wrap\n  text \"ユイ\\r\\n" + a + "\\r\\n" + b + " " + c + "\\r\\n" + d + "\"\n",
       {"ユイ|" + a + "|" + b + "|" + c, "ユイ|" + d}, {}, {}},
      {"a word longer than a line", ".wrap\n  text \"ユイ\\r\\nab " + x + " cd\"\n", {"ユイ|ab|" + x + "|cd"},
       {"line 2: the word \"" + x +
        "\" is wider than a line of the message window (it reaches x 850, the line ends at x 800); it stands "
        "alone on its line and runs past the end"},
       {"spt/scene.spt.txt:2: error: this page does not fit the message window of init/PrintMessage: line 3 "
        "reaches x 850, past the screen's right edge at 800"}},
      {"the setting off", "  nop\n  text \"ユイ\\r\\n" + a + " " + b + "\"\n", {"ユイ|" + a + " " + b}, {},
       {"spt/scene.spt.txt:2: error: this page does not fit the message window of init/PrintMessage: line 2 "
        "reaches x 1125, past the screen's right edge at 800"}},
      {"turned off again", ".wrap\n.wrap off\n  text \"ユイ\\r\\n" + a + " " + b + "\"\n",
       {"ユイ|" + a + " " + b}, {},
       {"spt/scene.spt.txt:3: error: this page does not fit the message window of init/PrintMessage: line 2 "
        "reaches x 1125, past the screen's right edge at 800"}},
      {"the pages of an if's body without braces are one block",
       ".wrap\nvar v 5\n  v = 1\n  if v == 1\n    text \"ユイ\\r\\n" + a + " " + b + " " + c + " " + d +
           "\"\n",
       {"ユイ|" + a + "|" + b + "|" + c, "ユイ|" + d}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zasm::Assembly assembly;
    EXPECT_EQ(WrappedPages(c.script, &assembly), c.pages);
    EXPECT_EQ(assembly.warnings, c.warnings);
    EXPECT_EQ(Check(), c.findings);
  }
  // A margin that is not a number of pixels.
  const std::vector<std::string> errors = zasm::Assemble(".wrap margin=-3\n  exitscript\n").errors;
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), "line 1: margin=-3 is not 0 to 4096 pixels");
  // Without the game's layout `.wrap` cannot break pages.
  EXPECT_EQ(zasm::Assemble(".wrap\n  text \"a\"\n  exitscript\n").errors,
            std::vector<std::string>{"line 1: `.wrap` breaks pages as the game's message window lays them out, so "
                                     "zor-asm needs the game folder: zor-asm --game GAME_DIR IN.txt OUT.spt "
                                     "(zor-build gives it)"});
}

// Japanese text in a two-byte game breaks between any two characters of a
// line 28 cells long (from x 100 to the screen's edge at 800), but never
// before a closing mark or a small kana and never after an opening mark; a
// Latin word, a dash run and a reading with its base stay whole. Each page
// the assembler makes is one the lint passes.
TEST_F(ScriptCheckTest, JapanesePagesBreakByTheRule) {
  WriteSpecialGlyphs(4);
  std::string a27;
  for (int i = 0; i < 27; ++i) a27 += "あ";
  const std::string a24 = a27.substr(0, 24 * 3), a25 = a27.substr(0, 25 * 3);
  struct Case {
    const char* name;
    std::string body;                // after "ユイ\\r\\n"
    std::vector<std::string> lines;  // the page's lines after the name
  };
  const Case cases[] = {
      {"between any two characters", a27 + "かきく", {a27 + "か", "きく"}},
      {"not before a closing mark", a27 + "か。き", {a27, "か。き"}},
      {"not before a small kana or a prolonged sound", a27 + "きょー", {a27, "きょー"}},
      {"not after an opening mark", a27 + "「いう」", {a27, "「いう」"}},
      {"a Latin word stays whole", a25 + "Hello", {a25, "Hello"}},
      {"the blank before a word is dropped at the break", a24 + " Hello", {a24, "Hello"}},
      {"a dash run stays whole", a27 + "――い", {a27, "――い"}},
      {"a reading stays with its base", a27 + "漢字#［2かんじ］#］です", {a27, "漢字#［2かんじ］#］です"}},
      {"a page of kana, kanji, Latin words and quotes",
       "「明日はTokyo Towerへ行こうよ！　展望台から見る夜景は、きっと最高だと思うんだ。Wi-Fiもあるってよ」",
       {"「明日はTokyo Towerへ行こうよ！　展望台から見", "る夜景は、きっと最高だと思うんだ。Wi-Fiもあるって",
        "よ」"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string page = "ユイ";
    for (const std::string& line : c.lines) page += "|" + line;
    zasm::Assembly assembly;
    EXPECT_EQ(WrappedPages(".wrap\n  text \"ユイ\\r\\n" + c.body + "\"\n", &assembly), std::vector<std::string>{page});
    EXPECT_EQ(assembly.warnings, std::vector<std::string>{});
    EXPECT_EQ(Check(), std::vector<std::string>{});
  }
  // Codes cut short or left open break no rule of the walk: each page comes
  // out whole, its characters in their order.
  const std::string cut[] = {"#", "#［", "#［2かん", "漢#強・", "#赤" + a27 + "あ#"};
  for (const std::string& body : cut) {
    SCOPED_TRACE(body);
    zasm::Assembly assembly;
    const std::vector<std::string> pages = WrappedPages(".wrap\n  text \"ユイ\\r\\n" + body + "\"\n", &assembly);
    ASSERT_EQ(pages.size(), 1u);
    std::string joined = pages[0];
    std::erase(joined, '|');
    EXPECT_EQ(joined, "ユイ" + body);
  }
}

// A finding is one printable line: what it quotes of the game's files and
// a file name that is not UTF-8 have escapes for their control bytes and
// for bytes that make no UTF-8 character.
TEST(FindingTest, AFindingIsOnePrintableLine) {
  EXPECT_EQ(gamecheck::FormatFinding({gamecheck::Severity::kWarning, "spt/a\x83\x41.spt", 3,
                                      "the text \"ユイ\r\n「x\ty」\" reads \x1B[2J"}),
            "spt/a\\x83A.spt:3: warning: the text \"ユイ\\r\\n「x\\ty」\" reads \\x1B[2J");
}

}  // namespace
