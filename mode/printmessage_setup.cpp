// The settings list "PrintMessage" as read (printmessage::ReadSettings) and
// what the message mode makes of it (name colours, cut-ins, name and
// background pictures).
#include <algorithm>
#include <string>

#include "mode/modekeys.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "graphics/screenbuffer.h"
#include "message/cutin.h"
#include "message/fontprint.h"
#include "mode/printmessage.h"
#include "mode/messagecutins.h"
#include "platform/clamp.h"
#include "setup/gamelistnames.h"
#include "setup/systempictures.h"
#include "setup/wrap.h"

namespace {

int FontSize(int v) { return std::clamp(v, 1, CFontPrint::kMaxSize); }

// "<colour>R/G/B" (kept when missing) and "<shade>R/G/B" (0 when
// missing) as an outline word.
void ReadColours(const CCommonGeneral& list, const char* colour, const char* shade, int* r, int* g,
                 int* b, int* outline) {
  const std::string c = colour, o = shade;
  list.GetSetupInt(r, (c + "R").c_str());
  list.GetSetupInt(g, (c + "G").c_str());
  list.GetSetupInt(b, (c + "B").c_str());
  int orr = 0, og = 0, ob = 0;
  list.GetSetupInt(&orr, (o + "R").c_str());
  list.GetSetupInt(&og, (o + "G").c_str());
  list.GetSetupInt(&ob, (o + "B").c_str());
  *outline = (orr & 0xFF) << 16 | (og & 0xFF) << 8 | (ob & 0xFF);
}

}  // namespace

