// The test sink through libpulse: the server is asked for its default sink,
// and the sink's monitor is recorded with the simple API.
#include <pulse/pulseaudio.h>
#include <pulse/simple.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/test_sink.h"

namespace pelorin::sound_test {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The default sink as the server reports it. sampleSpec stays zeroed when the lookup by name finds
// no sink with that name.
struct SinkInfo {
    std::string name;
    pa_sample_spec sampleSpec{};
};

// A client on a main loop of its own, run from the test thread.
class ServerQuery {
public:
    // Each query makes its own main loop and frees it in the destructor, so the loop is cleaned up
    // even when DefaultSink returns early.
    ServerQuery() : loop_(pa_mainloop_new()) {}
    ~ServerQuery() {
        // Only DefaultSink sets context_, so a query that was never asked has no context to
        // disconnect.
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_mainloop_free(loop_);
    }
    ServerQuery(const ServerQuery&) = delete;
    ServerQuery& operator=(const ServerQuery&) = delete;

    // The server's default sink, or nothing when no server answers.
    std::optional<SinkInfo> DefaultSink() {
        // With PA_CONTEXT_NOAUTOSPAWN a missing server counts as a failure and is not started.
        // Connecting only begins the handshake; the result is read from the context state below.
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Pelorin sound test");
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return std::nullopt;
        // Waits until the context is ready or has reached a failed or terminated state. Checking
        // only for ready would spin the full three seconds when the server refuses.
        const bool settled = RunUntil([&] {
            const pa_context_state_t state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!settled || pa_context_get_state(context_) != PA_CONTEXT_READY) return std::nullopt;

        // The operation handle is released at once; the reply still reaches OnServerInfo while the
        // loop runs.
        pa_operation_unref(pa_context_get_server_info(context_, &ServerQuery::OnServerInfo, this));
        // OnServerInfo always writes a non-empty name, "(none)" when the server has no default
        // sink, so this wait ends as soon as the reply arrives.
        if (!RunUntil([&] { return !sink_.name.empty(); })) return std::nullopt;
        // The lookup by name gives the sample spec. For "(none)" only the end-of-list call comes,
        // so sampleSpec stays zeroed and FindTestSink then rejects the name.
        pa_operation_unref(
            pa_context_get_sink_info_by_name(context_, sink_.name.c_str(), &ServerQuery::OnSinkInfo, this));
        // Only the eol callback sets sinkAnswered_, and it comes after the sink's own entry.
        if (!RunUntil([&] { return sinkAnswered_; })) return std::nullopt;
        return sink_;
    }

private:
    // Runs the loop until `done` or three seconds have passed.
    template <class Done>
    bool RunUntil(Done done) {
        // The loop is iterated without blocking, with a 1 ms sleep between rounds, so the deadline
        // is checked about a thousand times a second.
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (!done() && Clock::now() < deadline) {
            // A negative result means the loop quit or failed, and the wait gives up without
            // running to the deadline.
            if (pa_mainloop_iterate(loop_, 0, nullptr) < 0) return false;
            std::this_thread::sleep_for(milliseconds(1));
        }
        // Checked once more so that a condition met in the last round still counts.
        return done();
    }

    // Runs inside pa_mainloop_iterate on the test thread, so sink_ needs no lock.
    static void OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
        auto* query = static_cast<ServerQuery*>(self);
        query->sink_.name = info && info->default_sink_name ? info->default_sink_name : "(none)";
    }
    static void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
        auto* query = static_cast<ServerQuery*>(self);
        // Each entry overwrites the spec, and only the eol call marks the answer as complete.
        if (info) query->sink_.sampleSpec = info->sample_spec;
        if (eol) query->sinkAnswered_ = true;
    }

    pa_mainloop* loop_;
    pa_context* context_ = nullptr;
    SinkInfo sink_;
    bool sinkAnswered_ = false;
};

// Records the sink's monitor on a thread of its own.
class PulseRecorder final : public SinkRecorder {
public:
    ~PulseRecorder() override { Stop(); }

    bool Start(std::uint32_t rate) override {
        const std::string source = std::string(kTestSinkName) + ".monitor";
        // Mono signed 16-bit little-endian at the given rate. fragsize asks for 20 ms per
        // fragment: at 48000 Hz that is 960 samples, or 1920 bytes. A maxlength of all ones leaves
        // the server default.
        const pa_sample_spec sampleSpec{PA_SAMPLE_S16LE, rate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(20 * PA_USEC_PER_MSEC, &sampleSpec));
        int error = 0;
        simple_ = pa_simple_new(nullptr, "Pelorin sound test", PA_STREAM_RECORD, source.c_str(), "monitor", &sampleSpec,
                                nullptr, &attr, &error);
        if (!simple_) return false;
        // At 48000 Hz one read is 480 samples, or 960 bytes, so stop_ is checked once per 10 ms of
        // sound.
        chunk_ = rate / 100;  // 10 ms
        thread_ = std::thread([this] {
            std::vector<std::int16_t> piece(chunk_);
            while (!stop_) {
                // pa_simple_read blocks until the whole chunk has arrived. A read error ends the
                // thread and keeps what was recorded up to then.
                if (pa_simple_read(simple_, piece.data(), piece.size() * 2, nullptr) < 0) break;
                // The lock is held only for the append, so Samples can copy the record while
                // recording goes on.
                std::lock_guard lock(mutex_);
                samples_.insert(samples_.end(), piece.begin(), piece.end());
            }
        });
        return true;
    }

    // The destructor also runs this. A call with no thread and a null stream, as after a failed
    // Start, does nothing but set stop_. The join can wait for up to one chunk of sound.
    void Stop() override {
        stop_ = true;
        // The thread is joined before the stream is freed because it may still be inside
        // pa_simple_read on that stream.
        if (thread_.joinable()) thread_.join();
        if (simple_) pa_simple_free(simple_);
        simple_ = nullptr;
    }

    std::vector<std::int16_t> Samples() const override {
        std::lock_guard lock(mutex_);
        return samples_;
    }

private:
    pa_simple* simple_ = nullptr;
    std::size_t chunk_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
};

}  // namespace

std::optional<std::uint32_t> FindTestSink(std::string* whyNot) {
    // The query is a temporary, so its loop and context are freed before the name is checked.
    const std::optional<SinkInfo> sink = ServerQuery().DefaultSink();
    if (!sink) {
        *whyNot = "no PulseAudio server reachable";
        return std::nullopt;
    }
    if (sink->name != kTestSinkName) {
        *whyNot = "the default sink is " + sink->name + ", not " + kTestSinkName;
        return std::nullopt;
    }
    return sink->sampleSpec.rate;
}

std::unique_ptr<SinkRecorder> NewSinkRecorder() { return std::make_unique<PulseRecorder>(); }

SinkLock::SinkLock() {
    // Every test process that shares the gtest temp dir contends for this one file.
    const std::string path = testing::TempDir() + "pelorin-sound-test.lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT, 0666);
    // LOCK_EX blocks until the holder in another process closes its descriptor. If open fails, the
    // object holds nothing and the test runs without the lock.
    if (fd_ >= 0) flock(fd_, LOCK_EX);
}

SinkLock::~SinkLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
}

}  // namespace pelorin::sound_test
