// Where the game finds a voice, for the checks of the scripts and of the
// data lists that name voices: the pack named by the voice's first two
// letters (cdvaw/XY.vpk, through the sound loader's own index reader),
// then the file cdvaw/XY/NAME.vaw.
#pragma once

#include <string>

#include "platform/files.h"
#include "sound/wavebuffer.h"
#include "tools/check/finding.h"

namespace gamecheck {

inline bool VoiceInPack(const std::string& name) {
  if (!platform::FileExists(CWaveBuffer::VoicePackPath(name.c_str()))) return false;
  int length = 0;
  const std::string prefix = CWaveBuffer::VoicePrefix(name.c_str());
  return CWaveBuffer::FindPackEntry(CWaveBuffer::FindPackIndex(prefix.c_str()), name.c_str(), &length) >= 0;
}

// "" when the game finds the voice; else where it looked ("looked in
// cdvaw/mi.vpk and for cdvaw/mi/mina09.vaw").
inline std::string VoiceNotFound(const std::string& name) {
  const std::string file = CWaveBuffer::VoiceFilePath(name.c_str());
  if (VoiceInPack(name) || (platform::FileExists(file) && !platform::IsDirectory(file))) return "";
  return "looked in " + Shown(CWaveBuffer::VoicePackPath(name.c_str())) + " and for " + Shown(file);
}

}  // namespace gamecheck
