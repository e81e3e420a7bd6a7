/*
 * Tracks the game with three flags, and paused stays true during the resume countdown, when
 * resuming is true as well. Application notices arrive only between OnEnable and OnDisable. Resume
 * records a start time and Update compares real time against it until FinishResume clears both
 * flags.
 */
#include "toolkit/util/PauseController.h"

#include "platform/engine/Time.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr {

void PauseController::OnEnable() {
    applicationPause =
        ApplicationEvents::onApplicationPause.Subscribe([this](bool pause) { OnApplicationPause(pause); });
}

void PauseController::OnDisable() {
    applicationPause.Unsubscribe();
}

void PauseController::StartGame() {
    started = true;
    paused = false;
    resuming = false;
}

void PauseController::StopGame() {
    started = false;
    paused = false;
    resuming = false;
}

void PauseController::OnApplicationPause(bool pause) {
    if (pause) {
        // Also during a resume countdown: it would otherwise run out in the background and the game would
        // restart unseen; coming back (with autoResume) starts a fresh countdown.
        if (started && (!paused || resuming)) Pause();
    } else if (started && paused && autoResume) {
        Resume();
    }
}

void PauseController::Pause() {
    if (!isActiveAndEnabled() || !started) return;
    resuming = false;
    // Listeners run before the flag changes, so Paused() does not yet reflect this pause inside
    // them.
    onGamePaused.Invoke();
    paused = true;
}

void PauseController::Resume() {
    // With no countdown, onGameResuming is never raised and the game resumes within this call.
    if (resumingCountdown <= 0) {
        FinishResume();
        return;
    }
    resuming = true;
    onGameResuming.Invoke();
    resumingStart = Time::unscaledTimeAsDouble();
}

void PauseController::Update() {
    if (resuming && Elapsed() > resumingCountdown) FinishResume();
}

void PauseController::FinishResume() {
    resuming = false;
    // Paused() is still true for these listeners when a paused game resumes.
    onGameResumed.Invoke();
    paused = false;
}

double PauseController::Elapsed() const {
    return Time::unscaledTimeAsDouble() - resumingStart;
}

float PauseController::ResumingRemainingTime() const {
    const double elapsed = Elapsed();
    // Clamped at zero: with a countdown of 3, 1.2 s elapsed leaves 1.8 and 3.5 s leaves 0.
    return elapsed > resumingCountdown ? 0.0f : static_cast<float>(resumingCountdown - elapsed);
}

}  // namespace gr
