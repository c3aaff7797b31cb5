// The character table of the system dictionary (each character's own reading
// and attribute), the sign table (which signs are read aloud) and the
// normalisation of a chunk before segmentation.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

inline constexpr uint32_t kCharWordBase = 0x60000000;
inline constexpr uint32_t kNoWord = 0x6000FFFF;
inline constexpr int kSignCount = 303;
inline constexpr int kSignGroupCount = 10;

// Table index of a character, or -1 when it has none.
int CharIndex(uint16_t code);
// Character word id 0x60000000 + code for a character with a table index,
// else the no-word id 0x6000FFFF.
uint32_t CharId(uint16_t code);
// True when the loaded character table gives the character a record.
bool CharHasRecord(uint16_t code);

// Copies the character's reading (following one alias) as 0-terminated mora
// codes; applies the long-vowel rule when lengthen is set. Returns the number
// of codes, 0 for a character without a reading, -1 when the buffer cannot
// hold the reading and its terminator.
int CharReading(uint16_t code, int bufferSize, uint8_t* buffer, bool lengthen);
// The high-nibble attribute of the character's record (after one alias), 0 when none.
int CharAttribute(uint16_t code);

// Do-not-read flag of a sign; for a code outside the sign table, the default
// taken from the character table (no record, dead alias or silent reading).
bool SignNotRead(uint16_t code);
// code 0..9 addresses a whole group, any other code one sign. A nonzero read
// value clears the flag. -1 for a code outside the table or while all signs
// are locked readable; 0 otherwise.
int SetSignRead(uint16_t code, int read);
// Locked: every sign is read and SetSignRead is refused. Unlocked: the
// defaults from the character table are restored.
void LockAllSignsRead(bool locked);
bool SignsLocked();
// Recomputes every sign's flag from the character table.
void ResetSignDefaults();

// Code and group of the sign at position i of the group-ordered table.
uint16_t SignCode(int i);
int SignGroup(int i);

// Rewrites a chunk of full-width characters in place (iteration marks, dashes,
// small vowels, unknown and alias characters); returns the number changed.
int NormalizeChunk(uint16_t* chars, int length);

}  // namespace pelorin::analysis