namespace printmessage {

// Later defaults are built from values already read, so the order of these reads matters. For
// example, fontSize 30 is clamped first and then gives nextY a default of 36. The full-screen
// steps LNextX and LNextY default to the window's nextX and nextY.
void ReadSettings(const CCommonGeneral& list, int width, int height, int maxLines, Settings* out) {
  Settings& s = *out;
  Layout& b = s.base;
  list.GetSetupIntDefault(&b.fontSize, "fontSize", 24);
  b.fontSize = FontSize(b.fontSize);
  list.GetSetupIntDefault(&b.printX, "printX", 100);
  list.GetSetupIntDefault(&b.printY, "printY", 100);
  list.GetSetupIntDefault(&b.nextX, "nextX", 0);
  list.GetSetupIntDefault(&b.nextY, "nextY", b.fontSize + 6);
  list.GetSetupIntDefault(&b.space, "space", 1);
  list.GetSetupIntDefault(&s.lPrintX, "LPrintX", 100);
  list.GetSetupIntDefault(&s.lPrintY, "LPrintY", 100);
  list.GetSetupIntDefault(&s.lNextX, "LNextX", b.nextX);
  list.GetSetupIntDefault(&s.lNextY, "LNextY", b.nextY);

  list.GetSetupIntDefault(&s.colorCustomFlag, "colorCustomFlag", 0);
  // Custom text and shade colours are read only under colorCustomFlag. Otherwise the Settings
  // defaults stay: white text with shade 0.
  if (s.colorCustomFlag)
    ReadColours(list, "color", "shadeColor", &s.colorR, &s.colorG, &s.colorB, &s.shadeColor);

  list.GetSetupIntDefault(&s.windowMessageNumber, "windowMessageNumber", 4);
  // The window page limit, and the full page limit just below, are held to 0..maxLines.
  // LoadSettings passes CMessagePageStore::kLines as maxLines.
  s.windowMessageNumber = std::clamp(s.windowMessageNumber, 0, maxLines);
  // The full page default counts the LNextY steps that fit in setup::WrapSub(height, LPrintY),
  // less one. LNextY goes through platform::AtLeast1 before it is used as the divisor.
  list.GetSetupIntDefault(&s.fullMessageNumber, "fullMessageNumber",
                     setup::WrapSub(height, s.lPrintY) / platform::AtLeast1(s.lNextY) - 1);
  s.fullMessageNumber = std::clamp(s.fullMessageNumber, 0, maxLines);

  // The name.
  list.GetSetupIntDefault(&s.nameFlag, "nameFlag", 1);
  // When its keys are missing, the name is placed from WrapSub of the base first-line position and
  // its step.
  list.GetSetupIntDefault(&s.nameX, "nameX", setup::WrapSub(b.printX, b.nextX));
  list.GetSetupIntDefault(&s.nameY, "nameY", setup::WrapSub(b.printY, b.nextY));
  list.GetSetupIntDefault(&s.nameCenterFlag, "nameCenterFlag", 1);
  list.GetSetupIntDefault(&s.nameLengthMax, "nameLengthMax", 5);
  list.GetSetupIntDefault(&s.nameFontSize, "nameFontSize", 20);
  s.nameFontSize = FontSize(s.nameFontSize);
  list.GetSetupIntDefault(&s.nameSpace, "nameSpace", 1);
  if (s.colorCustomFlag)
    ReadColours(list, "nameColor", "nameShadeColor", &s.nameColorR, &s.nameColorG, &s.nameColorB,
                &s.nameShadeColor);

  // The font-size types: entry 0 holds the base values.
  list.GetSetupIntDefault(&s.fontSizeTypeNumber, "fontSizeTypeNumber", 0);
  // At most kMaxFontSizeTypes types are read. Each per-type vector gets fontSizeTypeNumber + 1
  // entries, all first filled with the base values, so entry 0 is the base. ApplyFontSizeType
  // later picks an entry with std::clamp(messageSpeed, 0, fontSizeTypeNumber). For example, 2
  // types give 3 entries and read the numbered keys for t = 1 and 2.
  s.fontSizeTypeNumber = std::clamp(s.fontSizeTypeNumber, 0, kMaxFontSizeTypes);
  const int types = s.fontSizeTypeNumber + 1;
  s.layouts.assign(types, b);
  s.nameXs.assign(types, s.nameX);
  s.nameYs.assign(types, s.nameY);
  s.nameSpaces.assign(types, s.nameSpace);
  for (int t = 1; t < types; ++t) {
    Layout& l = s.layouts[t];
    // These reads have no default, so a missing numbered key keeps the base value copied in by
    // assign. Each font size read is then clamped again.
    list.GetSetupInt(&l.fontSize, Numbered("fontSizeByFontSizeType", t).c_str());
    l.fontSize = FontSize(l.fontSize);
    list.GetSetupInt(&l.printX, Numbered("printXByFontSizeType", t).c_str());
    list.GetSetupInt(&l.printY, Numbered("printYByFontSizeType", t).c_str());
    list.GetSetupInt(&l.nextX, Numbered("nextXByFontSizeType", t).c_str());
    list.GetSetupInt(&l.nextY, Numbered("nextYByFontSizeType", t).c_str());
    list.GetSetupInt(&l.space, Numbered("spaceByFontSizeType", t).c_str());
    list.GetSetupInt(&s.nameXs[t], Numbered("nameXByFontSizeType", t).c_str());
    list.GetSetupInt(&s.nameYs[t], Numbered("nameYByFontSizeType", t).c_str());
    list.GetSetupInt(&s.nameSpaces[t], Numbered("nameSpaceByFontSizeType", t).c_str());
  }

  list.GetSetupIntDefault(&s.nameColorChangeFlag, "nameColorChangeFlag", 1);
  list.GetSetupIntDefault(&s.autoNameWindowFlag, "autoNameWindowFlag", 0);
  list.GetSetupIntDefault(&s.namePicFlag, picturekeys::kSpeakerPicture.when.key,
                     picturekeys::kSpeakerPicture.when.whenDefault);
  list.GetSetupIntDefault(&s.namePicSizeX, "namePicSizeX", 64);
  list.GetSetupIntDefault(&s.namePicSizeY, "namePicSizeY", 16);
  list.GetSetupIntDefault(&s.namePicDeltaX, "namePicDeltaX", 0);
  list.GetSetupIntDefault(&s.namePicDeltaY, "namePicDeltaY", 0);

  // The full-screen background.
  list.GetSetupIntDefault(&s.lPrintBGMode, picturekeys::kFullPageMode, 0);
  list.GetSetupIntDefault(&s.lPrintBGPrintX, "LPrintBGPrintX", 0);
  list.GetSetupIntDefault(&s.lPrintBGPrintY, "LPrintBGPrintY", 0);
  // The background filter reads its own keys under the prefix "lprintBG".
  s.filter.Read(list, "lprintBG");
  static constexpr const char* kClipNames[5] = {"lprintBGClip", "lprintBGNegaClip",
                                                "lprintBGGreyClip", "lprintBGMultiClip",
                                                "lprintBGAddSubClip"};
  static constexpr const char* kClipKeys[4] = {"X", "Y", "SizeX", "SizeY"};
  // Clip 0 defaults to the whole screen: 0, 0, width, height. Clips 1 to 4 default to clip 0's
  // values field by field, which works because c = 0 is read first. Key names are the clip name
  // followed by the field, as "lprintBGNegaClipSizeX". PrintLprintBG uses only clips 1 to 4.
  const int general[4] = {0, 0, width, height};
  for (int c = 0; c < 5; ++c)
    for (int k = 0; k < 4; ++k)
      list.GetSetupIntDefault(&s.clips[c][k], (std::string(kClipNames[c]) + kClipKeys[k]).c_str(),
                         c == 0 ? general[k] : s.clips[0][k]);

  // Input and waits.
  list.GetSetupIntDefault(&s.wheelDownIsClick, "wheelDownIsClick", 0);
  list.GetSetupIntDefault(&s.rightSkipOffIsClick, "rightSkipOffIsClick", 0);
  list.GetSetupIntDefault(&s.drawWindowWithMessageFlag, "drawWindowWithMessageFlag", 0);
  list.GetSetupIntDefault(&s.drawOverrapOptionFlag, "drawOverrapOptionFlag", 1);
  // The two unnumbered waits act as defaults for the five numbered levels.
  // autoMessageVoiceLastWait also defaults to voiceLastWait, while autoMessageLastWait defaults to
  // a fixed 2000.
  int voiceLastWait = 500, noVoiceLastWait = 2000;
  list.GetSetupInt(&voiceLastWait, "voiceLastWait");
  list.GetSetupInt(&noVoiceLastWait, "noVoiceLastWait");
  for (int n = 1; n <= kWaitLevels; ++n) {
    list.GetSetupIntDefault(&s.voiceLastWait[n - 1], Numbered("voiceLastWait", n).c_str(),
                       voiceLastWait);
    list.GetSetupIntDefault(&s.noVoiceLastWait[n - 1], Numbered("noVoiceLastWait", n).c_str(),
                       noVoiceLastWait);
  }
  list.GetSetupIntDefault(&s.autoMessageVoiceLastWait, "autoMessageVoiceLastWait", voiceLastWait);
  list.GetSetupIntDefault(&s.autoMessageLastWait, "autoMessageLastWait", 2000);
  list.GetSetupIntDefault(&s.autoMessageWaitVoiceFlag, "autoMessageWaitVoiceFlag", 0);
  list.GetSetupIntDefault(&s.noVoiceIsDefaultWait, "noVoiceIsDefaultWait", 0);

  // The five messageSpeed keys are read only when customMessageSpeed is non-zero. Otherwise the
  // built-in speeds stay even if those keys are present.
  int custom = 0;
  list.GetSetupInt(&custom, "customMessageSpeed");
  if (custom)
    for (int n = 1; n <= kSpeeds; ++n)
      list.GetSetupInt(&s.speeds[n - 1], Numbered("messageSpeed", n).c_str());
  list.GetSetupIntDefault(&s.cutinNamePrintFlag, "cutinNamePrintFlag", 0);
  // namePicSizeX goes through platform::AtLeast1, and namePicSizeY is held to 0 or more.
  s.namePicSizeX = platform::AtLeast1(s.namePicSizeX);
  s.namePicSizeY = std::max(s.namePicSizeY, 0);
}

}  // namespace printmessage

