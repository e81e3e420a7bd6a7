#include "platform/globe/City.h"

#include <algorithm>
#include <cmath>

namespace gr {

bool City::SetPoint(glm::vec3 p) {
    const double x = p.x, y = p.y, z = p.z;
    const double length = std::sqrt(x * x + y * y + z * z);
    // Also false for NaN and infinite components: the length is then NaN or infinite.
    if (!(length > 1e-12) || !std::isfinite(length)) return false;
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    point = p;
    // The clamp keeps a rounding of the normalised y just above 1 from giving NaN.
    latitude = static_cast<float>(std::asin(std::clamp(y / length, -1.0, 1.0)) * kRad2Deg);
    longitude = static_cast<float>(-std::atan2(x, z) * kRad2Deg);
    return true;
}

}  // namespace gr
