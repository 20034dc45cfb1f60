// CModePageButtons: a mode's back button, its up/down page pair and the one
// control over both (CCommonUpdownBack), with the positions and picture
// names its settings give them. A mode owns one when it loads either
// button's settings or asks for the control; each widget is made only for
// the own-button type (0) and every operation skips one that is missing.
#pragma once

#include <memory>

class CCommonBackButton;
class CCommonUpdownBack;
class CModeSettings;
class CPicture;
class CUpDownButton;
class CVariableServices;

class CModePageButtons {
 public:
  CModePageButtons();
  // The control, the pair and the back button, each after its own release.
  ~CModePageButtons();
  CModePageButtons(const CModePageButtons&) = delete;
  CModePageButtons& operator=(const CModePageButtons&) = delete;

  // The back button's keys; for type 0 the own button over the mode's list
  // or the game's (`variables` hands it out), drawing into pool picture 0.
  // Its background is `screen` unless `backScript` is set.
  void LoadBack(const CModeSettings& settings, CVariableServices* variables, CPicture* screen,
                int backScript);
  // The pair's keys; for type 0 the own pair, drawing into pool pictures 1
  // (up) and 2 (down).
  void LoadUpDown(const CModeSettings& settings, CVariableServices* variables, CPicture* screen,
                  int backScript);
  // The control over the buttons in use; made once.
  CCommonUpdownBack* MakeControl();
  void SetBackPos();
  void SetUpDownPos();
  void ReloadBackPicture();
  void ReloadUpDownPicture();

  CCommonBackButton* Back() const { return back_.get(); }
  CUpDownButton* UpDown() const { return upDown_.get(); }
  CCommonUpdownBack* Control() const { return control_.get(); }

 private:
  struct Release {
    template <typename T>
    void operator()(T* widget) const;
  };

  std::unique_ptr<CCommonBackButton, Release> back_;
  std::unique_ptr<CUpDownButton, Release> upDown_;
  std::unique_ptr<CCommonUpdownBack, Release> control_;
  // Button kinds (0 own, 1 the game's shared one, else none).
  int backType_ = 0, upDownType_ = 0;
  int backX_ = 0, backY_ = 0;
  int upX_ = 0, upY_ = 0, downX_ = 0, downY_ = 0;
  // Picture names (pointers into a settings list or the defaults).
  const char* backFileName_ = nullptr;
  const char* upFileName_ = nullptr;
  const char* downFileName_ = nullptr;
};
