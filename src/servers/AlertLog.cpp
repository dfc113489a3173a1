/*
 * Files each read's alerts into a bounded history and sets them aside while the game runs, until
 * the first call that finds it over.
 */
#include "servers/AlertLog.h"

#include <iterator>
#include <utility>

namespace gw::servers {

std::vector<Alert> AlertLog::Take(std::vector<Alert> alerts, bool gameRunning) {
    for (const Alert& alert : alerts) {
        recent_.push_front(alert);
        if (recent_.size() > RecentCount) recent_.pop_back();
    }
    if (gameRunning) {
        // Only the newest can be shown later: the others need not be kept.
        for (Alert& alert : alerts) held_.push_back(std::move(alert));
        if (held_.size() > ShownAfterGame) held_.erase(held_.begin(), held_.end() - ShownAfterGame);
        return {};
    }
    if (held_.empty()) return alerts;
    for (Alert& alert : alerts) held_.push_back(std::move(alert));
    // With 2 held and 2 new, held_ has 4 and first is 1, so the oldest is dropped. The clear below
    // keeps the next call from showing them again.
    const std::size_t first = held_.size() > ShownAfterGame ? held_.size() - ShownAfterGame : 0;
    std::vector<Alert> shown(std::make_move_iterator(held_.begin() + first), std::make_move_iterator(held_.end()));
    held_.clear();
    return shown;
}

}  // namespace gw::servers
