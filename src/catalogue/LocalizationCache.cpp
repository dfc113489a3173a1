#include "catalogue/LocalizationCache.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "system/UniqueHandle.h"

namespace gw::catalogue {

namespace {

constexpr std::string_view kMagic = "GWLCACHE";
// Raise it whenever the file's form or the look-up's rules change: texts found by
// other rules must not answer.
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = kMagic.size() + 4 + 4 + 8 + 4;
// Far more than the localization folders of every mod a game could hold; a larger
// file is not this cache's.
constexpr std::uint64_t kMostBytes = 64u * 1024 * 1024;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The CRC-32 of zip and PNG: it finds every change of up to 32 bits in a row.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Little-endian numbers and length-prefixed texts.
class Writer {
public:
    void Number(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void Text(const std::string& text) {
        Number(text.size(), 4);
        out_ += text;
    }
    std::string& Bytes() { return out_; }

private:
    std::string out_;
};

// Reads what Writer wrote; every read past the end fails, and the failure sticks.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t Number(int bytes) {
        if (!Has(static_cast<std::size_t>(bytes))) return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
        at_ += static_cast<std::size_t>(bytes);
        return value;
    }
    std::string Text() {
        const std::uint64_t size = Number(4);
        if (!Has(size)) return std::string();
        std::string text(bytes_.substr(at_, static_cast<std::size_t>(size)));
        at_ += static_cast<std::size_t>(size);
        return text;
    }
    // A count of items of at least `smallest` bytes each: no more than the rest holds.
    std::uint64_t Count(std::size_t smallest) {
        const std::uint64_t count = Number(4);
        if (ok_ && count > (bytes_.size() - at_) / smallest) ok_ = false;
        return ok_ ? count : 0;
    }
    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] bool AtEnd() const { return at_ == bytes_.size(); }

private:
    bool Has(std::uint64_t size) {
        if (ok_ && size > bytes_.size() - at_) ok_ = false;
        return ok_;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::string FormatFolders(const CachedFolders& folders) {
    Writer out;
    out.Number(folders.size(), 4);
    for (const auto& [path, folder] : folders) {
        out.Text(path);
        out.Number(folder.Listing.size(), 4);
        for (const gw::FolderEntry& entry : folder.Listing) {
            out.Text(entry.Name);
            out.Number(entry.Attributes, 4);
            out.Number(entry.Size, 8);
            out.Number(entry.LastWrite, 8);
        }
        out.Number(folder.Texts.size(), 4);
        for (const auto& [key, text] : folder.Texts) {
            out.Text(key);
            out.Text(text);
        }
    }
    return std::move(out.Bytes());
}

// The folders as FormatFolders wrote them, in the order it writes them (so that
// each path and key comes once); nothing for anything else.
std::optional<CachedFolders> ParseFolders(std::string_view bytes) {
    Reader in(bytes);
    CachedFolders folders;
    const std::uint64_t folderCount = in.Count(4 + 4 + 4);
    for (std::uint64_t f = 0; f < folderCount && in.Ok(); ++f) {
        std::string path = in.Text();
        if (!folders.empty() && !(folders.rbegin()->first < path)) return std::nullopt;
        CachedFolder folder;
        const std::uint64_t entries = in.Count(4 + 4 + 8 + 8);
        for (std::uint64_t e = 0; e < entries && in.Ok(); ++e) {
            gw::FolderEntry entry;
            entry.Name = in.Text();
            entry.Attributes = static_cast<DWORD>(in.Number(4));
            entry.Size = in.Number(8);
            entry.LastWrite = in.Number(8);
            folder.Listing.push_back(std::move(entry));
        }
        const std::uint64_t texts = in.Count(4 + 4);
        for (std::uint64_t t = 0; t < texts && in.Ok(); ++t) {
            std::string key = in.Text();
            std::string text = in.Text();
            if (!folder.Texts.empty() && !(folder.Texts.rbegin()->first < key)) return std::nullopt;
            folder.Texts.emplace_hint(folder.Texts.end(), std::move(key), std::move(text));
        }
        folders.emplace_hint(folders.end(), std::move(path), std::move(folder));
    }
    if (!in.Ok() || !in.AtEnd()) return std::nullopt;
    return folders;
}

// The whole file, or nothing when it cannot be read. Others may replace it meanwhile.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    gw::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > kMostBytes)
        return std::string();  // read, and not this cache's
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr) ||
            read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    gw::UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace

std::string FormatLocalizationCache(const CachedFolders& folders, unsigned codePage) {
    const std::string payload = FormatFolders(folders);
    Writer out;
    out.Bytes() = kMagic;
    out.Number(kVersion, 4);
    out.Number(codePage, 4);
    out.Number(payload.size(), 8);
    out.Number(Crc32(payload), 4);
    return out.Bytes() + payload;
}

std::optional<CachedFolders> ParseLocalizationCache(std::string_view bytes, unsigned codePage) {
    if (bytes.size() < kHeaderBytes || !bytes.starts_with(kMagic)) return std::nullopt;
    Reader header(bytes.substr(kMagic.size(), kHeaderBytes - kMagic.size()));
    const std::uint64_t version = header.Number(4);
    const std::uint64_t fileCodePage = header.Number(4);
    const std::uint64_t length = header.Number(8);
    const std::uint64_t crc = header.Number(4);
    const std::string_view payload = bytes.substr(kHeaderBytes);
    if (version != kVersion || fileCodePage != codePage || length != payload.size() || crc != Crc32(payload))
        return std::nullopt;
    return ParseFolders(payload);
}

LocalizationCache::LocalizationCache(std::string path, unsigned codePage)
    : path_(std::move(path)), codePage_(codePage) {}

std::string LocalizationCache::UserFile() {
    char folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return std::string();
    return std::string(folder) + "\\Pellworth\\Gatewright\\localization.cache";
}

unsigned LocalizationCache::CurrentCodePage() { return GetACP(); }

void LocalizationCache::LoadOnce() {
    if (loaded_) return;
    loaded_ = true;
    std::optional<std::string> bytes = ReadWholeFile(path_);
    // No file yet: one is written once there is something to keep.
    if (!bytes) return;
    std::optional<CachedFolders> folders = ParseLocalizationCache(*bytes, codePage_);
    if (folders)
        folders_ = std::move(*folders);
    else
        changed_ = true;  // written again, whole
}

std::vector<std::optional<std::string>> LocalizationCache::Lookup(const std::string& folder,
                                                                  const std::vector<gw::FolderEntry>& listing,
                                                                  const std::vector<std::string>& keys) {
    std::vector<std::optional<std::string>> texts(keys.size());
    std::lock_guard<std::mutex> guard(lock_);
    if (path_.empty()) return texts;
    LoadOnce();
    seen_.insert(folder);
    auto cached = folders_.find(folder);
    if (cached == folders_.end() || cached->second.Listing != listing) return texts;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto text = cached->second.Texts.find(keys[i]);
        if (text != cached->second.Texts.end()) texts[i] = text->second;
    }
    return texts;
}

