#pragma once

#include <string>
#include <utility>

// One installed mod, as its Mod.desc describes it. Never changes after construction.
class CMod {
public:
    CMod(std::string title, std::string folder, std::string description, std::string url, std::string version)
        : Title(std::move(title)),
          Folder(std::move(folder)),
          Description(std::move(description)),
          Url(std::move(url)),
          Version(std::move(version)) {}

    std::string Title;
    std::string Folder;  // the folder's name inside the mods folder, as listed
    std::string Description;
    std::string Url;
    std::string Version;
};

// The catalogue of mods found by the scan, with the list's paging and selection
// state that the main window's list, description panel and buttons share.
class CModManager {
public:
    static constexpr int MaxMods = 256;

    CModManager() = default;
    CModManager(const CModManager&) = delete;
    CModManager& operator=(const CModManager&) = delete;
    // The records live as long as the process; the catalogue does not free them.
    ~CModManager() = default;

    // Appends a record, which the catalogue then owns. A full catalogue ignores
    // further mods (and frees the record), so nothing is written past Mods.
    void AddMod(CMod* mod);

    // The selected mod; null when none is selected.
    [[nodiscard]] const CMod* SelectedMod() const {
        return Selected >= 0 && Selected < Count ? Mods[Selected] : nullptr;
    }

    int FirstVisible = 0;  // catalogue index shown in list row 1
    int Count = 0;
    int Selected = -1;  // -1: no mod selected
    CMod* Mods[MaxMods] = {};
    int DescLine = 0;  // first wrapped description line shown in the panel
};
