// The Windows backend: the wave mapper through the waveOut functions, with no
// callback.  The playback thread polls the header's done flag.
#include "platform/audio_device.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <chrono>
#include <thread>

namespace pelorin {

namespace {

// Pause between attempts while the driver still reports the header as playing; Unprepare retries
// for as long as that lasts.
constexpr auto kUnprepareRetry = std::chrono::milliseconds(5);

// Keeps at most one buffer queued. Write prepares and queues the single header, IsDone polls it
// and unprepares it once the driver marks it done, and the destructor stops and unprepares
// anything still queued before the handle is closed.
class WaveOutDevice final : public AudioDevice {
public:
    explicit WaveOutDevice(HWAVEOUT handle) : handle_(handle) {}
    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    // A header that is still playing is reset first, which marks it done, so the unprepare loop
    // can finish; the header is released before waveOutClose runs.
    ~WaveOutDevice() override {
        if (prepared_) {
            if (!HeaderDone()) waveOutReset(handle_);
            Unprepare();
        }
        waveOutClose(handle_);
    }

    bool Write(const void* data, std::size_t bytes) override {
        // Refuses a second buffer while one is prepared, and any size that does not fit the DWORD
        // length field. The caller's bytes are played in place, so they must stay valid until
        // IsDone returns true.
        if (prepared_ || bytes > MAXDWORD) return false;
        // Zeroing the header clears the done flag left by the previous buffer, so HeaderDone does
        // not report the new one finished at once.
        header_ = WAVEHDR{};
        header_.lpData = static_cast<LPSTR>(const_cast<void*>(data));
        header_.dwBufferLength = static_cast<DWORD>(bytes);
        if (waveOutPrepareHeader(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR) return false;
        prepared_ = true;
        // After a failed write the header is unprepared again, so the next Write is not refused as
        // busy.
        if (waveOutWrite(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
            Unprepare();
            return false;
        }
        return true;
    }

    // Unprepares lazily on the first poll that sees the done flag; later polls return true because
    // prepared_ is then false.
    bool IsDone() override {
        if (!prepared_) return true;
        if (!HeaderDone()) return false;
        Unprepare();
        return true;
    }

    void Pause() override { waveOutPause(handle_); }
    void Restart() override { waveOutRestart(handle_); }
    void Reset() override { waveOutReset(handle_); }  // marks the queued header done

private:
    // The driver sets the flag from its own thread.
    bool HeaderDone() const { return (static_cast<const volatile DWORD&>(header_.dwFlags) & WHDR_DONE) != 0; }

    // Blocks, sleeping kUnprepareRetry between tries, until the driver gives the header back; only
    // then is the device free for another Write.
    void Unprepare() {
        while (waveOutUnprepareHeader(handle_, &header_, sizeof header_) == WAVERR_STILLPLAYING)
            std::this_thread::sleep_for(kUnprepareRetry);
        prepared_ = false;
    }

    HWAVEOUT handle_;
    WAVEHDR header_{};
    bool prepared_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenPlatformAudioDevice(const AudioFormat& format) {
    // Describes a mono stream: the mu-law tag is chosen only for kFormatTagMuLaw and PCM for every
    // other tag, the rate and size fields are copied without checks, and cbSize 0 means no extra
    // format bytes.
    WAVEFORMATEX wave{};
    wave.wFormatTag = static_cast<WORD>(format.formatTag == kFormatTagMuLaw ? WAVE_FORMAT_MULAW : WAVE_FORMAT_PCM);
    wave.nChannels = 1;
    wave.nSamplesPerSec = static_cast<DWORD>(format.sampleRate);
    wave.nAvgBytesPerSec = static_cast<DWORD>(format.bytesPerSecond);
    wave.nBlockAlign = static_cast<WORD>(format.blockAlign);
    wave.wBitsPerSample = static_cast<WORD>(format.bitsPerSample);
    wave.cbSize = 0;
    HWAVEOUT handle = nullptr;
    // No callback is registered, which fits the polling in IsDone; a failed open returns null.
    if (waveOutOpen(&handle, WAVE_MAPPER, &wave, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return nullptr;
    return std::make_unique<WaveOutDevice>(handle);
}

}  // namespace pelorin
