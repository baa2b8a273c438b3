/*
 * Keeps the text as UTF-8 and edits only its end, stepping over whole code points so that no
 * character is cut in half. Beginning and ending an edit both stamp the frame number, so the key
 * press that causes one is not read again by Update in the same frame.
 */
#include "presentation/text_input.h"

namespace text_input {

namespace {
// Bytes after the first of a multi-byte character have the form 10xxxxxx: in C3 A9, the second
// byte masks to 0x80 and is not counted.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::size_t Length(const std::string& s) {
    std::size_t n = 0;
    for (char c : s)
        if (!Continuation(c)) ++n;
    return n;
}

std::string Prefix(const std::string& s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (Continuation(s[i])) continue;
        // Cuts where character n starts, so the one before keeps all its bytes: for C3 A9 61 and n
        // = 1 the cut is at byte 2.
        if (count == n) return s.substr(0, i);
        ++count;
    }
    return s;
}

void PopBack(std::string& s) {
    while (!s.empty() && Continuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

}  // namespace text_input

void TextInput::SetTextWithoutNotify(const std::string& t) {
    text_ = t;
    Show();
}

void TextInput::Show() {
    if (textComponent) textComponent->text = editing_ ? text_ + "_" : text_;
}

bool TextInput::ChangedThisFrame() const {
    return changedFrame_ == world().frameCount();
}

void TextInput::BeginEdit() {
    if (editing_) return;
    editing_ = true;
    changedFrame_ = world().frameCount();
    Show();
}

void TextInput::EndEdit() {
    if (!editing_) return;
    editing_ = false;
    changedFrame_ = world().frameCount();
    Show();
    onEndEdit.InvokeFrom(&go(), text_);
}

void TextInput::Update() {
    if (!editing_ || ChangedThisFrame()) return;
    const engine::Input& in = world().input();
    bool changed = false;
    if (!in.textTyped.empty()) {
        text_ += in.textTyped;
        // Checked after appending, so input that is too long is trimmed to fit, not refused.
        if (characterLimit > 0 && text_input::Length(text_) > static_cast<std::size_t>(characterLimit))
            text_ = text_input::Prefix(text_, static_cast<std::size_t>(characterLimit));
        changed = true;
    }
    if (in.GetKeyDown("backspace")) {
        text_input::PopBack(text_);
        changed = true;
    }
    if (changed) Show();
    // Escape does not undo: as with Enter, the typed text stays and is reported.
    if (in.GetKeyDown("return") || in.GetKeyDown("keypad enter") || in.GetKeyDown("escape")) EndEdit();
}

// An edit cut short by disabling still reports its text; with no edit open nothing is raised.
void TextInput::OnDisable() {
    EndEdit();
}
