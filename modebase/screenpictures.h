// The settings keys by which a screen names a system picture it loads
// (dwq/sys/NAME.dwq or the "sys" pack), with the picture loaded when the
// key is missing. Each screen reads its keys and defaults through these
// names; zor-check reads the same table and loads each picture a screen
// will ask for, as the screen does.
#pragma once

#include "setup/systempictures.h"

namespace screenpictures {

// Every screen with its own back button ("backButtonType,0"): the button's
// picture (the button reads the same key as "backFilename": keys are found
// without regard to case), and the page pair of a screen that turns pages.
// With "useCommonBackSetup" (or "useCommonUpDownSetup") the game's list
// names the pictures instead.
inline constexpr const char* kBackButton = "BackFileName";
inline constexpr const char* kBackButtonDefault = "ta_backButton";
inline constexpr const char* kUpButton = "UpFileName";
inline constexpr const char* kUpButtonDefault = "ta_upButton";
inline constexpr const char* kDownButton = "DownFileName";
inline constexpr const char* kDownButtonDefault = "ta_downButton";

// SelectMessage: the choice window ("<prefix>FileName" over the window's
// and the time-limit window's keys), the cursor, the background of
// "backPrintMode,1" and the timer's picture.
inline constexpr const char* kSelectWindow = "windowFileName";
inline constexpr const char* kSelectTimeLimitWindow = "timeLimitWindowFileName";
inline constexpr const char* kSelectWindowDefault = "ta_win_select";
inline constexpr const char* kSelectCursor = "cursorFileName";
inline constexpr const char* kSelectCursorDefault = kChoiceCursor;
inline constexpr const char* kSelectBack = "backFileName";
inline constexpr const char* kSelectBackDefault = "sel_bg";
inline constexpr const char* kSelectTimer = "fileNameTimer";
inline constexpr When kSelectWindowShown{"windowPrintFlag", 1};
inline constexpr When kSelectBackShown{"backPrintMode", 0, 1};

// SystemMenu: the menu's base, the exit warning's dialog, the background
// of "backScreenType,1" and the two buttons of a scene replay.
inline constexpr const char* kMenuBase = "filenameMenuBase";
inline constexpr const char* kMenuBaseDefault = "ta_menulistbase";
inline constexpr const char* kMenuDialog = "fileNameDialog";
inline constexpr const char* kMenuDialogDefault = "ta_dialog3";
inline constexpr const char* kMenuBackScreen = "backScreenFileName";
inline constexpr const char* kMenuBackScreenDefault = "bg_sysmenu";
inline constexpr const char* kMenuSceneBack = "systemMenuSceneBackFileName";
inline constexpr const char* kMenuSceneEnd = "systemMenuSceneEndFileName";
inline constexpr When kMenuBackScreenShown{"backScreenType", 2, 1};

// ListenBGM: the background, the volume bar, the track numbers' font and
// the cursor.
inline constexpr const char* kMusicBackground = "fileNameBG";
inline constexpr const char* kMusicBackgroundDefault = "bgm_bg";
inline constexpr const char* kMusicVolume = "fileNameVolume";
inline constexpr const char* kMusicVolumeDefault = kOptionBar;
inline constexpr const char* kMusicNumber = "filenameNumber";
inline constexpr const char* kMusicNumberDefault = "ta_bgm_num1";
inline constexpr const char* kMusicCursor = "filenameCursor";
inline constexpr const char* kMusicCursorDefault = "ta_bgm_selc";

// miniGame: the picture shown when a game is won, and the one a locked
// game's place shows.
inline constexpr const char* kMiniGameCongra = "congraFileName";
inline constexpr const char* kMiniGameCongraDefault = kCongratulation;
inline constexpr const char* kMiniGameNoCG = "noCGFileName";
inline constexpr const char* kMiniGameNoCGDefault = "nnnlogo";

// CodecError: the background and the dialog ("dialogFlag").
inline constexpr const char* kCodecBackground = "filenameBG";
inline constexpr const char* kCodecBackgroundDefault = "CodecError";
inline constexpr const char* kCodecDialog = "filenameDialog";
inline constexpr const char* kCodecDialogDefault = "ta_dialog5";
inline constexpr When kCodecDialogShown{"dialogFlag", 1};

// BackLog: the background of "bgMode,1", the title picture
// ("titlePicPrintFlag"), the arrows ("updownArrowPicFlag": one picture, or
// two with "updownArrowAnimeFlag") and the voice mark ("voicePicFlag").
inline constexpr const char* kLogBackground = "backlogBGFileName";
inline constexpr const char* kLogBackgroundDefault = "bg_backlog";
inline constexpr const char* kLogTitle = "titlePicFileName";
inline constexpr const char* kLogTitleDefault = "ta_backlog_title";
inline constexpr const char* kLogArrows = "filenameUpdownArrow";
inline constexpr const char* kLogArrowsDefault = "ta_backlog_updown";
inline constexpr const char* kLogUpArrow = "upArrowFileName";
inline constexpr const char* kLogUpArrowDefault = "ta_backlog_up";
inline constexpr const char* kLogDownArrow = "downArrowFileName";
inline constexpr const char* kLogDownArrowDefault = "ta_backlog_down";
inline constexpr const char* kLogVoice = "filenameVoice";
inline constexpr When kLogBackgroundShown{"bgMode", 0, 1};
inline constexpr When kLogTitleShown{"titlePicPrintFlag", 0};

// The back button's conditions: its own button, from the screen's own list;
// the page pair's the same.
inline constexpr When kOwnBackButton{"backButtonType", 0, 0};
inline constexpr When kOwnBackList{"useCommonBackSetup", 0, 0};
inline constexpr When kOwnPageButtons{"updownButtonType", 0, 0};
inline constexpr When kOwnPageList{"useCommonUpDownSetup", 0, 0};

// One key of a settings list that names a system picture its screen loads.
struct PictureKey {
  const char* list;         // the settings list, as the screen loads it
  const char* key;
  const char* defaultName;  // the picture loaded when the key is missing; null: none
  bool numbered;            // the key also stands with 1, 2, ... after it
  Need need;                // whether a missing default is a fault
  When when;                // asked for only when this holds
  When also = {};           // and this
};

inline constexpr PictureKey kPictureKeys[] = {
    {"Config", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"ListenBGM", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"load", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"save", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"printResult", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"SelectCG", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"selectcgchara", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"SelectScene", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"SelectSceneChara", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    {"selectzukan", kBackButton, kBackButtonDefault, false, Need::kRequired, kOwnBackButton, kOwnBackList},
    // The page pair: asked for on entry by the screens that always turn
    // pages; the others (a configuration or result screen of one page, the
    // save screens' page mode, a scrolling choice) ask on a path the lint
    // cannot see, so only a named picture is looked up there.
    {"SelectCG", kUpButton, kUpButtonDefault, false, Need::kRequired, kOwnPageButtons, kOwnPageList},
    {"SelectCG", kDownButton, kDownButtonDefault, false, Need::kRequired, kOwnPageButtons, kOwnPageList},
    {"SelectScene", kUpButton, kUpButtonDefault, false, Need::kRequired, kOwnPageButtons, kOwnPageList},
    {"SelectScene", kDownButton, kDownButtonDefault, false, Need::kRequired, kOwnPageButtons, kOwnPageList},
    {"ListenBGM", kUpButton, kUpButtonDefault, false, Need::kRequired, kOwnPageButtons, kOwnPageList},
    {"ListenBGM", kDownButton, kDownButtonDefault, false, Need::kRequired, kOwnPageButtons, kOwnPageList},
    {"Config", kUpButton, kUpButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"Config", kDownButton, kDownButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"printResult", kUpButton, kUpButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"printResult", kDownButton, kDownButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"load", kUpButton, kUpButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"load", kDownButton, kDownButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"save", kUpButton, kUpButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"save", kDownButton, kDownButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"SelectHeroin", kUpButton, kUpButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"SelectHeroin", kDownButton, kDownButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"SelectMessage", kUpButton, kUpButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"SelectMessage", kDownButton, kDownButtonDefault, false, Need::kOptional, kOwnPageButtons, kOwnPageList},
    {"SelectMessage", kSelectWindow, kSelectWindowDefault, false, Need::kRequired, kSelectWindowShown},
    // The time-limit window takes the window's keys as its defaults.
    {"SelectMessage", kSelectTimeLimitWindow, nullptr, false, Need::kOptional, {}},
    {"SelectMessage", kSelectCursor, kSelectCursorDefault, false, Need::kOptional, {}},
    {"SelectMessage", kSelectBack, kSelectBackDefault, false, Need::kRequired, kSelectBackShown},
    {"SelectMessage", kSelectTimer, nullptr, false, Need::kOptional, {}},
    {"SystemMenu", kMenuBase, kMenuBaseDefault, false, Need::kOptional, {}},
    {"SystemMenu", kMenuDialog, kMenuDialogDefault, false, Need::kOptional, {}},
    {"SystemMenu", kMenuBackScreen, kMenuBackScreenDefault, false, Need::kRequired, kMenuBackScreenShown},
    {"SystemMenu", kMenuSceneBack, nullptr, false, Need::kOptional, {}},
    {"SystemMenu", kMenuSceneEnd, nullptr, false, Need::kOptional, {}},
    {"ListenBGM", kMusicBackground, kMusicBackgroundDefault, false, Need::kRequired, {}},
    {"ListenBGM", kMusicVolume, kMusicVolumeDefault, false, Need::kOptional, {}},
    {"ListenBGM", kMusicNumber, kMusicNumberDefault, false, Need::kRequired, {}},
    {"ListenBGM", kMusicCursor, kMusicCursorDefault, false, Need::kRequired, {}},
    {"miniGame", kMiniGameCongra, kMiniGameCongraDefault, false, Need::kOptional, {}},
    {"miniGame", kMiniGameNoCG, kMiniGameNoCGDefault, false, Need::kOptional, {}},
    {"BackLog", kLogBackground, kLogBackgroundDefault, false, Need::kRequired, kLogBackgroundShown},
    {"BackLog", kLogTitle, kLogTitleDefault, false, Need::kRequired, kLogTitleShown},
    // The arrows hang on two flags together: only a named picture is looked up.
    {"BackLog", kLogArrows, kLogArrowsDefault, false, Need::kOptional, {}},
    {"BackLog", kLogUpArrow, kLogUpArrowDefault, false, Need::kOptional, {}},
    {"BackLog", kLogDownArrow, kLogDownArrowDefault, false, Need::kOptional, {}},
    {"BackLog", kLogVoice, nullptr, false, Need::kOptional, {}},
    {"CodecError", kCodecBackground, kCodecBackgroundDefault, false, Need::kRequired, {}},
    {"CodecError", kCodecDialog, kCodecDialogDefault, false, Need::kRequired, kCodecDialogShown},
};

}  // namespace screenpictures
