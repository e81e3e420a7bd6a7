/*
 * Turns engine callbacks into lines of text, so a test can compare the order of events across
 * several objects as one list. Probes given the same Journal write to it by reference, each line
 * marked with its own label. Frame callbacks raise counters, and the hooks let a test run its own
 * code from inside a callback.
 */
#pragma once

// Shared by the engine tests: a component that writes every callback it receives into a journal.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SphereCollider.h"

namespace gr::testing {

using Journal = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        // Fixed updates are counted but never noted. The counter rises before the hook runs, so
        // the hook sees the current step included.
        ++fixedUpdates;
        Run(onFixedUpdate);
    }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
        Run(onUpdate);
    }
    void LateUpdate() override {
        ++lateUpdates;
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        // Noted before the hook, so anything the hook writes comes after this entry.
        Note("OnDestroy");
        Run(onDestroy);
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter " + other.name()); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit " + other.name()); }
    void OnCollisionEnter(Collider& other) override { Note("CollisionEnter " + other.name()); }
    void OnCollisionExit(Collider& other) override { Note("CollisionExit " + other.name()); }

    void Note(const std::string& what) { journal.push_back(label + ":" + what); }
    // A copy runs, so a hook may replace or clear itself.
    static void Run(const std::function<void()>& hook) {
        if (auto copy = hook) copy();
    }

    // Not owned: the journal must outlive the Probe, which still writes OnDisable and OnDestroy
    // during teardown.
    Journal& journal;
    std::string label;
    // While false, Update and LateUpdate only count, which keeps frame entries out of the compared
    // journals.
    bool logUpdates = false;
    int fixedUpdates = 0;
    int updates = 0;
    int lateUpdates = 0;
    std::function<void()> onUpdate;
    std::function<void()> onFixedUpdate;
    std::function<void()> onDestroy;
};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace gr::testing
