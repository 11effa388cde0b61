#pragma once
// Analytics: the analytics service as the game sees it. Design events are
// one text (with an optional number); advert events carry an action, the
// ad type, the network's name and a placement.

#include <optional>
#include <string_view>

namespace engine {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialise() = 0;
    virtual bool initialised() const = 0;
    virtual void DesignEvent(std::string_view event, std::optional<double> value = {}) = 0;
    virtual void AdEvent(std::string_view action, std::string_view adType, std::string_view network,
                         std::string_view placement) = 0;
};

}  // namespace engine
