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

// Every screen's background ("filenameBG"; the save screens write
// "fileNameBG": keys are found without regard to case), each screen with
// its own default, loaded unless a back script draws the screen
// ("backScriptFlag"). The configuration screen's pages also take their own
// ("filenameBG1", "filenameBG2", ...; a page without one takes the page's
// before it); the save screens' default is the list's name with "_bg".
inline constexpr const char* kBackground = "filenameBG";
inline constexpr When kNoBackScript{"backScriptFlag", 0, 0};
inline constexpr const char* kTitleBackgroundDefault = "title_bg";
inline constexpr const char* kOmakeBackgroundDefault = "title_bg2";
inline constexpr const char* kConfigBackgroundDefault = "bg_config";
inline constexpr const char* kSaveScreenBackgroundSuffix = "_bg";
inline constexpr const char* kLoadBackgroundDefault = "load_bg";
inline constexpr const char* kSaveBackgroundDefault = "save_bg";
inline constexpr const char* kCGBackgroundDefault = "cg_bg";
inline constexpr const char* kSceneBackgroundDefault = "scene_bg";
inline constexpr const char* kCharaCGBackgroundDefault = "cgm_bg";
inline constexpr const char* kCharaSceneBackgroundDefault = "scenem_bg";
inline constexpr const char* kPlaceBackgroundDefault = "idou_bg";
inline constexpr const char* kHeroinBackgroundDefault = "bg_selectheroin";
inline constexpr const char* kMovieBackgroundDefault = "bg_movie";

// logo: the logos "logo1", "logo2", ... ("logoNumber"), unless the list
// names each itself ("useCustomFileFlag": "filename1", ...; a name may
// carry its own folder, so those are not looked up here).
inline constexpr const char* kLogoFile = "filename";
inline constexpr const char* kLogoDefault = "logo";
inline constexpr Suffix kLogoSuffix = Suffix::kNumber;
inline constexpr Count kLogos{"logoNumber", 2, 256};
inline constexpr When kOwnLogoFiles{"useCustomFileFlag", 0, 0};

// save: the overwrite warning's dialog ("warningPrintFlag") and the
// comment's ("2"); the save and load screens' slot fonts and added picture,
// each drawn only when the list names it.
inline constexpr const char* kSaveDialog = "fileNameDialog";
inline constexpr const char* kSaveCommentDialog = "fileNameDialog2";
inline constexpr const char* kSaveDialogDefault = "ta_dialog_4";
inline constexpr const char* kSlotDateFont = "filenameTextBoxDate";
inline constexpr const char* kSlotYearFont = "filenameTextBoxGameYear";
inline constexpr const char* kSlotGameDateFont = "filenameTextBoxGameDate";
inline constexpr const char* kSlotAddPicture = "filenameTextBoxAddPic";

// Config: the characters' voice volume bar.
inline constexpr const char* kConfigVoiceBar = "filenameCharaVoiceVolume";

// SelectHeroin: the plate under the heroines.
inline constexpr const char* kHeroinPlate = "filenamePlate";

// SelectMessage: the special choices' window and cursor ("useSpecialNumber")
// and the timer's digits (the second kind's after the first's).
inline constexpr const char* kSelectSpecialWindow = "filenameSpecialWindow";
inline constexpr const char* kSelectSpecialCursor = "filenameSpecialCursor";
inline constexpr const char* kSelectTimerDigits = "fileNameTimerTime";
inline constexpr const char* kSelectTimerDigits2 = "fileNameTimerTime2";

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

// printResult: a plate a page ("<tag>1", "<tag>2", ...) and the dialog
// of a result just got ("<tag>01", "<tag>02", ...; "dialogFlag").
inline constexpr const char* kResultPlate = "filenameResultsTag";
inline constexpr const char* kResultPlateDefault = "ta_sys_common_resultPlate";
inline constexpr const char* kResultDialog = "filenameDialogTag";
inline constexpr const char* kResultDialogDefault = "ta_sys_common_result_getdialog";

// SelectPlace: the picture of every character, and a character's own
// ("<base><number>", the number a place's variable holds at play).
inline constexpr const char* kPlaceAllChara = "fileNameAllChara";
inline constexpr const char* kPlaceAllCharaDefault = "ta_allchara";
inline constexpr const char* kPlaceCharaBase = "fileNameCharaBase";
inline constexpr const char* kPlaceCharaBaseDefault = "ta_chara";

