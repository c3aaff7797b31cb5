// What the dialog thread and the pointer worker share.  The dialog thread
// writes the settings and the stop flag; the worker reads them once per
// cycle, so a change may be seen one cycle late.  Each is one atomic value,
// read and written whole without a lock.
//
// The one instance lives in static storage: at exit the worker is not waited
// for and may still be finishing a cycle while the program returns, so
// nothing it reads may go away before the process does.
#ifndef KANAVO_MOUSE_READER_PROGRAM_STATE_H
#define KANAVO_MOUSE_READER_PROGRAM_STATE_H

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "mouse_reader/core/host_link.h"

namespace kanavo::mouse {

struct ProgramState {
    std::atomic<int32_t> followPointer{Settings{}.followPointer};
    std::atomic<int32_t> sayTypes{Settings{}.sayTypes};
    std::atomic<int32_t> highlight{Settings{}.highlight};
    std::atomic<bool> stop{false};

    // Written at start-up, before the worker starts, and then only read.
    HWND host = nullptr;  // nullptr: no host, descriptions go to our edit control
    bool windows8OrLater = false;

    Settings LoadSettings() const {
        return {followPointer.load(std::memory_order_relaxed), sayTypes.load(std::memory_order_relaxed),
                highlight.load(std::memory_order_relaxed)};
    }
    void StoreSettings(const Settings& settings) {
        followPointer.store(settings.followPointer, std::memory_order_relaxed);
        sayTypes.store(settings.sayTypes, std::memory_order_relaxed);
        highlight.store(settings.highlight, std::memory_order_relaxed);
    }
};

}  // namespace kanavo::mouse

#endif
