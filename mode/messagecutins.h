// CMessageCutins: the message mode's cut-ins, owned only while the game
// uses them: the table of cut-in characters (their name, text place and
// box) and the window pictures ("filenameCutinWindow",
// "cutinWindowBufferNumber"); it draws the box or window behind a group of
// lines.
#pragma once

#include <memory>

class CCommonGeneral;
class CCutinChara;
class CCutinWindow;

class CMessageCutins {
 public:
  explicit CMessageCutins(const CCommonGeneral& list);
  ~CMessageCutins();
  // Frees the table and the windows.
  void Release();
  // Null once released.
  CCutinChara* GetChara() const { return chara_.get(); }
  // The box or window of character `c` behind a group of `lines` lines
  // whose longest has `longest` cells, at `fontSize`; a window is drawn
  // `transparency` percent see-through.
  void PrintWindow(int c, int lines, int longest, int fontSize, int transparency);

 private:
  std::unique_ptr<CCutinChara> chara_;
  std::unique_ptr<CCutinWindow> window_;
};
