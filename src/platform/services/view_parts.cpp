/*
 * Assembles overlay elements from scene objects: Fill and Box add a child with a RectElement,
 * Paint and Label add a drawing component to an existing object, and ButtonBox combines them. The
 * new child is returned by reference so callers can nest more parts in it, while the parent holds
 * it.
 */
#include "platform/services/view_parts.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"

namespace engine::view_parts {

SceneObject& Fill(SceneObject& parent, std::string name, const Color& color, bool blocksTaps) {
    SceneObject& o = parent.AddChild(std::make_unique<SceneObject>(std::move(name)));
    auto& r = o.AddComponent<RectElement>();
    r.Stretch();
    r.SetBlocksTaps(blocksTaps);
    Paint(o, color);
    return o;
}

SceneObject& Box(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 offset,
                 Vec2 size) {
    SceneObject& o = parent.AddChild(std::make_unique<SceneObject>(std::move(name)));
    auto& r = o.AddComponent<RectElement>();
    // Using one anchor twice pins the box to a point of the parent. With anchor and pivot {0.5, 1}
    // and offset {0, -50}, its top edge is centred 50 units below the parent's top.
    r.SetAnchors(anchor, anchor);
    r.SetPivot(pivot);
    r.SetAnchoredPosition(offset);
    r.SetSize(size);
    return o;
}

void Paint(SceneObject& box, const Color& color, std::string sprite) {
    auto& image = box.AddComponent<Image>();
    image.SetColor(color);
    if (!sprite.empty()) {
        image.SetSprite(std::move(sprite));
        // The sprite name was just moved from, so it is read back from the image.
        image.SetSliced(image.sprite() == "roundedRect");
    }
}

void Label(SceneObject& box, std::string text, float fontSize, const Color& color) {
    auto& t = box.AddComponent<Text>();
    t.SetText(std::move(text));
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetWrap(true);
}

SceneObject& ButtonBox(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 offset,
                       Vec2 size, const Color& color, std::string sprite, std::string text,
                       float fontSize) {
    SceneObject& o = Box(parent, std::move(name), anchor, pivot, offset, size);
    Paint(o, color, std::move(sprite));
    o.AddComponent<Button>();
    // The text sits on a child object, apart from the Image that the button tints.
    SceneObject& label = Box(o, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Label(label, std::move(text), fontSize, {1, 1, 1, 1});
    return o;
}

}  // namespace engine::view_parts
