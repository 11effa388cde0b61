/*
 * Connects the scene's element trees to input and drawing. A layout walk flattens the live
 * canvases into one back-to-front list; drawing reads it from the start and hit testing from the
 * end, so what is painted on top is also asked first for a tap. A press captures its pointer until
 * the release, and the focused field is tracked by a pointer together with a handle to its object.
 * In each frame OnDraw prepares the painter's picture, and OnRender shows it only if it belongs to
 * that same frame.
 */
#include "platform/ui/overlay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/overlay_painter.h"
#include "platform/ui/text.h"
#include "platform/ui/world_label.h"

namespace engine {
namespace {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An input field counts even when it is not interactable, so a tap on it is consumed instead of
// passing through.
bool TakesTaps(const SceneObject& object, const RectElement& element) {
    return element.blocksTaps() || object.GetComponent<Button>() ||
           object.GetComponent<InputField>();
}

// Text input brings up a phone's keyboard; without a window there is none.
void SetTextInput(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace

Overlay::Overlay(World& world) : world_(world) {}

// Defined here because the header only forward-declares OverlayPainter, and unique_ptr needs the
// complete type to delete it.
Overlay::~Overlay() = default;

void Overlay::SetScreenSize(const Vec2& pixels, float pointsToPixels) {
    screenSize_ = glm::max(pixels, Vec2(1.f));
    pointsToPixels_ = pointsToPixels > 0.f ? pointsToPixels : 1.f;
}

std::string Overlay::DefaultFontPath() {
    const std::string file = "fonts/Quicksand-Bold.ttf";
    std::vector<std::string> candidates;
    if (const char* assets = std::getenv("AIRPORT_ASSETS"))
        candidates.push_back(std::string(assets) + "/" + file);
    candidates.push_back("assets/" + file);
    candidates.push_back("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    for (const std::string& c : candidates) {
        // With an error_code, a path that cannot be examined counts as no file instead of
        // throwing, and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    // With no font found, the first choice is returned all the same, so the caller gets a path to
    // try rather than an empty string.
    return candidates.front();
}

bool Overlay::EnableDrawing(const std::string& fontPath, const char* glslVersion) {
    std::string error;
    painter_ = OverlayPainter::Create(sprites_, fontPath, glslVersion, error);
    if (!painter_) LogError("overlay drawing is off: " + error);
    if (painter_) FollowGlWindow();
    return painter_ != nullptr;
}

void Overlay::DisableDrawing() {
    painter_.reset();
}

void Overlay::FollowGlWindow() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    int pixelW = 0, pixelH = 0, pointW = 0, pointH = 0;
    SDL_GL_GetDrawableSize(window, &pixelW, &pixelH);
    SDL_GetWindowSize(window, &pointW, &pointH);
    // Drawable pixels over window points: 2880 over 1440 gives a ratio of 2. If a size comes back
    // as zero, the previous values stay.
    if (pixelW > 0 && pixelH > 0 && pointW > 0)
        SetScreenSize({float(pixelW), float(pixelH)}, float(pixelW) / float(pointW));
}

std::vector<Canvas*> Overlay::canvases() const {
    std::vector<Canvas*> out;
    world_.ForEachBehaviour<Canvas>([&](Canvas& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    // The sort is stable, so canvases with equal sort order keep the order in which the world
    // visited them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder() < b->sortOrder();
    });
    return out;
}

// Adds this object's element and then recurses, so parents come before their children and earlier
// siblings before later ones. An object without a RectElement adds nothing and hands its parent's
// rectangle and frame on unchanged.
void Overlay::LayOut(SceneObject& object, const CanvasRect& parent, const RectElement::Frame& frame,
                     const Canvas& canvas, std::vector<LaidOutElement>& out) const {
    // This return and the two below drop the whole subtree, not just the object.
    if (!object.activeSelf()) return;
    if (object.GetComponent<Canvas>()) return;  // a canvas of its own lays out its own tree
    if (const WorldLabel* label = object.GetComponent<WorldLabel>())
        if (!label->visible()) return;
    CanvasRect rect = parent;
    RectElement::Frame childFrame = frame;
    if (RectElement* e = object.GetComponent<RectElement>()) {
        const RectElement::Layout l = e->LayOut(parent, frame);
        // Children are laid out against the local rectangle and the child frame, while the list
        // receives the rectangle in canvas units, which drawing and hit testing use.
        rect = l.local;
        childFrame = l.childFrame;
        out.push_back({&object, e, &canvas, l.canvas, l.childFrame.scale.y});
    }
    for (int i = 0; i < object.childCount(); ++i)
        LayOut(object.child(i), rect, childFrame, canvas, out);
}

std::vector<Overlay::LaidOutElement> Overlay::LayOutCanvases() const {
    std::vector<LaidOutElement> out;
    for (Canvas* c : canvases()) {
        SceneObject& root = c->object();
        // Starts at the children, because LayOut returns at once for an object that has a Canvas,
        // as the root does.
        for (int i = 0; i < root.childCount(); ++i)
            LayOut(root.child(i), c->rect(), RectElement::Frame{}, *c, out);
    }
    return out;
}

bool Overlay::OnLiveCanvas(const SceneObject& object) {
    // The nearest canvas owns the element, as in the layout walk.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) return c->isActiveAndEnabled();
    return false;
}

std::vector<Overlay::LaidOutElement> Overlay::LayOutAll() const {
    return LayOutCanvases();
}

RectElement* Overlay::HitTest(const Vec2& screenPixel) const {
    const std::vector<LaidOutElement> all = LayOutCanvases();
    // The last entries lie on top, so the search runs backwards. Each rectangle is tested in the
    // units of its own canvas, and elements that take no taps are skipped, which lets a tap
    // through a plain text to the button beneath it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!TakesTaps(*it->object, *it->element)) continue;
        if (it->rect.Contains(it->canvas->ScreenToCanvas(screenPixel))) return it->element;
    }
    return nullptr;
}

InputField* Overlay::focusedField() const {
    // The handle tells whether the object still lives. Until that is known, focused_ may be stale,
    // so here it is compared but not dereferenced.
    SceneObject* o = focusedObject_.Get();
    if (!focused_ || !o) return nullptr;
    // The component may have been removed while its object lives on.
    return o->GetComponent<InputField>() == focused_ ? focused_ : nullptr;
}

void Overlay::Focus(InputField* field) {
    // Goes through focusedField(), so EndFocus is not called on a field that has been destroyed or
    // removed.
    InputField* old = focusedField();
    if (field == old) return;
    focused_ = nullptr;
    focusedObject_ = {};
    // Cleared first: an end-edit handler may move the focus itself.
    if (old) old->EndFocus();
    if (!field) {
        SetTextInput(false);
        return;
    }
    focused_ = field;
    focusedObject_ = field->object().handle();
    field->BeginFocus();
    SetTextInput(true);
}

// Skips EndFocus, so no end-edit handler runs. Meant for when the field's object is already gone
// or its scene is unloading.
void Overlay::DropFocusSilently() {
    focused_ = nullptr;
    focusedObject_ = {};
    SetTextInput(false);
}

// Down chooses the target and captures it; Move and Up go by the capture alone. A drag that leaves
// the element therefore stays with the overlay, and one that began elsewhere is not picked up on
// the way.
bool Overlay::HandlePointer(const PointerEvent& p) {
    switch (p.phase) {
        case PointerEvent::Phase::Down: {
            RectElement* hit = HitTest(p.screen);
            InputField* field = hit ? hit->object().GetComponent<InputField>() : nullptr;
            // Such a field still takes the tap and ends a running edit, but gets no focus itself.
            if (field && !field->interactable()) field = nullptr;
            // A tap anywhere else ends an edit; the tap itself goes on.
            if (focusedField() && field != focusedField()) Focus(nullptr);
            if (!hit) return false;
            // Stored as a handle, since the object may be destroyed before the pointer is
            // released.
            captures_[p.pointer] = Capture{hit->object().handle()};
            if (Button* b = hit->object().GetComponent<Button>()) b->PointerDown();
            if (field) Focus(field);
            return true;
        }
        case PointerEvent::Phase::Move:
            return captures_.count(p.pointer) > 0;
        case PointerEvent::Phase::Up: {
            auto it = captures_.find(p.pointer);
            if (it == captures_.end()) return false;
            SceneObject* object = it->second.object.Get();
            // Erased before PointerUp, so whatever that call sets off finds this pointer already
            // released.
            captures_.erase(it);
            // The target vanished during the press; the release is still consumed, because the
            // press was.
            if (!object) return true;
            if (Button* b = object->GetComponent<Button>()) {
                // Judged by where the element is now, not at the press. It stays false for a
                // hidden object or one without a canvas, and PointerUp is called either way.
                bool inside = false;
                if (object->activeInHierarchy())
                    if (RectElement* e = object->GetComponent<RectElement>())
                        if (Canvas* c = e->canvas())
                            inside = e->canvasRect().Contains(c->ScreenToCanvas(p.screen));
                b->PointerUp(inside);
            }
            return true;
        }
    }
    return false;
}

bool Overlay::HandleKey(const SDL_Event& e) {
    InputField* f = focusedField();
    if (!f) return false;
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
            f->Backspace();
            break;
        case SDLK_DELETE:
            f->DeleteForward();
            break;
        case SDLK_LEFT:
            f->MoveCaret(-1);
            break;
        case SDLK_RIGHT:
            f->MoveCaret(1);
            break;
        case SDLK_HOME:
            f->MoveCaretToStart();
            break;
        case SDLK_END:
            f->MoveCaretToEnd();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
            // Escape ends the edit just as Return does: the text stays as typed and the end-edit
            // handlers run.
            Focus(nullptr);
            break;
        case SDLK_v:
            // Pasting goes through InsertText like typing, so the character limit holds. A plain v
            // does nothing here, as its letter arrives as a text-input event.
            if ((e.key.keysym.mod & KMOD_CTRL) && SDL_WasInit(SDL_INIT_VIDEO) &&
                SDL_HasClipboardText()) {
                char* pasted = SDL_GetClipboardText();
                f->InsertText(pasted ? pasted : "");
                // SDL hands the clipboard string over to the caller, who must release it with
                // SDL_free.
                SDL_free(pasted);
            }
            break;
        default:
            break;
    }
    // Every key belongs to the field while it edits: typing "w" must not
    // walk the player.
    return true;
}

bool Overlay::OnEvent(const SDL_Event& e) {
    if (auto pointer = PointerEvent::From(e, screenSize_, pointsToPixels_))
        return HandlePointer(*pointer);
    switch (e.type) {
        case SDL_TEXTINPUT:
            if (InputField* f = focusedField()) {
                f->InsertText(e.text.text);
                return true;
            }
            return false;
        // Text still being composed is claimed but changes nothing; the field receives it once it
        // is committed as SDL_TEXTINPUT.
        case SDL_TEXTEDITING:
            return focusedField() != nullptr;
        case SDL_KEYDOWN:
            return HandleKey(e);
        case SDL_WINDOWEVENT:
            // The event carries window points, so the known ratio turns them into pixels: 400 by
            // 800 at ratio 2 becomes 800 by 1600. The event stays unclaimed.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(Vec2(float(e.window.data1), float(e.window.data2)) * pointsToPixels_,
                              pointsToPixels_);
            return false;
        default:
            return false;
    }
}

