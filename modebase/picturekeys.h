// The settings keys by which a screen names a system picture it loads
// (dwq/sys/NAME.dwq or the "sys" pack), with the picture loaded when the
// key is missing, each a row (`PictureKey`): a screen reads its key, its
// default and the conditions it is asked for on through its row; zor-check
// reads the same rows (`kPictureKeys`) and loads each picture a screen will
// ask for, as the screen does.
#pragma once

#include "setup/systempictures.h"

namespace picturekeys {

// A shared row (the back button, the page pair, a gallery's picture) as one
// screen's list asks for it.
constexpr PictureKey ForList(PictureKey row, const char* list) {
  row.list = list;
  return row;
}
constexpr PictureKey ForList(PictureKey row, const char* list, Need need) {
  row.list = list;
  row.need = need;
  return row;
}

// Every screen with its own back button ("backButtonType,0"): the button's
// picture (the button reads the same key as "backFilename": keys are found
// without regard to case), and the page pair of a screen that turns pages
// ("updownButtonType,0"). With "useCommonBackSetup" (or
// "useCommonUpDownSetup") the game's list names the pictures instead. Each
// screen's rows below name its list.
inline constexpr PictureKey kBackButton{nullptr, "BackFileName", "ta_backButton", false, Need::kRequired,
                                        {"backButtonType", 0, 0}, {"useCommonBackSetup", 0, 0}};
inline constexpr PictureKey kUpButton{nullptr, "UpFileName", "ta_upButton", false, Need::kRequired,
                                      {"updownButtonType", 0, 0}, {"useCommonUpDownSetup", 0, 0}};
inline constexpr PictureKey kDownButton{nullptr, "DownFileName", "ta_downButton", false, Need::kRequired,
                                        kUpButton.when, kUpButton.also};

// Every screen's background ("filenameBG"; the save screens write
// "fileNameBG": keys are found without regard to case), each screen with
// its own default, loaded unless a back script draws the screen
// ("backScriptFlag"). The configuration screen's pages also take their own
// ("filenameBG1", "filenameBG2", ...; a page without one takes the page's
// before it); the save screens' default is the list's name with "_bg".
inline constexpr const char* kBackgroundKey = "filenameBG";
constexpr PictureKey ScreenBackground(const char* list, const char* defaultName, bool pages = false) {
  return {list, kBackgroundKey, defaultName, pages, Need::kRequired, {"backScriptFlag", 0, 0}};
}
inline constexpr PictureKey kTitleBackground = ScreenBackground("title", "title_bg");
inline constexpr PictureKey kOmakeBackground = ScreenBackground("omake", "title_bg2");
inline constexpr PictureKey kConfigBackground = ScreenBackground("Config", "bg_config", true);
inline constexpr PictureKey kLoadBackground = ScreenBackground("load", "load_bg");
inline constexpr PictureKey kSaveBackground = ScreenBackground("save", "save_bg");
// A save screen's default: its list's name with this after it.
inline constexpr const char* kSaveScreenBackgroundSuffix = "_bg";
inline constexpr PictureKey kCGBackground = ScreenBackground("SelectCG", "cg_bg");
inline constexpr PictureKey kSceneBackground = ScreenBackground("SelectScene", "scene_bg");
inline constexpr PictureKey kCharaCGBackground = ScreenBackground("selectcgchara", "cgm_bg");
inline constexpr PictureKey kCharaSceneBackground = ScreenBackground("SelectSceneChara", "scenem_bg");
inline constexpr PictureKey kPlaceBackground = ScreenBackground("SelectPlace", "idou_bg");
inline constexpr PictureKey kHeroinBackground = ScreenBackground("SelectHeroin", "bg_selectheroin");
// The movie screen shows its own only when the movie cannot play; the card
// table draws bands without one.
inline constexpr PictureKey kMovieBackground{"PrintMovie", kBackgroundKey, "bg_movie", false, Need::kOptional};
inline constexpr PictureKey kCardBackground{"cardSystem", kBackgroundKey, nullptr, false, Need::kOptional};

// logo: the logos "logo1", "logo2", ... ("logoNumber"), unless the list
// names each itself ("useCustomFileFlag": "filename1", ...; a name may
// carry its own folder, so those are not looked up here).
inline constexpr PictureKey kLogo{"logo", "filename", "logo", false, Need::kRequired, {"useCustomFileFlag", 0, 0},
                                  {}, Suffix::kNumber, {"logoNumber", 2, 256}};

// save: the overwrite warning's dialog ("warningPrintFlag") and the
// comment's ("2"); the save and load screens' slot fonts and added picture,
// each drawn only when the list names it.
inline constexpr PictureKey kSaveDialog{"save", "fileNameDialog", "ta_dialog_4", false, Need::kOptional};
inline constexpr PictureKey kSaveCommentDialog{"save", "fileNameDialog2", kSaveDialog.defaultName, false,
                                               Need::kOptional};
inline constexpr PictureKey kSlotDateFont{"save", "filenameTextBoxDate", nullptr, false, Need::kOptional};
inline constexpr PictureKey kSlotYearFont{"save", "filenameTextBoxGameYear", nullptr, false, Need::kOptional};
inline constexpr PictureKey kSlotGameDateFont{"save", "filenameTextBoxGameDate", nullptr, false, Need::kOptional};
inline constexpr PictureKey kSlotAddPicture{"save", "filenameTextBoxAddPic", nullptr, false, Need::kOptional};

// Config: the characters' voice volume bar.
inline constexpr PictureKey kConfigVoiceBar{"Config", "filenameCharaVoiceVolume", nullptr, false, Need::kOptional};

// SelectHeroin: the plate under the heroines.
inline constexpr PictureKey kHeroinPlate{"SelectHeroin", "filenamePlate", nullptr, false, Need::kOptional};

// SelectMessage: the special choices' window and cursor ("useSpecialNumber")
// and the timer's digits (the second kind's after the first's).
inline constexpr PictureKey kSelectSpecialWindow{"SelectMessage", "filenameSpecialWindow", nullptr, false,
                                                 Need::kOptional};
inline constexpr PictureKey kSelectSpecialCursor{"SelectMessage", "filenameSpecialCursor", nullptr, false,
                                                 Need::kOptional};
inline constexpr PictureKey kSelectTimerDigits{"SelectMessage", "fileNameTimerTime", nullptr, false, Need::kOptional};
inline constexpr PictureKey kSelectTimerDigits2{"SelectMessage", "fileNameTimerTime2", nullptr, false,
                                                Need::kOptional};

// SelectMessage: the choice window ("<prefix>FileName" over the window's
// and the time-limit window's keys; the time-limit window takes the
// window's keys as its defaults), the cursor, the background of
// "backPrintMode,1" and the timer's picture.
inline constexpr PictureKey kSelectWindow{"SelectMessage", "windowFileName", "ta_win_select", false, Need::kRequired,
                                          {"windowPrintFlag", 1}};
inline constexpr PictureKey kSelectTimeLimitWindow{"SelectMessage", "timeLimitWindowFileName", nullptr, false,
                                                   Need::kOptional};
inline constexpr PictureKey kSelectCursor{"SelectMessage", "cursorFileName", kChoiceCursor, false, Need::kOptional};
inline constexpr PictureKey kSelectBack{"SelectMessage", "backFileName", "sel_bg", false, Need::kRequired,
                                        {"backPrintMode", 0, 1}};
inline constexpr PictureKey kSelectTimer{"SelectMessage", "fileNameTimer", nullptr, false, Need::kOptional};

// SystemMenu: the menu's base, the exit warning's dialog, the background
// of "backScreenType,1" and the two buttons of a scene replay.
inline constexpr PictureKey kMenuBase{"SystemMenu", "filenameMenuBase", "ta_menulistbase", false, Need::kOptional};
inline constexpr PictureKey kMenuDialog{"SystemMenu", "fileNameDialog", "ta_dialog3", false, Need::kOptional};
inline constexpr PictureKey kMenuBackScreen{"SystemMenu", "backScreenFileName", "bg_sysmenu", false, Need::kRequired,
                                            {"backScreenType", 2, 1}};
inline constexpr PictureKey kMenuSceneBack{"SystemMenu", "systemMenuSceneBackFileName", nullptr, false,
                                           Need::kOptional};
inline constexpr PictureKey kMenuSceneEnd{"SystemMenu", "systemMenuSceneEndFileName", nullptr, false,
                                          Need::kOptional};

// ListenBGM: the background, the volume bar, the track numbers' font and
// the cursor.
inline constexpr PictureKey kMusicBackground{"ListenBGM", "fileNameBG", "bgm_bg", false, Need::kRequired};
inline constexpr PictureKey kMusicVolume{"ListenBGM", "fileNameVolume", kOptionBar, false, Need::kOptional};
inline constexpr PictureKey kMusicNumber{"ListenBGM", "filenameNumber", "ta_bgm_num1", false, Need::kRequired};
inline constexpr PictureKey kMusicCursor{"ListenBGM", "filenameCursor", "ta_bgm_selc", false, Need::kRequired};

// miniGame: the picture shown when a game is won, and the one a locked
// game's place shows.
inline constexpr PictureKey kMiniGameCongra{"miniGame", "congraFileName", kCongratulation, false, Need::kOptional};
inline constexpr PictureKey kMiniGameNoCG{"miniGame", "noCGFileName", "nnnlogo", false, Need::kOptional};

// CodecError: the background and the dialog ("dialogFlag").
inline constexpr PictureKey kCodecBackground{"CodecError", kBackgroundKey, "CodecError", false, Need::kRequired};
inline constexpr PictureKey kCodecDialog{"CodecError", "filenameDialog", "ta_dialog5", false, Need::kRequired,
                                         {"dialogFlag", 1}};

// BackLog: the background of "bgMode,1", the title picture
// ("titlePicPrintFlag"), the arrows ("updownArrowPicFlag": one picture, or
// two with "updownArrowAnimeFlag"; they hang on two flags together, so only
// a named picture is looked up) and the voice mark ("voicePicFlag").
inline constexpr PictureKey kLogBackground{"BackLog", "backlogBGFileName", "bg_backlog", false, Need::kRequired,
                                           {"bgMode", 0, 1}};
inline constexpr PictureKey kLogTitle{"BackLog", "titlePicFileName", "ta_backlog_title", false, Need::kRequired,
                                      {"titlePicPrintFlag", 0}};
inline constexpr PictureKey kLogArrows{"BackLog", "filenameUpdownArrow", "ta_backlog_updown", false, Need::kOptional};
inline constexpr PictureKey kLogUpArrow{"BackLog", "upArrowFileName", "ta_backlog_up", false, Need::kOptional};
inline constexpr PictureKey kLogDownArrow{"BackLog", "downArrowFileName", "ta_backlog_down", false, Need::kOptional};
inline constexpr PictureKey kLogVoice{"BackLog", "filenameVoice", nullptr, false, Need::kOptional};

// printResult: a plate a page ("<tag>1", "<tag>2", ...) and the dialog
// of a result just got ("<tag>01", "<tag>02", ...; "dialogFlag"), by the
// results' count and grid.
inline constexpr PictureKey kResultPlate{"printResult",
                                         "filenameResultsTag",
                                         "ta_sys_common_resultPlate",
                                         false,
                                         Need::kRequired,
                                         {},
                                         {},
                                         Suffix::kNumber,
                                         {"resultsMax", 20, 4096, "resultsNumberX", 5, "resultsNumberY", 2}};
inline constexpr PictureKey kResultDialog{"printResult",     "filenameDialogTag", "ta_sys_common_result_getdialog",
                                          false,             Need::kRequired,     {"dialogFlag", 0},
                                          {},                Suffix::kTwoDigits,  {"resultsMax", 20, 4096}};

// SelectPlace: the picture of every character, and a character's own
// ("<base><number>", the number a place's variable holds at play).
inline constexpr PictureKey kPlaceAllChara{"SelectPlace",     "fileNameAllChara", "ta_allchara", false,
                                           Need::kRequired,   {"charaFlag", 0},   {"allCharaFlag", 0}};
inline constexpr PictureKey kPlaceCharaBase{"SelectPlace", "fileNameCharaBase", "ta_chara", false, Need::kOptional,
                                            {},            {},                  Suffix::kAtPlay};

// cardSystem: a seat a card ("<tag>1" .. "<tag>N", N = "cardNumber"; with
// "cardLevelMax" over 1, a picture a level: "<tag><n>_<level>"), the power
// marks and the bars.
inline constexpr PictureKey kCardSeat{"cardSystem",    "tagNameCard", "ta_cardseat",          false,
                                      Need::kRequired, {},            {},                     Suffix::kNumber,
                                      {"cardNumber", 1, 32},          {"cardLevelMax", 1, 1}};
inline constexpr PictureKey kCardPower{"cardSystem", "filenamecardPowerPic", "ta_cardPower", false, Need::kRequired};
inline constexpr PictureKey kCardBar{"cardSystem", "filenameCardBar", "ta_cardBar", false, Need::kRequired};

// The galleries' grid (SelectCG, SelectScene): the cover of a cell not
// seen ("futaPrintFlag"), the cursor of "selectPrintMode,2", the font of
// the difference counts (loaded whenever "differencePrintFlag", default 1,
// has bit 0 set, though the scene gallery draws no counts) and of the total
// percentage ("totalPercentPrintFlag"). Each gallery's rows below name its
// list.
inline constexpr PictureKey kGridCover{nullptr, "fileNameFuta", "ta_futa1", false, Need::kRequired,
                                       {"futaPrintFlag", 1}};
inline constexpr PictureKey kGridCursor{nullptr, "fileNameCursor", "ta_cg_cur", false, Need::kRequired,
                                        {"selectPrintMode", 0, 2}};
inline constexpr PictureKey kGridDifferenceFont{nullptr, "fileNameDifferenceFont", "ta_sl_font3", false,
                                                Need::kRequired, {"differencePrintFlag", 1, kOdd}};
inline constexpr PictureKey kGridTotalFont{nullptr, "fileNameTotalPercent", "ta_font_cg1", false, Need::kRequired,
                                           {"totalPercentPrintFlag", 1}};
// The galleries' added picture ("addPicFlag"), each gallery with its own
// default; the encyclopedia's seat.
inline constexpr PictureKey kCGAdd{"SelectCG", "filenameAdd", "cgbg_title", false, Need::kRequired, {"addPicFlag", 0}};
inline constexpr PictureKey kSceneAdd{"SelectScene", kCGAdd.key, "scene_bg_title", false, Need::kRequired,
                                      kCGAdd.when};
inline constexpr PictureKey kZukanSeat{"selectzukan", "filenameSeat", nullptr, false, Need::kOptional};

// The galleries' character pages (selectcgchara, SelectSceneChara): the
// characters' picture ("pictureMode"), the cursor ("cursorMode" 2 or
// more), the percentage fonts ("totalPercentPrintFlag",
// "charaPercentPrintFlag") and the scene page's hearts. The shared rows
// without a list: each page's rows below name its list.
inline constexpr PictureKey kCharaCGPicture{"selectcgchara", "filenameChara", "ta_cgm_bt", false, Need::kRequired,
                                            {"pictureMode", 0}};
inline constexpr PictureKey kCharaScenePicture{"SelectSceneChara", "filenameButton", "ta_scenem_bt", false,
                                               Need::kRequired, {"pictureMode", 0}};
inline constexpr PictureKey kCharaCursor{nullptr, "filenameCursor", "ta_cgm_cur", false, Need::kOptional};
inline constexpr PictureKey kCharaTotalFont{nullptr, "fileNameTotalPercentPic", "ta_font_cgm1", false,
                                            Need::kRequired, {"totalPercentPrintFlag", 1}};
inline constexpr PictureKey kCharaFont{nullptr, "fileNamePercentPic", kCharaTotalFont.defaultName, false,
                                       Need::kRequired, {"charaPercentPrintFlag", 1}};
inline constexpr PictureKey kCharaHeart{"SelectSceneChara", "filenameHeart", "ta_heart", false, Need::kRequired,
                                        {"heartPrintFlag", 0}};

// nameInput: the dialog of the family name ("sei...") and of the given
// name ("mei...").
inline constexpr PictureKey kNameFamilyDialog{"nameInput", "seiDialogFileName", "ta_sei_dialog", false,
                                              Need::kRequired, {"seiFlag", 1}};
inline constexpr PictureKey kNameGivenDialog{"nameInput", "meiDialogFileName", "ta_mei_dialog", false,
                                             Need::kRequired, {"meiFlag", 1}};

// selectchart: the slot atlases ("<tag><chart>_<atlas>"), the back
// pictures ("<tag><chart>_<n>") and the centre ("<tag><chart>"), whose
// numbers come from the charts; the layout pictures, the font, the
// mini-map's base (also a chart's own, "filenameMiniMapBase1", ...) and
// the warning's dialog ("warningPrintFlag").
constexpr PictureKey ChartTag(const char* key, const char* defaultName) {
  return {"selectchart", key, defaultName, false, Need::kOptional, {}, {}, Suffix::kAtPlay};
}
constexpr PictureKey ChartPicture(const char* key, const char* defaultName, When when = {}) {
  return {"selectchart", key, defaultName, false, Need::kRequired, when};
}
inline constexpr PictureKey kChartSlotTag = ChartTag("tagNameChartSlot", "ta_chart_button");
inline constexpr PictureKey kChartBackTag = ChartTag("tagNameBack", "chart_back");
inline constexpr PictureKey kChartCenterTag = ChartTag("tagNameCenter", "ta_chart_center");
inline constexpr PictureKey kChartCursor = ChartPicture("filenameButtonCursor", "ta_chart_buttoncur");
inline constexpr PictureKey kChartNotLook = ChartPicture("filenameNotLook", "ta_chart_button0");
inline constexpr PictureKey kChartComp = ChartPicture("fileNameComp", "ta_compmark");
inline constexpr PictureKey kChartNow = ChartPicture("filenameNowChart", "ta_chartmap_cur01");
inline constexpr PictureKey kChartCompletion = ChartPicture("filenameTasseido", "ta_chart_comp");
inline constexpr PictureKey kChartFont = ChartPicture("filenameChartFont", "ta_chart_font01");
inline constexpr PictureKey kChartDescWindow = ChartPicture("filenameDescWindow", "ta_chart_meswin1");
inline constexpr PictureKey kChartCapture = ChartPicture("filenameCapturePic", "ta_capture");
inline constexpr PictureKey kChartMiniButton = ChartPicture("filenameMiniMapButton", "ta_chart_minimap01");
inline constexpr PictureKey kChartMiniWindow = ChartPicture("filenameMiniMapWindow", "ta_chart_minimap03");
inline constexpr PictureKey kChartDialog = ChartPicture("fileNameDialog", "ta_dialog_4", {"warningPrintFlag", 1});
inline constexpr PictureKey kChartMiniBase{"selectchart", "filenameMiniMapBase", "ta_chart_minimap02", true,
                                           Need::kRequired};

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
    // The backgrounds.
    kTitleBackground,
    kOmakeBackground,
    kConfigBackground,
    kLoadBackground,
    kSaveBackground,
    kCGBackground,
    kSceneBackground,
    kCharaCGBackground,
    kCharaSceneBackground,
    kPlaceBackground,
    kHeroinBackground,
    kMovieBackground,
    kCardBackground,
    // The logos, the first asked for on entry.
    kLogo,
    // The pictures asked for only where the list names them or on a path
    // the lint cannot see.
    kSaveDialog,
    kSaveCommentDialog,
    kSlotDateFont,
    kSlotYearFont,
    kSlotGameDateFont,
    kSlotAddPicture,
    kConfigVoiceBar,
    kHeroinPlate,
    kSelectSpecialWindow,
    kSelectSpecialCursor,
    kSelectTimerDigits,
    kSelectTimerDigits2,
    ForList(kBackButton, "Config"),
    ForList(kBackButton, "ListenBGM"),
    ForList(kBackButton, "load"),
    ForList(kBackButton, "save"),
    ForList(kBackButton, "printResult"),
    ForList(kBackButton, "SelectCG"),
    ForList(kBackButton, "selectcgchara"),
    ForList(kBackButton, "SelectScene"),
    ForList(kBackButton, "SelectSceneChara"),
    ForList(kBackButton, "selectzukan"),
    // The page pair: asked for on entry by the screens that always turn
    // pages; the others (a configuration or result screen of one page, the
    // save screens' page mode, a scrolling choice) ask on a path the lint
    // cannot see, so only a named picture is looked up there.
    ForList(kUpButton, "SelectCG"), ForList(kDownButton, "SelectCG"),
    ForList(kUpButton, "SelectScene"), ForList(kDownButton, "SelectScene"),
    ForList(kUpButton, "ListenBGM"), ForList(kDownButton, "ListenBGM"),
    ForList(kUpButton, "Config", Need::kOptional), ForList(kDownButton, "Config", Need::kOptional),
    ForList(kUpButton, "printResult", Need::kOptional), ForList(kDownButton, "printResult", Need::kOptional),
    ForList(kUpButton, "load", Need::kOptional), ForList(kDownButton, "load", Need::kOptional),
    ForList(kUpButton, "save", Need::kOptional), ForList(kDownButton, "save", Need::kOptional),
    ForList(kUpButton, "SelectHeroin", Need::kOptional), ForList(kDownButton, "SelectHeroin", Need::kOptional),
    ForList(kUpButton, "SelectMessage", Need::kOptional), ForList(kDownButton, "SelectMessage", Need::kOptional),
    kSelectWindow,
    kSelectTimeLimitWindow,
    kSelectCursor,
    kSelectBack,
    kSelectTimer,
    kResultPlate,
    kResultDialog,
    kPlaceAllChara,
    kPlaceCharaBase,
    kCardSeat,
    kCardPower,
    kCardBar,
    ForList(kGridCover, "SelectCG"),
    ForList(kGridCursor, "SelectCG"),
    ForList(kGridDifferenceFont, "SelectCG"),
    ForList(kGridTotalFont, "SelectCG"),
    kCGAdd,
    ForList(kGridCover, "SelectScene"),
    ForList(kGridCursor, "SelectScene"),
    ForList(kGridDifferenceFont, "SelectScene"),
    ForList(kGridTotalFont, "SelectScene"),
    kSceneAdd,
    kZukanSeat,
    kCharaCGPicture,
    ForList(kCharaCursor, "selectcgchara"),
    ForList(kCharaTotalFont, "selectcgchara"),
    ForList(kCharaFont, "selectcgchara"),
    kCharaScenePicture,
    ForList(kCharaCursor, "SelectSceneChara"),
    ForList(kCharaTotalFont, "SelectSceneChara"),
    ForList(kCharaFont, "SelectSceneChara"),
    kCharaHeart,
    kNameFamilyDialog,
    kNameGivenDialog,
    kChartSlotTag,
    kChartBackTag,
    kChartCenterTag,
    kChartCursor,
    kChartNotLook,
    kChartComp,
    kChartNow,
    kChartCompletion,
    kChartFont,
    kChartDescWindow,
    kChartCapture,
    kChartMiniButton,
    kChartMiniWindow,
    kChartDialog,
    kChartMiniBase,
    kMenuBase,
    kMenuDialog,
    kMenuBackScreen,
    kMenuSceneBack,
    kMenuSceneEnd,
    kMusicBackground,
    kMusicVolume,
    kMusicNumber,
    kMusicCursor,
    kMiniGameCongra,
    kMiniGameNoCG,
    kLogBackground,
    kLogTitle,
    kLogArrows,
    kLogUpArrow,
    kLogDownArrow,
    kLogVoice,
    kCodecBackground,
    kCodecDialog,
    kConfigBarPicture,
    kMiniGameSetPicture,
    kMiniGameDescPicture,
    kViewerBackPicture,
    kViewerCharaBackPicture,
    kZukanCursorPicture,
    kChartNewMarkPicture,
    ForList(kPageFontPicture, "SelectCG"),
    ForList(kPageFontPicture, "SelectScene"),
    ForList(kPageFontPicture, "printResult"),
    ForList(kPageFontPicture, "load"),
    ForList(kPageFontPicture, "save"),
};

}  // namespace picturekeys
