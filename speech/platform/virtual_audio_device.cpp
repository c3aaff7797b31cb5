/*
 * Simulates a sound device in memory for tests. A shared VirtualAudioState holds the clock, the
 * failure switches, the played bytes, the event log and the list of open devices, all behind one
 * mutex. Each VirtualAudioDevice plays its one queued buffer lazily: every call first runs
 * CatchUp, which turns the time since that device's last call into bytes appended to the shared
 * record. VirtualAudio installs the state in a global that the opener reads, and its Advance,
 * Played and Events catch every open device up first, so results match the clock at the moment of
 * the call.
 */
#include "platform/virtual_audio_device.h"

#include <algorithm>
#include <mutex>

namespace pelorin {

class VirtualAudioDevice;

// Shared by the VirtualAudio that a test holds and the devices it opened; a
// device keeps it alive even if the test ends first.
struct VirtualAudioState {
    mutable std::mutex mutex;
    double speed = VirtualAudio::kManualClock;
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    std::int64_t manualMicros = 0;
    bool openFails = false;
    bool writeFails = false;
    std::vector<std::uint8_t> played;
    std::vector<VirtualAudioEvent> events;
    std::vector<VirtualAudioDevice*> devices;

    // The device clock in microseconds.
    std::int64_t Now() const {
        // With a real-time speed the clock is elapsed time since the state was made, times speed:
        // 1 s elapsed at speed 2.0 gives 2,000,000.
        if (speed == VirtualAudio::kManualClock) return manualMicros;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - origin);
        return static_cast<std::int64_t>(static_cast<double>(elapsed.count()) * speed);
    }

    void Log(VirtualAudioCall call, std::size_t bytes = 0, AudioFormat format = {}) {
        // playedBefore is the total played so far across all devices, which places the event
        // within the output.
        events.push_back({call, played.size(), bytes, format});
    }

    void CatchUpAll();
};

namespace {

std::mutex g_installedMutex;
// These globals have their own lock; in the code here it is never held at the same time as a
// state's mutex.
std::shared_ptr<VirtualAudioState> g_installed;

}  // namespace

class VirtualAudioDevice final : public AudioDevice {
public:
    // Runs under the state's mutex, which OpenVirtualAudioDevice holds. Starting lastTick_ at the
    // current clock keeps time before the open from counting as playing.
    VirtualAudioDevice(std::shared_ptr<VirtualAudioState> state, const AudioFormat& format)
        : state_(std::move(state)), format_(format) {
        lastTick_ = state_->Now();
        state_->devices.push_back(this);
        state_->Log(VirtualAudioCall::Open, 0, format);
    }

    ~VirtualAudioDevice() override {
        std::lock_guard lock(state_->mutex);
        // Bytes due by now are recorded before the Close event, then the device leaves the list so
        // CatchUpAll no longer reaches it.
        CatchUp();
        state_->Log(VirtualAudioCall::Close);
        auto& devices = state_->devices;
        devices.erase(std::find(devices.begin(), devices.end(), this));
    }

    bool Write(const void* data, std::size_t bytes) override {
        std::lock_guard lock(state_->mutex);
        CatchUp();
        // The busy check comes before writeFails, so a refused second buffer leaves no event.
        if (data_) return false;  // one buffer at a time, as on a real device
        if (state_->writeFails) {
            state_->Log(VirtualAudioCall::WriteFailed, bytes);
            return false;
        }
        state_->Log(VirtualAudioCall::Write, bytes);
        // A zero-byte buffer is logged but nothing is queued, so IsDone is true at once.
        if (bytes == 0) return true;
        data_ = static_cast<const std::uint8_t*>(data);
        size_ = bytes;
        playedOfBuffer_ = 0;
        // Playing time restarts at zero for each buffer; the CatchUp above has already moved
        // lastTick_ to now.
        playingMicros_ = 0;
        return true;
    }

    bool IsDone() override {
        std::lock_guard lock(state_->mutex);
        CatchUp();
        return data_ == nullptr;
    }

    void Pause() override {
        std::lock_guard lock(state_->mutex);
        CatchUp();
        paused_ = true;
        state_->Log(VirtualAudioCall::Pause);
    }

    void Restart() override {
        std::lock_guard lock(state_->mutex);
        CatchUp();
        paused_ = false;
        state_->Log(VirtualAudioCall::Restart);
    }

