#pragma once

// Where each platform's players rate the game: authored in data/rating.json.
//
//   {
//     "platformsConf": [
//       {"platform": "Android", "ratingUrl": "https://..."},
//       {"platform": "iOS", "ratingUrl": "https://..."}
//     ]
//   }
//
// `platform` is one of the names of RuntimePlatform ("Android", "iOS", "Web", "LinuxDesktop", ...);
// `ratingUrl` must be an http or https link. Unknown keys are refused as typos, except keys starting with
// "_" (comments). A bad file gives one message: "data/rating.json: /platformsConf/1/ratingUrl: expected an
// http or https link".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/util/RuntimePlatform.h"

namespace gr {

struct RatingPlatformConf {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string ratingUrl;

    bool operator==(const RatingPlatformConf&) const = default;
};

struct RatingConf {
    std::vector<RatingPlatformConf> platformsConf;

    // The first entry for the platform, or nullptr.
    const RatingPlatformConf* Find(RuntimePlatform platform) const;

    bool operator==(const RatingConf&) const = default;
};

struct RatingConfResult {
    std::optional<RatingConf> conf;
    std::string error;  // empty when conf is set
};

class RatingConfLoader {
public:
    static constexpr const char* kFile = "rating.json";

    // fileName only prefixes the error message.
    static RatingConfResult Parse(std::string_view json, std::string_view fileName = "data/rating.json");
    // The file under the data folder; on failure the message is also logged as an error.
    static RatingConfResult Load(std::string_view relPath = kFile);
};

}  // namespace gr
