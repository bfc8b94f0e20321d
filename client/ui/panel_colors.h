#pragma once
// The game's panel colours, in one place: every template takes its backdrops, panels, cells,
// tabs and the colours of its buttons from here, so the screens look of one game.

#include "engine/math/color.h"

namespace cairn::ui::panel_colors {

// Behind a full-screen window.
inline constexpr engine::Color kBackdrop{0.04f, 0.06f, 0.09f, 0.94f};
// A window's panel, and a panel raised on it.
inline constexpr engine::Color kPanel{0.12f, 0.15f, 0.19f, 1};
inline constexpr engine::Color kPanelRaised{0.16f, 0.18f, 0.22f, 1};
// A cell or row on a panel.
inline constexpr engine::Color kCell{0.24f, 0.27f, 0.32f, 1};
// A list's row, a slot or block set into a panel, a shade below a cell.
inline constexpr engine::Color kRow{0.2f, 0.23f, 0.28f, 1};
// A tab, the chosen tab.
inline constexpr engine::Color kTab{0.2f, 0.26f, 0.33f, 1};
inline constexpr engine::Color kTabOn{0.95f, 0.8f, 0.3f, 1};
// The premium's and the special offers' windows stand apart in violet, the premium's buttons in
// its own gold.
inline constexpr engine::Color kPremiumPanel{0.13f, 0.11f, 0.2f, 1};
inline constexpr engine::Color kPremiumCell{0.22f, 0.2f, 0.3f, 1};
inline constexpr engine::Color kPremiumGold{0.85f, 0.65f, 0.2f, 1};
inline constexpr engine::Color kOfferPanel{0.16f, 0.12f, 0.22f, 1};
inline constexpr engine::Color kOfferCell{0.24f, 0.2f, 0.32f, 1};
// The HUD's see-through panels over the scene.
inline constexpr engine::Color kHudPanel{0.08f, 0.1f, 0.12f, 0.55f};
// Buttons: the action a screen is for, a refusal or loss, a warning or price, a neutral one.
inline constexpr engine::Color kGreen{0.3f, 0.62f, 0.3f, 1};
inline constexpr engine::Color kRed{0.75f, 0.22f, 0.2f, 1};
inline constexpr engine::Color kAmber{0.72f, 0.5f, 0.18f, 1};
inline constexpr engine::Color kGrey{0.35f, 0.37f, 0.4f, 1};
// A count, price or stat: the player has too little, has enough or gains.
inline constexpr engine::Color kNotEnough{1, 2.0f / 255, 79.0f / 255, 1};
inline constexpr engine::Color kEnough{158.0f / 255, 233.0f / 255, 37.0f / 255, 1};
// Stars, rewards and the chosen thing.
inline constexpr engine::Color kGold{0.95f, 0.8f, 0.3f, 1};
// An item cell's rarity frame until the item's rarity colours it.
inline constexpr engine::Color kRarityFrame{0.3f, 0.3f, 0.34f, 1};
// A dark bar behind a fill, and dark text on a lit picture.
inline constexpr engine::Color kDark{0.1f, 0.1f, 0.12f, 1};
// The lock laid over a closed cell or slot.
inline constexpr engine::Color kLock{0.1f, 0.1f, 0.12f, 0.9f};
// An area that takes presses and shows nothing (a list's empty space, a figure's hint).
inline constexpr engine::Color kTouchArea{0, 0, 0, 0.01f};
// The shade that dims what lies under a pop-up.
inline constexpr engine::Color kShade{0, 0, 0, 0.75f};
// The shell's windows and dialogs (settings, account, name, looks, new content): their panel,
// their confirm button and their close or secondary buttons.
inline constexpr engine::Color kDialogPanel{0.16f, 0.19f, 0.24f, 1};
inline constexpr engine::Color kDialogGreen{0.25f, 0.62f, 0.32f, 1};
inline constexpr engine::Color kDialogGrey{0.42f, 0.45f, 0.5f, 1};
// A text field's light back.
inline constexpr engine::Color kInputField{0.92f, 0.92f, 0.9f, 1};
// A pop-up's panel over the map, the benches and the island.
inline constexpr engine::Color kPopUpPanel{0.15f, 0.18f, 0.22f, 1};
// A close button's red.
inline constexpr engine::Color kCloseRed{0.45f, 0.2f, 0.2f, 1};
// A badge or mark that asks to be looked at.
inline constexpr engine::Color kBadgeRed{0.85f, 0.2f, 0.2f, 1};
// The map: the buttons that set off (sail, enter, run, show), the backs of the names over the
// islands, the backs of the status values and the aim and enter blue.
inline constexpr engine::Color kTravelGreen{0.25f, 0.65f, 0.3f, 1};
inline constexpr engine::Color kMapNameBack{0.05f, 0.1f, 0.18f, 0.7f};
inline constexpr engine::Color kMapStatusBack{0.1f, 0.1f, 0.1f, 0.8f};
inline constexpr engine::Color kMapBlue{0.2f, 0.45f, 0.7f, 1};

}  // namespace cairn::ui::panel_colors
