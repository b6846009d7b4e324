// A level file as the game reads it: the syntax, the level rules, and for a level that passes them
// the plan the builder makes (and the level-art capture's plan), as JSON. The same bytes as one of the
// player's own levels: the custom reader (UTF-8 first), the design checks a custom level must pass and
// the title the Custom list shows for a file of that name. The grid readers also get the raw text, as
// if it were a level grid or a route grid.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "level_check/design_check.h"
#include "level_check/level_problems.h"
#include "levels/custom_levels.h"
#include "levels/grid_text.h"
#include "levels/level_catalogue.h"
#include "world/level_plan.h"
#include "world/level_plan_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const levels::LevelReadResult read = levels::readLevelText(text);
    if (read.desc) {
        std::ostringstream console;
        for (bool art : {false, true}) {
            const world::LevelPlan plan = world::planLevel(*read.desc, 1, 1, console, art);
            (void)world::levelPlanToJson(plan);
        }
    }

    // The custom reader takes what the shipped one takes, and only valid UTF-8 of it.
    const levels::LevelReadResult custom = levels::readCustomLevelText(text);
    if (custom.desc.has_value() != (read.desc.has_value() && levels::isUtf8(text))) std::abort();
    if (custom.error && levels::reasonLine(*custom.error).find('\n') != std::string::npos) std::abort();
    if (custom.desc) {
        std::ostringstream console;
        const world::LevelPlan plan = world::planLevel(*custom.desc, 3, 1, console);
        (void)level_check::designProblems(*custom.desc, plan, console.str(),
                                          level_checker::checkDesign(*custom.desc, plan));
    }
    if (!levels::isUtf8(levels::levelTitle(text, 32))) std::abort();

    // Small sizes from the first byte keep the grids quick to read.
    const int width = size > 0 ? 1 + data[0] % 64 : 1;
    const int height = size > 1 ? 1 + data[1] % 64 : 1;
    levels::GridCells cells = levels::readLevelGrid(text, width, height);
    (void)levels::declaredRouteEnemies(cells);
    (void)levels::countGridRows(text);
    (void)levels::readRouteGrid(text);
    return 0;
}
