#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gw::fuzz {

// What a target raises when a reader broke its promise for an input: a wrong result,
// an error it does not document, a result out of proportion to the input.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One reader of outside input, with what it must hold for every input.
struct Target {
    std::string Name;
    std::size_t MaxInputSize = 0;
    std::vector<std::string> Words;               // tokens of the input's format, for the mutator
    std::function<void(const std::string&)> Run;  // raises Failure
};

// Every target; those that read files keep them in `workFolder`.
std::vector<Target> MakeTargets(const std::string& workFolder);

// The targets of the server list and joining (ServerTargets.cpp), among MakeTargets'.
std::vector<Target> MakeServerTargets();

// The targets of who is on a server (PlayersTargets.cpp), among MakeTargets'.
std::vector<Target> MakePlayersTargets();

}  // namespace gw::fuzz
