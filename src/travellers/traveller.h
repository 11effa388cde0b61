#pragma once
// Traveller: one autonomous passenger of the airport. What exists so far is
// what the camera needs of a VIP it may watch: the traveller's own object and
// pose, reached through the component. Its route, queues and payments come
// with the traveller agent's code.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"

class Traveller : public engine::ComponentOf<Traveller, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Traveller";

    static void DeclareFields(engine::Fields<Traveller>&) {}
};
