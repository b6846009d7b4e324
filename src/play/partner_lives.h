#pragma once
// Player 2's lives on the HUD while two play: a plate (PartnerLives.png) right of the enemies left,
// with a "2" and NUM_LIVES life icons, shown only while player 2 has a tank in the level. Fixed on
// the screen layer; removed by the level's cleanup.

#include <memory>
#include <vector>

#include "engine/display_object.h"
#include "screens/ui_label.h"

namespace app {
struct App;
}
namespace combat {
struct LevelCombat;
}

namespace play {

/// The plate's top-left corner and size, content pixels: right of the enemies left (which end at 146).
inline constexpr float PARTNER_LIVES_LEFT = 148;
inline constexpr float PARTNER_LIVES_WIDTH = 46;
inline constexpr float PARTNER_LIVES_HEIGHT = 24;

/// Names of its objects on the screen layer, by which tests and tools find them.
inline constexpr const char* PARTNER_LIVES_NAME = "partnerLives";
inline constexpr const char* PARTNER_LIFE_ICON_NAME = "partnerLifeLabel";

struct PartnerLives {
    std::shared_ptr<engine::Image> plate;
    std::shared_ptr<screens::Label> number;
    /// The life icons; entry 0 is icon 1.
    std::vector<engine::DisplayPtr> icons;
};

/// Puts the plate, its "2" and the life icons on the screen layer, hidden until updatePartnerLives.
PartnerLives newPartnerLives(app::App& app);

/// Shows the plate while player 2 has a tank in `combat` (out at 0 lives included), with icons
/// 1 … its lives; hides it otherwise.
void updatePartnerLives(PartnerLives& lives, const app::App& app, const combat::LevelCombat& combat);

/// Removes the plate and what it holds; safe twice.
void removePartnerLives(PartnerLives& lives);

}  // namespace play
