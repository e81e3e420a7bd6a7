#pragma once

// When the next frame may start, for a loop capped at a frame rate. Frames are due on a grid of one period;
// a frame that runs late moves the grid to itself rather than rushing the following ones to catch up (a
// stall is followed by frames at the normal pace, not a burst).
//
//   FramePacer pacer(60);
//   for (;;) { Frame(); Sleep(pacer.WaitAfterFrame(Now())); }

namespace gr {

class FramePacer {
public:
    explicit FramePacer(int framesPerSecond = 0) { SetRate(framesPerSecond); }

    // 0 or less: no limit.
    void SetRate(int framesPerSecond) {
        period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
        started = false;
    }
    double Period() const { return period; }

    // Called when a frame is done, at `now` (seconds, monotonic): the seconds to wait before the next one.
    double WaitAfterFrame(double now) {
        if (period <= 0.0) return 0.0;
        if (!started) {
            started = true;
            nextFrame = now;
        }
        nextFrame += period;
        if (nextFrame < now) nextFrame = now;  // late: start the grid again from here
        return nextFrame - now;
    }

private:
    double period = 0.0;
    double nextFrame = 0.0;
    bool started = false;
};

}  // namespace gr
