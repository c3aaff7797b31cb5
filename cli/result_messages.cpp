/*
 * Maps each numeric result code of the library to a fixed English sentence for the command line,
 * through a single switch in ResultMessage. The listed codes are 0 and the bands 101–116, 201–205,
 * 301–306, 401, 501–511, 901 and 1001. The strings are literals with static storage, so a caller
 * may keep the returned pointer for the life of the program and must not free it.
 */
#include "result_messages.h"

namespace pelorin::cli {

// Returns a pointer into static text without allocating, so it can be called on any path,
// including just after an out-of-memory result such as 110.
const char* ResultMessage(int result) {
    switch (result) {
        // Only 0 reads as success; every other listed code describes a failure.
        case 0: return "success";
        case 101: return "invalid argument (a value or channel out of range, or no text left after conversion)";
        case 102: return "the data folder has no voice header file for the speaker kind";
        case 103: return "the data folder has no system dictionary pldicsys.dat";
        case 104: return "the user dictionary pldicusr.dat cannot be read";
        case 105: return "the template data plnpm.dat cannot be read";
        case 106: return "the template list plnpm.lst cannot be read";
        case 107: return "the text is longer than the text capacity";
        case 108: return "the output buffer is too small";
        case 109: return "the WAV file cannot be replaced or written";
        case 110: return "out of memory, or the voice's unit tables do not fit";
        case 111: return "the phonetic symbol string is not valid";
        case 112: return "the voice's duration model file is missing";
        case 113: return "the voice's pitch model file is missing";
        case 114: return "the voice's unit feature file is missing";
        case 115: return "the voice's waveform file is missing";
        case 116: return "the voice's join-cost file is missing";
        case 201: return "the library was started without sizing its work buffer";
        case 202: return "the library is not initialised";
        case 203: return "no text was preset on the channel";
        case 204: return "the preset text is used up";
        case 205: return "the channel or the sound device is busy";
        case 301: return "the dictionaries could not be set up";
        case 302: return "the voice data could not be set up";
        case 303: return "text analysis failed for a piece of the text";
        case 304: return "synthesis failed for a piece of the text";
        case 305: return "the sign is not in the sign table";
        case 306: return "the setting was rejected";
        case 401: return "the sound device cannot be opened";
        case 501: return "the user dictionary is not open";
        case 502: return "the user dictionary cannot be opened (no pldicusr.src, or a line of it is malformed)";
        case 503: return "the user dictionary could not be saved; its previous files are unchanged";
        case 504: return "the headword is not 1 to 15 full-width characters";
        // The two adjacent literals are joined into one string at compile time, so the whole
        // sentence still comes back as a single pointer.
        case 505:
            return "the reading is not full-width katakana with at most one accent mark ’ (in a phrase: none after its "
                   "last ／ or ｜)";
        case 507: return "the user dictionary is full (32 767 words)";
        case 508: return "the headword is registered already";
        case 509: return "no such word in the user dictionary";
        case 510: return "the word kind is not 0..9, or the reading does not fit it";
        case 511: return "a word attribute is out of its range";
        case 901: return "an operating-system resource failed (thread, semaphore or lock wait)";
        case 1001: return "the settings file lacks a required folder";
        // Any code with no case gets this text rather than a null pointer, so a caller can print
        // the result without a check. This includes 506, which sits between 505 and 507, and any
        // negative value.
        default: return "unknown result";
    }
}

}  // namespace pelorin::cli
