#include "desktop/LinuxNotification.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "system/Error.h"
#include "system/TextConversion.h"
#include "system/UniqueHandle.h"
#include "system/UnixProgram.h"
#include "system/Wine.h"
#include "text/TextOps.h"

namespace gw::desktop {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The longest label of an action, in bytes.
constexpr std::size_t kMaxLabel = 64;
// How often the output is looked at: in the notification's first minute, and later.
constexpr std::chrono::minutes kFirstLooks(1);
constexpr DWORD kLookSoonMs = 100;
constexpr DWORD kLookLaterMs = 1000;
// How long after a notification's life its watcher still waits for the output, which
// notify-send writes as the desktop tells it the notification closed.
constexpr std::chrono::milliseconds kGrace = std::chrono::seconds(5);

// One character of UTF-8 at the start of `bytes`: its code point and length, or
// U+FFFD and one byte for what is no UTF-8 (a stray or missing continuation, an
// overlong form, a surrogate, beyond U+10FFFF).
std::pair<char32_t, std::size_t> NextCharacter(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    if (bytes.size() < length) return {kReplacement, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) return {kReplacement, 1};
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {kReplacement, 1};
    return {code, length};
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsControl(char32_t code) {
    // C0 (line breaks and tabs with them), DEL, C1, and the line and paragraph separators.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

// The body as notify-send is to be given it: it reads C's escapes in the body (not in
// the title), so each backslash goes doubled and comes out single.
std::string WithBackslashesDoubled(std::string_view text) {
    std::string doubled;
    doubled.reserve(text.size());
    for (const char c : text) {
        if (c == '\\') doubled += '\\';
        doubled += c;
    }
    return doubled;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The folder of the notifications' output files, made when missing.
std::wstring OutputFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) throw Error("The folder for temporary files cannot be found.");
    std::wstring folder = std::wstring(temp, length) + L"Gatewright notifications";
    CreateDirectoryW(folder.c_str(), nullptr);  // a failure shows when the file is made there
    return folder;
}

// A file of its own in `folder` for one notification's output, which goes when its
// handle is closed. The handle can be inherited, to be handed to notify-send.
std::pair<UniqueFile, std::wstring> MakeOutputFile(const std::wstring& folder) {
    static std::atomic<unsigned> serial{0};
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    for (int attempt = 0;; ++attempt) {
        const std::wstring path = folder + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(serial++) + L"-" + std::to_wstring(GetTickCount64()) + L".out";
        UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file) return {std::move(file), path};
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_EXISTS || attempt == 10)
            throw Error(FormatMessageText("Cannot write file \"%s\". %s", {EncodeText(path), SystemErrorText(code)}));
    }
}

// The whole of the file at `path` as it is now; empty when it cannot be read. It is
// opened anew for each look, so that no position is shared with the handle notify-send
// writes through.
std::string ReadWhole(const std::wstring& path) {
    std::string bytes;
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return bytes;
    char buffer[1024];
    for (DWORD read = 0;; bytes.append(buffer, read)) {
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) || read == 0) return bytes;
    }
}

// Watches one notification's output until notify-send has written it, its life is
// over, or the watch is told to stop (then nothing is told). Wine hands back no process
// to wait on: the file is looked at often at first, while a player who saw the
// notification come clicks it, and less often later.
void WatchOutput(HANDLE stopped, const std::wstring& output, std::chrono::steady_clock::time_point deadline,
                 const LinuxNotification::OnChoice& onChoice) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (const std::optional<NotificationChoice> choice = ChoiceFromOutput(ReadWhole(output))) {
            onChoice(*choice);
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (left.count() <= 0) {
            onChoice(NotificationChoice::Nothing);
            return;
        }
        const DWORD often = now - start < kFirstLooks ? kLookSoonMs : kLookLaterMs;
        if (WaitForSingleObject(stopped, static_cast<DWORD>(std::min<long long>(left.count(), often))) == WAIT_OBJECT_0)
            return;
    }
}

}  // namespace

std::string CleanNotificationText(std::string_view utf8, std::size_t maxBytes) {
    std::string clean;
    std::string character;
    while (!utf8.empty()) {
        auto [code, length] = NextCharacter(utf8);
        utf8.remove_prefix(length);
        if (IsControl(code)) code = U' ';
        character.clear();
        AppendUtf8(character, code);
        if (clean.size() + character.size() > maxBytes) break;
        clean += character;
    }
    return clean;
}

