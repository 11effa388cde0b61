#include "app/autopilot_sight.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_element.h"
#include "player/money.h"
#include "player/money_stacker.h"
#include "player/player.h"
#include "player/vehical.h"
#include "stations/unlock_pad.h"

namespace app {
namespace {

using engine::Vec3;

bool Shown(const engine::SceneObject* o) {
    return o && o->activeInHierarchy();
}

// A volume that takes part in the physics now.
bool Live(const engine::Collider* c) {
    return c && c->registered();
}

Sight::Spot SpotOf(const engine::Collider& volume) {
    const engine::Bounds b = volume.bounds();
    return {Vec3(b.center.x, 0.f, b.center.z), b.extents};
}

// The rect of a button that shows and may be pressed, else null.
engine::RectElement* Pressable(const engine::Button* button) {
    if (!button || !Shown(&button->object()) || !button->interactable()) return nullptr;
    return button->object().GetComponent<engine::RectElement>();
}

// Cash lying in the world: shown, its pick-up volume live, not in a tray.
bool Lying(const Money& m) {
    if (!Shown(&m.object())) return false;
    if (!Live(m.object().GetComponent<engine::Collider>())) return false;
    const engine::SceneObject* parent = m.object().parent();
    return !parent || !parent->GetComponentInParent<MoneyStacker>();
}

void LookAtUpgrades(Sight& s) {
    const UpgradeManager* box = UpgradeManager::Instance();
    if (!box || box->isLock || !Live(box->_BoxCollider)) return;
    s.upgradeBoxOpen = true;
    s.upgradeBox = SpotOf(*box->_BoxCollider);
    s.upgradePanelShown = Shown(box->upgradePanel);
    for (size_t i = 0; i < box->_Upgrades.size(); ++i) {
        const Upgrades& u = box->_Upgrades[i];
        // Rows of the other layout stay hidden; money buys levels below the
        // advert-only ones.
        if (!u.buyButton || u.atTop()) continue;
        const engine::SceneObject* row = u.buyButton->object().parent();
        if (row && !row->activeSelf()) continue;
        if (u.advertLevel > 0 && u._UpgradeData.level >= u.advertLevel) continue;
        if (u._UpgradeData.price > s.money) continue;
        // The panel refreshes its buttons as it opens: until then only the
        // price tells.
        engine::RectElement* buy = s.upgradePanelShown ? Pressable(u.buyButton) : nullptr;
        if (s.upgradePanelShown && !buy) continue;
        s.upgrades.push_back({static_cast<int>(i), u._UpgradeData.price, buy});
    }
}

}  // namespace

bool Sight::Spot::Holds(const Vec3& p, float margin) const {
    return std::abs(p.x - at.x) <= extents.x - margin && std::abs(p.z - at.z) <= extents.z - margin;
}

const Sight::Pad* Sight::CheapestPad() const {
    const Pad* best = nullptr;
    for (const Pad& p : pads)
        if (!best || p.price < best->price) best = &p;
    return best;
}

Vec3 PlayerPosition() {
    const Player* p = Player::Instance();
    return p ? p->transform().position() : Vec3(0.f);
}

Sight Look(engine::World& world) {
    Sight s;
    const GameManager* game = GameManager::Instance();
    const UIManager* hud = UIManager::Instance();
    const Player* player = Player::Instance();
    if (!game || !hud) return s;
    s.inLevel = true;
    if (Shown(hud->levelCompleteUI)) s.levelCompleteButton = Pressable(hud->levelCompleteButton);
    if (!player) return s;
    s.controlsHeld = hud->controlsHeld();
    s.player = player->transform().position();
    s.driving = player->isDriving ? player->_Vehical : nullptr;
    s.carried = static_cast<int>(player->lauggages.size());
    s.carryCapacity = player->capacity();
    s.money = hud->money;
    s.layout = game->level;

    if (hud->getOutButton) s.getOutButton = Pressable(hud->getOutButton);

    for (const Money* m : world.FindBehaviours<Money>())
        if (Lying(*m)) s.cash.push_back(m->transform().position());
    for (MoneyStacker* t : world.FindBehaviours<MoneyStacker>()) {
        const int items = static_cast<int>(t->moneyStack.size()) + (t->extraMoney > 0 ? 1 : 0);
        const engine::Collider* volume = t->object().GetComponent<engine::Collider>();
        if (items > 0 && Shown(&t->object()) && Live(volume))
            s.trays.push_back({t, SpotOf(*volume), items});
    }
    for (UnlockPad* pad : world.FindBehaviours<UnlockPad>()) {
        if (!pad->isLock || pad->unlocking() || !pad->inRunningLayout()) continue;
        if (pad->unlockMoney <= 0 || !Shown(&pad->object()) || !Live(pad->trigger)) continue;
        s.pads.push_back({pad, SpotOf(*pad->trigger), pad->unlockMoney});
    }
    LookAtUpgrades(s);
    return s;
}

}  // namespace app
