#pragma once
// GameEvent: the game's multicast callback without results (the save event
// `_SaveData`, the advert reward `_RvCallback`, `OnCapacityChange`).
// Subscribers run synchronously in subscription order; within a scene they
// never unsubscribe, so the event lives as long as the object holding it and
// takes its subscribers with it.

#include <functional>
#include <utility>
#include <vector>

namespace TAVRIN {

template <class... Args>
class GameEvent {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    GameEvent& operator+=(Handler handler) {
        AddListener(std::move(handler));
        return *this;
    }
    // A handler added while the event runs is called from the next firing on.
    void Invoke(Args... args) const {
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) handlers_[i](args...);
    }
    bool empty() const { return handlers_.empty(); }
    int subscriberCount() const { return static_cast<int>(handlers_.size()); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace TAVRIN
