/*
 * Keeps an animator's parameters in one vector and finds them by linear search, by name or by
 * hash. The typed setters and getters go through Lookup, which gives a parameter only when both
 * key and type match; otherwise a setter does nothing and a getter returns zero or false. Lookup
 * also keeps the record of warnings already given, so even a const read can change the mutable
 * sets. Triggers store their state in boolValue, as bools do.
 */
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

// Both checks run before anything is stored, so a refusal leaves params as it was. The name check
// comes first, to tell a repeated declaration from two different names with the same hash.
bool Animator::AddParameter(std::string name, AnimatorParameterType type) {
    if (FindParameter(name) != nullptr) {
        Log::Warning(this, "Animator parameter \"{0}\" is declared twice", name);
        return false;
    }
    const int id = StringToHash(name);
    if (const AnimatorParameter* same = FindParameter(id)) {
        Log::Warning(this, "Animator parameter \"{0}\" is refused: its id is the one of \"{1}\"", name,
                     same->name);
        return false;
    }
    AnimatorParameter p;
    p.nameHash = id;
    // name must not be read after this move, which is why its id is computed earlier.
    p.name = std::move(name);
    p.type = type;
    // This may reallocate, so parameter pointers obtained before a declaration must not be used
    // after it.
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
    // The const_cast lets one Lookup serve both the const getters and the setters; only non-const
    // methods may write through the result.
    if (p != nullptr && p->type == type) return const_cast<AnimatorParameter*>(p);
    // One line per name is enough: these calls come every frame.
    if (warnedNames.emplace(name).second) WarnMismatch(p, "\"" + std::string(name) + "\"", type);
    return nullptr;
}

AnimatorParameter* Animator::Lookup(int id, AnimatorParameterType type) const {
    const AnimatorParameter* p = FindParameter(id);
    if (p != nullptr && p->type == type) return const_cast<AnimatorParameter*>(p);
    // Names and ids have separate warned sets, so one bad parameter reached both ways is logged
    // twice. The first mismatch uses up the warning: a later call with another wrong type stays
    // quiet.
    if (warnedIds.insert(id).second)
        WarnMismatch(p, p ? "\"" + p->name + "\"" : "with id " + std::to_string(id), type);
    return nullptr;
}

// The asked text arrives ready to print: a quoted name, or words such as "with id 42" when the id
// matches nothing.
void Animator::WarnMismatch(const AnimatorParameter* found, const std::string& asked,
                            AnimatorParameterType type) const {
    if (found == nullptr)
        Log::Warning(this, "Animator has no parameter {0}", asked);
    else
        Log::Warning(this, "Animator parameter {0} is a {1}, not a {2}", asked,
                     AnimatorParameterTypeName(found->type), AnimatorParameterTypeName(type));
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

void Animator::SetFloat(int id, float value) {
    if (auto* p = Lookup(id, AnimatorParameterType::Float)) p->floatValue = value;
}

float Animator::GetFloat(int id) const {
    const auto* p = Lookup(id, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetBool(int id, bool value) {
    if (auto* p = Lookup(id, AnimatorParameterType::Bool)) p->boolValue = value;
}

bool Animator::GetBool(int id) const {
    const auto* p = Lookup(id, AnimatorParameterType::Bool);
    return p ? p->boolValue : false;
}

// The flag is set before the event, so a listener can already consume the trigger. Setting it
// twice raises the event twice, yet a single consume clears it.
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

// Tests and clears in one step: after SetTrigger the first call returns true and the next false,
// so only one of several readers gets it.
bool Animator::ConsumeTrigger(std::string_view name) {
    auto* p = Lookup(name, AnimatorParameterType::Trigger);
    if (!p || !p->boolValue) return false;
    p->boolValue = false;
    return true;
}

void Animator::Play(std::string name) {
    stateName = std::move(name);
    // Listeners get a copy because one of them may call Play again, which would change stateName
    // while the reference is in use.
    const std::string played = stateName;
    onPlay.Invoke(played);
}

}  // namespace gr
