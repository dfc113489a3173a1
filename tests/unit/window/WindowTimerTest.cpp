#include <gtest/gtest.h>

#include <windows.h>

#include "window/WindowTimer.h"

namespace gw {

namespace {

// Runs the thread's messages until `done` holds or `limitMs` have passed; whether it held.
template <typename Done>
bool RunMessagesUntil(Done done, DWORD limitMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    return true;
}

TEST(WindowTimerTest, TicksOnItsThreadWhileRunningAndNeverOnceStopped) {
    int ticks = 0;
    const DWORD thread = GetCurrentThreadId();
    bool onItsThread = true;
    WindowTimer timer([&] {
        ++ticks;
        onItsThread = onItsThread && GetCurrentThreadId() == thread;
    });
    EXPECT_FALSE(timer.Running());
    timer.Start(5);
    EXPECT_TRUE(timer.Running());
    ASSERT_TRUE(RunMessagesUntil([&] { return ticks >= 3; }, 5000)) << "ticks: " << ticks;
    EXPECT_TRUE(onItsThread);

    timer.Stop();
    EXPECT_FALSE(timer.Running());
    const int stoppedAt = ticks;
    // Work posted after the stop runs after every tick already queued: none of them counts.
    bool posted = false;
    timer.Post([&] { posted = true; });
    ASSERT_TRUE(RunMessagesUntil([&] { return posted; }, 5000));
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(WindowTimerTest, StartsAgainAfterAStop) {
    int ticks = 0;
    WindowTimer timer([&] { ++ticks; });
    timer.Start(5);
    timer.Stop();
    timer.Start(5);
    ASSERT_TRUE(RunMessagesUntil([&] { return ticks >= 1; }, 5000));
}

}  // namespace

}  // namespace gw
