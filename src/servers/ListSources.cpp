#include "servers/ListSources.h"

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "catalogue/Mod.h"

namespace gw::servers {

namespace {

// ReadServerList's Error begins so; a list with a name says its name instead.
constexpr std::string_view kUnreadStart = ListUnreadStart;

std::string NamedError(const ListSource& source, const std::string& error) {
    std::string reason = error.starts_with(kUnreadStart) ? error.substr(kUnreadStart.size()) : error;
    return source.Name + " could not be read: " + reason;
}

std::string WithoutFullStop(std::string text) {
    if (text.ends_with('.')) text.pop_back();
    return text;
}

std::shared_ptr<const ListResult> Unread(const std::string& why) {
    auto result = std::make_shared<ListResult>();
    result->Error = std::string(kUnreadStart) + why;
    return result;
}

}  // namespace

std::vector<ListSource> ListSourcesFor(const std::string& listUrl, const std::string& fh2ListUrl,
                                       const std::vector<std::string>& installedFolders) {
    std::vector<ListSource> sources{{"Battlefield 2's list", listUrl, ""}};
    if (fh2ListUrl.empty()) return sources;
    for (const std::string& folder : installedFolders) {
        if (!catalogue::SameModFolder(folder, Fh2Folder)) continue;
        sources.push_back({"Forgotten Hope 2's list", fh2ListUrl, Fh2Folder});
        break;
    }
    return sources;
}

std::vector<std::shared_ptr<const ListResult>> ReadListsTogether(
    const std::vector<ListSource>& sources,
    const std::function<std::shared_ptr<const ListResult>(const ListSource&)>& read) {
    std::vector<std::shared_ptr<const ListResult>> results(sources.size());
    auto readOne = [&](std::size_t i) {
        try {
            results[i] = read(sources[i]);
        } catch (const std::exception& e) {
            results[i] = Unread(e.what());
        } catch (...) {
            results[i] = Unread("the read failed");
        }
        if (!results[i]) results[i] = Unread("the read gave nothing");
    };
    std::vector<std::thread> others;
    std::vector<std::size_t> leftOver;
    for (std::size_t i = 1; i < sources.size(); ++i) {
        try {
            others.emplace_back(readOne, i);
        } catch (const std::system_error&) {
            leftOver.push_back(i);
        }
    }
    if (!sources.empty()) readOne(0);
    for (std::size_t i : leftOver) readOne(i);
    for (std::thread& thread : others) thread.join();
    return results;
}

std::vector<std::shared_ptr<const ListResult>> ReadListsTogether(ListCache& cache,
                                                                 const std::vector<ListSource>& sources,
                                                                 const FetchLimits& limits) {
    return ReadListsTogether(sources, [&](const ListSource& source) {
        return cache.Get(source.Url, [&] { return ReadServerList(source.Url, limits); });
    });
}

CombinedList CombineLists(const std::vector<ListSource>& sources,
                          const std::vector<std::shared_ptr<const ListResult>>& results) {
    CombinedList combined;
    std::vector<std::string> failures;
    std::size_t read = 0;
    std::size_t total = 0;
    for (std::size_t i = 0; i < sources.size() && i < results.size(); ++i)
        if (results[i] && results[i]->Error.empty()) total += results[i]->Servers.size();
    combined.Servers.reserve(total);
    ServerAddresses listed;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const ListResult* result = i < results.size() ? results[i].get() : nullptr;
        if (!result || !result->Error.empty()) {
            const std::string error = result ? result->Error : std::string(kUnreadStart) + "it was not read";
            failures.push_back(sources.size() == 1 ? error : NamedError(sources[i], error));
            continue;
        }
        if (read == 0 || result->ReadAt < combined.ReadAt) combined.ReadAt = result->ReadAt;
        ++read;
        combined.Cut = combined.Cut || result->Cut;
        for (const ListedServer& server : result->Servers)
            if (sources.size() == 1 || listed.emplace(server.Ip, server.Port).second)
                combined.Servers.push_back(server);
    }
    std::string text;
    for (std::size_t i = 0; i < failures.size(); ++i)
        text += i + 1 < failures.size() ? WithoutFullStop(failures[i]) + "; " : failures[i];
    (read == 0 ? combined.Error : combined.Unread) = std::move(text);
    return combined;
}

bool ListReadFor(const std::string& folder, const std::vector<ListSource>& sources,
                 const std::vector<std::shared_ptr<const ListResult>>& results) {
    auto readAt = [&](std::size_t i) { return i < results.size() && results[i] && results[i]->Error.empty(); };
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (!sources[i].OnlyMod.empty() && catalogue::SameModFolder(folder, sources[i].OnlyMod)) return readAt(i);
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i].OnlyMod.empty()) return readAt(i);
    return false;
}

}  // namespace gw::servers
