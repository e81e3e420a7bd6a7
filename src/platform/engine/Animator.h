#pragma once

// Animator: the named parameters that drive a character's pose or a UI tween (float, int, bool, trigger).
// The template builder declares the parameters, in authored order; game code sets them; visuals read them.
//
//   auto* anim = go->AddComponent<Animator>();
//   anim->AddParameter("Speed", AnimatorParameterType::Float);     // template builder
//   anim->AddParameter("Win", AnimatorParameterType::Trigger);
//   anim->SetFloat("Speed", 2.5f);                                // game code
//   anim->SetTrigger("Win");
//   if (anim->ConsumeTrigger("Win")) StartWinPose();               // visual
//
// A trigger stays set until a visual consumes it (ConsumeTrigger) or game code resets it (ResetTrigger).
// Setting or reading a name that was not declared, or a declared one with another type, changes nothing and
// logs one warning per name and animator; reads then give 0 / false. A missing parameter is never fatal.
// Code that sets or reads a parameter every frame passes its id instead of its name (no string compares):
//   static constexpr int kSpeed = Animator::StringToHash("Speed");
//   anim->SetFloat(kSpeed, 2.5f);
// Ids are unambiguous on one animator: a name whose id is another declared name's is refused.
// `speed` scales the visuals' playback; `enabled` says whether they play at all. Parameters stay settable
// either way.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gr {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);  // "float", "int", "bool", "trigger"

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    int nameHash = 0;  // Animator::StringToHash(name)
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  // a bool's value, or whether a trigger is set
};

class Animator : public Component {
public:
    float speed = 1.0f;

    // Stable identifier of a parameter name (32-bit FNV-1a), the same on every build.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    // Declares a parameter with a zero / false default. A name already declared is refused (warning).
    bool AddParameter(std::string name, AnimatorParameterType type);
    // Declared parameters in authored order.
    const std::vector<AnimatorParameter>& parameters() const { return params; }
    int parameterCount() const { return static_cast<int>(params.size()); }
    bool HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }
    // Exact, case-sensitive look-ups; null when none.
    const AnimatorParameter* FindParameter(std::string_view name) const;
    const AnimatorParameter* FindParameter(int nameHash) const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // The same by id (StringToHash of the name).
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    // True if the trigger was set; clears it.
    bool ConsumeTrigger(std::string_view name);

    // Starts the named state (a tween of the visuals); remembered until the next Play.
    void Play(std::string stateName);
    const std::string& currentState() const { return stateName; }

    // Raised after SetTrigger sets a declared trigger, and after Play, with the name: lets a visual start its
    // tween in the same frame.
    Event<const std::string&> onTrigger;
    Event<const std::string&> onPlay;

private:
    AnimatorParameter* Lookup(std::string_view name, AnimatorParameterType type) const;
    AnimatorParameter* Lookup(int id, AnimatorParameterType type) const;
    void WarnMismatch(const AnimatorParameter* found, const std::string& asked,
                      AnimatorParameterType type) const;

    std::vector<AnimatorParameter> params;
    std::string stateName;
    mutable std::unordered_set<std::string> warnedNames;
    mutable std::unordered_set<int> warnedIds;
};

}  // namespace gr
