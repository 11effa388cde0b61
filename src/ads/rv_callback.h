#pragma once
// RvCallback: the event that tells every requester of a rewarded advert
// which reward was earned, as a pair (RVType, id text). Each subscriber
// compares the pair with its own and acts only on a match.
//
// Subscribing and unsubscribing may happen on any thread: the handler list
// is an immutable snapshot, and a change builds a new list and swaps it in
// by compare-and-swap, retrying when another change got there first. Invoke
// runs over the snapshot it loaded, so a handler added during a broadcast
// hears the next one. The event owns its handler lists; handlers own what
// they captured.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/rv_type.h"

class RvCallback {
public:
    using Handler = std::function<void(RVType, const std::string&)>;
    // Names one subscription, for Remove.
    using Token = uint64_t;

    RvCallback() : list_(std::make_shared<const List>()) {}
    RvCallback(const RvCallback&) = delete;
    RvCallback& operator=(const RvCallback&) = delete;

    // Adds a handler; an empty one is refused and gets token 0.
    Token Add(Handler handler);
    RvCallback& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    // Removes a subscription; false when the token is not subscribed.
    bool Remove(Token token);

    void Invoke(RVType type, const std::string& id) const;
    int subscriberCount() const;

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> nextToken_{1};
};
