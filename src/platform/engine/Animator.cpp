#include "platform/engine/Animator.h"

#include "platform/engine/Log.h"

namespace gr {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "unknown";
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

bool Animator::AddParameter(std::string name, AnimatorParameterType type) {
    if (FindParameter(name) != nullptr) {
        Log::Warning(this, "Animator parameter \"{0}\" is declared twice", name);
        return false;
    }
    AnimatorParameter p;
    p.nameHash = StringToHash(name);
    p.name = std::move(name);
    p.type = type;
    params.push_back(std::move(p));
    return true;
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
    for (const auto& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimatorParameter* Animator::FindParameter(int nameHash) const {
    for (const auto& p : params)
        if (p.nameHash == nameHash) return &p;
    return nullptr;
}

AnimatorParameter* Animator::Lookup(std::string_view name, AnimatorParameterType type) const {
    const AnimatorParameter* p = FindParameter(name);
    if (p != nullptr && p->type == type) return const_cast<AnimatorParameter*>(p);
    // One line per name is enough: these calls come every frame.
    if (warnedNames.emplace(name).second) {
        if (p == nullptr)
            Log::Warning(this, "Animator has no parameter \"{0}\"", name);
        else
            Log::Warning(this, "Animator parameter \"{0}\" is a {1}, not a {2}", name,
                         AnimatorParameterTypeName(p->type), AnimatorParameterTypeName(type));
    }
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Lookup(name, AnimatorParameterType::Float)) p->floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
    const auto* p = Lookup(name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Lookup(name, AnimatorParameterType::Int)) p->intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    const auto* p = Lookup(name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Lookup(name, AnimatorParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    const auto* p = Lookup(name, AnimatorParameterType::Bool);
    return p ? p->boolValue : false;
}

void Animator::SetTrigger(std::string_view name) {
    auto* p = Lookup(name, AnimatorParameterType::Trigger);
    if (!p) return;
    p->boolValue = true;
    // A listener may add parameters (reallocating params): pass a copy of the name.
    const std::string triggered = p->name;
    onTrigger.Invoke(triggered);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Lookup(name, AnimatorParameterType::Trigger)) p->boolValue = false;
}

bool Animator::GetTrigger(std::string_view name) const {
    const auto* p = Lookup(name, AnimatorParameterType::Trigger);
    return p ? p->boolValue : false;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto* p = Lookup(name, AnimatorParameterType::Trigger);
    if (!p || !p->boolValue) return false;
    p->boolValue = false;
    return true;
}

void Animator::Play(std::string name) {
    stateName = std::move(name);
    const std::string played = stateName;
    onPlay.Invoke(played);
}

}  // namespace gr