std::string EscapeNotificationMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::vector<std::string> NotificationArguments(const Notification& notification, std::chrono::milliseconds lifetime) {
    const std::string joinLabel = CleanNotificationText(notification.JoinLabel, kMaxLabel);
    std::vector<std::string> arguments{
        "--app-name=Gatewright",
        "--expire-time=" + std::to_string(std::max<long long>(lifetime.count(), 1)),
        "--print-id",
        "--wait",
        "--action=default=" + joinLabel,
        "--action=join=" + joinLabel,
        "--action=open=" + CleanNotificationText(notification.OpenLabel, kMaxLabel),
        "--",
    };
    // A notification has a title; one without a text takes no empty word for it.
    std::string title = CleanNotificationText(notification.Title, MaxNotificationTitle);
    arguments.push_back(title.empty() ? "Gatewright" : std::move(title));
    std::string text = WithBackslashesDoubled(
        EscapeNotificationMarkup(CleanNotificationText(notification.Text, MaxNotificationText)));
    if (!text.empty()) arguments.push_back(std::move(text));
    return arguments;
}

std::optional<NotificationChoice> ChoiceFromOutput(std::string_view output) {
    if (output.empty() || !output.ends_with('\n')) return std::nullopt;
    const std::vector<std::string> lines = text::SplitLines(output);
    std::size_t action = 0;
    if (action < lines.size() && AllDigits(lines[action])) ++action;
    if (action >= lines.size()) return NotificationChoice::Nothing;
    if (lines[action] == "default" || lines[action] == "join") return NotificationChoice::Join;
    if (lines[action] == "open") return NotificationChoice::Open;
    return NotificationChoice::Nothing;
}

LinuxNotification::LinuxNotification() : LinuxNotification(gw::UnixProgramFolders()) {}

LinuxNotification::LinuxNotification(const std::vector<std::string>& folders)
    : LinuxNotification(gw::RunningUnderWine() ? gw::FindUnixProgram("notify-send", folders) : std::nullopt) {}

LinuxNotification::LinuxNotification(std::optional<std::string> notifySend) : notifySend_(std::move(notifySend)) {}

LinuxNotification::~LinuxNotification() {
    std::list<Watch> watches;
    {
        std::lock_guard lock(watchesLock_);
        watches.swap(watches_);
    }
    for (Watch& watch : watches) SetEvent(watch.Stop.get());
    // Each thread is joined as the list goes.
}

void LinuxNotification::JoinThoseOver() {
    std::list<Watch> over;
    {
        std::lock_guard lock(watchesLock_);
        for (auto it = watches_.begin(); it != watches_.end();) {
            const auto next = std::next(it);
            if (it->Over && it->Thread.joinable()) over.splice(over.end(), watches_, it);
            it = next;
        }
    }
}

void LinuxNotification::Show(const Notification& notification, OnChoice onChoice) {
    if (!notifySend_) throw Error("notify-send cannot be found.");
    JoinThoseOver();
    const std::wstring folder = OutputFolder();
    auto [output, outputPath] = MakeOutputFile(folder);
    gw::StartUnixProgram(*notifySend_, NotificationArguments(notification, lifetime_), output.get());
    // Only notify-send gets the handle: a program started later gets none of it.
    SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);
    const auto deadline = std::chrono::steady_clock::now() + lifetime_ + kGrace;
    UniqueEvent stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop) throw Error(SystemErrorText(GetLastError()));
    Watch* watch = nullptr;
    {
        std::lock_guard lock(watchesLock_);
        watch = &watches_.emplace_back();
        watch->Stop = std::move(stop);
    }
    // The thread touches nothing of the list but its own flag and event: it is made,
    // and runs, without the list's lock, and handed to its place under it. The file goes
    // as its handle does, with the thread's end.
    std::jthread thread([over = &watch->Over, stopped = watch->Stop.get(), output = std::move(output),
                         outputPath = outputPath, deadline, onChoice = std::move(onChoice)] {
        WatchOutput(stopped, outputPath, deadline, onChoice);
        *over = true;
    });
    std::lock_guard lock(watchesLock_);
    watch->Thread = std::move(thread);
}

}  // namespace gw::desktop
