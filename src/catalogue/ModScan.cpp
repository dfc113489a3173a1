// Placeholder until the registry lookup and the scan land: finds no game.
#include "catalogue/ModScan.h"

GameInstall FindGame() { return {}; }

void ScanMods(CModManager&, const std::string&, const std::string&) {}

void ReadModDesc(CModManager&, const std::string&, const std::string&, const std::string&) {}
