/*
 * Moves single JSON fields, already parsed into a ListValue, into the drafts of a server, a player
 * and a team. Each draft has a pair of functions: Take stores a value under its key after checking
 * type and range, and Forget puts that key's field back to empty. Several Take branches leave the
 * field alone when the value has the wrong type, so a key that comes twice needs Forget before the
 * second Take, or the first value would survive. Unknown keys change nothing, and a bad value
 * costs only its own field.
 */
#include "servers/list/ListFields.h"

#include "servers/Address.h"
#include "servers/ServerText.h"
#include "servers/list/ListPage.h"

namespace gw::servers {

namespace {

// The number within `min` and `max`, or nothing; it is never clamped. Sign and magnitude come
// apart, so each bound is compared as unsigned before any cast to signed.
std::optional<long long> Within(const WholeNumber& number, long long min, long long max) {
    if (number.Negative) {
        // Magnitude of a negative int64 fits in uint64.
        if (min >= 0 || number.Magnitude > static_cast<std::uint64_t>(-(min + 1)) + 1) return std::nullopt;
        // Subtracting one before the cast and again after it reaches the lowest long long without
        // overflow. With min -5 the bound above is 4 + 1 = 5, and magnitude 5 gives -4 - 1 = -5.
        return -static_cast<long long>(number.Magnitude - 1) - 1;
    }
    if (max < 0 || number.Magnitude > static_cast<std::uint64_t>(max)) return std::nullopt;
    const auto value = static_cast<long long>(number.Magnitude);
    // The upper bound is settled by now; this catches a value below a positive minimum, such as
    // port 0 where min is 1.
    return value < min ? std::nullopt : std::optional<long long>(value);
}

// The narrowing loses nothing, since the value already lies between two ints.
std::optional<int> IntWithin(const WholeNumber& number, int min, int max) {
    std::optional<long long> value = Within(number, min, max);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// The kind is tested before value.Text is followed. A value of another kind gives an empty text,
// so fields set through here are overwritten even then.
std::string Text(const ListValue& value) {
    return value.Kind == ListValue::Type::Text ? ServerTextFromUtf8(*value.Text) : std::string();
}
std::optional<int> Count(const ListValue& value, int min, int max) {
    return value.Kind == ListValue::Type::Whole ? IntWithin(value.Number, min, max) : std::nullopt;
}

// The server's rules: a switch is true or false (or 1 and 0), the texts are texts.
std::optional<bool>* RuleSwitch(ServerDraft& draft, const std::string& key) {
    // The pointer leads into the draft itself, so that storing and forgetting share one table of
    // keys; null means the key is no switch. Keys are compared with their letter case.
    ServerRules& r = draft.Server.Rules;
    if (key == "ranked") return &r.Ranked;
    if (key == "anticheat") return &r.AntiCheat;
    if (key == "friendlyfire") return &r.FriendlyFire;
    if (key == "autobalance") return &r.Autobalance;
    if (key == "voip") return &r.Voip;
    if (key == "battlerecorder") return &r.BattleRecorder;
    return nullptr;
}
std::string* RuleText(ServerDraft& draft, const std::string& key) {
    ServerRules& r = draft.Server.Rules;
    if (key == "tkmode") return &r.TeamKillMode;
    if (key == "sponsorText") return &r.SponsorText;
    if (key == "demoIndex") return &r.DemoIndex;
    return nullptr;
}
// No key is both a switch and a text, so at most one of these two lines acts.
void ForgetRule(ServerDraft& draft, const std::string& key) {
    if (std::optional<bool>* rule = RuleSwitch(draft, key)) rule->reset();
    if (std::string* rule = RuleText(draft, key)) rule->clear();
}
void RuleField(ServerDraft& draft, const std::string& key, const ListValue& value) {
    if (std::optional<bool>* rule = RuleSwitch(draft, key)) {
        if (value.Kind == ListValue::Type::Bool) *rule = value.Flag;
        // 1 sets the switch and 0 clears it; any other number, such as 2, leaves the rule as it
        // was.
        if (value.Kind == ListValue::Type::Whole && !value.Number.Negative && value.Number.Magnitude <= 1)
            *rule = value.Number.Magnitude == 1;
    } else if (std::string* rule = RuleText(draft, key)) {
        *rule = Text(value);
    }
}

}  // namespace

// Has to know each key that can fill the draft, including "players" and "teams", which
// TakeServerField does not store. A new field needs a branch here too, or its old value stays
// after a repeated key.
void ForgetServerField(ServerDraft& draft, const std::string& key) {
    ListedServer& s = draft.Server;
    if (key == "ip") {
        // The flag and the text change together, here and in TakeServerField, so IpValid never
        // stands beside an emptied address.
        draft.IpValid = false;
        s.Ip.clear();
    } else if (key == "port") {
        draft.Port.reset();
    } else if (key == "queryPort") {
        s.QueryPort = 0;
    } else if (key == "name") {
        s.Name.clear();
    } else if (key == "numPlayers") {
        s.Players.reset();
    } else if (key == "maxPlayers") {
        s.MaxPlayers.reset();
    } else if (key == "mapName") {
        s.MapName.clear();
    } else if (key == "mapSize") {
        s.MapSize.reset();
    } else if (key == "gameVersion") {
        s.GameVersion.clear();
    } else if (key == "gameType") {
        s.GameType.clear();
    } else if (key == "gameVariant") {
        s.GameVariant.clear();
    } else if (key == "password") {
        s.Password = false;
    } else if (key == "players") {
        s.Roster.Players.clear();
        // The labels gathered from the players go with the roster they came from.
        draft.TeamLabels.clear();
    } else if (key == "teams") {
        s.Roster.Teams.clear();
    } else {
        ForgetRule(draft, key);
    }
}

// Texts and counts of the wrong type become empty, while "ip", "port" and "queryPort" keep what
// they had unless the value has the right type.
void TakeServerField(ServerDraft& draft, const std::string& key, const ListValue& value) {
    ListedServer& s = draft.Server;
    if (key == "ip") {
        if (value.Kind == ListValue::Type::Text && IsDottedIpv4(*value.Text)) {
            s.Ip = *value.Text;
            draft.IpValid = true;
        }
    } else if (key == "port") {
        // A whole number out of range empties the port: 70000 gives none, not a truncated 4464.
        if (value.Kind == ListValue::Type::Whole) draft.Port = Within(value.Number, 1, 65535);
    } else if (key == "queryPort") {
        // A query port that is no port leaves the server unasked rather than asking
        // 29900: several servers often share an address, each with its own query
        // port, and the answer of another would show a wrong name, map and mod.
        if (value.Kind == ListValue::Type::Whole)
            s.QueryPort = static_cast<unsigned short>(Within(value.Number, 1, 65535).value_or(0));
    } else if (key == "name") {
        s.Name = Text(value);
    } else if (key == "numPlayers") {
        // A count out of range is left unknown, which stays distinct from a server that reports 0
        // players.
        s.Players = Count(value, 0, MaxPlayerCount);
    } else if (key == "maxPlayers") {
        s.MaxPlayers = Count(value, 0, MaxPlayerCount);
    } else if (key == "mapName") {
        s.MapName = Text(value);
    } else if (key == "mapSize") {
        s.MapSize = Count(value, 0, MaxMapSize);
    } else if (key == "gameVersion") {
        s.GameVersion = Text(value);
    } else if (key == "gameType") {
        s.GameType = Text(value);
    } else if (key == "gameVariant") {
        s.GameVariant = Text(value);
    } else if (key == "password") {
        // Only a JSON true counts here; the number 1, which the rule switches accept, gives false.
        s.Password = value.Kind == ListValue::Type::Bool && value.Flag;
    } else {
        RuleField(draft, key, value);
    }
}

void ForgetPlayerField(PlayerDraft& draft, const std::string& key) {
    Player& p = draft.Player;
    if (key == "name")
        p.Name.clear();
    else if (key == "score")
        p.Score.reset();
    else if (key == "kills")
        p.Kills.reset();
    else if (key == "deaths")
        p.Deaths.reset();
    else if (key == "ping")
        p.Ping.reset();
    else if (key == "team")
        p.Team.reset();
    else if (key == "teamLabel")
        draft.TeamLabel.clear();
    else if (key == "aiBot")
        p.Bot = false;
}

// Numbers that do not fit become unknown and never reject the player. Names and labels of another
// type than text leave the field unchanged.
void TakePlayerField(PlayerDraft& draft, const std::string& key, const ListValue& value) {
    Player& p = draft.Player;
    if (key == "name") {
        // Player names stay in UTF-8, unlike the server's own texts, which Text converts to the
        // ANSI code page; the two must not be mixed when shown or compared.
        if (value.Kind == ListValue::Type::Text) p.Name = CleanPlayerName(*value.Text, MaxPlayerName);
    } else if (key == "score") {
        // The one count here that may be negative, with the same bound on both sides of zero.
        p.Score = Count(value, -MaxPlayerScore, MaxPlayerScore);
    } else if (key == "kills") {
        p.Kills = Count(value, 0, MaxPlayerKills);
    } else if (key == "deaths") {
        p.Deaths = Count(value, 0, MaxPlayerKills);
    } else if (key == "ping") {
        p.Ping = Count(value, 0, MaxPlayerPing);
    } else if (key == "team") {
        p.Team = Count(value, 0, MaxTeamIndex);
    } else if (key == "teamLabel") {
        // Kept in the draft rather than in the Player, so whoever completes the player has to pick
        // it up from there.
        if (value.Kind == ListValue::Type::Text) draft.TeamLabel = CleanPlayerName(*value.Text, MaxPlayerName);
    } else if (key == "aiBot") {
        p.Bot = value.Kind == ListValue::Type::Bool && value.Flag;
    }
}

void ForgetTeamField(TeamDraft& draft, const std::string& key) {
    if (key == "index")
        draft.Index.reset();
    else if (key == "label")
        draft.Team.Label.clear();
    else if (key == "tickets")
        draft.Team.Tickets.reset();
}

// The index is held to the same MaxTeamIndex as a player's "team", so the two can be matched. It
// stays in the draft, apart from the label and tickets stored in the Team.
void TakeTeamField(TeamDraft& draft, const std::string& key, const ListValue& value) {
    if (key == "index") {
        draft.Index = Count(value, 0, MaxTeamIndex);
    } else if (key == "label") {
        if (value.Kind == ListValue::Type::Text) draft.Team.Label = CleanPlayerName(*value.Text, MaxPlayerName);
    } else if (key == "tickets") {
        draft.Team.Tickets = Count(value, 0, MaxTeamTickets);
    }
}

}  // namespace gw::servers
