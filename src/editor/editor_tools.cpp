/*
 * Turns an editor tool and a mouse gesture into a change of the level. applyGesture sorts the tool
 * into one of three paths: painting a set of cells, placing a thing at the cursor, or the route,
 * move and remove cases. previewCells runs that same path on a copy of the level and compares the
 * grids, so preview and edit cannot drift apart. The selected route belongs to the caller and is
 * passed by reference, since placing, picking and removing patrollers can all change it.
 */
#include "editor/editor_tools.h"

#include <algorithm>

namespace editor {

namespace {

// An empty result means the tool places nothing, which lets applyGesture go on to its route, move
// and remove cases.
std::optional<Thing> thingOf(Tool tool) {
    switch (tool) {
        case Tool::start:
            return Thing::playerStart;
        case Tool::door:
            return Thing::door;
        case Tool::sentry:
            return Thing::sentry;
        case Tool::heavySentry:
            return Thing::heavySentry;
        case Tool::patroller:
            return Thing::patroller;
        case Tool::heavyPatroller:
            return Thing::heavyPatroller;
        case Tool::barrel:
            return Thing::barrel;
        case Tool::healthKit:
            return Thing::healthKit;
        default:
            return std::nullopt;
    }
}

std::vector<GridSpot> paintedCells(Tool tool, const Gesture& g) {
    switch (tool) {
        case Tool::line:
        case Tool::eraseLine:
            return lineCells(g.anchor, g.cursor);
        case Tool::rect:
        case Tool::eraseRect:
            return rectCells(g.anchor, g.cursor);
        default: {
            // The cursor is added to the stroke so that a click without any drag still paints one
            // cell. It may repeat a cell the stroke already holds.
            std::vector<GridSpot> cells = g.stroke;
            cells.push_back(g.cursor);
            return cells;
        }
    }
}

char paintOf(Tool tool) {
    return tool == Tool::erase || tool == Tool::eraseLine || tool == Tool::eraseRect ? ' ' : 'x';
}

bool isPainting(Tool tool) {
    return tool == Tool::wall || tool == Tool::line || tool == Tool::rect || tool == Tool::erase ||
           tool == Tool::eraseLine || tool == Tool::eraseRect;
}

}  // namespace

const std::vector<ToolInfo>& toolList() {
    static const std::vector<ToolInfo> tools = {
        {Tool::wall, "Wall"},
        {Tool::line, "Line"},
        {Tool::rect, "Block"},
        {Tool::erase, "Erase"},
        {Tool::eraseLine, "Erase line"},
        {Tool::eraseRect, "Erase block"},
        {Tool::start, "Start"},
        {Tool::door, "Door"},
        {Tool::sentry, "Sentry"},
        {Tool::heavySentry, "Heavy sentry"},
        {Tool::patroller, "Patrol"},
        {Tool::heavyPatroller, "Heavy patrol"},
        {Tool::barrel, "Barrel"},
        {Tool::healthKit, "Health kit"},
        {Tool::route, "Route"},
        {Tool::move, "Move"},
        {Tool::remove, "Remove"},
    };
    return tools;
}

// These are the tools for which applyGesture reads the gesture's anchor; a new tool that uses the
// anchor must be added here too.
bool takesTwoPoints(Tool tool) {
    return tool == Tool::line || tool == Tool::rect || tool == Tool::eraseLine || tool == Tool::eraseRect ||
           tool == Tool::move;
}

std::vector<GridSpot> previewCells(const EditLevel& level, Tool tool, const Gesture& gesture) {
    // What the gesture would do, done on a copy: the preview is exactly the cells that would change
    // (a door's new opening and its old one walled in, a patroller's digits).
    EditLevel after = level;
    // Throwaway values: a preview must not alter the caller's selected route or show a refusal.
    int selected = 0;
    std::string why;
    applyGesture(after, tool, gesture, selected, why);
    std::vector<GridSpot> changed;
    // Spots count from 1 and strings from 0, so a difference at rows[0][4] becomes the spot {1,
    // 5}. Indexing both rows by the old length relies on a gesture keeping the grid's size.
    for (int r = 1; r <= level.cells.height; ++r) {
        const std::string& before = level.cells.rows[static_cast<std::size_t>(r - 1)];
        const std::string& now = after.cells.rows[static_cast<std::size_t>(r - 1)];
        if (before == now) continue;
        for (std::size_t c = 0; c < before.size(); ++c) {
            if (before[c] != now[c]) changed.push_back({r, static_cast<int>(c) + 1});
        }
    }
    // A change of a route or a refusal changes no cell: the tool's own cell shows where it acts.
    if (changed.empty() && !isPainting(tool)) changed.push_back(gesture.cursor);
    return changed;
}

// Returns whether the level changed, so picking a route gives false although selectedRoute is new.
// A refusal's reason goes to `why`, which is cleared first so no old message survives.
bool applyGesture(EditLevel& level, Tool tool, const Gesture& gesture, int& selectedRoute, std::string& why) {
    why.clear();
    if (isPainting(tool)) return paintCells(level, paintedCells(tool, gesture), paintOf(tool));
    if (const std::optional<Thing> thing = thingOf(tool)) {
        const bool changed = placeThing(level, *thing, gesture.cursor, &why);
        if (changed && (tool == Tool::patroller || tool == Tool::heavyPatroller)) {
            // The new patroller has the highest id.
            for (const levels::DeclaredRouteEnemy& e : routeEnemies(level))
                selectedRoute = std::max(selectedRoute, e.id);
        }
        return changed;
    }
    switch (tool) {
        case Tool::route: {
            const Picked picked = pickAt(level, gesture.cursor);
            // Clicking a patroller selects its route; a click elsewhere adds a waypoint to the
            // route selected before.
            if (picked.kind == Picked::Kind::routeEnemy) {
                selectedRoute = picked.id;
                return false;
            }
            return addWaypoint(level, selectedRoute, gesture.cursor, &why);
        }
        case Tool::move:
            return moveThing(level, gesture.anchor, gesture.cursor, &why);
        case Tool::remove: {
            // Picked before the removal, because afterwards the cell no longer tells which id
            // stood there.
            const Picked picked = pickAt(level, gesture.cursor);
            const bool changed = removeAt(level, gesture.cursor);
            if (changed && picked.kind == Picked::Kind::routeEnemy) {
                // Removing the selected patroller clears the selection to 0. A higher selection
                // moves down by one to follow its patroller: with 3 selected, removing 2 leaves 2
                // selected.
                if (selectedRoute == picked.id) selectedRoute = 0;
                if (selectedRoute > picked.id) --selectedRoute;
            }
            return changed;
        }
        default:
            return false;
    }
}

}  // namespace editor
