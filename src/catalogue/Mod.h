#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gw::catalogue {

// One installed mod, as its Mod.desc describes it. Never changes after construction.
class Mod {
public:
    Mod(std::string title, std::string folder, std::string description, std::string url, std::string version)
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

// True when two names are the same mod folder: letter case folded one character at a
// time by the code page's table, as Windows folds a file's name, so "FH2" is "fh2" but
// "strasse" is not "straße" (which a linguistic comparison takes for one).
bool SameModFolder(const std::string& a, const std::string& b);

// The mods the scan found, in the order it found them; the catalogue owns them. What
// a window shows of it (the first row, the selection) is the window's own.
class ModCatalogue {
public:
    static constexpr int MaxMods = 256;

    // Appends a mod. A full catalogue ignores further mods.
    void Add(Mod mod);

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(mods_.size()); }
    [[nodiscard]] bool Empty() const noexcept { return mods_.empty(); }
    // The mod at `index`; an index outside the catalogue raises std::out_of_range.
    [[nodiscard]] const Mod& operator[](int index) const { return mods_.at(static_cast<std::size_t>(index)); }
    // The mod at `index`, or null for an index outside the catalogue.
    [[nodiscard]] const Mod* Find(int index) const noexcept {
        return index >= 0 && index < Count() ? &mods_[static_cast<std::size_t>(index)] : nullptr;
    }

    [[nodiscard]] auto begin() const noexcept { return mods_.begin(); }
    [[nodiscard]] auto end() const noexcept { return mods_.end(); }

private:
    std::vector<Mod> mods_;
};

}  // namespace gw::catalogue
