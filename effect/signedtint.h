// The signed colour an effect adds to its picture, going from a start
// colour to an end colour along the progress curve, each part held to
// -255..255. The two colours are six values in a row, the end red, green
// and blue, then the start red, green and blue; an effect names them with
// `using enum signedtint::Colours<first>::Names`. An effect that offers
// the tint as an option has nine values in a row: its switch (kTinted, its
// own name), the colours, the curve code and its ramp
// (`using enum signedtint::Values<kTinted>::Names` names the last two);
// Defaults(kTinted) gives their start-table rows (all 0, green and blue
// the red before them, each start colour its end colour).
#pragma once

#include <algorithm>
#include <array>

#include "effect/calcucurve.h"
#include "effect/effectchannel.h"
#include "effect/effectstart.h"

namespace signedtint {

template <int First>
struct Colours {
  enum Names : int {
    kEndRed = First,
    kEndGreen,
    kEndBlue,
    kStartRed,
    kStartGreen,
    kStartBlue,
    kAfterColours  // the first value after the colours
  };
};

// The tint's curve and ramp after its switch at `Switch` and its colours.
template <int Switch>
struct Values {
  enum Names : int {
    kTintCurve = Colours<Switch + 1>::kAfterColours,
    kTintRamp,
    kAfterTint  // the first value after the tint's
  };
};

constexpr int kCount = 9;

consteval std::array<effectstart::ParamDefault, kCount> Defaults(int first) {
  using effectstart::kColourShift;
  using effectstart::Same;
  using effectstart::Value;
  using C = Colours<1>;
  using V = Values<0>;
  return {Value(first, 0, "tinted: 1 adds the signed colour below to the picture"),
          Value(first + C::kEndRed, 0, "end red: added to the picture's red at the end", kColourShift),
          Same(first + C::kEndGreen, first + C::kEndRed, "end green", kColourShift),
          Same(first + C::kEndBlue, first + C::kEndGreen, "end blue", kColourShift),
          Same(first + C::kStartRed, first + C::kEndRed, "start red: added at the start", kColourShift),
          Same(first + C::kStartGreen, first + C::kEndGreen, "start green", kColourShift),
          Same(first + C::kStartBlue, first + C::kEndBlue, "start blue", kColourShift),
          Value(first + V::kTintCurve, 0, "tint curve: the colour's progress curve"),
          Value(first + V::kTintRamp, 0, "tint ramp: its ramp")};
}

// The colour of the record's frame from the start parts at values
// startRed.. (red, green, blue) to the end parts at endRed.., along the
// curve `code` with its `ramp` (value numbers too). The parts are worked
// out red, green, blue, in that order (a curve with jitter draws for each).
struct Colour {
  int red = 0, green = 0, blue = 0;
};
inline Colour At(const EffectChannel& record, int startRed, int endRed, int ramp, int code) {
  auto part = [&](int i) {
    return std::clamp(CalcuCurve(record.Counter(), record.Duration(), record.Param(startRed + i),
                                 record.Param(endRed + i), record.Param(ramp), record.Param(code)),
                      -255, 255);
  };
  Colour c;
  c.red = part(0);
  c.green = part(1);
  c.blue = part(2);
  return c;
}

// The colour of an effect's nine tint values from its switch at `first`
// (the switch not read).
inline Colour At(const EffectChannel& record, int first) {
  using C = Colours<1>;
  using V = Values<0>;
  return At(record, first + C::kStartRed, first + C::kEndRed, first + V::kTintRamp,
            first + V::kTintCurve);
}

}  // namespace signedtint