void LocalizationCache::Store(const std::string& folder, const std::vector<gw::FolderEntry>& listing,
                              const std::vector<std::string>& keys, const std::vector<std::string>& texts) {
    std::lock_guard<std::mutex> guard(lock_);
    if (path_.empty()) return;
    LoadOnce();
    seen_.insert(folder);
    CachedFolder& cached = folders_[folder];
    if (cached.Listing != listing) {
        cached.Listing = listing;
        cached.Texts.clear();
        changed_ = true;
    }
    for (std::size_t i = 0; i < keys.size() && i < texts.size(); ++i) {
        auto [at, added] = cached.Texts.try_emplace(keys[i], texts[i]);
        if (!added && at->second == texts[i]) continue;
        at->second = texts[i];
        changed_ = true;
    }
}

void LocalizationCache::Forget(const std::string& folder) {
    std::lock_guard<std::mutex> guard(lock_);
    if (folders_.erase(folder) > 0) changed_ = true;
}

bool LocalizationCache::Save() {
    std::lock_guard<std::mutex> guard(lock_);
    if (path_.empty() || seen_.empty()) return true;
    CachedFolders kept;
    for (auto& [path, folder] : folders_)
        if (seen_.contains(path)) kept.emplace(path, std::move(folder));
    const bool dropped = kept.size() != folders_.size();
    folders_ = std::move(kept);
    if (!changed_ && !dropped) return true;
    changed_ = true;  // until it is written
    const std::size_t slash = path_.find_last_of('\\');
    if (slash != std::string::npos && !gw::CreateFolders(path_.substr(0, slash))) return false;
    // A name of this process and thread alone: two launchers, or two threads, never
    // write into one file; each renames its whole file, and the last one stays.
    const std::string temp = path_ + "." + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetCurrentThreadId()) + ".tmp";
    if (!WriteWholeFile(temp, FormatLocalizationCache(folders_, codePage_))) {
        DeleteFileA(temp.c_str());
        return false;
    }
    // The system refuses to replace the file while another launcher reads it: a few
    // more tries, then the old file stays (and a later start writes it).
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (MoveFileExA(temp.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            changed_ = false;
            return true;
        }
        Sleep(10);
    }
    DeleteFileA(temp.c_str());
    return false;
}

}  // namespace gw::catalogue
