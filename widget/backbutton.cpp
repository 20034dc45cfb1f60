#include "widget/backbutton.h"

#include <cstdio>

#include "graphics/picture.h"

int ReloadButtonPicture(CCommonButton* button, const char* fallbackName) {
  if (!button || !button->GetPicture()) return 0;
  const char* name = button->GetFileName();
  if (!name || !*name) name = fallbackName;
  if (!name || !*name) return 0;
  char path[300];
  std::snprintf(path, sizeof path, "sys\\%.*s", 250, name);
  // A failed load leaves the picture empty: it would still hold whatever
  // was loaded into it before, and the button would show a piece of that.
  CPicture* picture = button->GetPicture();
  if (picture->LoadDWQ(path)) return 1;
  picture->Empty();
  return 0;
}
