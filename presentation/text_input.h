#pragma once
// An editable one-line text field: clicking (or pressing Enter on it) starts editing, typed text
// is appended, Backspace removes the last character, Enter or leaving ends the edit and reports the
// text. At most `characterLimit` characters (0: no limit).

#include <string>

#include "platform/engine.h"

class TextInput : public engine::Component {
    BISKOTA_COMPONENT(TextInput, engine::Component)
  public:
    engine::Text* textComponent = nullptr;  // shows the text (with a caret while editing)
    int characterLimit = 0;
    engine::SceneEventT<const std::string&> onEndEdit{"TextInput.onEndEdit"};

    const std::string& text() const { return text_; }
    void SetTextWithoutNotify(const std::string& t);
    bool editing() const { return editing_; }
    // Whether an edit began or ended during the current frame (a key press is not used twice).
    bool ChangedThisFrame() const;
    void BeginEdit();
    void EndEdit();

    void Update() override;
    void OnDisable() override;

  private:
    void Show();
    std::string text_;
    bool editing_ = false;
    std::uint64_t changedFrame_ = ~std::uint64_t{0};
};

namespace text_input {
// Number of characters (code points) of a UTF-8 text.
std::size_t Length(const std::string& utf8);
// The first `n` characters of a UTF-8 text.
std::string Prefix(const std::string& utf8, std::size_t n);
// Without its last character.
void PopBack(std::string& utf8);
}  // namespace text_input
