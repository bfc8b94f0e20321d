#pragma once
// The pieces the storage windows' templates share, built in code: a scroll view of bag views,
// the item description panel, the action buttons and the fail message.
//
//   engine::RectTransform* content = nullptr;
//   view._scrollRect = &BagsScroll(root, {0, -1440}, {1040, 640}, content);

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/text/text_generator.h"

namespace cairn::engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class GameItemDescriptionPanel;
class InventoryViewAbstract;

inline constexpr engine::Color kStorageBack{0.11f, 0.13f, 0.16f, 0.97f};
inline constexpr engine::Color kStorageSlotBack{0.22f, 0.24f, 0.29f, 1.0f};
inline constexpr engine::Color kStorageButton{0.25f, 0.42f, 0.6f, 1.0f};
inline constexpr engine::Color kStorageDelete{0.6f, 0.22f, 0.2f, 1.0f};
inline constexpr engine::Color kStorageSelected{1.0f, 0.85f, 0.25f, 1.0f};

// A storage window's root: the whole screen under the windows' backdrop, which takes touches.
engine::RectTransform& StorageWindowRoot(engine::GameObject& root);
// The window's header along the top, with its close button at the right.
engine::RectTransform& StorageHeader(engine::RectTransform& window, engine::Ref<engine::Button>& closeButton);
// A plain picture that lets touches through.
engine::Image& StoragePicture(engine::RectTransform& rect, engine::Color color);
// A vertical scroll view anchored at the top centre, its content a column of bag views.
engine::ScrollRect& BagsScroll(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                               engine::RectTransform*& content);
// A storage window's bag list (as BagsScroll makes it), `width` wide, hanging `gap` under `above`
// (a sibling anchored at the window's top: the fast slots, a storage's header) and ending above
// the failed-use message that ActionButtons lays over the buttons: the list takes the height the
// screen leaves between them, so its last cells never lie past the screen's bottom.
engine::ScrollRect& BagsBelow(engine::RectTransform& window, const engine::RectTransform& above, float width, float gap,
                              engine::RectTransform*& content);
GameItemDescriptionPanel& DescriptionPanel(engine::RectTransform& parent, engine::Vector2 at, engine::Vector2 size);
// Use, separate, (fast slot,) delete along the bottom, and the fail message above them.
void ActionButtons(engine::RectTransform& parent, InventoryViewAbstract& view, bool fastSlot, float width);

}  // namespace cairn::ui
