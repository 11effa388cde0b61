/*
 * Pairs data names with member pointers in static field tables, so that components can be filled
 * from data by name. Desk covers plain values and a list of structs, Tray covers references and a
 * validity check, and Watcher keeps what its hooks see for a test to read. RegisterTestComponents
 * has to run on a registry before that registry knows these types.
 */
#pragma once
// Small components for the data tests: one of each field kind, references
// between objects and components, and a behaviour that records its hooks.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/data/component_registry.h"

namespace engine::testing {

enum class Speed { Slow, Fast };

struct Slot {
    int capacity = 1;
    SceneObject* marker = nullptr;
    static void DeclareFields(Fields<Slot>& f) {
        f.Field("capacity", &Slot::capacity).Field("marker", &Slot::marker);
    }
};

struct Desk : ComponentOf<Desk> {
    static constexpr std::string_view kTypeName = "Desk";
    int price = 100;
    float rate = 1.5f;
    bool locked = true;
    std::string prefsName;
    Speed speed = Speed::Slow;
    Color tint;
    std::vector<Slot> slots;
    static void DeclareFields(Fields<Desk>& f) {
        f.Field("price", &Desk::price)
            .Field("rate", &Desk::rate)
            .Field("locked", &Desk::locked)
            .Field("prefsName", &Desk::prefsName)
            .Enum("speed", &Desk::speed, {{"Slow", Speed::Slow}, {"Fast", Speed::Fast}})
            .Field("tint", &Desk::tint)
            .Field("slots", &Desk::slots);
    }
};

struct Tray : ComponentOf<Tray> {
    static constexpr std::string_view kTypeName = "Tray";
    int items = 0;
    Desk* desk = nullptr;
    Transform* spot = nullptr;
    std::vector<SceneObject*> stops;
    static void DeclareFields(Fields<Tray>& f) {
        f.Field("items", &Tray::items)
            .Field("desk", &Tray::desk)
            .Field("spot", &Tray::spot)
            .Field("stops", &Tray::stops);
    }
    // An empty string means no problem: items of 0 passes, while -1 gives "items is -1; give 0 or
    // more".
    std::string SceneDataProblem() const override {
        return items < 0 ? "items is " + std::to_string(items) + "; give 0 or more" : "";
    }
};

// Records what it saw when it woke: whether the whole scene was there.
struct Watcher : ComponentOf<Watcher, Behaviour> {
    static constexpr std::string_view kTypeName = "Watcher";
    std::string lookFor;
    // Stays false both when lookFor is empty and when nothing is found there. Like focusEvents it
    // is left out of DeclareFields, so it holds a result and takes no value from data.
    bool sawTarget = false;
    int focusEvents = 0;
    static void DeclareFields(Fields<Watcher>& f) { f.Field("lookFor", &Watcher::lookFor); }
    void OnWake() override;
    void OnApplicationFocus(bool) override { ++focusEvents; }
};

inline void RegisterTestComponents(ComponentRegistry& r) {
    r.Register<Desk>();
    r.Register<Tray>();
    r.Register<Watcher>();
}

}  // namespace engine::testing
