// The Linux backend: the desktop sound server (PulseAudio, or PipeWire's
// PulseAudio service) through libpulse's threaded main loop.
//
// The queued buffer is handed to the stream in the pieces the server asks
// for, from the main-loop thread, straight out of the caller's buffer (which
// stays valid until IsDone()).  Once all of it is written a drain operation
// completes when it has been played out; IsDone() only looks at that
// operation's state.
#include "platform/audio_device.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>

namespace pelorin {

namespace {

// How long opening may wait for the server before the device counts as absent.
constexpr pa_usec_t kOpenTimeout = 3 * PA_USEC_PER_SEC;
// The server buffers about this much ahead of what is heard.
constexpr pa_usec_t kTargetLatency = 500 * PA_USEC_PER_MSEC;

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

bool SampleSpecFor(const AudioFormat& format, pa_sample_spec* sampleSpec) {
    if (format.formatTag == kFormatTagMuLaw && format.bitsPerSample == 8) {
        sampleSpec->format = PA_SAMPLE_ULAW;
    } else if (format.formatTag == kFormatTagPcm && format.bitsPerSample == 16) {
        sampleSpec->format = PA_SAMPLE_S16LE;
    } else if (format.formatTag == kFormatTagPcm && format.bitsPerSample == 8) {
        sampleSpec->format = PA_SAMPLE_U8;
    } else {
        return false;
    }
    sampleSpec->channels = 1;
    sampleSpec->rate = static_cast<std::uint32_t>(format.sampleRate);
    return format.sampleRate > 0 && pa_sample_spec_valid(sampleSpec);
}

void Forget(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

class PulseAudioDevice final : public AudioDevice {
public:
    PulseAudioDevice() = default;
    PulseAudioDevice(const PulseAudioDevice&) = delete;
    PulseAudioDevice& operator=(const PulseAudioDevice&) = delete;

    ~PulseAudioDevice() override {
        if (!loop_) return;
        {
            LoopLock lock(loop_);
            if (drain_) pa_operation_cancel(drain_);
            Forget(drain_);
            if (stream_) {
                pa_stream_set_state_callback(stream_, nullptr, nullptr);
                pa_stream_set_write_callback(stream_, nullptr, nullptr);
                pa_stream_disconnect(stream_);
            }
            if (context_) {
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
            }
        }
        pa_threaded_mainloop_stop(loop_);
        if (stream_) pa_stream_unref(stream_);
        if (context_) pa_context_unref(context_);
        pa_threaded_mainloop_free(loop_);
    }

    // Connects to the server and sets up a playback stream; false when there
    // is no server or it refuses the format within the time allowed.
    bool Open(const pa_sample_spec& sampleSpec) {
        frameBytes_ = pa_frame_size(&sampleSpec);
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return false;
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Pelorin");
        if (!context_) return false;
        pa_context_set_state_callback(context_, &PulseAudioDevice::OnContextState, this);
        // Never start a server of our own: no server means no sound device.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        if (pa_threaded_mainloop_start(loop_) < 0) return false;

        LoopLock lock(loop_);
        pa_time_event* deadline =
            pa_context_rttime_new(context_, pa_rtclock_now() + kOpenTimeout, &PulseAudioDevice::OnDeadline, this);
        const bool ok = WaitForContext() && OpenStream(sampleSpec);
        if (deadline) pa_threaded_mainloop_get_api(loop_)->time_free(deadline);
        return ok;
    }

    bool Write(const void* data, std::size_t bytes) override {
        LoopLock lock(loop_);
        if (data_ || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) return false;
        // The server takes whole frames only; a stray last byte is dropped.
        const std::size_t whole = bytes - bytes % frameBytes_;
        if (whole == 0) return true;  // nothing to play: done at once
        data_ = static_cast<const std::uint8_t*>(data);
        size_ = whole;
        written_ = 0;
        Feed();
        return true;
    }

    bool IsDone() override {
        LoopLock lock(loop_);
        if (!data_) return true;
        const bool played = drain_ && pa_operation_get_state(drain_) != PA_OPERATION_RUNNING;
        // A stream the server dropped plays nothing more: done as well.
        if (played || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
            ForgetBuffer();
            return true;
        }
        return false;
    }

    void Pause() override { Cork(true); }
    void Restart() override { Cork(false); }

    void Reset() override {
        LoopLock lock(loop_);
        ForgetBuffer();
        Forget(pa_stream_flush(stream_, nullptr, nullptr));
    }

private:
    bool WaitForContext() {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) return true;
            if (!PA_CONTEXT_IS_GOOD(state) || timedOut_) return false;
            pa_threaded_mainloop_wait(loop_);
        }
    }

    bool OpenStream(const pa_sample_spec& sampleSpec) {
        pa_channel_map map;
        pa_channel_map_init_mono(&map);
        stream_ = pa_stream_new(context_, "Speech", &sampleSpec, &map);
        if (!stream_) return false;
        pa_stream_set_state_callback(stream_, &PulseAudioDevice::OnStreamState, this);
        pa_stream_set_write_callback(stream_, &PulseAudioDevice::OnWritable, this);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatency, &sampleSpec));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) return false;
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            if (state == PA_STREAM_READY) return true;
            if (!PA_STREAM_IS_GOOD(state) || timedOut_) return false;
            pa_threaded_mainloop_wait(loop_);
        }
    }

    // Writes as much of the queued buffer as the server will take now, and
    // asks for the drain once all of it is written.  The loop lock is held.
    void Feed() {
        while (data_ && written_ < size_) {
            std::size_t room = pa_stream_writable_size(stream_);
            if (room == static_cast<std::size_t>(-1)) return;
            room -= room % frameBytes_;
            if (room == 0) return;
            const std::size_t piece = std::min(room, size_ - written_);
            // No free callback: libpulse copies the piece at once.
            if (pa_stream_write(stream_, data_ + written_, piece, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
            written_ += piece;
        }
        if (data_ && !drain_) drain_ = pa_stream_drain(stream_, nullptr, nullptr);
    }

    void ForgetBuffer() {
        Forget(drain_);
        drain_ = nullptr;
        data_ = nullptr;
        size_ = written_ = 0;
    }

    void Cork(bool cork) {
        LoopLock lock(loop_);
        Forget(pa_stream_cork(stream_, cork ? 1 : 0, nullptr, nullptr));
    }

    // Callbacks run on the main-loop thread with the loop lock held.
    static void OnContextState(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<PulseAudioDevice*>(self)->loop_, 0);
    }
    static void OnStreamState(pa_stream*, void* self) {
        pa_threaded_mainloop_signal(static_cast<PulseAudioDevice*>(self)->loop_, 0);
    }
    static void OnWritable(pa_stream*, std::size_t, void* self) { static_cast<PulseAudioDevice*>(self)->Feed(); }
    static void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto* device = static_cast<PulseAudioDevice*>(self);
        device->timedOut_ = true;
        pa_threaded_mainloop_signal(device->loop_, 0);
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::size_t frameBytes_ = 1;
    bool timedOut_ = false;

    // The queued buffer (the caller's memory), null when nothing is queued.
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t written_ = 0;
    pa_operation* drain_ = nullptr;  // asked for once the whole buffer is written
};

}  // namespace

std::unique_ptr<AudioDevice> OpenPlatformAudioDevice(const AudioFormat& format) {
    pa_sample_spec sampleSpec;
    if (!SampleSpecFor(format, &sampleSpec)) return nullptr;
    auto device = std::make_unique<PulseAudioDevice>();
    if (!device->Open(sampleSpec)) return nullptr;
    return device;
}

}  // namespace pelorin
