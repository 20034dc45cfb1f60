// CCommonButton: one clickable rectangle drawn from one picture. Four looks
// (0 normal, 1 hover, 2 clicked, 3 disabled), each with its own frame
// animation and place in the picture; click, bad-click, enter and leave
// sounds; clicks, the right button, the wheel and held accelerator keys as
// triggers; and a click time during which the click animation plays before
// the click counts. Calcu answers each frame with one ButtonCode
// (widget/buttoncode.h); the owner plays the sounds and acts on decisions.
// The appearing draws a menu panel shows a button with are beside it
// (widget/buttonappear.h), over its public operations.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/types.h"
#include "widget/anime.h"

class CCommonButtonSetup;
class CInputStatus;
class CNameList;
class CPicture;

class CCommonButton {
 public:
  static constexpr int kStates = 4;
  static constexpr int kAccelKeys = 3;
  enum : int { kNormal = 0, kHover = 1, kClicked = 2, kDisabled = 3 };

  // What the button's settings give: its triggers, hit area, looks, sounds
  // and number. The setters below fill it.
  struct Settings {
    int cancel = 0;
    int up = 0, down = 0;
    int upDownReverse = 0;
    int checkPicX = 0, checkPicY = 0;
    int checkDeltaX = 0, checkDeltaY = 0;
    int checkSizeX = 1, checkSizeY = 1;
    int blockWhenDisabled = 0;
    int volumeType = 0;
    int clickTime = 1;
    int animePattern[kStates] = {1, 1, 1, 1};
    int animeSpeed[kStates] = {1, 1, 1, 1};
    int animeType[kStates] = {1, 1, 1, 1};
    int clickSound = 0, badSound = 0, enterSound = 0, exitSound = 0;
    int enterWait = 0, exitWait = 0;
    int printMode = 2;
    int accelKey[kAccelKeys] = {-1, -1, -1};
    platform::Point picSrc[kStates] = {};
    int tateYoko = 0;
    int number = 0;
  };
  // The settings with the back picture and the frame the animation last
  // showed, in one record (for tests and tools that look inside).
  struct Record {
    Settings settings;
    CPicture* backPicture = nullptr;
    anime::Frame frame;
  };
  Record State() const { return {settings_, backPicture_, frame_}; }

  // With a list, the button reads its settings under `name` and takes the
  // back picture; without one it keeps the defaults and ignores it.
  CCommonButton(CNameList* list = nullptr, const char* name = nullptr,
                CPicture* backPicture = nullptr);
  virtual ~CCommonButton();
  CCommonButton(const CCommonButton&) = delete;
  CCommonButton& operator=(const CCommonButton&) = delete;
  // Deletes the setup the button made.
  virtual void Release();

  // State 0 (3 when disabled), counters and flags cleared.
  void Init();
  // One frame; a null input is an idle step.
  int32_t Calcu(const CInputStatus* input);
  // Draws the current look and advances its animation; the argument is not
  // used.
  void Print(int unused = 0);
  // What Print would draw now: the pictures, the place and size, the two
  // frames and their blend. Print draws the same pixels for equal looks
  // (as long as the pictures hold what they held).
  struct Look {
    const CPicture* picture = nullptr;
    const CPicture* back = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    platform::Point current, next;
    int percent = 0, mode = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };
  Look GetLook();
  // Advances the animation as Print does, drawing nothing: the screen
  // already shows the look Print would draw.
  void PrintKept();
  void StartClick();
  int CheckHitMouse(const CInputStatus* input) const;
  int CheckHitPoint(int x, int y) const;
  int CheckTrigger(const CInputStatus* input) const;

  // The size, the hit size and the four picture sources laid out side by
  // side (downwards with TateYoko).
  void SetSize(int w, int h);
  void ResetAnime();
  void CalcuAnime();
  void AddAnime(int step);
  // Where frame `frame` of look `state` lies in the picture.
  platform::Point GetFrameSource(int state, int frame) const;

  // Restarts the current look's animation and answers where its frame 0
  // lies in the picture: the start of an appearing draw
  // (widget/buttonappear.h).
  platform::Point StartAppear();

