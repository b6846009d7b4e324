#pragma once
// The editor's tools: what each one changes for a gesture (a press, a drag, a release), so that the
// scene can show the cells before they change and then change them. No SDL.

#include <optional>
#include <string>
#include <vector>

#include "editor/edit_level.h"

namespace editor {

enum class Tool {
    wall,            ///< paints wall cells under a drag
    line,            ///< a straight line of wall from the press to the release
    rect,            ///< a filled rectangle of wall
    erase,           ///< paints floor under a drag
    eraseLine,       ///< a straight line of floor
    eraseRect,       ///< a filled rectangle of floor
    start,           ///< the player's start
    door,            ///< the door with its opening
    sentry,          ///< "e"
    heavySentry,     ///< "E"
    patroller,       ///< a route enemy of type 2
    heavyPatroller,  ///< a route enemy of type 4
    barrel,
    healthKit,
    route,   ///< picks a patroller, then adds its waypoints
    move,    ///< moves a thing or a waypoint from the press to the release
    remove,  ///< removes a thing, a patroller with its route, or a waypoint
};

/// The tools in the palette's order, with their labels.
struct ToolInfo {
    Tool tool;
    const char* label;
};
const std::vector<ToolInfo>& toolList();

/// One gesture of a tool: where it began (`anchor`, the press) and where it is now; `stroke` holds
/// the cells a drag of the wall and erase tools has passed over.
struct Gesture {
    GridSpot anchor;
    GridSpot cursor;
    std::vector<GridSpot> stroke;
};

/// The cells the gesture will change when it ends here, exactly; a tool that changes no cell there
/// (a waypoint, a refusal) shows its own cell, a painting tool nothing.
std::vector<GridSpot> previewCells(const EditLevel& level, Tool tool, const Gesture& gesture);

/// Ends the gesture: changes `level` as the tool does. The route tool on a patroller selects it
/// (`selectedRoute`, an enemy id or 0) and changes nothing; placing a patroller selects it. Returns
/// whether the level changed; `why` says why a tool refused.
bool applyGesture(EditLevel& level, Tool tool, const Gesture& gesture, int& selectedRoute, std::string& why);

/// Whether the tool works from a press to a release (lines, rectangles, move): keys and pads give
/// it two presses.
bool takesTwoPoints(Tool tool);

}  // namespace editor
