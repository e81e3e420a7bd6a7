#pragma once

// Look-ups that fill a component field only when it is still empty, so an authored reference wins over the
// search:  ComponentsUtils::GetRequiredComponentInChildren(this, animator);

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace gr {

class ComponentsUtils {
public:
    template <class T>
    static T* GetRequiredComponent(const Component* parent) {
        return parent != nullptr ? parent->GetComponent<T>() : nullptr;
    }

    // True when componentToFind is set (kept as it was, or found on parent's object / below it / above it).
    template <class T>
    static bool GetRequiredComponent(const Component* parent, Ref<T>& componentToFind) {
        return Fill(
            componentToFind, [parent] { return parent->GetComponent<T>(); }, parent);
    }
    template <class T>
    static bool GetRequiredComponentInChildren(const Component* parent, Ref<T>& componentToFind) {
        return Fill(
            componentToFind, [parent] { return parent->GetComponentInChildren<T>(); }, parent);
    }
    template <class T>
    static bool GetRequiredComponentInParent(const Component* parent, Ref<T>& componentToFind) {
        return Fill(
            componentToFind, [parent] { return parent->GetComponentInParent<T>(); }, parent);
    }

private:
    template <class T, class Find>
    static bool Fill(Ref<T>& componentToFind, Find find, const Component* parent) {
        if (componentToFind) return true;
        if (parent == nullptr) return false;
        componentToFind = Ref<T>(find());
        return static_cast<bool>(componentToFind);
    }
};

}  // namespace gr
