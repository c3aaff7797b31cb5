// The output-module protocol of speech-dispatcher, spoken over the module's
// standard input and output.  The server starts the module with its
// configuration file, sends INIT, and then commands of one line, some
// followed by a block of lines that ends with a line holding ".":
//
//   server                       module
//   INIT                         299-<status>  299 OK LOADED SUCCESSFULLY
//   AUDIO + block                207 OK RECEIVING AUDIO SETTINGS, 203 OK AUDIO INITIALIZED
//   LOGLEVEL + block             207 OK RECEIVING LOGLEVEL SETTINGS, 203 OK LOGLEVEL SET
//   LIST VOICES                  200-<name>\t<language>\t<variant> ... 200 OK VOICE LIST SENT
//   SET + block of name=value    203 OK RECEIVING SETTINGS, 203 OK SETTINGS RECEIVED
//   SPEAK|CHAR|KEY|SOUND_ICON    202 OK RECEIVING MESSAGE, then the text block, 200 OK SPEAKING
//   STOP, PAUSE                  (no reply)
//   QUIT                         210 OK QUIT
//
// While a message is spoken the module reports events of its own: 701 BEGIN,
// "700-<mark>" and "700 INDEX MARK" for each index mark, and one of 702 END,
// 703 STOP or 704 PAUSE.  Lines of a text block that begin with "." have it
// doubled ("..").
#ifndef PELORIN_SPEECHD_MODULE_SESSION_H
#define PELORIN_SPEECHD_MODULE_SESSION_H

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "speechd/synthesizer.h"
#include "speechd/voice_settings.h"

namespace pelorin::speechd {

// How a session ended: QUIT (0), the server went away (2, the input ended),
// no INIT first (3) or INIT failed (1).  These are the module's exit codes.
enum class SessionEnd { Quit = 0, InitFailed = 1, InputEnded = 2, NoInit = 3 };

class ModuleSession final : public SpeechEvents {
public:
    // Reads commands from `in` and answers on `out`; speaks through
    // `synthesizer`.
    ModuleSession(std::FILE* in, std::FILE* out, Synthesizer* synthesizer);

    // Runs the protocol until QUIT or the end of the input.
    SessionEnd Run();

    // Events, written from the synthesizer's thread.
    void Begin() override;
    void IndexMark(std::string_view name) override;
    void End() override;
    void Stopped() override;
    void Paused() override;

private:
    // One line without its line feed; nothing at the end of the input.
    std::optional<std::string> ReadLine();
    // Writes whole lines at once: replies and events never interleave.
    void Send(std::string_view lines);

    // Reads the lines of a block up to "." into `lines`; false at the end
    // of the input.
    bool ReadBlock(std::string* lines);

    void Speak(MessageType type);
    void SetVoice();
    void SetAudio();
    void SetLogLevel();
    void ListVoices();
    void Debug(std::string_view command);

    std::FILE* in_;
    std::FILE* out_;
    Synthesizer* synthesizer_;
    std::mutex outMutex_;
    VoiceSettings settings_;
};

}  // namespace pelorin::speechd

#endif