// cardSystem: a seat a card ("<tag>1" .. "<tag>N", N = "cardNumber"; with
// "cardLevelMax" over 1, a picture a level: "<tag><n>_<level>"), the power
// marks and the bars.
inline constexpr const char* kCardSeat = "tagNameCard";
inline constexpr const char* kCardSeatDefault = "ta_cardseat";
inline constexpr const char* kCardPower = "filenamecardPowerPic";
inline constexpr const char* kCardPowerDefault = "ta_cardPower";
inline constexpr const char* kCardBar = "filenameCardBar";
inline constexpr const char* kCardBarDefault = "ta_cardBar";

// The galleries' grid (SelectCG, SelectScene): the cover of a cell not
// seen ("futaPrintFlag"), the cursor of "selectPrintMode,2", the font of
// the difference counts (loaded whenever "differencePrintFlag", default 1,
// has bit 0 set, though the scene gallery draws no counts) and of the total
// percentage ("totalPercentPrintFlag").
inline constexpr const char* kGridCover = "fileNameFuta";
inline constexpr const char* kGridCoverDefault = "ta_futa1";
inline constexpr const char* kGridCursor = "fileNameCursor";
inline constexpr const char* kGridCursorDefault = "ta_cg_cur";
inline constexpr const char* kGridDifferenceFont = "fileNameDifferenceFont";
inline constexpr const char* kGridDifferenceFontDefault = "ta_sl_font3";
inline constexpr When kGridCountsShown{"differencePrintFlag", 1, kOdd};
inline constexpr const char* kGridTotalFont = "fileNameTotalPercent";
inline constexpr const char* kGridTotalFontDefault = "ta_font_cg1";
// The galleries' added picture ("addPicFlag"), each gallery with its own
// default; the encyclopedia's seat.
inline constexpr const char* kGridAdd = "filenameAdd";
inline constexpr const char* kGridAddCGDefault = "cgbg_title";
inline constexpr const char* kGridAddSceneDefault = "scene_bg_title";
inline constexpr const char* kZukanSeat = "filenameSeat";

// The galleries' character pages (selectcgchara, SelectSceneChara): the
// characters' picture ("pictureMode"), the cursor ("cursorMode" 2 or
// more), the percentage fonts ("totalPercentPrintFlag",
// "charaPercentPrintFlag") and the scene page's hearts.
inline constexpr const char* kCharaCGPicture = "filenameChara";
inline constexpr const char* kCharaCGPictureDefault = "ta_cgm_bt";
inline constexpr const char* kCharaScenePicture = "filenameButton";
inline constexpr const char* kCharaScenePictureDefault = "ta_scenem_bt";
inline constexpr const char* kCharaCursor = "filenameCursor";
inline constexpr const char* kCharaCursorDefault = "ta_cgm_cur";
inline constexpr const char* kCharaTotalFont = "fileNameTotalPercentPic";
inline constexpr const char* kCharaFont = "fileNamePercentPic";
inline constexpr const char* kCharaFontDefault = "ta_font_cgm1";
inline constexpr const char* kCharaHeart = "filenameHeart";
inline constexpr const char* kCharaHeartDefault = "ta_heart";

// nameInput: the dialog of the family name ("sei...") and of the given
// name ("mei...").
inline constexpr const char* kNameFamilyDialog = "seiDialogFileName";
inline constexpr const char* kNameFamilyDialogDefault = "ta_sei_dialog";
inline constexpr const char* kNameGivenDialog = "meiDialogFileName";
inline constexpr const char* kNameGivenDialogDefault = "ta_mei_dialog";