    void Reset() override {
        std::lock_guard lock(state_->mutex);
        CatchUp();
        data_ = nullptr;  // the rest of the buffer is never played
        state_->Log(VirtualAudioCall::Reset);
    }

    // Plays what the time since the last call allows.  The state's mutex is held.
    void CatchUp() {
        const std::int64_t now = state_->Now();
        // Time spent paused is dropped, not deferred, because lastTick_ moves on either way.
        if (data_ && !paused_) playingMicros_ += now - lastTick_;
        lastTick_ = now;
        if (!data_) return;
        // Whole blocks only, except that the buffer's last bytes go out with
        // the block they belong to.
        const auto due = static_cast<std::size_t>(playingMicros_ * format_.bytesPerSecond / 1'000'000);
        // The max with 1 keeps a zero blockAlign from dividing by zero.
        const std::size_t block = std::max(format_.blockAlign, 1);
        const std::size_t upTo = due >= size_ ? size_ : due / block * block;
        if (upTo > playedOfBuffer_) {
            state_->played.insert(state_->played.end(), data_ + playedOfBuffer_, data_ + upTo);
            playedOfBuffer_ = upTo;
        }
        // Clearing data_ marks the buffer finished, which IsDone reports and Write then accepts a
        // new buffer.
        if (playedOfBuffer_ == size_) data_ = nullptr;
    }

private:
    std::shared_ptr<VirtualAudioState> state_;
    AudioFormat format_;
    const std::uint8_t* data_ = nullptr;  // the queued buffer, null when done
    std::size_t size_ = 0;
    std::size_t playedOfBuffer_ = 0;
    std::int64_t playingMicros_ = 0;  // time the queued buffer has been playing
    std::int64_t lastTick_ = 0;
    bool paused_ = false;
};

void VirtualAudioState::CatchUpAll() {
    // The caller holds the state's mutex.
    for (VirtualAudioDevice* device : devices) device->CatchUp();
}

namespace {

std::unique_ptr<AudioDevice> OpenVirtualAudioDevice(const AudioFormat& format) {
    std::shared_ptr<VirtualAudioState> state;
    {
        std::lock_guard lock(g_installedMutex);
        // The pointer is copied and the global lock released before the state's mutex is taken.
        // With no VirtualAudio alive the open returns null and nothing is logged.
        state = g_installed;
    }
    if (!state) return nullptr;
    std::lock_guard lock(state->mutex);
    if (state->openFails) {
        state->Log(VirtualAudioCall::OpenFailed, 0, format);
        return nullptr;
    }
    return std::make_unique<VirtualAudioDevice>(state, format);
}

}  // namespace

VirtualAudio::VirtualAudio(double speed) : state_(std::make_shared<VirtualAudioState>()) {
    state_->speed = speed;
    {
        std::lock_guard lock(g_installedMutex);
        g_installed = state_;
    }
    SetAudioDeviceOpener(&OpenVirtualAudioDevice);
}

VirtualAudio::~VirtualAudio() {
    // The opener is cleared before the global is. Devices still open keep the state through their
    // own references and go on working.
    SetAudioDeviceOpener(nullptr);
    std::lock_guard lock(g_installedMutex);
    g_installed.reset();
}

void VirtualAudio::SetOpenFails(bool fails) {
    std::lock_guard lock(state_->mutex);
    state_->openFails = fails;
}

void VirtualAudio::SetWriteFails(bool fails) {
    std::lock_guard lock(state_->mutex);
    state_->writeFails = fails;
}

void VirtualAudio::Advance(std::chrono::microseconds time) {
    std::lock_guard lock(state_->mutex);
    // With a real-time speed, Now ignores manualMicros, so this call only catches the devices up.
    state_->manualMicros += time.count();
    state_->CatchUpAll();
}

std::vector<std::uint8_t> VirtualAudio::Played() const {
    std::lock_guard lock(state_->mutex);
    state_->CatchUpAll();
    return state_->played;
}

std::vector<VirtualAudioEvent> VirtualAudio::Events() const {
    std::lock_guard lock(state_->mutex);
    state_->CatchUpAll();
    return state_->events;
}

// No catch-up here, since the count does not depend on the clock.
int VirtualAudio::OpenDevices() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->devices.size());
}

}  // namespace pelorin
