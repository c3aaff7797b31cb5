/*
 * Takes the host's settings from the mailslot. Messages ahead of the record that are not exactly
 * kSettingsRecordSize bytes are read and discarded. The first message of that size goes to
 * ParseSettingsRecord, and a record that parses is stored into the three ProgramState settings.
 */
#include "mouse_reader/settings_reader.h"

#include <vector>

namespace kanavo::mouse {

namespace {

// The size of the next message; 0 when there is none or the query fails.
DWORD NextMessageSize(HANDLE mailslot) {
    DWORD next = MAILSLOT_NO_MESSAGE;
    // When the slot is empty, GetMailslotInfo reports MAILSLOT_NO_MESSAGE, so an empty slot and a
    // failed query both come back as 0.
    if (!GetMailslotInfo(mailslot, nullptr, &next, nullptr, nullptr) || next == MAILSLOT_NO_MESSAGE) return 0;
    return next;
}

}  // namespace

int ReadSettings(HANDLE mailslot, ProgramState& state) {
    DWORD size = NextMessageSize(mailslot);
    if (size == 0) return 0;
    while (size != kSettingsRecordSize) {
        std::vector<uint8_t> dropped(size);
        DWORD read = 0;
        // A failed read ends the draining with 1 and leaves any later messages in the slot.
        if (!ReadFile(mailslot, dropped.data(), size, &read, nullptr)) return 1;
        size = NextMessageSize(mailslot);
        if (size == 0) return 1;
    }
    uint8_t record[kSettingsRecordSize];
    DWORD read = 0;
    if (!ReadFile(mailslot, record, sizeof record, &read, nullptr)) return 1;
    // A record that does not parse is still consumed; the settings stay as they were and 1 is
    // returned.
    if (const std::optional<Settings> settings = ParseSettingsRecord(record, read)) state.StoreSettings(*settings);
    return 1;
}

}  // namespace kanavo::mouse
