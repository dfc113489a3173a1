// Test tool: asks one server for its players the way the launcher does (the split
// query, with its one deadline) and prints what arrived in time.
//   playersprobe IP QUERYPORT
// prints "none" when nothing arrived, else
//   reply incomplete=0|1 name=<hostname> players=<numplayers or ->
//   player <name>\t<score>\t<kills>\t<deaths>\t<ping>\t<team>\t<bot>   (a missing number as -)
//   team <index>\t<label>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "servers/query/PlayersQuery.h"
#include "system/Error.h"

namespace {

std::string Text(const std::optional<int>& number) { return number ? std::to_string(*number) : "-"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: playersprobe IP QUERYPORT\n");
        return 2;
    }
    try {
        const auto port = static_cast<unsigned short>(std::atoi(argv[2]));
        std::optional<gw::servers::PlayersReply> reply = gw::servers::AskServerForPlayers({argv[1], port});
        if (!reply) {
            std::printf("none\n");
            return 0;
        }
        std::printf("reply incomplete=%d name=%s players=%s\n", reply->Players.Incomplete ? 1 : 0,
                    reply->Status.Name.c_str(), Text(reply->Status.Players).c_str());
        for (const gw::servers::Player& p : reply->Players.Players)
            std::printf("player %s\t%s\t%s\t%s\t%s\t%s\t%d\n", p.Name.c_str(), Text(p.Score).c_str(),
                        Text(p.Kills).c_str(), Text(p.Deaths).c_str(), Text(p.Ping).c_str(), Text(p.Team).c_str(),
                        p.Bot ? 1 : 0);
        for (const gw::servers::Team& t : reply->Players.Teams) std::printf("team %d\t%s\n", t.Index, t.Label.c_str());
    } catch (const gw::Error& e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
