// The back log's own texts: the settings keys of "BackLog" that replace
// them, their built-in (two-byte, Japanese) defaults and when each is drawn.
// The back log reads its texts through these names; zor-check reads the
// same table to name the texts a one-byte game ("codeByte,1") must give.
#pragma once

namespace backlogtexts {

// "#橙回想・・・・"
inline constexpr const char* kTitleDefault = "\x23\x9E\xF2\x89\xF1\x91\x7A\x81\x45\x81\x45\x81\x45\x81\x45";
// "#水▲", "#水▼"
inline constexpr const char* kUpArrowDefault = "\x23\x90\x85\x81\xA3";
inline constexpr const char* kDownArrowDefault = "\x23\x90\x85\x81\xA5";
// "♪"
inline constexpr const char* kVoiceDefault = "\x81\xF4";
// 23 x "―"
inline constexpr const char* kBarDefault =
    "\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C"
    "\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C\x81\x5C"
    "\x81\x5C";
// "#赤#猫#白　過去、それは単なる通過点の集まり・・・　#赤#猫"
inline constexpr const char* kFirstDefault =
    "\x23\x90\xD4\x23\x94\x4C\x23\x94\x92\x81\x40\x89\xDF\x8B\x8E\x81\x41\x82\xBB\x82\xEA\x82"
    "\xCD\x92\x50\x82\xC8\x82\xE9\x92\xCA\x89\xDF\x93\x5F\x82\xCC\x8F\x57\x82\xDC\x82\xE8\x81"
    "\x45\x81\x45\x81\x45\x81\x40\x23\x90\xD4\x23\x94\x4C";

inline constexpr const char* kTitle = "titleMessage";
inline constexpr const char* kUpArrow = "upArrowMessage";
inline constexpr const char* kDownArrow = "downArrowMessage";
inline constexpr const char* kVoice = "voiceMessage";
inline constexpr const char* kBar = "barMessage";
// "firstMessageNumber" parts "firstMessage1", "firstMessage2", ...; with
// no parts the default stands.
inline constexpr const char* kFirstParts = "firstMessageNumber";
inline constexpr const char* kFirst = "firstMessage";

// One text: drawn unless `offKey` (when given) has the value `offWhen`
// (default `offDefault`).
struct Text {
  const char* key;
  const char* defaultText;
  const char* offKey;
  int offDefault;
  int offWhen;
};

inline constexpr Text kTexts[] = {
    {kTitle, kTitleDefault, "titlePrintFlag", 1, 0},
    {kUpArrow, kUpArrowDefault, "updownArrowPicFlag", 0, 1},
    {kDownArrow, kDownArrowDefault, "updownArrowPicFlag", 0, 1},
    {kVoice, kVoiceDefault, "voicePicFlag", 0, 1},
    {kBar, kBarDefault, nullptr, 0, 0},
};

}  // namespace backlogtexts