// selectchart: the slot atlases ("<tag><chart>_<atlas>"), the back
// pictures ("<tag><chart>_<n>") and the centre ("<tag><chart>"), whose
// numbers come from the charts; the layout pictures, the font, the
// mini-map's base (also a chart's own, "filenameMiniMapBase1", ...) and
// the warning's dialog ("warningPrintFlag").
inline constexpr const char* kChartSlotTag = "tagNameChartSlot";
inline constexpr const char* kChartSlotTagDefault = "ta_chart_button";
inline constexpr const char* kChartBackTag = "tagNameBack";
inline constexpr const char* kChartBackTagDefault = "chart_back";
inline constexpr const char* kChartCenterTag = "tagNameCenter";
inline constexpr const char* kChartCenterTagDefault = "ta_chart_center";
inline constexpr const char* kChartCursor = "filenameButtonCursor";
inline constexpr const char* kChartCursorDefault = "ta_chart_buttoncur";
inline constexpr const char* kChartNotLook = "filenameNotLook";
inline constexpr const char* kChartNotLookDefault = "ta_chart_button0";
inline constexpr const char* kChartComp = "fileNameComp";
inline constexpr const char* kChartCompDefault = "ta_compmark";
inline constexpr const char* kChartNow = "filenameNowChart";
inline constexpr const char* kChartNowDefault = "ta_chartmap_cur01";
inline constexpr const char* kChartCompletion = "filenameTasseido";
inline constexpr const char* kChartCompletionDefault = "ta_chart_comp";
inline constexpr const char* kChartFont = "filenameChartFont";
inline constexpr const char* kChartFontDefault = "ta_chart_font01";
inline constexpr const char* kChartDescWindow = "filenameDescWindow";
inline constexpr const char* kChartDescWindowDefault = "ta_chart_meswin1";
inline constexpr const char* kChartCapture = "filenameCapturePic";
inline constexpr const char* kChartCaptureDefault = "ta_capture";
inline constexpr const char* kChartMiniButton = "filenameMiniMapButton";
inline constexpr const char* kChartMiniButtonDefault = "ta_chart_minimap01";
inline constexpr const char* kChartMiniWindow = "filenameMiniMapWindow";
inline constexpr const char* kChartMiniWindowDefault = "ta_chart_minimap03";
inline constexpr const char* kChartDialog = "fileNameDialog";
inline constexpr const char* kChartDialogDefault = "ta_dialog_4";
inline constexpr const char* kChartMiniBase = "filenameMiniMapBase";
inline constexpr const char* kChartMiniBaseDefault = "ta_chart_minimap02";

// The back button's conditions: its own button, from the screen's own list;
// the page pair's the same.
inline constexpr When kOwnBackButton{"backButtonType", 0, 0};
inline constexpr When kOwnBackList{"useCommonBackSetup", 0, 0};
inline constexpr When kOwnPageButtons{"updownButtonType", 0, 0};
inline constexpr When kOwnPageList{"useCommonUpDownSetup", 0, 0};

// The results' count and grid, shared by the plates and the dialogs.
inline constexpr Count kResultPages{"resultsMax", 20, 4096, "resultsNumberX", 5, "resultsNumberY", 2};
inline constexpr Count kResults{"resultsMax", 20, 4096};
inline constexpr Suffix kResultPlateSuffix = Suffix::kNumber;
inline constexpr Suffix kResultDialogSuffix = Suffix::kTwoDigits;
inline constexpr Suffix kCardSeatSuffix = Suffix::kNumber;
inline constexpr Suffix kPlaceCharaSuffix = Suffix::kAtPlay;
inline constexpr Suffix kChartTagSuffix = Suffix::kAtPlay;

// Config: each volume bar's picture ("<bar>BarFileName", by the bar's
// name: "bgmBarFileName", ...), the option bar where the list names none.
inline constexpr PictureKey kConfigBarPicture{"Config", "%sBarFileName", kOptionBar, false, Need::kOptional};

// miniGame: each picture set's picture ("<set>PicFileName"), and each
// game's pages of description ("miniGameDescFileName<game>_<page>"),
// shown when the player asks for them.
inline constexpr PictureKey kMiniGameSetPicture{"miniGame", "%sPicFileName", nullptr, false, Need::kOptional};
inline constexpr PictureKey kMiniGameDescPicture{"miniGame", "miniGameDescFileName%s", "bg_desc", false,
                                                 Need::kOptional};

// PrintCG: the background (from dwq/bg) behind a picture with transparent
// parts: "taBGFileName" with "taBGFlag,1", a character's own
// ("taBGCharaFileName<n>") with another flag.
inline constexpr PictureKey kViewerBackPicture{
    "PrintCG", "taBGFileName", "bg_cgcharaback", false, Need::kOptional, {}, {}, Suffix::kNone, {}, {}, "bg"};
inline constexpr PictureKey kViewerCharaBackPicture{
    "PrintCG", "taBGCharaFileName%s", "bg_cgcharaback", false, Need::kOptional, {}, {}, Suffix::kNone, {}, {}, "bg"};

// The animations of a screen ("filename<name>"): the encyclopedia's
// cursor, made with the screen, and the chart's new mark.
inline constexpr PictureKey kZukanCursorPicture{"selectzukan", "filenamezukanCursor", kAnimeDefault, false,
                                                Need::kRequired};
inline constexpr PictureKey kChartNewMarkPicture{"selectchart", "filenamenewmark", kAnimeDefault, false,
                                                 Need::kOptional};

