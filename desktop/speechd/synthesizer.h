// What the protocol session asks of the speech engine behind it, and the
// events the engine reports back while it speaks.  The module's engine is
// the Pelorin library (library_synthesizer.h).
#ifndef PELORIN_SPEECHD_SYNTHESIZER_H
#define PELORIN_SPEECHD_SYNTHESIZER_H

#include <string>
#include <string_view>
#include <vector>

#include "speechd/utterance.h"
#include "speechd/voice_settings.h"

namespace pelorin::speechd {

// Events of one utterance, in this order: Begin, then IndexMark for each
// mark as the speech passes it, then exactly one of End (all was spoken),
// Stopped (Stop cut it short) or Paused (Pause ended it at a mark).  They
// may come from another thread than the calls below.
class SpeechEvents {
public:
    virtual ~SpeechEvents() = default;
    virtual void Begin() = 0;
    virtual void IndexMark(std::string_view name) = 0;
    virtual void End() = 0;
    virtual void Stopped() = 0;
    virtual void Paused() = 0;
};

class Synthesizer {
public:
    virtual ~Synthesizer() = default;
    // Starts the engine; false with the reason in `status` when it cannot
    // speak.  `status` says what was started otherwise.
    virtual bool Start(std::string* status) = 0;
    // The voices the engine can speak with.
    virtual std::vector<Voice> Voices() = 0;
    // The most Shift-JIS bytes one piece of an utterance may hold.
    virtual std::size_t MaxPieceBytes() const = 0;
    // Starts speaking and returns at once; an utterance still being spoken
    // is stopped first (with its Stopped event).
    virtual void Speak(Utterance utterance, const VoiceSettings& settings, SpeechEvents* events) = 0;
    // Stops the utterance being spoken at once; nothing when there is none.
    virtual void Stop() = 0;
    // Ends the utterance being spoken at its next index mark.
    virtual void Pause() = 0;
    // Stops and releases the engine.
    virtual void Close() = 0;
};

}  // namespace pelorin::speechd

#endif
