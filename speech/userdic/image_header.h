// The 16-byte header in front of the image body of "pldicusr.dat":
//
//   0  format 4        1  0              2  year - 1900   3  month 1..12
//   4  day             5  hour           6  minute        7  1 (one section)
//   8  u32 15, the section type of a user dictionary (readers take 14 or 15)
//   12 u32 body length in bytes
//
// The body follows, then zero bytes up to a multiple of 4.
#ifndef PELORIN_USERDIC_IMAGE_HEADER_H
#define PELORIN_USERDIC_IMAGE_HEADER_H

#include <cstdint>

namespace pelorin::userdic {

inline constexpr int kImageHeaderSize = 16;
inline constexpr std::uint8_t kImageFormat = 4;
inline constexpr std::uint32_t kUserSectionType = 15;

// When an image was built, in local time; the header keeps it to the minute.
struct BuildTime {
    int year = 1900;  // e.g. 2026
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
};

// The local time now.
BuildTime LocalBuildTime();

// Writes the header for a body of `bodySize` bytes into out[0..15].
void WriteImageHeader(const BuildTime& time, std::uint32_t bodySize, std::uint8_t* out);

}  // namespace pelorin::userdic

#endif
