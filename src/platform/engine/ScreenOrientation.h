#pragma once

// The device's screen orientation, as the toolkit's ScreenAutorotation drives it. Only a device with an
// auto-rotate switch (a phone's system setting) provides one; the Linux desktop and the browser have no such
// switch, so no build installs one today and ScreenAutorotation then does nothing.
//
//   RecordingScreenOrientation device;  ScreenAutorotation::SetPlatform(&device);   // tests

#include <vector>

namespace gr {

class IScreenOrientation {
public:
    virtual ~IScreenOrientation() = default;
    // The device's auto-rotate setting; a failure to read it is reported as off.
    virtual bool AutoRotateSetting() = 0;
    virtual void SetOrientationsAllowed(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                        bool landscapeRight) = 0;
    virtual void SetAutoOrientation() = 0;
};

// Answers `setting` and remembers what it was told (tests).
class RecordingScreenOrientation final : public IScreenOrientation {
public:
    bool AutoRotateSetting() override {
        ++reads;
        return setting;
    }
    void SetOrientationsAllowed(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                bool landscapeRight) override {
        allowed = {portrait, portraitUpsideDown, landscapeLeft, landscapeRight};
    }
    void SetAutoOrientation() override { ++autos; }

    bool setting = false;
    int reads = 0;
    int autos = 0;
    std::vector<bool> allowed;  // the last four flags, in the order of SetOrientationsAllowed
};

}  // namespace gr
