#include "servers/ServerRow.h"

#include "catalogue/Mod.h"
#include "servers/Address.h"
#include "servers/Join.h"
#include "servers/list/ListFetch.h"

namespace gw::servers {

std::string ServerRow::Mod() const { return !Listed.GameVariant.empty() || !Status ? Listed.GameVariant : Status->Mod; }

std::string InstalledFolderFor(const std::string& mod, const std::vector<std::string>& installedFolders) {
    if (mod.empty()) return {};
    for (const std::string& folder : installedFolders)
        if (catalogue::SameModFolder(folder, mod)) return folder;
    return {};
}

bool AnswerSpeaksForRow(const ServerRow& row, const ServerStatus& answer) {
    const bool queryPortKnown = row.OnList || row.Listed.QueryPort != DefaultQueryPort;
    return AnswerSpeaksFor(answer, row.Listed.Port, queryPortKnown);
}

void ApplyStatus(ServerRow& row, const ServerStatus& status, const std::vector<std::string>& installedFolders) {
    // A favourite's stored usual query port may be another server's of the same host:
    // such an answer is not this server's, and the row stays as one that did not answer
    // (no name, map, players or ping of another server on it).
    if (!AnswerSpeaksForRow(row, status)) return;
    row.Status = status;
    if (row.Listed.GameVariant.empty()) row.InstalledMod = InstalledFolderFor(row.Status->Mod, installedFolders);
}

std::uint64_t ListClockMs() { return ListCache::SystemClock(); }

}  // namespace gw::servers
