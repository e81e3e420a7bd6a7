#pragma once

// The game's pause state: Pause() when the application goes to the background during a game, Resume() (with
// a countdown in real seconds, so it runs while the game clock is stopped) when it returns with autoResume.
//
//   StartGame() --Pause()--> Paused --Resume()--> Resuming --countdown--> playing (onGameResumed)

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

class PauseController : public Component {
public:
    bool pauseInEditor = false;  // only meaningful in an editor, which this build has none of
    int resumingCountdown = 3;   // seconds of real time
    bool autoResume = false;

    Event<> onGamePaused;
    Event<> onGameResuming;
    Event<> onGameResumed;

    bool Started() const { return started; }
    bool Paused() const { return paused; }
    bool Resuming() const { return resuming; }
    double resumingTime() const { return resumingStart; }

    void StartGame();
    void StopGame();
    // Only while enabled and started.
    void Pause();
    void Resume();
    float ResumingRemainingTime() const;

    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool pause);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FinishResume();
    double Elapsed() const;

    bool started = false;
    bool paused = false;
    bool resuming = false;
    double resumingStart = 0.0;
    Subscription applicationPause;
};

}  // namespace gr
