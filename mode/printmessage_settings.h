// The message mode's settings list "PrintMessage" as read: the text's
// layout (per font-size type), colours, the speaker's name, the page
// limits, the full-screen background, the waits of auto mode and the
// input keys. ReadSettings reads only keys; what they ask to be made (name
// colours, cut-ins, pictures) the mode makes.
#pragma once

#include <vector>

#include "mode/screenfilter.h"

class CCommonGeneral;

namespace printmessage {

constexpr int kSpeeds = 5;
constexpr int kWaitLevels = 5;
// More font-size types than this count as this many.
constexpr int kMaxFontSizeTypes = 255;

struct Layout {
  int fontSize = 24, printX = 100, printY = 100, nextX = 0, nextY = 30, space = 1;
};

struct Settings {
  int fontSizeTypeNumber = 0;
  Layout base;
  int lPrintX = 100, lPrintY = 100, lNextX = 0, lNextY = 30;
  int colorCustomFlag = 0;
  int colorR = 255, colorG = 255, colorB = 255, shadeColor = 0;
  // Per font-size type (entry 0 the base values).
  std::vector<Layout> layouts;
  std::vector<int> nameXs, nameYs, nameSpaces;
  int windowMessageNumber = 4, fullMessageNumber = 0;
  int nameFlag = 1, nameX = 0, nameY = 0, nameCenterFlag = 1, nameLengthMax = 5;
  int nameFontSize = 20, nameSpace = 1;
  int nameColorR = 255, nameColorG = 255, nameColorB = 255, nameShadeColor = 0;
  int nameColorChangeFlag = 1, autoNameWindowFlag = 0;
  int namePicFlag = 0, namePicSizeX = 64, namePicSizeY = 16, namePicDeltaX = 0, namePicDeltaY = 0;
  int speeds[kSpeeds] = {20, 40, 60, 120, 10000};
  int voiceLastWait[kWaitLevels] = {500, 500, 500, 500, 500};
  int noVoiceLastWait[kWaitLevels] = {2000, 2000, 2000, 2000, 2000};
  int autoMessageVoiceLastWait = 500, autoMessageLastWait = 2000;
  int autoMessageWaitVoiceFlag = 0, noVoiceIsDefaultWait = 0;
  int wheelDownIsClick = 0, rightSkipOffIsClick = 0;
  int drawWindowWithMessageFlag = 0, drawOverrapOptionFlag = 1;
  int cutinNamePrintFlag = 0;
  // Full-screen background.
  int lPrintBGMode = 0, lPrintBGPrintX = 0, lPrintBGPrintY = 0;
  ScreenFilter filter;
  // General, nega, grey, multiply, add clips: x, y, width, height.
  int clips[5][4] = {};
};

// The keys of `list` over a screen of width x height; page limits held to
// 0..maxLines.
void ReadSettings(const CCommonGeneral& list, int width, int height, int maxLines, Settings* s);

}  // namespace printmessage