void CCommonPrintMessage::LoadSettings() {
  // The screen size comes from the game's screen when the game roles are present, and from
  // CScreenBuffer otherwise.
  const int width = game_ ? game_.screen->GetScreenWidth() : CScreenBuffer::GetWidth();
  const int height = game_ ? game_.screen->GetScreenHeight() : CScreenBuffer::GetHeight();
  printmessage::ReadSettings(*this, width, height, CMessagePageStore::kLines, &s_);
  const printmessage::Settings& s = s_;
  storyWindow_.ReadBackLogSound(*this);

  // The name colour table.
  if (s.nameColorChangeFlag || s.autoNameWindowFlag) {
    // Name colours are loaded when names change colour or the name window is automatic.
    // "nameColorFileName" overrides gamelists::kNameColourList.
    const char* file = gamelists::kNameColourList;
    GetSetupString(&file, "nameColorFileName");
    name_.LoadColours(file);
  }

  // The cut-ins, while the game uses them.
  if (game_ && game_.saves->GetUseCutinFlag()) cutins_ = std::make_unique<CMessageCutins>(*this);

  // The name picture and the full-screen background, only where they are
  // drawn.
  if (s.namePicFlag && game_) {
    // The speaker picture is loaded only when namePicFlag is set and the game roles are present.
    const char* name = picturekeys::kSpeakerPicture.defaultName;
    GetSetupString(&name, picturekeys::kSpeakerPicture.key);
    name_.SetPicture(game_.screen->LoadSystemPicture(name, 0));
  }
  // Only bit 1 of lPrintBGMode loads the background picture, matching PrintLprintBG, which puts it
  // only under that bit. Bit 2 drives the filters instead.
  if ((s.lPrintBGMode & 1) && game_) {
    const char* name = picturekeys::kFullPagePicture.defaultName;
    GetSetupString(&name, picturekeys::kFullPagePicture.key);
    lPrintBGPicture_ = game_.screen->LoadSystemPicture(name, 0);
  }
}
