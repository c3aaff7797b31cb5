/*
 * Runs one speech-dispatcher output-module session over two stdio streams. Run waits for INIT and
 * starts the synthesizer, then reads one-line commands and hands each to a handler, which reads
 * any block that ends with a dot through ReadBlock and answers through Send. SET updates
 * settings_, which each later SPEAK, CHAR, KEY or SOUND_ICON passes to the synthesizer with its
 * utterance. The synthesizer reports progress through the SpeechEvents overrides on its own
 * thread, so Send serializes every write under outMutex_.
 */
#include "speechd/module_session.h"

#include <cstdlib>

#include "speechd/utterance.h"

namespace pelorin::speechd {

namespace {

// A text block longer than this is cut here: the rest is read and dropped.
constexpr std::size_t kMaxMessageBytes = 8 * 1024 * 1024;

// Kept as views of static strings, so SetVoice can hold one as its pending fault until the whole
// block is read.
constexpr std::string_view kBadSyntax = "302 ERROR BAD SYNTAX\n";
constexpr std::string_view kBadParameter = "303 ERROR INVALID PARAMETER OR VALUE\n";

}  // namespace

ModuleSession::ModuleSession(std::FILE* in, std::FILE* out, Synthesizer* synthesizer)
    : in_(in), out_(out), synthesizer_(synthesizer) {}

// getline grows its own buffer, which is freed whether or not a line came, and it returns -1 at
// the end of input or on error. Only one trailing line feed is dropped, so a carriage return
// stays.
std::optional<std::string> ModuleSession::ReadLine() {
    char* buffer = nullptr;
    std::size_t capacity = 0;
    const ssize_t length = getline(&buffer, &capacity, in_);
    std::optional<std::string> line;
    if (length >= 0) {
        line.emplace(buffer, static_cast<std::size_t>(length));
        if (!line->empty() && line->back() == '\n') line->pop_back();
    }
    std::free(buffer);
    return line;
}

// Writing and flushing under one lock keeps a multi-line reply, such as an index mark's two lines,
// whole while the other thread is also sending.
void ModuleSession::Send(std::string_view lines) {
    std::lock_guard lock(outMutex_);
    std::fwrite(lines.data(), 1, lines.size(), out_);
    std::fflush(out_);
}

// Lines are joined by line feeds, with none after the last. A line that would take the total past
// kMaxMessageBytes is skipped, but reading goes on to the ending dot, so later lines are never
// taken for commands.
bool ModuleSession::ReadBlock(std::string* lines) {
    lines->clear();
    bool first = true;
    for (;;) {
        std::optional<std::string> line = ReadLine();
        if (!line) return false;
        // The end test comes before undoubling, so a text line "." arrives as ".." and is kept as
        // ".".
        if (*line == ".") return true;
        // A leading dot of the text is doubled by the server.
        std::string_view text = *line;
        if (text.starts_with("..")) text.remove_prefix(1);
        if (lines->size() + text.size() + 1 > kMaxMessageBytes) continue;
        if (!first) lines->push_back('\n');
        lines->append(text);
        first = false;
    }
}

SessionEnd ModuleSession::Run() {
    const std::optional<std::string> init = ReadLine();
    if (!init) return SessionEnd::InputEnded;
    // Any first line but exactly INIT ends the session before the synthesizer is started.
    if (*init != "INIT") return SessionEnd::NoInit;
    std::string status;
    // The status text from Start becomes the continuation line of either reply. A failed start
    // still closes the synthesizer.
    if (!synthesizer_->Start(&status)) {
        Send("399-" + status + "\n399 ERR CANT INIT MODULE\n");
        synthesizer_->Close();
        return SessionEnd::InitFailed;
    }
    Send("299-" + status + "\n299 OK LOADED SUCCESSFULLY\n");

    for (;;) {
        const std::optional<std::string> command = ReadLine();
        if (!command) break;
        // Commands must match the whole line, except DEBUG, which carries an argument. STOP and
        // PAUSE get no reply here.
        if (*command == "SPEAK") Speak(MessageType::Text);
        else if (*command == "CHAR") Speak(MessageType::Character);
        else if (*command == "KEY") Speak(MessageType::Key);
        else if (*command == "SOUND_ICON") Speak(MessageType::SoundIcon);
        else if (*command == "STOP") synthesizer_->Stop();
        else if (*command == "PAUSE") synthesizer_->Pause();
        else if (*command == "SET") SetVoice();
        else if (*command == "AUDIO") SetAudio();
        else if (*command == "LOGLEVEL") SetLogLevel();
        else if (*command == "LIST VOICES") ListVoices();
        else if (command->starts_with("DEBUG")) Debug(*command);
        else if (*command == "QUIT") {
            synthesizer_->Close();
            Send("210 OK QUIT\n");
            return SessionEnd::Quit;
        } else {
            Send("300 ERR UNKNOWN COMMAND\n");
        }
    }
    synthesizer_->Close();
    return SessionEnd::InputEnded;
}

void ModuleSession::Speak(MessageType type) {
    Send("202 OK RECEIVING MESSAGE\n");
    std::string data;
    if (!ReadBlock(&data)) return;
    // If the input ends inside the block, nothing more is sent, and Run sees the end at its next
    // read.
    if (data.empty()) {
        Send("301 ERROR CANT SPEAK\n");
        return;
    }
    if (type != MessageType::Text && data.find('\n') != std::string::npos) {
        Send("305 DATA MORE THAN ONE LINE\n");
        return;
    }
    Utterance utterance = BuildUtterance(type, data, settings_, synthesizer_->MaxPieceBytes());
    // Sent before the synthesizer gets the utterance, so it comes before any 701 BEGIN from the
    // synthesizer's thread.
    Send("200 OK SPEAKING\n");
    synthesizer_->Speak(std::move(utterance), settings_, this);
}

void ModuleSession::SetVoice() {
    Send("203 OK RECEIVING SETTINGS\n");
    std::string block;
    if (!ReadBlock(&block)) return;
    // Every line is taken that can be; the reply names the first fault.
    VoiceSettings settings = settings_;
    std::string_view fault;
    std::string_view rest = block;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = line.find('=');
        // A line with no '=' or with an empty name is bad syntax. For example, with "x\n=1" the
        // first line sets kBadSyntax, and the second cannot replace it.
        if (equals == std::string_view::npos || equals == 0) {
            if (fault.empty()) fault = kBadSyntax;
        } else if (!ApplySetting(line.substr(0, equals), line.substr(equals + 1), &settings)) {
            if (fault.empty()) fault = kBadParameter;
        }
    }
    // Lines that were taken stay in effect even when a fault is reported.
    settings_ = settings;
    Send(fault.empty() ? std::string_view("203 OK SETTINGS RECEIVED\n") : fault);
}