  // --- Settings ---
  void SetExist(int flag) { exist_ = flag; }
  int GetExist() const { return exist_; }
  // 0 also shows the disabled look at once; 1 leaves it until Init or an
  // idle step.
  void SetEnable(int flag);
  int GetEnable() const { return enable_; }
  void SetPrintPos(int x, int y) {
    printX_ = x;
    printY_ = y;
  }
  platform::Point GetPrintXY() const { return {printX_, printY_}; }
  int GetPrintX() const { return printX_; }
  int GetPrintY() const { return printY_; }
  platform::Point GetSize(platform::Point* out = nullptr) const;
  int GetSizeX() const { return sizeX_; }
  int GetSizeY() const { return sizeY_; }
  void SetCancelButton(int flag) { settings_.cancel = flag; }
  int IsCancelButton() const { return settings_.cancel; }
  void SetUpButton(int flag) { settings_.up = flag; }
  int IsUpButton() const { return settings_.up; }
  void SetDownButton(int flag) { settings_.down = flag; }
  int IsDownButton() const { return settings_.down; }
  void SetUpDownReverse(int flag) { settings_.upDownReverse = flag; }
  void SetCheckPic(int x, int y) {
    settings_.checkPicX = x;
    settings_.checkPicY = y;
  }
  void SetCheckDelta(int x, int y) {
    settings_.checkDeltaX = x;
    settings_.checkDeltaY = y;
  }
  void SetCheckSize(int w, int h) {
    settings_.checkSizeX = w;
    settings_.checkSizeY = h;
  }
  void SetBlockWhenDisabled(int flag) { settings_.blockWhenDisabled = flag; }
  void SetVolumeType(int type) { settings_.volumeType = type; }
  int GetVolumeType() const { return settings_.volumeType; }
  void SetClickTime(int frames) { settings_.clickTime = frames; }
  int GetClickTime() const { return settings_.clickTime; }
  // Look outside 0..3: nothing.
  void SetAnimePattern(int state, int n);
  void SetAnimeSpeed(int state, int n);
  void SetAnimeType(int state, int n);
  void SetPicSrc(int state, int x, int y);
  void SetClickSound(int n) { settings_.clickSound = n; }
  void SetBadSound(int n) { settings_.badSound = n; }
  void SetEnterSound(int n) { settings_.enterSound = n; }
  void SetExitSound(int n) { settings_.exitSound = n; }
  int GetClickSound() const { return settings_.clickSound; }
  int GetBadSound() const { return settings_.badSound; }
  int GetEnterSound() const { return settings_.enterSound; }
  int GetExitSound() const { return settings_.exitSound; }
  void SetEnterWait(int frames) { settings_.enterWait = frames; }
  void SetExitWait(int frames) { settings_.exitWait = frames; }
  void SetPrintMode(int mode) { settings_.printMode = mode; }
  // i outside 0..2: nothing, and -1 (no key) back.
  void SetAccelKey(int key, int i);
  int GetAccelKey(int i) const;
  void SetPicture(CPicture* picture) { picture_ = picture; }
  CPicture* GetPicture() const { return picture_; }
  void SetBackPicture(CPicture* picture) { backPicture_ = picture; }
  void SetTateYoko(int flag) { settings_.tateYoko = flag; }
  void SetButtonNumber(int n) { settings_.number = n; }
  void SetFilename(const char* name) { fileName_ = name; }
  const char* GetFileName() const { return fileName_; }
  CNameList* GetList() const { return list_; }
  CCommonButtonSetup* GetSetup() const { return setup_.get(); }

  // --- State, for owners and tests ---
  int GetState() const { return state_; }
  int GetCounter() const { return counter_; }
  int GetAnimeCounter(int state) const;

 private:
  static bool ValidState(int s) { return s >= 0 && s < kStates; }
  // The animation counters of the looks other than the current one to 0.
  void ResetOthers();
  // A sound code of `kind` with the button's volume type.
  int32_t SoundCode(int32_t kind, int sound) const;
  int32_t CalcuHover(bool hit);

  int exist_ = 1;
  int enable_ = 1;
  int printX_ = 0, printY_ = 0;
  int sizeX_ = 1, sizeY_ = 1;
  Settings settings_;
  CPicture* picture_ = nullptr;
  CPicture* backPicture_ = nullptr;
  int state_ = kNormal;
  int counter_ = 0;
  int entered_ = 0, left_ = 0;
  int animeCounter_[kStates] = {};
  anime::Frame frame_;
  const char* fileName_ = nullptr;
  CNameList* list_ = nullptr;
  std::unique_ptr<CCommonButtonSetup> setup_;
};
