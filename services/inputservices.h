// CInputServices: the input of the frame: the mouse, the input state and the
// keys pressed this frame.
#pragma once

class CInputStatus;
class CMouseStatus;

// The game's own key codes for CheckKeyTrig beside the virtual-key codes:
// each also answers to the key of the keyboard named.
namespace gamekey {
constexpr int kPageDown = 26;  // Page Down
constexpr int kPageUp = 27;    // Page Up
constexpr int kLeft = 28;      // Left
constexpr int kRight = 29;     // Right
constexpr int kUp = 30;        // Up
constexpr int kDown = 31;      // Down
}  // namespace gamekey

class CInputServices {
 public:
  virtual CMouseStatus* GetMouseStatus() = 0;
  virtual CInputStatus* GetInputStatus() = 0;
  // 1 when the key was pressed this frame. The codes of gamekey also
  // accept their keys; every code is also tested as a virtual-key code of
  // its own.
  virtual int CheckKeyTrig(int code) = 0;
  // 1 while a stalled frame keeps the back log from opening.
  virtual int IsBackLogDisabled() const = 0;

 protected:
  ~CInputServices() = default;
};
