/*
 * Resolves handles to scene objects through one process-wide slot table. Register lends an object
 * a slot, and a handle copies that slot's index and generation. Get yields the pointer only while
 * the generations still match.
 */
#include "platform/core/object_handle.h"

#include <vector>

#include "platform/core/scene_object.h"

namespace engine {
namespace {

struct Slot {
    SceneObject* object = nullptr;
    uint32_t generation = 0;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

ObjectHandle::ObjectHandle(const SceneObject* object) {
    if (!object) return;
    slot_ = object->handleSlot_;
    generation_ = GenerationOf(slot_);
}

SceneObject* ObjectHandle::Get() const {
    if (slot_ == UINT32_MAX) return nullptr;
    const Slot& s = table().slots[slot_];
    return s.generation == generation_ ? s.object : nullptr;
}

uint32_t ObjectHandle::Register(SceneObject* object) {
    Table& t = table();
    uint32_t slot;
    if (!t.free.empty()) {
        // A reused slot keeps its raised generation.
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].object = object;
    return slot;
}

void ObjectHandle::Unregister(uint32_t slot) {
    Table& t = table();
    t.slots[slot].object = nullptr;
    // A handle made at generation 0 stops matching once this makes it 1, even after Register
    // reuses the slot.
    ++t.slots[slot].generation;
    t.free.push_back(slot);
}

uint32_t ObjectHandle::GenerationOf(uint32_t slot) { return table().slots[slot].generation; }

}  // namespace engine
