/*
 * Stores an item's new progress at once, then animates the display from the old value to the new
 * one. UnlockItem finds the item, lets Prepare build or dress the display, writes the total to
 * SaveStore and starts a tween that feeds SetValue; a count ending at kFull hands the item to
 * Unlocked, which raises the event and bounces the picture. ShowItem takes the same path without
 * the store write or the tween. The stored number decides what is unlocked, and _isUnlocked is
 * recomputed from it.
 */
#include "framework/item_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/save_store.h"
#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/text.h"

namespace TAVRIN {
namespace {

constexpr float kBuiltTextWidth = 512.f, kBuiltTextHeight = 80.f, kBuiltFontSize = 40.f;
constexpr float kBuiltPictureSize = 256.f;
const engine::Color kBlack{0.f, 0.f, 0.f, 1.f};
const engine::Color kWhite{1.f, 1.f, 1.f, 1.f};

engine::RectElement& Element(engine::SceneObject& o) {
    auto* r = o.GetComponent<engine::RectElement>();
    return r ? *r : o.AddComponent<engine::RectElement>();
}

engine::Text& BuiltText(engine::World& world, engine::SceneObject& parent, const char* name,
                        float y) {
    engine::SceneObject& o = world.CreateObject(name, &parent);
    auto& r = Element(o);
    r.SetSize({kBuiltTextWidth, kBuiltTextHeight});
    r.SetAnchoredPosition({0.f, y});
    auto& text = o.AddComponent<engine::Text>();
    text.SetFontSize(kBuiltFontSize);
    text.SetColor(kBlack);
    text.SetAlignment(engine::TextAlignment::Center);
    return text;
}

}  // namespace

// One event for the whole process, created on first use and not tied to a manager instance, so its
// subscribers stay when a manager goes. Because of the empty handler, subscriberCount() starts at
// 1 and empty() is false.
GameEvent<const Item&>& ItemManager::OnItemUnlocked() {
    static GameEvent<const Item&> event = [] {
        GameEvent<const Item&> e;
        e += [](const Item&) {};
        return e;
    }();
    return event;
}

void ItemManager::DeclareFields(engine::Fields<ItemManager>& f) {
    Singleton<ItemManager>::DeclareFields(f);
    f.Field("_items", &ItemManager::_items)
        .Field("_useItemNameAsTitle", &ItemManager::_useItemNameAsTitle)
        .Field("_autoCreateItem", &ItemManager::_autoCreateItem)
        .Field("_backgroundParticles", &ItemManager::_backgroundParticles)
        .Field("_itemSlider", &ItemManager::_itemSlider)
        .Field("_titleText", &ItemManager::_titleText)
        .Field("_progressText", &ItemManager::_progressText)
        .Field("_canvas", &ItemManager::_canvas);
}

std::string ItemManager::ProgressText(int value) {
    std::string text = PROGRESS;
    text.replace(text.find("{0}"), 3, std::to_string(value));
    return text;
}

// A missing entry reads as 0 and stored values outside the range are pulled in: 130 reads as 100,
// -5 as 0.
int ItemManager::Progress(const Item& item) {
    return std::clamp(SaveStore::GetInt(item._name, 0), 0, kFull);
}

// The pointer leads into _items and is valid only until that vector is resized. Among items of the
// same name the first wins, and they would share one stored progress.
Item* ItemManager::Find(const std::string& itemName) {
    auto it = std::find_if(_items.begin(), _items.end(),
                           [&](const Item& i) { return i._name == itemName; });
    return it == _items.end() ? nullptr : &*it;
}

Item* ItemManager::NextItem() {
    Item* next = nullptr;
    for (Item& item : _items) {
        // The loop runs on after the first match so that the flag of each item is refreshed from
        // the store.
        item._isUnlocked = Progress(item) >= kFull;
        if (!next && !item._isUnlocked) next = &item;
    }
    return next;
}

void ItemManager::UnlockItem(int progress) {
    currentItemToUnlock = NextItem();
    if (!currentItemToUnlock) {
        engine::LogInfo("All items are unlocked.");
        return;
    }
    UnlockItem(currentItemToUnlock->_name, progress);
}

void ItemManager::UnlockItem(const std::string& itemName, int progress) {
    Item* item = Find(itemName);
    if (!item) {
        engine::LogError("No item of name " + itemName + " found. Please check your item list.");
        return;
    }
    const int from = Progress(*item);
    item->_isUnlocked = from >= kFull;
    if (item->_isUnlocked) {
        engine::LogError(itemName + " is already unlocked.");
        return;
    }
    Prepare(*item);
    Extentions::Hide(_titleText);

    // Capped, and marked at once: the next call moves on to the next item.
    const int to = std::clamp(from + std::max(progress, 0), 0, kFull);
    // With 80 stored, adding 30 gives 110, which is capped to 100; a negative addition counts as
    // 0. Saving before the animation means that leaving the scene during the count loses no
    // progress.
    SaveStore::SetInt(item->_name, to);
    item->_isUnlocked = to >= kFull;

    // An earlier count has to stop first, or both would write to the same bar and text.
    count_.Kill();
    SetValue(static_cast<float>(from));
    // The completion runs about a second later, so it keeps an index and checks it again instead
    // of holding a pointer that a change to _items could invalidate.
    const size_t index = static_cast<size_t>(item - _items.data());
    count_ = engine::Tweens::Float([from] { return static_cast<float>(from); },
                                   [this](float v) { SetValue(v); }, static_cast<float>(to),
                                   kCountSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(object())
                 .OnComplete([this, index, to] {
                     if (to >= kFull && index < _items.size()) Unlocked(_items[index]);
                 });
}

void ItemManager::ShowItem(const std::string& itemName) {
    Item* item = Find(itemName);
    if (!item) {
        engine::LogError("No item of name " + itemName + " found. Please check your item list.");
        return;
    }
    Prepare(*item);
    const int value = Progress(*item);
    count_.Kill();
    SetValue(static_cast<float>(value));
    if (value >= kFull) {
        Extentions::Show(_titleText);
    } else {
        Extentions::Hide(_titleText);
    }
}

void ItemManager::Prepare(const Item& item) {
    // Build has to precede Dress, which needs _itemSlider. Build sets that pointer, so later calls
    // reuse the same display.
    if (_autoCreateItem && !_itemSlider) Build(item);
    Dress(item);
    if (_titleText) {
        std::string name = item._name;
        // The cast to unsigned char matters because toupper is undefined for negative char values,
        // which non-ASCII bytes can be.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        _titleText->SetText(_useItemNameAsTitle ? name + " UNLOCKED" : "NEW ITEM UNLOCKED");
    }
}

void ItemManager::Dress(const Item& item) {
    if (!_itemSlider) {
        engine::LogError(
            "ItemManager: no _itemSlider to show the item on; point it at an object with "
            "\"Background\" and \"FillImage\" images, or set _autoCreateItem");
        return;
    }
    // The children are looked up again on each call, so a slider replaced by the scene is picked
    // up. A missing child leaves its pointer null, and the code using it skips it.
    engine::SceneObject* back = _itemSlider->FindChild("Background");
    engine::SceneObject* fill = _itemSlider->FindChild("FillImage");
    background_ = back ? back->GetComponent<engine::Image>() : nullptr;
    fill_ = fill ? fill->GetComponent<engine::Image>() : nullptr;
    // The same sprite is used twice: tinted black and completely filled as a silhouette, with the
    // untinted copy rising over it. The fill amount of that copy is left to SetValue.
    if (background_) {
        background_->SetSprite(item._itemImage);
        background_->SetColor(kBlack);
        background_->SetFillMethod(engine::FillMethod::Vertical);
        background_->SetFillOrigin(engine::FillOrigin::Bottom);
        background_->SetFillAmount(1.f);
    }
    if (fill_) {
        fill_->SetSprite(item._itemImage);
        fill_->SetColor(kWhite);
        fill_->SetFillMethod(engine::FillMethod::Vertical);
        fill_->SetFillOrigin(engine::FillOrigin::Bottom);
    }
}

// At 39.6 the bar is filled to 0.396 while the text, rounded to the nearest whole number, says
// 40%.
void ItemManager::SetValue(float value) {
    if (fill_) fill_->SetFillAmount(value / static_cast<float>(kFull));
    if (_progressText) _progressText->SetText(ProgressText(static_cast<int>(std::lround(value))));
}

void ItemManager::Unlocked(const Item& item) {
    Extentions::Show(_titleText);
    engine::SceneObject* canvas = FindCanvas();
    if (_backgroundParticles && canvas) {
        // The configured effect is a hidden template, so the clone has to be switched on.
        engine::SceneObject& burst = world()->Instantiate(*_backgroundParticles, canvas);
        burst.SetActive(true);
        // The picture stays in front of the effect.
        if (_itemSlider && _itemSlider->parent() == canvas)
            _itemSlider->SetSiblingIndex(canvas->childCount() - 1);
    }
    // Subscribers run synchronously here, before the bounce starts.
    OnItemUnlocked().Invoke(item);
    if (_itemSlider) {
        // Ends the previous bounce first, so that two tweens do not work on the same scale.
        punch_.Kill(true);
        punch_ = engine::Tweens::PunchScale(_itemSlider->transform(),
                                            engine::Vec3(kPunch, kPunch, 0.f), kPunchSeconds)
                     .SetTarget(*_itemSlider);
    }
}

// Prefers the configured canvas, then an object named "Canvas" that really carries the component,
// then whichever canvas the world finds. The result is cached in _canvas; null means there is
// none, and only Build reacts by creating one.
engine::SceneObject* ItemManager::FindCanvas() {
    if (_canvas) return _canvas;
    engine::World* w = world();
    if (!w) return nullptr;
    if (engine::SceneObject* named = w->Find("Canvas");
        named && named->GetComponent<engine::Canvas>())
        return _canvas = named;
    if (auto* any = w->FindBehaviour<engine::Canvas>()) return _canvas = &any->object();
    return nullptr;
}

void ItemManager::Build(const Item& item) {
    engine::World& w = *world();
    engine::SceneObject* canvas = FindCanvas();
    if (!canvas) {
        canvas = &w.CreateObject("Canvas");
        auto& c = canvas->AddComponent<engine::Canvas>();
        c.SetReferenceSize(engine::Canvas::kReferenceSize);
        c.SetScaleMode(engine::CanvasScaleMode::Fit);
        _canvas = canvas;
    }
    // The picture at its own size when the library has it.
    engine::Vec2 size(kBuiltPictureSize);
    if (auto* overlay = w.GetSubsystem<engine::Overlay>())
        if (auto px = overlay->sprites().SizeOf(item._itemImage))
            size = {static_cast<float>(px->width), static_cast<float>(px->height)};

    engine::SceneObject& slider = w.CreateObject("NewItem", canvas);
    Element(slider).SetSize(size);
    for (const char* name : {"Background", "FillImage"}) {
        engine::SceneObject& o = w.CreateObject(name, &slider);
        Element(o).Stretch();
        // Both images start empty; Dress fills the silhouette and SetValue sets the picture to the
        // item's progress.
        o.AddComponent<engine::Image>().SetFillAmount(0.f);
    }
    _itemSlider = &slider;
    // Half the picture plus half a text line puts the texts just outside its edges: a height of
    // 256 gives 128 + 40 = 168, with the title at +168 and the progress at -168.
    const float offset = size.y * 0.5f + kBuiltTextHeight * 0.5f;
    _titleText = &BuiltText(w, *canvas, "TitleText", offset);
    _progressText = &BuiltText(w, *canvas, "ProgressText", -offset);
}

}  // namespace TAVRIN
