/*
 * Add and Remove edit a copy of the current list and publish it whole, so Invoke and
 * subscriberCount never see a half-made change.
 */
#include "ads/rv_callback.h"

#include <algorithm>

RvCallback::Token RvCallback::Add(Handler handler) {
    if (!handler) return 0;
    const Token token = nextToken_.fetch_add(1);
    auto expected = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*expected);
        next->push_back({token, handler});
        // A failed swap reloads `expected`, so the next pass copies the newer list under the same
        // token.
        if (list_.compare_exchange_weak(expected, std::shared_ptr<const List>(std::move(next))))
            return token;
    }
}

bool RvCallback::Remove(Token token) {
    auto expected = list_.load();
    for (;;) {
        auto at = std::find_if(expected->begin(), expected->end(),
                               [token](const Entry& e) { return e.token == token; });
        // Also keeps `size() - 1` below from wrapping on an empty list.
        if (at == expected->end()) return false;
        auto next = std::make_shared<List>();
        next->reserve(expected->size() - 1);
        for (const Entry& e : *expected)
            if (e.token != token) next->push_back(e);
        if (list_.compare_exchange_weak(expected, std::shared_ptr<const List>(std::move(next))))
            return true;
    }
}

void RvCallback::Invoke(RVType type, const std::string& id) const {
    // Holding the snapshot keeps its handlers alive through the loop, so one removed meanwhile can
    // still be called.
    const auto snapshot = list_.load();
    for (const Entry& e : *snapshot) e.handler(type, id);
}

int RvCallback::subscriberCount() const {
    return static_cast<int>(list_.load()->size());
}