void ModuleSession::SetAudio() {
    Send("207 OK RECEIVING AUDIO SETTINGS\n");
    std::string block;
    if (!ReadBlock(&block)) return;
    // The library plays on the desktop's sound server itself; the server
    // offers to play for the module first ("server"), which is declined so
    // that a stop cuts the sound at once in the library.
    const bool throughServer = block.find("audio_output_method=server") != std::string::npos;
    Send(throughServer ? kBadParameter : std::string_view("203 OK AUDIO INITIALIZED\n"));
}

void ModuleSession::SetLogLevel() {
    Send("207 OK RECEIVING LOGLEVEL SETTINGS\n");
    std::string block;
    // The block is read only to consume it up to its dot; the level is not used.
    if (!ReadBlock(&block)) return;
    Send("203 OK LOGLEVEL SET\n");
}

void ModuleSession::ListVoices() {
    const std::vector<Voice> voices = synthesizer_->Voices();
    if (voices.empty()) {
        Send("304 CANT LIST VOICES\n");
        return;
    }
    std::string lines;
    // Each voice gets the fixed language ja and variant none, and the whole list goes out in one
    // Send.
    for (const Voice& voice : voices) lines += "200-" + voice.name + "\tja\tnone\n";
    Send(lines + "200 OK VOICE LIST SENT\n");
}

// "DEBUG ON <file>" or "DEBUG OFF": the module writes no debugging output
// of its own, so both are only acknowledged.
void ModuleSession::Debug(std::string_view command) {
    // "DEBUG ON " is nine characters, so a file name must follow: "DEBUG ON log" is acknowledged,
    // while "DEBUG ON " alone is bad syntax.
    if (command.starts_with("DEBUG ON ") && command.size() > 9) {
        Send("200 OK DEBUGGING ON\n");
    } else if (command.starts_with("DEBUG OFF")) {
        Send("200 OK DEBUGGING OFF\n");
    } else {
        Send(kBadSyntax);
    }
}

void ModuleSession::Begin() { Send("701 BEGIN\n"); }

// Both lines go out in one Send, so no reply from Run's thread can fall between them.
void ModuleSession::IndexMark(std::string_view name) { Send("700-" + std::string(name) + "\n700 INDEX MARK\n"); }

void ModuleSession::End() { Send("702 END\n"); }

void ModuleSession::Stopped() { Send("703 STOP\n"); }

void ModuleSession::Paused() { Send("704 PAUSE\n"); }

}  // namespace pelorin::speechd
