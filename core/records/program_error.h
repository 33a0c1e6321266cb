// The error that file and media operations raise towards the viewer. The message is UTF-8 text
// meant for the error box, e.g. "KUGIDAMA.INI に書き込めません".
#pragma once

#include <stdexcept>

namespace kugidama {

class ProgramError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kugidama
