// Placeholder until the game launch, update check and homepage land.
#include "launch/Launch.h"

namespace launch {

void StartGame(const CModManager&, const std::string&) {}

void CheckForUpdate() {}

void OpenModHomepage(const CModManager&) {}

}  // namespace launch
