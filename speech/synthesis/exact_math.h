// Elementary functions built only from IEEE basic operations, so that every
// platform's build computes the same pitch values and filter coefficients
// (the C library's exp, sin and cos may differ in the last bit between
// Linux and Windows runtimes).
#ifndef PELORIN_SYNTHESIS_EXACT_MATH_H
#define PELORIN_SYNTHESIS_EXACT_MATH_H

#include <cmath>

namespace pelorin::synthesis {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kLn10 = 2.30258509299404568402;

// e^x: x = k ln2 + r with |r| <= ln2 / 2, then a Taylor series for e^r.
inline double ExactExp(double x) {
    if (x != x) return x;
    if (x > 700.0) x = 700.0;
    if (x < -700.0) x = -700.0;
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kInvLn2 = 1.44269504088896338700e+00;
    double k = std::floor(x * kInvLn2 + 0.5);
    double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 18; ++n) {
        term = term * r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

// sin and cos for |x| <= 2 pi by their series (enough terms for double precision).
inline double ExactSin(double x) {
    double term = x, sum = x;
    for (int n = 1; n <= 30; ++n) {
        term = -term * x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

inline double ExactCos(double x) {
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 30; ++n) {
        term = -term * x * x / ((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

}  // namespace pelorin::synthesis

#endif
