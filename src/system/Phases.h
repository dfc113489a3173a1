#pragma once

namespace gw {

// Timing of the start-up's phases, for the start-up benchmark. When the environment
// variable GATEWRIGHT_PHASES names a file at start, each PhaseScope records when its
// phase began and ended, and WritePhases writes them there, one line each: the name,
// then its start and its length in milliseconds since the process was created. Unset,
// a scope costs the test of one flag and WritePhases does nothing. Scopes may live on
// any thread; WritePhases writes those that have ended.
class PhaseScope {
public:
    explicit PhaseScope(const char* name) noexcept;
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;
    ~PhaseScope();

private:
    int slot_ = -1;
};

// Records that the program's own code begins now (the time before it is the loader's).
void MarkProgramStart() noexcept;

// Writes the recorded phases once; later calls do nothing.
void WritePhases() noexcept;

}  // namespace gw
