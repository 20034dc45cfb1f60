// The signed colour an effect adds to its picture, going from a start
// colour to an end colour along the progress curve, each part held to
// -255..255. An effect that offers it as an option names nine values in a
// row with `using enum signedtint::Values<first>::Names`: the switch, the
// end red, green and blue, the start red, green and blue, the curve code
// and its ramp; Defaults(first) gives their start-table rows (all 0, green
// and blue the red before them, each start colour its end colour).
#pragma once

#include <algorithm>
#include <array>

#include "effect/calcucurve.h"
#include "effect/effectchannel.h"
#include "effect/effectstart.h"

namespace signedtint {

template <int First>
struct Values {
  enum Names : int {
    kTinted = First,
    kEndRed,
    kEndGreen,
    kEndBlue,
    kStartRed,
    kStartGreen,
    kStartBlue,
    kTintCurve,
    kTintRamp,
    kAfterTint  // the first value after the tint's
  };
};

constexpr int kCount = 9;

consteval std::array<effectstart::ParamDefault, kCount> Defaults(int first) {
  using effectstart::Same;
  using effectstart::Value;
  using V = Values<0>;
  return {Value(first + V::kTinted, 0),
          Value(first + V::kEndRed, 0),
          Same(first + V::kEndGreen, first + V::kEndRed),
          Same(first + V::kEndBlue, first + V::kEndGreen),
          Same(first + V::kStartRed, first + V::kEndRed),
          Same(first + V::kStartGreen, first + V::kEndGreen),
          Same(first + V::kStartBlue, first + V::kEndBlue),
          Value(first + V::kTintCurve, 0),
          Value(first + V::kTintRamp, 0)};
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

// The colour of an effect's nine tint values from `first` (the switch not
// read).
inline Colour At(const EffectChannel& record, int first) {
  using V = Values<0>;
  return At(record, first + V::kStartRed, first + V::kEndRed, first + V::kTintRamp,
            first + V::kTintCurve);
}

}  // namespace signedtint
