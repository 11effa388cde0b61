#pragma once
// ItemManager: progress toward reward items. Each call adds a percentage to
// the first item not yet unlocked (or a named one); the item's picture fills
// from the bottom over a second while "PROGRESS : n%" counts up, and at 100 %
// a title appears, the picture bounces and OnItemUnlocked is raised.
//
// Progress is kept per item in the preference store under the item's
// `_name`, capped at 100; 100 or more counts as unlocked, and an item is
// marked unlocked the moment it gets there, so the next call goes on to the
// next item and no addition is lost on a finished one.
//
// The display is either the scene's own (`_itemSlider` with children
// "Background" and "FillImage", `_titleText`, `_progressText`) or, with
// `_autoCreateItem`, built under the canvas on first use. A scene singleton;
// it refers to those overlay objects, which the scene owns (built ones are
// children of the canvas).

#include <string>
#include <string_view>
#include <vector>

#include "framework/game_event.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/tween.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace TAVRIN {

struct Item {
    static constexpr std::string_view kTypeName = "Item";
    // Also the item's storage key.
    std::string _name;
    std::string _title;
    // A sprite of the overlay's library.
    std::string _itemImage;
    bool _isUnlocked = false;

    static void DeclareFields(engine::Fields<Item>& f) {
        f.Field("_name", &Item::_name)
            .Field("_title", &Item::_title)
            .Field("_itemImage", &Item::_itemImage);
    }
};

class ItemManager : public engine::ComponentOf<ItemManager, Singleton<ItemManager>> {
public:
    static constexpr std::string_view kTypeName = "ItemManager";
    static constexpr const char* PROGRESS = "PROGRESS : {0}%";
    static constexpr int kFull = 100;
    static constexpr float kCountSeconds = 1.f;
    static constexpr float kPunch = 1.2f;
    static constexpr float kPunchSeconds = 1.f;

    // Raised with the item that reached 100 %; starts with a handler that does nothing.
    static GameEvent<const Item&>& OnItemUnlocked();

    std::vector<Item> _items;
    bool _useItemNameAsTitle = false;
    bool _autoCreateItem = false;
    // Optional: a hidden effect cloned under the canvas when an item is unlocked.
    engine::SceneObject* _backgroundParticles = nullptr;
    engine::SceneObject* _itemSlider = nullptr;
    engine::Text* _titleText = nullptr;
    engine::Text* _progressText = nullptr;
    engine::SceneObject* _canvas = nullptr;
    Item* currentItemToUnlock = nullptr;

    // Adds `progress` to the first item not unlocked yet.
    void UnlockItem(int progress);
    void UnlockItem(const std::string& itemName, int progress);
    // Shows an item at its stored progress without adding any.
    void ShowItem(const std::string& itemName);
    // The stored progress of an item, 0..100.
    static int Progress(const Item& item);
    // The first item below 100 %, or null when all are unlocked.
    Item* NextItem();
    // "PROGRESS : 40%".
    static std::string ProgressText(int value);

    static void DeclareFields(engine::Fields<ItemManager>& f);

private:
    Item* Find(const std::string& itemName);
    void Prepare(const Item& item);
    void Build(const Item& item);
    void Dress(const Item& item);
    void SetValue(float value);
    void Unlocked(const Item& item);
    engine::SceneObject* FindCanvas();

    engine::Image* background_ = nullptr;
    engine::Image* fill_ = nullptr;
    engine::TweenHandle count_;
    engine::TweenHandle punch_;
};

}  // namespace TAVRIN
