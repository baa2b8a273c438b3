#pragma once
// Interface widgets. The game's interface logic only changes these; the renderer draws them and the
// app's input layer feeds clicks and drags through them.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // origin bottom-left, pixels
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// The root of an interface: scales its children from a reference resolution to the screen.
class Canvas : public Component {
    BISKOTA_COMPONENT(Canvas, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Canvas;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    int sortingOrder = 0;
    float ScaleFactor(int screenW, int screenH) const;
};

// Anchored rectangle, relative to the parent rectangle (or the canvas).
class RectTransform : public Component {
    BISKOTA_COMPONENT(RectTransform, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::RectTransform;
    Vec2 anchorMin{0.5f}, anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};
    // Screen rectangle for the given screen size, taking canvas scale and parents into account.
    Rect ScreenRect(int screenW, int screenH) const;
    // The rectangle inside `parent` (screen pixels) under a canvas of scale factor `scale`.
    Rect RectIn(const Rect& parent, float scale) const;
    static void Expose(Exposer& e);
};

// Fades and locks a subtree.
class CanvasGroup : public Component {
    BISKOTA_COMPONENT(CanvasGroup, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::CanvasGroup;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void Expose(Exposer& e);
};

// Effective alpha and interactability from every group above an object.
float GroupAlpha(const GameObject& obj);
bool GroupInteractable(const GameObject& obj);

class Image : public Component {
    BISKOTA_COMPONENT(Image, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Image;
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::string sprite;  // name in the sprite atlas (empty: plain colour)
    Color color{1};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool raycastTarget = true;
    static void Expose(Exposer& e);
};

class Text : public Component {
    BISKOTA_COMPONENT(Text, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Text;
    enum class Align { Left, Center, Right };
    std::string text;
    int fontSize = 24;
    Color color{1};
    Align alignment = Align::Center;
    bool richText = true;
    bool bold = false;
    static void Expose(Exposer& e);
};

// One run of rich text: <color=#rrggbb> / <color=name>, <b>.
struct TextRun {
    std::string text;
    Color color;
    bool bold;
};
std::vector<TextRun> ParseRichText(const std::string& text, Color base, bool baseBold);
std::string StripRichText(const std::string& text);

// Base of clickable widgets: interactable, and reachable only while shown.
class Selectable : public Component {
    BISKOTA_COMPONENT(Selectable, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Selectable;
    bool interactable = true;
    // Interactable, enabled, active in the hierarchy and not locked by a canvas group.
    bool IsInteractable() const;
};

class Button : public Selectable {
    BISKOTA_COMPONENT(Button, Selectable)
  public:
    SceneEvent onClick{"Button.onClick"};
    // A click as the player would make it: nothing happens unless the button is interactable.
    bool Click();
    void ClickOp() { Click(); }
    // Pointer down/up, for held controls (pedals, horn).
    SceneEvent onPointerDown{"Button.onPointerDown"};
    SceneEvent onPointerUp{"Button.onPointerUp"};
    bool pressed = false;
    bool PointerDown();
    void PointerUp();
    static void Expose(Exposer& e);
};

class Toggle : public Selectable {
    BISKOTA_COMPONENT(Toggle, Selectable)
  public:
    SceneEventT<bool> onValueChanged{"Toggle.onValueChanged"};
    bool isOn() const { return isOn_; }
    // Changes the state; the change event runs only when the state actually changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    bool Click();  // flips, if interactable
    static void Expose(Exposer& e);

  private:
    bool isOn_ = false;
};

class Slider : public Selectable {
    BISKOTA_COMPONENT(Slider, Selectable)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Slider;
    SceneEventT<float> onValueChanged{"Slider.onValueChanged"};
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    static void Expose(Exposer& e);

  private:
    float value_ = 0;
};

}  // namespace engine
