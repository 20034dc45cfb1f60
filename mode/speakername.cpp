/*
 * Keeps the speaker name's colour table, its place and spacing, and a drawn flag, and draws the
 * name either as a picture cell or as coloured text. ApplyType must run before Print, because
 * Print takes the place and spacing it copies. When the table is loaded, the name's entry in it
 * picks both the picture cell and the text colour.
 */
#include "mode/speakername.h"

#include <algorithm>

#include "graphics/picture.h"
#include "message/cutin.h"
#include "message/rendersettings.h"
#include "message/textprint.h"

namespace {

constexpr uint32_t kPlainColour = 0xFFFFFF;

}  // namespace

CSpeakerName::CSpeakerName() = default;
CSpeakerName::~CSpeakerName() = default;

void CSpeakerName::LoadColours(const char* file) {
  colours_ = std::make_unique<CNameColorList>();
  colours_->Load(file);
}

void CSpeakerName::Release() { colours_.reset(); }

int CSpeakerName::Find(const char* name) const { return colours_ ? colours_->Find(name) : -1; }

uint32_t CSpeakerName::Colour(const char* name) const {
  return colours_ ? colours_->GetColorByName(name) : kPlainColour;
}

void CSpeakerName::ApplyType(const printmessage::Settings& s, int t) {
  x_ = s.nameXs[t];
  y_ = s.nameYs[t];
  space_ = s.nameSpaces[t];
}

void CSpeakerName::Print(const printmessage::Settings& s, CTextPrint* text, const char* name) {
  int x = x_;
  const int y = y_;
  if (s.nameCenterFlag) {
    // Centring pads by the characters the name lacks. With nameLengthMax 8, a name of length 5,
    // font size 24, single-byte code and space 1, the cell is 12, so x moves by 3 * 13 / 2 = 19.
    const int pad = std::max(0, s.nameLengthMax - CTextPrint::GetTextLength(name));
    const int cell = GetRenderSettings().codeByte == 1 ? s.nameFontSize / 2 : s.nameFontSize;
    x += static_cast<int>(static_cast<int64_t>(pad) * (cell + space_) / 2);
  }
  const int entry = colours_ ? colours_->Find(name) : -1;
  if (s.namePicFlag && picture_ && entry >= 0) {
    // At least one cell per row, so the division and remainder by columns are defined.
    const int columns = std::max(1, picture_->GetWidth() / s.namePicSizeX);
    // The picture is placed at the type's base place plus the deltas, so centring does not move
    // it.
    picture_->Blt(x_ + s.namePicDeltaX, y_ + s.namePicDeltaY, entry % columns * s.namePicSizeX,
                  entry / columns * s.namePicSizeY, s.namePicSizeX, s.namePicSizeY, 1);
  } else if (text) {
    uint32_t colour = static_cast<uint32_t>(s.nameColorR & 0xFF) << 16 |
                      static_cast<uint32_t>(s.nameColorG & 0xFF) << 8 | (s.nameColorB & 0xFF);
    // With a table, the table's colour for entry replaces the settings' colour, even when entry is
    // -1.
    if (colours_) colour = colours_->GetColor(entry);
    text->Print(x, y, name, s.nameFontSize, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF, space_,
                s.nameFontSize, s.nameShadeColor, 1);
  }
  drawn_ = 1;
}
