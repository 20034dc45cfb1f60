// A game of one-byte text ("codeByte,1" of init/game) reads its texts byte
// by byte: a two-byte character comes out as two wrong characters, or
// nothing. These checks name each one with the one-byte text to write.
#pragma once

#include <string>

#include "tools/check/finding.h"

class CSetupList;

namespace gamecheck {

// The two-byte characters of a CP932 text, each once in the order met,
// with its one-byte substitute: "\"—\" (write \"-\"), \"♪\" (no one-byte
// form)"; "" when the text has none.
std::string TwoByteCharacters(const std::string& cp932);

// The first reading ("#［N...］") or emphasis run ("#強...］") of a CP932
// text of a two-byte game that characters follow on its line before a
// "#］": the game measures a line (its page check, the choice window's
// widths, zor-check and `.wrap`) without what stands after such a run, as
// the engine's measure counts nothing from the run to the next "#］". The
// run's text as written (CP932), or "" when every run is closed so.
std::string UnclosedAnnotation(const std::string& cp932);

// The back log's own texts (mode/backlogtexts.h) in a one-byte game: each
// drawn text a list gives with two-byte characters, and each left to its
// two-byte default, is an error on init/BackLog. The scripts' pages are
// checked with the scripts (scriptcheck.h).
void CheckOneByteTexts(const CheckInput& input, Findings& findings);

// A text a screen draws from the settings key `key` of `list`, or its
// two-byte default when the key is unset, in a one-byte game: "" when the
// text is one-byte; else the finding's text. `shows` says what draws it
// ("the back log").
std::string OneByteKeyProblem(const CSetupList& list, const char* key, const char* defaultText,
                              const std::string& shows);

}  // namespace gamecheck
