// CCommonConfig: the samples the bars play ("extSeFlag", the files of
// "mok\\configSe.xtx").
#include <string>

#include "services/soundservices.h"
#include "services/variableservices.h"
#include "mode/config.h"
#include "platform/system.h"
#include "setup/namelist.h"

namespace {

using config::Key;

// Per-kind sample defaults.
constexpr int kIsVoice[config::kBarKinds] = {1, 0, 0, 0, 0, 0, 0, 1};
// The full value SampleEntry divides by: 4 for the two speed bars (message and auto), 100 for the
// others. The speed bars also default to voice samples.
constexpr int kFull[config::kBarKinds] = {4, 100, 100, 100, 100, 100, 100, 4};

}  // namespace

// For kind 0 the older key "messageIsVoice" is read before "messageSpeedIsVoice", so the second
// wins when both are set.
void CCommonConfig::LoadSamples() {
  GetSetupInt(&samples_.extSe, "extSeFlag");
  GetSetupInt(&samples_.sameBuffer, "voiceSameBufferFlag");
  for (int k = 0; k < config::kBarKinds; ++k) {
    const char* name = config::kBarNames[k];
    Sample& sample = samples_.rows[k];
    sample.range = config::ReadSampleRange(*this, k);
    sample.isVoice = kIsVoice[k];
    sample.full = kFull[k];
    if (k == 0) GetSetupInt(&sample.isVoice, "messageIsVoice");
    GetSetupInt(&sample.isVoice, Key("%sIsVoice", name).c_str());
    GetSetupInt(&sample.full, Key("%sVolumeMax", name).c_str());
  }
  // Without "extSeFlag" no list is loaded, GetSampleListCount stays 0 and every bar is silent.
  if (!samples_.extSe) return;
  samples_.list = std::make_unique<CNameList>();
  // A list emptied or cut short leaves bars silent: told once, here.
  if (!samples_.list->Load("mok\\configSe.xtx", false, false)) return;
  for (int k = 0; k < config::kBarKinds; ++k) {
    const std::string problem = config::SampleRangeProblem(k, samples_.rows[k].range, GetSampleListCount());
    if (!problem.empty()) platform::ErrorOutput(("mok/configSe.xtx: " + problem).c_str());
  }
}

// The list holds name pairs and only the first name of each pair is played: 21 names give 10
// entries, and entry e is name 2e.
int CCommonConfig::GetSampleListCount() const { return samples_.list ? samples_.list->GetCount() / 2 : 0; }

void CCommonConfig::PlaySampleSound(int kind, int value) {
  if (kind < 0 || kind >= config::kBarKinds || !game_) return;
  const Sample& sample = samples_.rows[kind];
  // The list's first entry is 1-based with 0 for none, so 0 becomes -1 and SampleEntry finds
  // nothing.
  const int entry = config::SampleEntry(sample.range.first - 1, sample.range.divisions, sample.full, value);
  if (entry < 0 || entry >= GetSampleListCount()) return;
  const char* file = samples_.list->GetName(2 * entry);
  if (!file) return;
  if (sample.isVoice == 1) {
    game_.sound->PlaySystemVoiceFile(file, 0, samples_.sameBuffer);
  } else {
    // Only the voice bar (kind 3) passes an offset: setting 103 minus setting 101.
    const int offset = kind == 3 ? game_.variables->GetSystemSetting(103) - game_.variables->GetSystemSetting(101) : 0;
    game_.sound->PlaySeFile(file, offset);
  }
}
