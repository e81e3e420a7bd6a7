#pragma once

// Base of the scene's single services (localization, A/B features, ambiances, pools...):
//
//   class PoolsManager : public UniqueInstance<PoolsManager> {
//   protected:
//       void OnCreate() override { ... }   // instead of Awake, which registers the instance
//   };
//   if (PoolsManager* pools = PoolsManager::Instance()) ...
//
// The first component of type T to be created registers itself; a later one is refused with a warning and
// stays unregistered. A registered component that is destroyed stops counting: Instance() is empty and the
// next one created takes its place.

#include <string>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

namespace gr {

namespace detail {
// "LocalizationManager" for gr::LocalizationManager: the type's own name, as the warning shows it.
std::string ReadableTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
class UniqueInstance : public Component {
public:
    static T* Instance() { return instance.Get(); }

protected:
    // The creation hook, run once at creation, registered or not.
    virtual void OnCreate() {}

    void Awake() final {
        if (instance) {
            Log::Warning(this, "There is more than one instance of type {0}",
                         detail::ReadableTypeName(typeid(T)));
        } else {
            instance = Ref<T>(static_cast<T*>(this));
        }
        OnCreate();
    }

    void OnDestroy() override {
        if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    }

private:
    static inline Ref<T> instance;
};

}  // namespace gr
