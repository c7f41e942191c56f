#pragma once
// The game's one kind of failure: a file that cannot be read or written, or a value in it that
// is not what the format says. It ends the operation in progress; start-up reports it and stops.
#include <stdexcept>
#include <string>

namespace orbane {

class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orbane
