// The authors' command reference, made from the command table
// (script/commandtable.h): one Markdown table row a command, its name, the
// arguments as they are written and what it does. docs/authoring.md holds
// this text; `zor-asm --commands` prints it.
#pragma once

#include <string>

namespace zasm {

std::string CommandReference();

}  // namespace zasm
