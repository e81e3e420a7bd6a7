/*
 * Turns a colour into the Lab value a given kind of viewer perceives, and measures how far apart
 * two such values are. Seen runs the first half: it decodes each channel to linear light, applies
 * a vision matrix if there is one, and converts to Lab. Two results from the same vision then go
 * to DeltaE2000. Nothing here keeps changing state.
 */
#pragma once

// Colour science for the palette tests: sRGB to CIELAB (D65), the CIEDE2000 colour difference, and the
// simulation of dichromat vision by Machado, Oliveira and Fernandes (2009) at severity 1.0, applied to
// linear RGB as the paper does.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gr::colourvision {

struct Lab {
    double L = 0.0, a = 0.0, b = 0.0;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

// Undoes the sRGB curve, with a straight piece near black. For example 0.5 becomes about 0.214.
inline double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Returns null for normal vision, meaning no transform. Rows give the output channels and each
// sums to about 1, so greys stay grey. The tables are static, so the pointer stays valid.
inline const Matrix* MachadoMatrix(Vision vision) {
    static const Matrix protan = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    static const Matrix deutan = {
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    static const Matrix tritan = {
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    switch (vision) {
        case Vision::Protanopia:
            return &protan;
        case Vision::Deuteranopia:
            return &deutan;
        case Vision::Tritanopia:
            return &tritan;
        case Vision::Normal:
            break;
    }
    return nullptr;
}

// Linear RGB to CIELAB under the D65 white.
inline Lab LabOfLinear(double r, double g, double b) {
    // Each row sum is divided out, so white gives 1, 1, 1 and hence L = 100, a = b = 0. The y row
    // already sums to 1.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        // The straight piece avoids the steep cube root near zero. Both pieces give 6/29 at the
        // joint.
        return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// An sRGB colour (0..1, alpha ignored) as seen with the given vision.
inline Lab Seen(glm::vec4 srgb, Vision vision) {
    double rgb[3] = {ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)};
    if (const Matrix* m = MachadoMatrix(vision)) {
        double out[3];
        // Negative matrix entries can push a channel out of range: pure green gives a protanope
        // red of 1.053, clamped to 1. The separate array keeps the input intact for all three
        // rows.
        for (int i = 0; i < 3; ++i)
            out[i] = std::clamp((*m)[i][0] * rgb[0] + (*m)[i][1] * rgb[1] + (*m)[i][2] * rgb[2], 0.0, 1.0);
        std::copy(out, out + 3, rgb);
    }
    return LabOfLinear(rgb[0], rgb[1], rgb[2]);
}

// CIEDE2000 (kL = kC = kH = 1), following Sharma, Wu and Dalal (2005).
inline double DeltaE2000(const Lab& p, const Lab& q) {
    constexpr double kDeg = std::numbers::pi / 180.0;
    const double pow25_7 = 6103515625.0;  // 25^7
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Stretches the a axis for dull colours: 0.5 at zero chroma, about 0.146 at a mean chroma of
    // 25.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25_7)));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = std::atan2(b, a) / (std::numbers::pi / 180.0);
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L;
    const double dC = c2p - c1p;
    double dh = 0.0;
    // A grey has no hue, so the difference stays 0. Otherwise the shorter way round is taken: from
    // 350 to 10 gives -340, then 20.
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(dh * kDeg / 2.0);
    const double lMean = (p.L + q.L) / 2.0;
    const double cMeanP = (c1p + c2p) / 2.0;
    double hMean = h1 + h2;
    // Averages hues across the wrap too: 350 and 10 give 0, not 180. With a grey, the sum is
    // simply the other hue.
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos((hMean - 30.0) * kDeg) + 0.24 * std::cos(2.0 * hMean * kDeg) +
                     0.32 * std::cos((3.0 * hMean + 6.0) * kDeg) -
                     0.20 * std::cos((4.0 * hMean - 63.0) * kDeg);
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cMeanP7 = std::pow(cMeanP, 7.0);
    const double rc = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + pow25_7));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cMeanP;
    const double sh = 1.0 + 0.015 * cMeanP * t;
    const double rt = -std::sin(2.0 * dTheta * kDeg) * rc;
    const double x = dL / sl, y = dC / sc, z = dH / sh;
    return std::sqrt(x * x + y * y + z * z + rt * y * z);
}

}  // namespace gr::colourvision
