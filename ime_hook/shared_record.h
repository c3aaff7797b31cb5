// The record that every process with KanavoIME.dll loaded shares.
//
// It lies in a PE section of its own, marked shared, so that Windows maps one
// copy of it into every process that loads the library: the host's, where
// the exports write it, and every process the hook is loaded into, where the
// hook reads it.  A value the host writes is seen by the next WM_IME_NOTIFY
// in any process.  The copy lives as long as some process has the library
// loaded; after the last unload the values in the file (kInitialRecord)
// return.
#ifndef KANAVO_IME_HOOK_SHARED_RECORD_H
#define KANAVO_IME_HOOK_SHARED_RECORD_H

#include <cstdint>

namespace kanavo::ime {

// PE section names are at most eight bytes; this one uses all of them.
inline constexpr char kSharedSectionName[] = ".HOOKDAT";

// 16 bytes, the same in the 32-bit and the 64-bit library.  Every field is
// one aligned 32-bit value, written and read whole without a lock.
struct SharedRecord {
    std::int32_t initValue;   // argument of the last KN_IME_Initialize; kept only
    std::int32_t hookHandle;  // the installed hook, 0 when none (see StoreHook)
    std::int32_t parameter;   // wanted open state: nonzero open, 0 closed
    std::int32_t inputType;   // nonzero: the hook leaves every IME alone

    friend bool operator==(const SharedRecord&, const SharedRecord&) = default;
};
static_assert(sizeof(SharedRecord) == 16);

// The values in the file: no hook, IME held open, enforcement on.
inline constexpr SharedRecord kInitialRecord{0, 0, 1, 0};

}  // namespace kanavo::ime

#endif