inline constexpr PictureKey kPictureKeys[] = {
    // The backgrounds. The card table draws bands without one; the movie
    // screen shows its own only when the movie cannot play.
    {"title", kBackground, kTitleBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"omake", kBackground, kOmakeBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"Config", kBackground, kConfigBackgroundDefault, true, Need::kRequired, kNoBackScript},
    {"load", kBackground, kLoadBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"save", kBackground, kSaveBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"SelectCG", kBackground, kCGBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"SelectScene", kBackground, kSceneBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"selectcgchara", kBackground, kCharaCGBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"SelectSceneChara", kBackground, kCharaSceneBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"SelectPlace", kBackground, kPlaceBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"SelectHeroin", kBackground, kHeroinBackgroundDefault, false, Need::kRequired, kNoBackScript},
    {"PrintMovie", kBackground, kMovieBackgroundDefault, false, Need::kOptional, {}},
    {"cardSystem", kBackground, nullptr, false, Need::kOptional, {}},
    // The logos, the first asked for on entry.
    {"logo", kLogoFile, kLogoDefault, false, Need::kRequired, kOwnLogoFiles, {}, kLogoSuffix, kLogos},
    // The pictures asked for only where the list names them or on a path
    // the lint cannot see.
    {"save", kSaveDialog, kSaveDialogDefault, false, Need::kOptional, {}},
    {"save", kSaveCommentDialog, kSaveDialogDefault, false, Need::kOptional, {}},
    {"save", kSlotDateFont, nullptr, false, Need::kOptional, {}},
    {"save", kSlotYearFont, nullptr, false, Need::kOptional, {}},
    {"save", kSlotGameDateFont, nullptr, false, Need::kOptional, {}},
    {"save", kSlotAddPicture, nullptr, false, Need::kOptional, {}},
    {"Config", kConfigVoiceBar, nullptr, false, Need::kOptional, {}},
    {"SelectHeroin", kHeroinPlate, nullptr, false, Need::kOptional, {}},
    {"SelectMessage", kSelectSpecialWindow, nullptr, false, Need::kOptional, {}},
    {"SelectMessage", kSelectSpecialCursor, nullptr, false, Need::kOptional, {}},
    {"SelectMessage", kSelectTimerDigits, nullptr, false, Need::kOptional, {}},
    {"SelectMessage", kSelectTimerDigits2, nullptr, false, Need::kOptional, {}},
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
    // printResult
    {"printResult", kResultPlate, kResultPlateDefault, false, Need::kRequired, {}, {}, kResultPlateSuffix, kResultPages},
    {"printResult", kResultDialog, kResultDialogDefault, false, Need::kRequired, {"dialogFlag", 0}, {},
     kResultDialogSuffix, kResults},
    // SelectPlace
    {"SelectPlace", kPlaceAllChara, kPlaceAllCharaDefault, false, Need::kRequired, {"charaFlag", 0}, {"allCharaFlag", 0}},
    {"SelectPlace", kPlaceCharaBase, kPlaceCharaBaseDefault, false, Need::kOptional, {}, {}, kPlaceCharaSuffix},
    // cardSystem
    {"cardSystem", kCardSeat, kCardSeatDefault, false, Need::kRequired, {}, {}, kCardSeatSuffix,
     {"cardNumber", 1, 32}, {"cardLevelMax", 1, 1}},
    {"cardSystem", kCardPower, kCardPowerDefault, false, Need::kRequired, {}},
    {"cardSystem", kCardBar, kCardBarDefault, false, Need::kRequired, {}},
    // SelectCG and SelectScene: the grid
    {"SelectCG", kGridCover, kGridCoverDefault, false, Need::kRequired, {"futaPrintFlag", 1}},
    {"SelectCG", kGridCursor, kGridCursorDefault, false, Need::kRequired, {"selectPrintMode", 0, 2}},
    {"SelectCG", kGridDifferenceFont, kGridDifferenceFontDefault, false, Need::kRequired, kGridCountsShown},
    {"SelectCG", kGridTotalFont, kGridTotalFontDefault, false, Need::kRequired, {"totalPercentPrintFlag", 1}},
    {"SelectCG", kGridAdd, kGridAddCGDefault, false, Need::kRequired, {"addPicFlag", 0}},
    {"SelectScene", kGridCover, kGridCoverDefault, false, Need::kRequired, {"futaPrintFlag", 1}},
    {"SelectScene", kGridCursor, kGridCursorDefault, false, Need::kRequired, {"selectPrintMode", 0, 2}},
    {"SelectScene", kGridDifferenceFont, kGridDifferenceFontDefault, false, Need::kRequired, kGridCountsShown},
    {"SelectScene", kGridTotalFont, kGridTotalFontDefault, false, Need::kRequired, {"totalPercentPrintFlag", 1}},
    {"SelectScene", kGridAdd, kGridAddSceneDefault, false, Need::kRequired, {"addPicFlag", 0}},
    {"selectzukan", kZukanSeat, nullptr, false, Need::kOptional, {}},
    // selectcgchara and SelectSceneChara: the character pages
    {"selectcgchara", kCharaCGPicture, kCharaCGPictureDefault, false, Need::kRequired, {"pictureMode", 0}},
    {"selectcgchara", kCharaCursor, kCharaCursorDefault, false, Need::kOptional, {}},
    {"selectcgchara", kCharaTotalFont, kCharaFontDefault, false, Need::kRequired, {"totalPercentPrintFlag", 1}},
    {"selectcgchara", kCharaFont, kCharaFontDefault, false, Need::kRequired, {"charaPercentPrintFlag", 1}},
    {"SelectSceneChara", kCharaScenePicture, kCharaScenePictureDefault, false, Need::kRequired, {"pictureMode", 0}},
    {"SelectSceneChara", kCharaCursor, kCharaCursorDefault, false, Need::kOptional, {}},
    {"SelectSceneChara", kCharaTotalFont, kCharaFontDefault, false, Need::kRequired, {"totalPercentPrintFlag", 1}},
    {"SelectSceneChara", kCharaFont, kCharaFontDefault, false, Need::kRequired, {"charaPercentPrintFlag", 1}},
    {"SelectSceneChara", kCharaHeart, kCharaHeartDefault, false, Need::kRequired, {"heartPrintFlag", 0}},
    // nameInput
    {"nameInput", kNameFamilyDialog, kNameFamilyDialogDefault, false, Need::kRequired, {"seiFlag", 1}},
    {"nameInput", kNameGivenDialog, kNameGivenDialogDefault, false, Need::kRequired, {"meiFlag", 1}},
    // selectchart
    {"selectchart", kChartSlotTag, kChartSlotTagDefault, false, Need::kOptional, {}, {}, kChartTagSuffix},
    {"selectchart", kChartBackTag, kChartBackTagDefault, false, Need::kOptional, {}, {}, kChartTagSuffix},
    {"selectchart", kChartCenterTag, kChartCenterTagDefault, false, Need::kOptional, {}, {}, kChartTagSuffix},
    {"selectchart", kChartCursor, kChartCursorDefault, false, Need::kRequired, {}},
    {"selectchart", kChartNotLook, kChartNotLookDefault, false, Need::kRequired, {}},
    {"selectchart", kChartComp, kChartCompDefault, false, Need::kRequired, {}},
    {"selectchart", kChartNow, kChartNowDefault, false, Need::kRequired, {}},
    {"selectchart", kChartCompletion, kChartCompletionDefault, false, Need::kRequired, {}},
    {"selectchart", kChartFont, kChartFontDefault, false, Need::kRequired, {}},
    {"selectchart", kChartDescWindow, kChartDescWindowDefault, false, Need::kRequired, {}},
    {"selectchart", kChartCapture, kChartCaptureDefault, false, Need::kRequired, {}},
    {"selectchart", kChartMiniButton, kChartMiniButtonDefault, false, Need::kRequired, {}},
    {"selectchart", kChartMiniWindow, kChartMiniWindowDefault, false, Need::kRequired, {}},
    {"selectchart", kChartDialog, kChartDialogDefault, false, Need::kRequired, {"warningPrintFlag", 1}},
    {"selectchart", kChartMiniBase, kChartMiniBaseDefault, true, Need::kRequired, {}},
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
    kConfigBarPicture,
    kMiniGameSetPicture,
    kMiniGameDescPicture,
    kViewerBackPicture,
    kViewerCharaBackPicture,
    kZukanCursorPicture,
    kChartNewMarkPicture,
    {"SelectCG", kPageFont, kPageFontDefault, false, Need::kRequired, kPageNumberShown},
    {"SelectScene", kPageFont, kPageFontDefault, false, Need::kRequired, kPageNumberShown},
    {"printResult", kPageFont, kPageFontDefault, false, Need::kRequired, kPageNumberShown},
    {"load", kPageFont, kPageFontDefault, false, Need::kRequired, kPageNumberShown},
    {"save", kPageFont, kPageFontDefault, false, Need::kRequired, kPageNumberShown},
};

}  // namespace screenpictures
