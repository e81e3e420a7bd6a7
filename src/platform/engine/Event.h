#pragma once

// Event<Args...>: a multicast event. Listeners are called in subscription order.
//
//   Event<int, Origin> onWinCurrencies;
//   Subscription s = onWinCurrencies.Subscribe([](int n, Origin o) { ... });  // unsubscribes when s dies
//   onWinCurrencies += [](int n, Origin o) { ... };                          // stays until Clear()
//   ListenerId id = onWinCurrencies.Add(fn);  onWinCurrencies.Remove(id);    // explicit pairing
//   onWinCurrencies.Invoke(10, Origin::Pickup);
//
// During a dispatch, a listener added is not called by that dispatch and a listener removed is not called
// any more (so a listener that removes another, or itself, never calls into something already gone); the
// other listeners of that dispatch are called as usual. Invoke may be nested. A Subscription may outlive
// its Event (it then does nothing).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gr {

using ListenerId = std::uint64_t;

namespace detail {
class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual void Remove(ListenerId id) = 0;
};
}  // namespace detail

// Unsubscribes its listener when destroyed or on Unsubscribe(); movable, not copyable.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, ListenerId id)
        : state(std::move(state)), id(id) {}
    Subscription(Subscription&& other) noexcept : state(std::move(other.state)), id(other.id) {
        other.id = 0;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            state = std::move(other.state);
            id = other.id;
            other.id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (auto s = state.lock(); s && id != 0) s->Remove(id);
        state.reset();
        id = 0;
    }
    // Keeps the listener subscribed for the event's lifetime and empties this handle.
    void Release() {
        state.reset();
        id = 0;
    }
    bool Active() const { return id != 0 && !state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state;
    ListenerId id = 0;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // A moved-from event is empty and usable.
    Event(Event&& other) noexcept : state(std::exchange(other.state, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) state = std::exchange(other.state, std::make_shared<State>());
        return *this;
    }

    Subscription Subscribe(Listener listener) { return Subscription(state, Add(std::move(listener))); }
    ListenerId Add(Listener listener) {
        const ListenerId id = ++state->nextId;
        state->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), false}));
        return id;
    }
    void Remove(ListenerId id) { state->Remove(id); }
    void operator+=(Listener listener) { Add(std::move(listener)); }
    void operator-=(ListenerId id) { Remove(id); }

    void Clear() {
        for (auto& e : state->entries) e->removed = true;
        state->Compact();
    }
    int ListenerCount() const {
        int count = 0;
        for (const auto& e : state->entries) count += e->removed ? 0 : 1;
        return count;
    }

    void Invoke(Args... args) const {
        // Held so that a listener destroying the event's owner does not pull the state from under us.
        std::shared_ptr<State> keep = state;
        // Closes the dispatch even when a listener throws, so removed entries are still cleaned out.
        struct DispatchScope {
            State& state;
            explicit DispatchScope(State& s) : state(s) { ++state.dispatchDepth; }
            ~DispatchScope() {
                --state.dispatchDepth;
                state.Compact();
            }
        } scope(*keep);
        const size_t count = keep->entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* entry = keep->entries[i].get();
            if (!entry->removed) entry->listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool removed;
    };
    struct State : detail::EventStateBase {
        std::vector<std::unique_ptr<Entry>> entries;
        ListenerId nextId = 0;
        int dispatchDepth = 0;
        void Remove(ListenerId id) override {
            for (auto& e : entries)
                if (e->id == id) e->removed = true;
            Compact();
        }
        // Entries are only erased outside any dispatch, so indices stay put while one runs.
        void Compact() {
            if (dispatchDepth > 0) return;
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        }
    };
    std::shared_ptr<State> state;
};

}  // namespace gr
