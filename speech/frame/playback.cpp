#include "frame/playback.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "frame/engine_lock.h"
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

bool AtEnd(const ChannelRecord& c) {
    return *c.cursor == '\0';
}

// Produces the next segment under the engine lock and moves the cursor past
// it.  Returns 0, a segment code, or 901 when the lock could not be had.
int ProduceNext(int ch, StepResult* result) {
    EngineLock lock;
    if (!lock.held()) return PL_ERR_OS_RESOURCE;
    PrepareSegment(ch);
    const int rc = SegmentStep(ch, result);
    if (rc == PL_OK) Engine().channel[ch].cursor = result->cursorAfter;
    return rc;
}

// How the wait for a queued buffer ended.
enum class WaitEnd { Played, LockFailed };

// Waits, polling every 10 ms, until the device has played its buffer, while
// obeying the control calls and producing the next segment ahead of time.
WaitEnd WaitForBuffer(int ch, AudioDevice& device, bool& ready, StepResult& next) {
    ChannelRecord& c = Engine().channel[ch];
    RequestControl& control = c.talk;
    while (!device.IsDone()) {
        const int command = control.command;
        if (command == kTalkAbort) {
            device.Reset();
        } else if (command == kTalkPause) {
            device.Pause();
            control.command = kTalkNone;
            control.status = kTalkPaused;
            for (;;) {
                std::this_thread::sleep_for(kPollInterval);
                const int whilePaused = control.command;
                if (whilePaused == kTalkAbort) {
                    device.Reset();
                    break;
                }
                if (whilePaused == kTalkPause || whilePaused == kTalkNext) control.command = kTalkNone;
                if (whilePaused == kTalkContinue) {
                    device.Restart();
                    control.command = kTalkNone;
                    control.status = kTalkPlaying;
                    break;
                }
            }
        } else if (command == kTalkContinue) {
            control.command = kTalkNone;
        } else if (command == kTalkNext) {
            device.Reset();
            control.command = kTalkNone;
        } else if (!AtEnd(c) && !ready) {
            const int rc = ProduceNext(ch, &next);
            if (rc == PL_ERR_OS_RESOURCE) {
                control.endCode = rc;
                device.Reset();
                return WaitEnd::LockFailed;
            }
            if (rc != PL_OK) {
                control.endCode = rc;  // playback goes on with the segment after it
                c.cursor = next.cursorAfter;
            } else {
                ready = true;
            }
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return WaitEnd::Played;
}

void PlayAll(int ch, AudioDevice& device) {
    EngineState& e = Engine();
    ChannelRecord& c = e.channel[ch];
    RequestControl& control = c.talk;
    bool ready = false;
    StepResult step;
    for (;;) {
        if (!ready) {
            const int rc = ProduceNext(ch, &step);
            if (rc != PL_OK) {
                control.endCode = rc;
                return;
            }
        }
        // The device plays from the playback region while the next segment
        // is produced into the output region.
        for (;;) {
            const int length = step.outLen;
            std::memcpy(e.region[kRegionPlayback], e.region[kRegionOutput], length);
            ready = false;
            if (length > 0 && device.Write(e.region[kRegionPlayback], length)) {
                if (WaitForBuffer(ch, device, ready, step) == WaitEnd::LockFailed) return;
            }
            if (!ready) break;
            if (control.command == kTalkAbort) return;
        }
        if (AtEnd(c) || control.command == kTalkAbort) return;
    }
}

}  // namespace

void RunPlayback(int ch) {
    EngineState& e = Engine();
    RequestControl& control = e.channel[ch].talk;
    if (!e.deviceLock || !e.deviceLock->try_acquire()) {
        control.endCode = PL_ERR_BUSY;
        control.status = kTalkEnded;
        return;
    }
    const OutputFormat& f = kOutputFormats[e.working[ch].value[kFormat]];
    const AudioFormat format{f.formatTag, f.sampleRate, f.bitsPerSample, f.blockAlign, f.bytesPerSecond};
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
    control.command = kTalkNone;
    control.status = kTalkEnded;
}

void RunWaveFile(int ch) {
    EngineState& e = Engine();
    ChannelRecord& c = e.channel[ch];
    RequestControl& control = c.file;
    std::uint32_t written = 0;
    for (;;) {
        {
            EngineLock lock;
            if (!lock.held()) {
                control.endCode = PL_ERR_OS_RESOURCE;
                break;
            }
            PrepareSegment(ch);
            StepResult step;
            const int rc = SegmentStep(ch, &step);
            if (rc != PL_OK) {
                control.endCode = rc;
                break;
            }
            if (step.outLen > 0 && !AppendToWavFile(c.filePath, e.working[ch].value[kFormat],
                                                    e.region[kRegionOutput], step.outLen, &written)) {
                control.endCode = PL_ERR_WAVE_FILE;
                break;
            }
            c.cursor = step.cursorAfter;
        }
        if (AtEnd(c) || control.command == 1) break;
        std::this_thread::sleep_for(kWaveFileInterval);
    }
    control.command = 0;
    control.status = 0;
}

}  // namespace pelorin
