/*
 * Fills the 16-byte image header: the build time, read from the clock in local time, placed beside
 * the format, section count, section type and body length.
 */
#include "userdic/image_header.h"

#include <ctime>

namespace pelorin::userdic {

BuildTime LocalBuildTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0, hence both offsets.
    return BuildTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

void WriteImageHeader(const BuildTime& time, std::uint32_t bodySize, std::uint8_t* out) {
    out[0] = kImageFormat;
    out[1] = 0;
    out[2] = static_cast<std::uint8_t>(time.year - 1900);
    out[3] = static_cast<std::uint8_t>(time.month);
    out[4] = static_cast<std::uint8_t>(time.day);
    out[5] = static_cast<std::uint8_t>(time.hour);
    out[6] = static_cast<std::uint8_t>(time.minute);
    out[7] = 1;
    // Both u32 fields go out least significant byte first, so a body of 0x0102 bytes gives 02 01
    // 00 00 at 12..15.
    for (int i = 0; i < 4; ++i) {
        out[8 + i] = static_cast<std::uint8_t>(kUserSectionType >> (8 * i));
        out[12 + i] = static_cast<std::uint8_t>(bodySize >> (8 * i));
    }
}

}  // namespace pelorin::userdic
