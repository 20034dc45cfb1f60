// The record of which keys of the settings lists the game asked for
// (CNameList keeps it as it loads and searches them): the keys of one list
// that nothing asked for, for the lint, which makes a screen over its list
// and names the keys the screen does not read.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace setup {

// The keys of the settings list loaded from `path` ("init\\Config.xtx")
// that nothing asked for since the record began
// (CNameList::ForgetSettingsKeys), with their lines.
std::vector<std::pair<std::string, int>> UnaskedSettingsKeys(const std::string& path);
// The keys asked of that list that it lacks, recorded while
// CNameList::RecordMissingKeys is on, each once as first asked.
std::vector<std::string> AskedMissingSettingsKeys(const std::string& path);

}  // namespace setup
