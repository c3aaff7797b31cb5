// Opening the Linux backend when it cannot play: it returns no device (the
// library then ends the talk with its sound-device code) and never hangs.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/audio_device.h"

namespace pelorin {
namespace {

constexpr AudioFormat kLinear16At22050{1, 22050, 16, 2, 44100};

// Points libpulse at a server address of the test's choosing for one test.
class PulseServerOverride : public testing::Test {
protected:
    void SetUp() override {
        if (const char* saved = std::getenv("PULSE_SERVER")) saved_ = saved;
    }
    void TearDown() override {
        if (saved_) {
            setenv("PULSE_SERVER", saved_->c_str(), 1);
        } else {
            unsetenv("PULSE_SERVER");
        }
        if (listener_ >= 0) close(listener_);
        if (!socketPath_.empty()) unlink(socketPath_.c_str());
    }

    // A socket that takes connections and never says a word.
    std::string SilentServer() {
        socketPath_ = testing::TempDir() + "pelorin-silent-" + std::to_string(getpid());
        unlink(socketPath_.c_str());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 4) != 0)
            return {};
        return "unix:" + socketPath_;
    }

private:
    std::optional<std::string> saved_;
    std::string socketPath_;
    int listener_ = -1;
};

TEST_F(PulseServerOverride, NoServerAtTheAddressMeansNoDevice) {
    setenv("PULSE_SERVER", "unix:/nonexistent/pelorin/native", 1);
    EXPECT_FALSE(OpenPlatformAudioDevice(kLinear16At22050));
}

TEST_F(PulseServerOverride, AServerThatNeverAnswersIsGivenUpOn) {
    const std::string address = SilentServer();
    ASSERT_FALSE(address.empty());
    setenv("PULSE_SERVER", address.c_str(), 1);
    EXPECT_FALSE(OpenPlatformAudioDevice(kLinear16At22050));
}

TEST(PulseFormats, FormatsWithNoSampleTypeAreRefusedBeforeConnecting) {
    const AudioFormat refused[] = {
        {1, 22050, 12, 2, 33075},  // 12-bit linear
        {7, 8000, 16, 2, 16000},   // 16-bit mu-law
        {3, 8000, 8, 1, 8000},     // an unknown tag
        {1, 0, 16, 2, 0},          // no rate
    };
    for (const AudioFormat& format : refused) {
        EXPECT_FALSE(OpenPlatformAudioDevice(format))
            << "tag " << format.formatTag << ", " << format.bitsPerSample << " bits, " << format.sampleRate << " Hz";
    }
}

}  // namespace
}  // namespace pelorin
