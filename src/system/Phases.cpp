#include "system/Phases.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

namespace gw {

namespace {

// The wall clock as finely as the system gives it. Windows 8 and later have a precise
// one; Windows 7 lacks the function (importing it would keep the launcher from
// starting there) and gets the plain clock, which moves in steps of up to 16 ms.
void WallClock(FILETIME* now) {
    using PreciseClock = void(WINAPI*)(FILETIME*);
    static const auto precise = reinterpret_cast<PreciseClock>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    if (precise != nullptr)
        precise(now);
    else
        GetSystemTimeAsFileTime(now);
}

struct PhaseRecord {
    const char* name;
    LONGLONG begin;
    LONGLONG end;
};

// Fixed room, no allocation: the recording must not change what it measures.
struct PhaseLog {
    bool enabled = false;
    bool written = false;
    char path[MAX_PATH] = {};
    // The counter's reading at the moment the process was created.
    LONGLONG created = 0;
    LONGLONG frequency = 1;
    std::array<PhaseRecord, 32> records{};
    // Taken by the threads that record phases (the mod scan has a thread of its own),
    // each its own slot; may pass the number of slots.
    std::atomic<int> count = 0;

    PhaseLog() {
        const DWORD length = GetEnvironmentVariableA("GATEWRIGHT_PHASES", path, sizeof path);
        enabled = length > 0 && length < sizeof path;
        if (!enabled) return;
        LARGE_INTEGER now{};
        LARGE_INTEGER ticks{};
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&ticks);
        frequency = ticks.QuadPart;
        FILETIME creation{}, exit{}, kernel{}, user{};
        FILETIME wall{};
        GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
        WallClock(&wall);
        auto hundredNs = [](const FILETIME& t) {
            return static_cast<LONGLONG>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
        };
        const LONGLONG sinceCreation = hundredNs(wall) - hundredNs(creation);
        created = now.QuadPart - sinceCreation * frequency / 10'000'000;
    }

    static LONGLONG Now() {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }

    double Milliseconds(LONGLONG ticks) const { return static_cast<double>(ticks - created) * 1000.0 / frequency; }
};

PhaseLog& Log() {
    static PhaseLog log;
    return log;
}

}  // namespace

PhaseScope::PhaseScope(const char* name) noexcept {
    PhaseLog& log = Log();
    if (!log.enabled) return;
    const int slot = log.count++;
    if (slot >= static_cast<int>(log.records.size())) return;
    slot_ = slot;
    const LONGLONG now = PhaseLog::Now();
    log.records[slot_] = {name, now, now};
}

PhaseScope::~PhaseScope() {
    if (slot_ >= 0) Log().records[slot_].end = PhaseLog::Now();
}

void MarkProgramStart() noexcept {
    PhaseLog& log = Log();
    if (!log.enabled) return;
    const int slot = log.count++;
    if (slot < static_cast<int>(log.records.size())) log.records[slot] = {"loader", log.created, PhaseLog::Now()};
}

void WritePhases() noexcept {
    PhaseLog& log = Log();
    if (!log.enabled || log.written) return;
    log.written = true;
    std::FILE* file = std::fopen(log.path, "w");
    if (file == nullptr) return;
    const int count = std::min(log.count.load(), static_cast<int>(log.records.size()));
    for (int i = 0; i < count; ++i) {
        const PhaseRecord& r = log.records[i];
        std::fprintf(file, "%s\t%.3f\t%.3f\n", r.name, log.Milliseconds(r.begin),
                     log.Milliseconds(r.end) - log.Milliseconds(r.begin));
    }
    std::fclose(file);
}

}  // namespace gw
