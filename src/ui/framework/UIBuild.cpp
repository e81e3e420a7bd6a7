/*
 * Assembles UI objects from small helpers that build on each other. AddRect creates a child object
 * and sets its layout, AddImage and AddText put a graphic on it, and AddButton combines an image,
 * a button and an optional label. The localized variants reuse the plain ones with empty text and
 * then attach the components that fill it in. Each helper returns the component it made, so
 * callers can adjust it or use its transform as a parent.
 */
#include "ui/framework/UIBuild.h"

#include <algorithm>
#include <optional>

#include "platform/engine/ImageHeader.h"
#include "platform/engine/Resources.h"
#include "toolkit/localization/LocalizedText.h"
#include "toolkit/localization/TextWrapper.h"
#include "ui/framework/UISafeArea.h"

namespace gr::uibuild {

Canvas* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* go = scene.CreateObject(name);
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* AddRect(Transform* parent, const std::string& name, const RectLayout& layout) {
    // The new object joins the parent's scene, so parent must not be null and must belong to one.
    RectTransform* rect = RectTransform::Of(parent->scene()->CreateObject(name, parent));
    rect->SetLayout(layout);
    return rect;
}

Image* AddImage(Transform* parent, const std::string& name, const RectLayout& layout, glm::vec4 color) {
    Image* image = AddRect(parent, name, layout)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

void SetPicture(Image& image, const std::string& name) {
    image.sprite = name;
    // Cleared first so that the size of an earlier picture does not survive an empty name or an
    // unreadable file.
    image.spriteSize = {0.0f, 0.0f};
    if (name.empty()) return;
    const std::optional<std::string> bytes = Resources::ReadText(name);
    const std::optional<ImageHeader> header = bytes ? ReadImageHeader(*bytes) : std::nullopt;
    if (header) image.spriteSize = {static_cast<float>(header->width), static_cast<float>(header->height)};
}

Text* AddText(Transform* parent, const std::string& name, const RectLayout& layout, const std::string& text,
              int fontSize, glm::vec4 color, TextAnchor alignment) {
    Text* label = AddRect(parent, name, layout)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Labels say what is under them; the touch goes to the button or panel that holds them.
    label->raycastTarget = false;
    return label;
}

Button* AddButton(Transform* parent, const std::string& name, const RectLayout& layout,
                  const std::string& label, glm::vec4 color, int fontSize) {
    // Works on a copy, as the caller's layout is const. A Box of 80 x 200 comes out as 120 x 200.
    RectLayout sized = layout;
    // A fixed size below the touch minimum grows to it (a stretched side follows its parent).
    if (sized.anchorMin.x == sized.anchorMax.x)
        sized.sizeDelta.x = std::max(sized.sizeDelta.x, kMinTouchTarget);
    // Equal anchors mean a fixed size. Where they differ, sizeDelta is relative to the parent: a
    // Band with margin 40 has a width delta of -80, and raising that to 120 would push it past the
    // parent's edges.
    if (sized.anchorMin.y == sized.anchorMax.y)
        sized.sizeDelta.y = std::max(sized.sizeDelta.y, kMinTouchTarget);
    Image* background = AddImage(parent, name, sized, color);
    Button* button = background->gameObject()->AddComponent<Button>();
    // The button's graphic is its own background image, which sits on the same object.
    button->targetGraphic = background;
    // An empty label creates no child, which leaves the name "Label" free for AddLocalizedButton.
    if (!label.empty()) AddText(background->transform(), "Label", Full(), label, fontSize, Palette::White);
    return button;
}

Text* AddLocalizedText(Transform* parent, const std::string& name, const RectLayout& layout,
                       std::string_view key, int fontSize, glm::vec4 color, TextAnchor alignment) {
    // The text starts empty and is filled by ApplyLocalization below; the TextWrapper is added
    // first, so it is already on the object by then.
    Text* label = AddText(parent, name, layout, "", fontSize, color, alignment);
    label->gameObject()->AddComponent<TextWrapper>();
    // Applied now as well as at its first frame, so a screen built and shown in one frame is never blank.
    label->gameObject()->AddComponent<LocalizedText>(std::string(key))->ApplyLocalization();
    return label;
}

Button* AddLocalizedButton(Transform* parent, const std::string& name, const RectLayout& layout,
                           std::string_view key, glm::vec4 color, int fontSize) {
    // Passing an empty label keeps AddButton from adding a plain text beside the localized one.
    Button* button = AddButton(parent, name, layout, "", color, fontSize);
    AddLocalizedText(button->transform(), "Label", Full(), key, fontSize, Palette::White);
    return button;
}

RectTransform* AddSafeArea(Transform* parent, const std::string& name) {
    RectTransform* rect = AddRect(parent, name, Full());
    UISafeArea* area = rect->gameObject()->AddComponent<UISafeArea>();
    // Set before Layout, so the first layout already leaves the notch band free.
    area->topInset = kNotchBand;
    area->Layout();
    return rect;
}

}  // namespace gr::uibuild
