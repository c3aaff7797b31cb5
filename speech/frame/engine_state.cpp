/*
 * Holds the library's single engine state, created when Engine is first called.
 */
#include "frame/engine_state.h"

namespace pelorin {

EngineState& Engine() {
    // A function-local static is constructed once, thread-safely, on first call.
    static EngineState state;
    return state;
}

}  // namespace pelorin
