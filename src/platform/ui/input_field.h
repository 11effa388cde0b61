#pragma once
// InputField: a one-line text entry. A tap focuses it (the Overlay then
// starts SDL text input, which brings up a phone's keyboard); typed text
// arrives through SDL text-input events, and Backspace, Delete, the arrows,
// Home and End edit around a caret. Return, a tap elsewhere, or losing focus
// in any other way ends the edit. Every change calls the value-changed
// handlers; the end of an edit calls the end-edit handlers with the text.
// A masked field shows '*' for every character (pass phrases).
//
// The field draws its own text (or the placeholder while empty) inside its
// element's rectangle, left aligned with some padding; put an Image on the
// same object for its background. Owns its text, style and handlers.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

class InputField : public ComponentOf<InputField> {
public:
    static constexpr std::string_view kTypeName = "InputField";
    using TextHandler = std::function<void(const std::string&)>;

    InputField() = default;
    // Copies carry text, style and handlers, never the focus.
    InputField(const InputField& other);
    InputField& operator=(const InputField&) = delete;

    const std::string& text() const { return text_; }
    // Replaces the text (the caret goes to its end); value-changed handlers
    // run when it differs. Longer text than the limit is cut.
    void SetText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void SetPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    // Characters (not bytes); 0 means no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit) { characterLimit_ = limit > 0 ? limit : 0; }
    bool masked() const { return masked_; }
    void SetMasked(bool masked) { masked_ = masked; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 0.f ? size : 0.f; }
    const Color& textColor() const { return textColor_; }
    void SetTextColor(const Color& color) { textColor_ = color; }
    const Color& placeholderColor() const { return placeholderColor_; }
    void SetPlaceholderColor(const Color& color) { placeholderColor_ = color; }
    float padding() const { return padding_; }

    void AddOnValueChanged(TextHandler handler) { onValueChanged_.push_back(std::move(handler)); }
    void AddOnEndEdit(TextHandler handler) { onEndEdit_.push_back(std::move(handler)); }

    bool focused() const { return focused_; }
    // Byte offset of the caret in text(), always on a character boundary.
    size_t caret() const { return caret_; }
    // What is drawn: the text, or one '*' per character when masked.
    std::string displayText() const;
    // Byte offset of the caret within displayText().
    size_t displayCaret() const;

    // Editing, as the Overlay applies keys and text events.
    void InsertText(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    void MoveCaret(int characters);
    void MoveCaretToStart() { caret_ = 0; }
    void MoveCaretToEnd() { caret_ = text_.size(); }

    // Focus changes come from the Overlay (Overlay::Focus), which owns the
    // single focused field; EndFocus calls the end-edit handlers.
    void BeginFocus();
    void EndFocus();

    static void DeclareFields(Fields<InputField>& f) {
        f.Field("text", &InputField::text_)
            .Field("placeholder", &InputField::placeholder_)
            .Field("characterLimit", &InputField::characterLimit_)
            .Field("masked", &InputField::masked_)
            .Field("interactable", &InputField::interactable_)
            .Field("fontSize", &InputField::fontSize_)
            .Field("textColor", &InputField::textColor_)
            .Field("placeholderColor", &InputField::placeholderColor_)
            .Field("padding", &InputField::padding_);
    }

private:
    void Changed();
    static void Run(const std::vector<TextHandler>& handlers, const std::string& text);

    std::string text_;
    std::string placeholder_;
    int characterLimit_ = 0;
    bool masked_ = false;
    bool interactable_ = true;
    float fontSize_ = 48.f;
    Color textColor_{0.1f, 0.1f, 0.1f, 1.f};
    Color placeholderColor_{0.5f, 0.5f, 0.5f, 1.f};
    float padding_ = 20.f;
    bool focused_ = false;
    size_t caret_ = 0;
    std::vector<TextHandler> onValueChanged_, onEndEdit_;
};

}  // namespace engine