void Overlay::OnDraw(World&) {
    // Tests the raw pointer on purpose: focusedField() is null for a destroyed object, and the
    // clean-up below would then be skipped.
    if (focused_) {
        SceneObject* o = focusedObject_.Get();
        if (!o)
            DropFocusSilently();
        else if (!o->activeInHierarchy())
            Focus(nullptr);  // hidden mid-edit: the edit ends
    }
    // Labels move in every run, drawn or not, so taps land alike; the layout
    // of whole trees is for drawing only.
    const Camera* camera = Camera::main(world_);
    world_.ForEachBehaviour<WorldLabel>([&](WorldLabel& label) {
        if (OnLiveCanvas(label.object())) label.Follow(camera);
    });
    if (!painter_) return;
    FollowGlWindow();
    Draw(LayOutCanvases());
    // Records which frame the painter's lists belong to, for the check in OnRender.
    drawnFrame_ = world_.clock().frameCount();
}

// Within one element the image comes first, then the text, then the input field, so a background
// lies beneath its own object's writing.
void Overlay::Draw(const std::vector<LaidOutElement>& elements) {
    painter_->BeginFrame(screenSize_, world_.clock().unscaledDeltaTime());
    for (const LaidOutElement& l : elements) {
        const float s = l.canvas->scaleFactor();
        const Vec2 a = l.canvas->CanvasToScreen(l.rect.min);
        const Vec2 b = l.canvas->CanvasToScreen(l.rect.max);
        // Canvas y runs up while the top left has the smaller pixel y, so the mapped corners can
        // swap vertically. Taking the smaller and larger value on each axis puts them in order.
        const OverlayPainter::PixelRect rect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                             {std::max(a.x, b.x), std::max(a.y, b.y)}};
        // With a canvas factor of 0.5 and an element scale of 1.5 this is 0.75, so text of size 48
        // is drawn at 36 pixels.
        const float unit = s * l.scale;  // pixels per canvas unit at this element
        const SceneObject& o = *l.object;
        if (const Image* image = o.GetComponent<Image>()) {
            const Button* button = o.GetComponent<Button>();
            const Color color = button ? Multiply(image->color(), button->tint()) : image->color();
            painter_->DrawImage(*image, rect, color, unit);
        }
        if (const Text* text = o.GetComponent<Text>())
            painter_->DrawStyledText(text->text(), rect, text->fontSize() * unit, text->color(),
                                     text->horizontalSide(), text->verticalSide(), text->wrap(),
                                     text->outline() * unit, text->shadow() * unit,
                                     text->outlineColor());
        if (const InputField* field = o.GetComponent<InputField>()) {
            const float pad = field->padding() * unit;
            const OverlayPainter::PixelRect inner{rect.topLeft + Vec2(pad, 0.f),
                                                  rect.bottomRight - Vec2(pad, 0.f)};
            const float size = field->fontSize() * unit;
            const bool focused = field == focusedField();
            const std::string shown = field->displayText();
            // An empty field that has the focus shows no placeholder, just the caret.
            if (shown.empty() && !focused)
                painter_->DrawText(field->placeholder(), inner, size, field->placeholderColor(), -1,
                                   0, false);
            else
                painter_->DrawText(shown, inner, size, field->textColor(), -1, 0, false);
            // The caret blinks twice a second in real time.
            if (focused && std::fmod(world_.clock().realtime(), 1.0) < 0.5) {
                // displayCaret() is an offset into the shown string, so in a masked field the
                // width measured is that of the asterisks before the caret.
                const float x = inner.topLeft.x +
                                painter_->TextWidth(
                                    std::string_view(shown).substr(0, field->displayCaret()), size);
                const float mid = (inner.topLeft.y + inner.bottomRight.y) * 0.5f;
                // As tall as the font size and centred on the field; the width is 6% of the size
                // but at least 2 pixels, so 2.88 at size 48.
                painter_->FillRect(
                    {{x, mid - size * 0.5f}, {x + std::max(2.f, size * 0.06f), mid + size * 0.5f}},
                    field->textColor());
            }
        }
    }
    painter_->EndFrame();
}

bool Overlay::HasNewPicture() const {
    return painter_ && painter_->changed();
}

void Overlay::OnRender(World&) {
    // A picture left from an earlier frame is not rendered again. Before the first drawn frame,
    // drawnFrame_ holds the largest 64-bit value, which no real frame count reaches.
    if (painter_ && drawnFrame_ == world_.clock().frameCount()) painter_->Render();
}

void Overlay::OnSceneUnloading(World&) {
    // Captures refer to objects of the scene that is going away, so a later release finds none and
    // is left unclaimed.
    captures_.clear();
    DropFocusSilently();
}

}  // namespace engine
