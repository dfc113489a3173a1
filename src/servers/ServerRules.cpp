/*
 * Turns the key and value pairs of a server's answer into typed rules, fills the gaps of one rule
 * set from another, and finds an openable web address in free text. RulesFromReply gives the kind
 * of set that MergedRules takes as its first argument, with the list's rules as the second. LinkIn
 * works apart from both, on any text. Nothing here keeps state between calls.
 */
#include "servers/ServerRules.h"

#include <string_view>

#include "launch/Homepage.h"
#include "servers/ServerText.h"

namespace gw::servers {

namespace {

std::optional<bool> Switch(const std::string& value) {
    if (value == "1") return true;
    if (value == "0") return false;
    return std::nullopt;
}

// The cast matters where char is signed: bytes of UTF-8 letters would be negative there and count
// as blanks, cutting words apart.
bool EndsWord(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>'; }

bool Around(char c) {
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == '.' || c == ',' || c == ';' ||
           c == ':' || c == '!' || c == '?';
}

}  // namespace

ServerRules RulesFromReply(const std::vector<std::pair<std::string, std::string>>& keys) {
    ServerRules rules;
    // A key given twice keeps its first value, as the reply's other keys do.
    auto first = [](auto& field, auto value) {
        // An unreadable value leaves the field empty, so "x" followed by "1" for the same key
        // still gives true.
        if (!field) field = value;
    };
    auto firstText = [](std::string& field, const std::string& value) {
        if (field.empty()) field = CleanServerText(value);
    };
    for (const auto& [key, value] : keys) {
        if (key == "bf2_ranked")
            first(rules.Ranked, Switch(value));
        else if (key == "bf2_anticheat")
            first(rules.AntiCheat, Switch(value));
        else if (key == "bf2_friendlyfire")
            first(rules.FriendlyFire, Switch(value));
        else if (key == "bf2_autobalanced")
            first(rules.Autobalance, Switch(value));
        else if (key == "bf2_voip")
            first(rules.Voip, Switch(value));
        else if (key == "bf2_autorec")
            first(rules.BattleRecorder, Switch(value));
        else if (key == "bf2_tkmode")
            firstText(rules.TeamKillMode, value);
        else if (key == "bf2_sponsortext")
            firstText(rules.SponsorText, value);
        else if (key == "bf2_d_idx")
            firstText(rules.DemoIndex, value);
    }
    return rules;
}

ServerRules MergedRules(const ServerRules& answer, const ServerRules& listed) {
    // Tests whether the answer has a value, not what it is: an answered false wins over a listed
    // true.
    auto flag = [](const std::optional<bool>& a, const std::optional<bool>& b) { return a ? a : b; };
    auto text = [](const std::string& a, const std::string& b) { return a.empty() ? b : a; };
    // The initializers must keep the order of the struct's fields, and a field left out here would
    // come back empty.
    return {.Ranked = flag(answer.Ranked, listed.Ranked),
            .AntiCheat = flag(answer.AntiCheat, listed.AntiCheat),
            .FriendlyFire = flag(answer.FriendlyFire, listed.FriendlyFire),
            .TeamKillMode = text(answer.TeamKillMode, listed.TeamKillMode),
            .Autobalance = flag(answer.Autobalance, listed.Autobalance),
            .Voip = flag(answer.Voip, listed.Voip),
            .BattleRecorder = flag(answer.BattleRecorder, listed.BattleRecorder),
            .SponsorText = text(answer.SponsorText, listed.SponsorText),
            .DemoIndex = text(answer.DemoIndex, listed.DemoIndex)};
}

std::optional<std::string> LinkIn(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && EndsWord(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !EndsWord(text[end])) ++end;
        // Trimming only narrows this view of the text, one character at a time from each end:
        // "[abc]." loses the stop, then the bracket, and leaves "abc".
        std::string_view word(text.data() + at, end - at);
        while (!word.empty() && Around(word.front())) word.remove_prefix(1);
        while (!word.empty() && Around(word.back())) word.remove_suffix(1);
        if (std::optional<std::string> address = launch::HomepageAddress(std::string(word))) return address;
        at = end;
    }
    return std::nullopt;
}

}  // namespace gw::servers
