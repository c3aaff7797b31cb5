#include "frame/engine_use.h"

#include <atomic>
#include <thread>

#include "frame/engine_state.h"

namespace pelorin {

namespace {

constexpr auto kStopPoll = std::chrono::milliseconds(1);

std::atomic<int> g_places{0};

// Asks every request that runs to stop after the segment in progress.  A
// request that was being started when the library was marked uninitialised
// starts running later, so the stop keeps asking while it waits.
void AbortRunningRequests() {
    for (ChannelRecord& c : Engine().channel) {
        if (c.talk.status != kRequestEnded) c.talk.command = kCommandAbort;
        if (c.file.status != kRequestEnded) c.file.command = kCommandAbort;
    }
}

}  // namespace

// The place is taken before the state is read, and PLTermLib clears the
// state before it counts the places: either this call sees the library
// uninitialised, or PLTermLib sees its place and waits for it.
EngineUse::EngineUse() {
    g_places.fetch_add(1);
    entered_ = Engine().initialised;
    if (!entered_) g_places.fetch_sub(1);
}

EngineUse::~EngineUse() {
    if (entered_) g_places.fetch_sub(1);
}

void EnterEngineForThread() { g_places.fetch_add(1); }

void LeaveEngineFromThread() { g_places.fetch_sub(1); }

bool EngineInUse() { return g_places.load() != 0; }

bool StopEngineUse(std::chrono::milliseconds wait) {
    Engine().initialised = false;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        AbortRunningRequests();
        if (!EngineInUse()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kStopPoll);
    }
}

}  // namespace pelorin
