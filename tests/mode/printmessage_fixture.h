// The print-message tests' game: the fake of the services with the back
// log, the voice, the floating buttons, the shortcuts, the message cursor
// and the message words recorded or scripted, and mode 10 made from the
// test's "PrintMessage" list.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "mode/printmessage.h"
#include "platform/types.h"
#include "support/fake_services.h"
#include "support/game_folder_test.h"
#include "support/text.h"

namespace printmessage_test {

using Pairs = testsupport::Pairs;

struct LogLine {
  std::string text;
  uint32_t colour;
  bool operator==(const LogLine& o) const { return text == o.text && colour == o.colour; }
};

class MessageGame;

// The print-message mode's host with the voice and the message cursor the
// game below scripts and records.
class MessageHost : public testsupport::FakePrintMessageHost {
 public:
  explicit MessageHost(MessageGame& game);
  int GetVoiceFlag() override;
  int GetVoiceWaitTime() override;
  void SetMessageCursor(int x, int y, int kind) override;

 private:
  MessageGame& game_;
};

class MessageGame : public testsupport::FakeServices {
 public:
  explicit MessageGame(platform::HeadlessBackend& host) : FakeServices(host), messageHost(*this) {
    UseHost<CPrintMessageHost>(&messageHost);
  }

  int released = 0;
  std::vector<LogLine> log;
  int voiceFlag = 0, voiceTime = 7000;
  int floatingAnswer = -1, shortCut = -1;
  std::vector<std::string> cursor;
  // The message window's design number (the font size type) and the
  // script's auto word.
  int windowMode = 0, storedOption = 0;

  void SetSkipFilmFlag(int value) override {
    if (value == 1) ++released;
    FakeServices::SetSkipFilmFlag(value);
  }
  StoryWindowState GetStoryWindowState() const override {
    StoryWindowState state = FakeServices::GetStoryWindowState();
    state.messageSpeed = windowMode;
    state.messageSkipFlag = storedOption;
    return state;
  }
  void AddBackLog(const char* text, int r, int g, int b) override {
    log.push_back({text ? text : "(null)", static_cast<uint32_t>(r << 16 | g << 8 | b)});
  }
  // The buttons' check sets the stored option to this (-1: leaves it), as a
  // quick load through them brings the loaded game's words.
  int storedOptionOnButtons = -1;
  int CheckFloatingButtons() override {
    if (storedOptionOnButtons >= 0) storedOption = storedOptionOnButtons;
    return floatingAnswer;
  }
  // The enable table's answers the mode hands to the short-cut check;
  // mode `enableOff` is disabled.
  int CheckShortCut(int, const ModeEnables& enabled) override {
    handedEnables = enabled;
    return shortCut;
  }
  int CheckEnableVar(int n) override { return n == enableOff ? 0 : 1; }
  int enableOff = -1;
  ModeEnables handedEnables;
  void KeepGameState() override { Note("KeepGameState"); }
  void SetStartFlag(int flag) { SetScriptStartFlag(flag); }
  // The host the mode is made with.
  MessageHost messageHost;
};

inline MessageHost::MessageHost(MessageGame& game) : FakePrintMessageHost(game), game_(game) {}
inline int MessageHost::GetVoiceFlag() { return game_.voiceFlag; }
inline int MessageHost::GetVoiceWaitTime() { return game_.voiceTime; }
inline void MessageHost::SetMessageCursor(int x, int y, int kind) {
  game_.cursor.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(kind));
}

class PrintMessageTest : public testsupport::GameFolderTest {
 public:
  void TearDown() override {
    game_.reset();
    GameFolderTest::TearDown();
  }

  // The game and its mode 10, made from the lists written so far.
  MessageGame& Game() {
    if (!game_) {
      dir_->Write("spt/namecol.xtx", "Alice,255,0,0\r\nBob,0,0,255\r\n");
      game_ = std::make_unique<MessageGame>(*host_);
      game_->MakeMode<CCommonPrintMessage>();
    }
    return *game_;
  }
  CCommonPrintMessage& Mode() { return *Game().Mode<CCommonPrintMessage>(); }
  // Init as on entering the mode, at message speed index `speed`.
  CCommonPrintMessage& Enter(int speed) {
    Game().SetSystemSetting(105, speed);
    Game().SetSystemSetting(6, 0);
    Mode().Init();
    return Mode();
  }

  // One frame of the mode; `input` is injected before it and let go after.
  int Run(const std::function<void()>& input = {}, const std::function<void()>& release = {}) {
    if (input) input();
    int result = -1;
    Game().RunFrame(
        [&] {
          result = Mode().Calcu();
          return result;
        },
        [&] { Mode().Print(); });
    if (release) release();
    return result;
  }
  int Click(int button = 0) {
    return Run([&] { host_->InjectButton(button, true); },
               [&] { host_->InjectButton(button, false); });
  }
  int Key(int vk) {
    return Run([&] { host_->InjectKey(vk, true); }, [&] { host_->InjectKey(vk, false); });
  }
  int Wheel(int delta) {
    return Run([&] { host_->InjectWheel(delta); });
  }
  // Frames until the page lets the script go on (at most n); -1 if never.
  int FramesToRelease(int n) {
    const int before = Game().released;
    for (int i = 1; i <= n; ++i) {
      Run();
      if (Game().released != before) return i;
    }
    return -1;
  }

  // SetMessage with a UTF-8 text.
  void Set(int code, const std::string& text, int id = 0x00010001, int cutin = 0) {
    Mode().SetMessage(code, id, testsupport::Sjis(text).c_str(), cutin);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (int i = 0; i < Mode().GetLineCount(); ++i) out.push_back(Mode().GetMessageLine(i));
    return out;
  }

  std::unique_ptr<MessageGame> game_;
};

}  // namespace printmessage_test
