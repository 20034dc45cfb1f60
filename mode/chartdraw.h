// What the flow-chart menu's parts share to draw: their pictures by name,
// and pulses (a counter running 0 .. count - 1 read as a rise and fall,
// 0 .. half .. 0).
#pragma once

#include <algorithm>
#include <memory>

#include "graphics/picture.h"
#include "widget/floatinglayer.h"

namespace chartdraw {

// "sys\\<name>"; an empty name means no picture and loads nothing.
inline int LoadNamed(CPicture* picture, const char* name) {
  return name && *name ? floating::LoadSysPicture(picture, name) : 0;
}

// The picture `name`, null when there is none or it failed to load.
inline std::unique_ptr<CPicture> LoadPicture(const char* name) {
  auto picture = std::make_unique<CPicture>();
  if (!LoadNamed(picture.get(), name)) picture.reset();
  return picture;
}

// Half the period, at least 1.
inline int HalfPeriod(int count) { return count / 2 > 0 ? count / 2 : 1; }

// Counter t of a period of `count` folded: 0 .. half .. 0.
inline int Fold(int t, int count) {
  const int half = HalfPeriod(count);
  return t > half ? std::max(0, count - t) : t;
}

}  // namespace chartdraw
