/*
 * Edits a UTF-8 string around a caret held as a byte offset. Edits and caret moves step over whole
 * characters, and the limit and the mask count characters too, not bytes. A change updates both
 * text and caret before the value-changed handlers run, so they see the finished state; end-edit
 * handlers run only when a focused field loses its focus.
 */
#include "platform/ui/input_field.h"

namespace engine {
namespace {

// Continuation bytes have the form 10xxxxxx; any other byte counts as the start of a character.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

size_t CountCharacters(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Byte length of the first `characters` characters of s.
size_t PrefixBytes(std::string_view s, size_t characters) {
    size_t i = 0;
    for (; i < s.size(); ++i) {
        // Stops at the start of the first unwanted character, so a multi-byte one is never split.
        // For a two-byte letter followed by "a", asking for 1 character gives 2 bytes.
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (characters == 0) break;
            --characters;
        }
    }
    return i;
}

}  // namespace

InputField::InputField(const InputField& other)
    : ComponentOf(other),
      text_(other.text_),
      placeholder_(other.placeholder_),
      characterLimit_(other.characterLimit_),
      masked_(other.masked_),
      interactable_(other.interactable_),
      fontSize_(other.fontSize_),
      textColor_(other.textColor_),
      placeholderColor_(other.placeholderColor_),
      padding_(other.padding_),
      caret_(other.text_.size()),
      onValueChanged_(other.onValueChanged_),
      onEndEdit_(other.onEndEdit_) {}

void InputField::Run(const std::vector<TextHandler>& handlers, const std::string& text) {
    // A handler may add another one to the same list, which could reallocate it during the loop,
    // so the loop runs over a copy.
    const std::vector<TextHandler> copy = handlers;
    for (const TextHandler& h : copy)
        if (h) h(text);
}

void InputField::Changed() {
    Run(onValueChanged_, text_);
}

void InputField::SetText(std::string text) {
    if (characterLimit_ > 0) text.resize(PrefixBytes(text, size_t(characterLimit_)));
    caret_ = text.size();
    // Equal text still sends the caret to the end but runs no handlers.
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

std::string InputField::displayText() const {
    return masked_ ? std::string(CountCharacters(text_), '*') : text_;
}

size_t InputField::displayCaret() const {
    return masked_ ? CountCharacters(std::string_view(text_).substr(0, caret_)) : caret_;
}

void InputField::InsertText(std::string_view utf8) {
    if (utf8.empty()) return;
    if (characterLimit_ > 0) {
        const size_t have = CountCharacters(text_);
        if (have >= size_t(characterLimit_)) return;
        // Keeps only what still fits: with a limit of 5 and 3 characters present, a four-character
        // paste adds its first two.
        utf8 = utf8.substr(0, PrefixBytes(utf8, size_t(characterLimit_) - have));
    }
    text_.insert(caret_, utf8);
    caret_ += utf8.size();
    Changed();
}

void InputField::Backspace() {
    if (caret_ == 0) return;
    size_t start = caret_ - 1;
    while (start > 0 && IsContinuation(static_cast<unsigned char>(text_[start]))) --start;
    text_.erase(start, caret_ - start);
    caret_ = start;
    Changed();
}

void InputField::DeleteForward() {
    if (caret_ >= text_.size()) return;
    size_t end = caret_ + 1;
    while (end < text_.size() && IsContinuation(static_cast<unsigned char>(text_[end]))) ++end;
    text_.erase(caret_, end - caret_);
    Changed();
}

// The sign of the count decides which loop runs, and each stops at its end of the text.
void InputField::MoveCaret(int characters) {
    for (; characters > 0 && caret_ < text_.size(); --characters) {
        ++caret_;
        while (caret_ < text_.size() && IsContinuation(static_cast<unsigned char>(text_[caret_])))
            ++caret_;
    }
    for (; characters < 0 && caret_ > 0; ++characters) {
        --caret_;
        while (caret_ > 0 && IsContinuation(static_cast<unsigned char>(text_[caret_]))) --caret_;
    }
}

void InputField::BeginFocus() {
    focused_ = true;
    caret_ = text_.size();
}

void InputField::EndFocus() {
    // Makes a second call do nothing, so the end-edit handlers run once per focus.
    if (!focused_) return;
    focused_ = false;
    Run(onEndEdit_, text_);
}

}  // namespace engine
