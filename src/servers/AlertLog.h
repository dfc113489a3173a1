#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "servers/AlertCompare.h"

namespace gw::servers {

// The alerts of the reads so far: the last ones for the "Recent alerts" menu, and those
// held while the game runs, for no alert may cover the game.
class AlertLog {
public:
    static constexpr std::size_t RecentCount = 10;    // "Recent alerts" lists these
    static constexpr std::size_t ShownAfterGame = 3;  // of those held, shown once the game ends

    // Takes a read's alerts (each with its At) and gives those to show now, in the
    // order they came: none while the game runs (they are held); once it runs no more,
    // the newest ShownAfterGame of those held and these together; else these.
    std::vector<Alert> Take(std::vector<Alert> alerts, bool gameRunning);

    // The last RecentCount alerts, newest first, those held among them.
    [[nodiscard]] const std::deque<Alert>& Recent() const noexcept { return recent_; }
    // How many are held until the game ends.
    [[nodiscard]] std::size_t Held() const noexcept { return held_.size(); }

private:
    std::deque<Alert> recent_;
    std::vector<Alert> held_;  // oldest first
};

}  // namespace gw::servers
