#include "frame/playback.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "frame/engine_state.h"
#include "frame/output_formats.h"
#include "frame/segment_pipeline.h"
#include "frame/wav_file.h"
#include "pelorin.h"
#include "platform/audio_device.h"

namespace pelorin {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr auto kWaveFileInterval = std::chrono::milliseconds(5);

bool AtEnd(const ChannelRecord& c) { return *c.cursor == '\0'; }

// The talk's own copies of its segments, in the playback region: the one
// the device plays and, beside it, the next one.  Every other request
// produces into the shared output region as soon as the engine lock is free,
// so a segment produced ahead is copied out of it before the lock is given
// back.  Two segments fit side by side unless they are very long; then the
// next one stays in the output region, and the lock with it, until the
// device has played the first.
class TalkSegments {
public:
    struct Slice {
        int at = 0;
        int length = 0;
    };

    explicit TalkSegments(std::uint8_t* region) : region_(region) {}

    const std::uint8_t* Data(const Slice& s) const { return region_ + s.at; }

    // Copies the output region's `length` bytes to a place that does not
    // overlap `playing`; false when there is no such place.
    bool Keep(int length, const Slice& playing, Slice* kept) {
        int at;
        if (playing.length == 0 || length <= playing.at) {
            at = 0;
        } else if (playing.at + playing.length + length <= kSampleBufferSize) {
            at = playing.at + playing.length;
        } else {
            return false;
        }
        std::memcpy(region_ + at, Engine().region[kRegionOutput], static_cast<std::size_t>(length));
        *kept = Slice{at, length};
        return true;
    }

private:
    std::uint8_t* region_;
};

using Slice = TalkSegments::Slice;

// A segment produced under the engine lock, kept in the talk's storage, or
// still in the output region with the lock held (`run` engaged).
struct NextSegment {
    bool ready = false;
    Slice slice;
    std::optional<SegmentRun> run;
};

// Produces the next segment under the engine lock and moves the cursor past
// it; on success it is copied to the talk's storage beside `playing` while
// the lock is held (or the lock stays held, see TalkSegments).  Returns
// PL_OK, a segment code (the cursor moves on all the same), or
// PL_ERR_OS_RESOURCE when the lock could not be had.
int ProduceNext(int ch, TalkSegments& segments, const Slice& playing, NextSegment* next) {
    next->run.emplace(ch, SegmentStep);
    const int rc = next->run->Code();
    if (rc == PL_ERR_OS_RESOURCE) {
        next->run.reset();
        return rc;
    }
    next->run->Advance();
    if (rc != PL_OK) {
        next->run.reset();
        return rc;
    }
    next->ready = true;
    const int length = next->run->OutputLength();
    if (segments.Keep(length, playing, &next->slice)) {
        next->run.reset();
    } else {
        next->slice = Slice{0, length};
    }
    return PL_OK;
}

// Once the device has played its buffer the whole playback region is free:
// a segment still waiting in the output region is copied to its start and
// the engine lock released.
void SettleNext(TalkSegments& segments, NextSegment* next) {
    if (!next->run) return;
    segments.Keep(next->slice.length, Slice{}, &next->slice);
    next->run.reset();
}

// How the wait for a queued buffer ended.
enum class WaitEnd { Played, LockFailed };

// Waits, polling every 10 ms, until the device has played `playing`, while
// obeying the control calls and producing the next segment ahead of time.
WaitEnd WaitForBuffer(int ch, AudioDevice& device, TalkSegments& segments, const Slice& playing, NextSegment* next) {
    ChannelRecord& c = Engine().channel[ch];
    RequestControl& control = c.talk;
    while (!device.IsDone()) {
        const int command = control.command;
        if (command == kCommandAbort) {
            device.Reset();
        } else if (command == kCommandPause) {
            device.Pause();
            control.command = kCommandNone;
            control.status = kRequestPaused;
            for (;;) {
                std::this_thread::sleep_for(kPollInterval);
                const int whilePaused = control.command;
                if (whilePaused == kCommandAbort) {
                    device.Reset();
                    break;
                }
                if (whilePaused == kCommandPause || whilePaused == kCommandNext) control.command = kCommandNone;
                if (whilePaused == kCommandContinue) {
                    device.Restart();
                    control.command = kCommandNone;
                    control.status = kRequestRunning;
                    break;
                }
            }
        } else if (command == kCommandContinue) {
            control.command = kCommandNone;
        } else if (command == kCommandNext) {
            device.Reset();
            control.command = kCommandNone;
        } else if (!AtEnd(c) && !next->ready) {
            const int rc = ProduceNext(ch, segments, playing, next);
            if (rc == PL_ERR_OS_RESOURCE) {
                control.endCode = rc;
                device.Reset();
                return WaitEnd::LockFailed;
            }
            // A failed segment is recorded; playback goes on with the one after it.
            if (rc != PL_OK) control.endCode = rc;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    SettleNext(segments, next);
    return WaitEnd::Played;
}

void PlayAll(int ch, AudioDevice& device) {
    EngineState& e = Engine();
    ChannelRecord& c = e.channel[ch];
    RequestControl& control = c.talk;
    TalkSegments segments(e.region[kRegionPlayback]);
    NextSegment next;
    for (;;) {
        if (!next.ready) {
            // Nothing is playing: the segment goes to the start of the storage.
            const int rc = ProduceNext(ch, segments, Slice{}, &next);
            if (rc != PL_OK) {
                control.endCode = rc;
                return;
            }
        }
        // The device plays this segment while the next is produced.
        const Slice playing = next.slice;
        next.ready = false;
        if (playing.length > 0) {
            // A device that refuses a buffer is lost: the rest of the text
            // would be produced for nobody.
            if (!device.Write(segments.Data(playing), static_cast<std::size_t>(playing.length))) {
                control.endCode = PL_ERR_SOUND_DEVICE;
                return;
            }
            if (WaitForBuffer(ch, device, segments, playing, &next) == WaitEnd::LockFailed) return;
        }
        if (control.command == kCommandAbort) return;
        if (!next.ready && AtEnd(c)) return;
    }
}

}  // namespace

void RunPlayback(int ch) {
    EngineState& e = Engine();
    RequestControl& control = e.channel[ch].talk;
    if (!e.deviceLock || !e.deviceLock->try_acquire()) {
        control.endCode = PL_ERR_BUSY;
        control.status = kRequestEnded;
        return;
    }
    const AudioFormat format = DeviceFormat(e.working[ch].value[kFormat]);
    {
        std::unique_ptr<AudioDevice> device = CurrentAudioDeviceOpener()(format);
        if (!device) {
            control.endCode = PL_ERR_SOUND_DEVICE;
        } else {
            PlayAll(ch, *device);
        }
    }  // the device closes here
    // The device is free before the talk reports its end, so that a talk
    // started once this one has ended finds the device free.
    e.deviceLock->release();
    control.command = kCommandNone;
    control.status = kRequestEnded;
}

void RunWaveFile(int ch) {
    EngineState& e = Engine();
    ChannelRecord& c = e.channel[ch];
    RequestControl& control = c.file;
    std::uint32_t written = 0;
    for (;;) {
        {
            SegmentRun run(ch, SegmentStep);
            if (run.Code() != PL_OK) {
                control.endCode = run.Code();
                break;
            }
            const int length = run.OutputLength();
            if (length > 0 &&
                !AppendToWavFile(c.filePath, e.working[ch].value[kFormat], e.region[kRegionOutput], length, &written)) {
                control.endCode = PL_ERR_WAVE_FILE;
                break;
            }
            run.Advance();
        }
        if (AtEnd(c) || control.command == kCommandAbort) break;
        std::this_thread::sleep_for(kWaveFileInterval);
    }
    control.command = kCommandNone;
    control.status = kRequestEnded;
}

}  // namespace pelorin
