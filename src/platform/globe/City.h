#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace gr {

// One entry of the city catalogue. The point is in the catalogue's own sphere frame (y up through the
// north pole); only the latitude and longitude derived from it are used by the game, so they are computed
// once when the catalogue is read.
struct City {
    std::string name;
    std::string province;
    int countryIndex = -1;  // the catalogue carries a country name, which the game never uses
    int population = 0;
    glm::vec3 point{0.0f, 0.0f, 1.0f};
    int cityClass = 0;  // 3 capital, 2 >= 1 million, 1 >= 100,000, 0 other

    float latitude = 0.0f;   // degrees, north positive: asin(p.y) of the normalised point
    float longitude = 0.0f;  // degrees, east positive: -atan2(p.x, p.z)

    // Geographic coordinate as the game holds it: x = latitude, y = longitude.
    glm::vec2 Coordinates() const { return {latitude, longitude}; }

    // Sets point and derives latitude and longitude from it. False (nothing changed) when the point is not
    // finite or too short to have a direction.
    bool SetPoint(glm::vec3 p);
};

}  // namespace gr
