// The engine's stderr lines while a check reads the game's files, taken
// instead of printed: the check says what they say in its own findings.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace gamecheck {

class ErrorLines {
 public:
  ErrorLines() : headless_(dynamic_cast<platform::HeadlessBackend*>(&platform::Host())) {
    if (!headless_) return;
    headless_->SetErrorEcho(false);
    headless_->ClearErrorLines();
  }
  ~ErrorLines() {
    if (headless_) headless_->SetErrorEcho(true);
  }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;
  // The lines since the last call.
  std::vector<std::string> Take() {
    if (!headless_) return {};
    std::vector<std::string> lines = headless_->ErrorLines();
    headless_->ClearErrorLines();
    return lines;
  }

 private:
  platform::HeadlessBackend* headless_;
};

}  // namespace gamecheck
