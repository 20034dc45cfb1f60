// A random settings list (the input up to its last '|'), then a button
// group, a multi-state button and a radio group inheriting from the group's
// first setup, driven by the bytes after it as clicks, wheel turns, keys and
// positions, and drawn on a small screen. Every code must be -1 or one of
// the button kinds with a number inside its container.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/widget/widget_fuzz.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/files.h"
#include "setup/namelist.h"
#include "widget/buttonappear.h"
#include "widget/buttoncode.h"
#include "widget/buttongroup.h"
#include "widget/commonbutton.h"
#include "widget/commonbuttonsetup.h"
#include "widget/multistatebutton.h"
#include "widget/radiobuttongroup.h"

namespace {

using widgetfuzz::CheckCode;
using widgetfuzz::MakePicture;
using Reader = fuzzsupport::Reader;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::EnterGameFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The list is everything before the last '|' and the reader gets what follows it. For "a b|xy"
  // the list is "a b" and the reader gets "xy". Without any '|', the whole input serves as both.
  size_t split = size;
  while (split > 0 && data[split - 1] != '|') --split;
  const size_t listSize = split > 0 ? split - 1 : size;
  if (!platform::WriteWholeFile("buttons.xtx", data, listSize)) return 0;
  CNameList list;
  // An input that does not load as a list builds no widgets.
  if (!list.Load("buttons.xtx", false, true)) return 0;
  Reader in(data + split, size - split);

  CScreenBuffer screen(64, 48, 0);
  auto picture = MakePicture(40, 30);
  auto back = MakePicture(64, 48);

  // One reader byte gives -1..10 as the group's second argument; another picks "b" or null.
  CCommonButtonGroup group(&list, in.Byte() % 12 - 1, back.get(), in.Byte() % 2 ? "b" : nullptr);
  CCommonMultiStateButton multi(&list, nullptr, "m", in.Byte() % 5);
  // The radio group takes the group's first setup, so the group has to be built first.
  CCommonRadioButtonGroup radio(&list, "r", nullptr, in.Byte() % 6, group.GetSetup(0));
  // Pictures are attached before Init and before any drawing.
  for (int i = 0; i < group.GetCount(); ++i) group.SetPicture(i, picture.get());
  multi.SetPicture(picture.get(), -1);
  radio.SetPicture(picture.get(), -1, -1);
  group.Init();
  multi.Init();
  radio.SetSelect(in.Byte() % 7 - 1);

  CMouseStatus mouse;
  CMyKeyStatus keys;
  CInputStatus input;
  input.SetMouseStatus(&mouse);
  input.SetKeyStatus(&keys);
  // At most 200 frames, ending early once the reader runs out.
  for (int frame = 0; frame < 200 && in.More(); ++frame) {
    // The buttons byte: bit 0 presses the left button, bit 1 the right, bit 2 releases the left;
    // bits 3 and up give the wheel. With 0x18, (0x18 >> 3) % 3 − 1 = −1.
    mouse.SetPos(in.Signed(), in.Signed());
    const int buttons = in.Byte();
    if (buttons & 1) mouse.SetButton(0, 1);
    if (buttons & 2) mouse.SetButton(1, 1);
    if (buttons & 4) mouse.SetButton(0, 0);
    mouse.SetWheel((buttons >> 3) % 3 - 1);
    if (buttons & 0x20) keys.SetKey(in.Byte(), 1);
    // With both top bits set, the widgets get null input, so they calculate with no input at all.
    const bool idle = (buttons & 0xC0) == 0xC0;
    const CInputStatus* given = idle ? nullptr : &input;

    CheckCode(group.Calcu(given), group.GetCount());
    CheckCode(multi.Calcu(given), multi.GetStateCount());
    CheckCode(radio.Calcu(given), radio.GetCount());

    // Values 0..5 pick an action and 6..7 do nothing. Each action draws its arguments from further
    // bytes.
    switch (in.Byte() % 8) {
      case 0: group.Init(); break;
      case 1: multi.SetState(in.Byte() % 6 - 1); multi.Init(); break;
      case 2: radio.SetSelect(in.Byte() % 7 - 1); break;
      case 3: group.SetEnable(in.Byte() % 4 - 1, in.Byte() % 2); break;
      case 4: multi.SetEnable(in.Byte() % 2); break;
      case 5: {
        // An index past the group's buttons gives no button, so the appear effects are drawn only
        // on one that exists, with p = 2 × a signed value.
        if (CCommonButton* b = group.GetButton(in.Byte() % 12)) {
          const int p = in.Signed() * 2;
          buttonappear::PrintZoom(*b, p, p + 10, in.Signed(), in.Signed(), p);
          buttonappear::PrintShift(*b, in.Signed(), in.Signed(), p);
          buttonappear::PrintSlideFromRight(*b, p);
          buttonappear::PrintSlideFromLeft(*b, p);
          buttonappear::PrintSlideFromTop(*b, p);
          buttonappear::PrintSlideFromBottom(*b, p);
          buttonappear::PrintOpenFromCentreX(*b, p);
          buttonappear::PrintOpenFromCentreY(*b, p);
        }
        break;
      }
      default: break;
    }
    group.Print();
    multi.Print();
    radio.Print();
    // Dirty rectangles are dropped every frame so they do not build up over 200 frames.
    CScreenBuffer::ClearDirtyRects();
    // The mouse steps and the keys clear after drawing, so a key set in one frame is not carried
    // into the next.
    mouse.Calcu();
    keys.Clear();
  }
  // Each widget is released once, after the last frame.
  group.Release();
  multi.Release();
  radio.Release();
  return 0;
}
