/*
 * Builds the JSON text of a level plan by joining strings. Small helpers each turn one kind of
 * value into JSON, and levelPlanToJson strings their results together through a lambda that writes
 * one named field at a time. The order of those calls is the order of the fields in the output.
 * Wall faces, edge flags and the build order are not written.
 */
#include "world/level_plan_json.h"

#include <cmath>
#include <cstdio>

namespace world {

namespace {

/// Whole numbers print without a fraction; the others with as many digits as they need.
std::string number(double value) {
    // The size limit keeps the cast within the range of `long long`. 45.0 prints as 45, while 12.5
    // goes on to the general format below.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[32];
    // Nine significant digits are enough to read a float back as the same value.
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
    // fall under the control character test; they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string point(const PlanPoint& p) {
    return "{\"x\": " + number(p.x) + ", \"y\": " + number(p.y) + "}";
}

/// Joins the items made by `item` into a JSON list, one item per line.
template <typename List, typename Item>
std::string list(const List& items, Item item) {
    if (items.empty()) {
        return "[]";
    }
    std::string out = "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        // JSON forbids a comma after the last item, so that one gets only the line feed.
        out += "    " + item(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    }
    return out + "  ]";
}

}  // namespace

std::string levelPlanToJson(const LevelPlan& plan) {
    std::string out = "{\n";
    // `last` leaves out the comma and must be true for the final field only; a field added after
    // it has to take the flag over.
    auto field = [&out](const char* name, const std::string& value, bool last = false) {
        out += "  \"" + std::string(name) + "\": " + value + (last ? "\n" : ",\n");
    };
    field("pack", number(plan.pack));
    field("level", number(plan.level));
    field("diagramWidth", number(plan.diagramWidth));
    field("diagramHeight", number(plan.diagramHeight));
    field("levelWidth", number(plan.levelWidth));
    field("levelHeight", number(plan.levelHeight));
    field("targetTime", number(plan.targetTime));
    field("diagram", quoted(plan.diagram));
    field("wallCells", number(plan.wallCells));
    field("wallPieces", list(plan.wallPieces, [](const WallPiecePlan& w) {
              return "{\"left\": " + number(w.left) + ", \"top\": " + number(w.top) +
                     ", \"width\": " + number(w.width) + ", \"height\": " + number(w.height) + "}";
          }));
    field("floorTiles", list(plan.floorTiles, [](const FloorTile& t) { return quoted(t.fileName); }));
    // The game keeps the last door built (the world's door) and the first player (the level's player).
    field("door", plan.doors.empty() ? "null"
                                     : "{\"side\": " + quoted(plan.doors.back().side) +
                                           ", \"orientation\": " + quoted(plan.doors.back().orientation) +
                                           ", \"x\": " + number(plan.doors.back().x) +
                                           ", \"y\": " + number(plan.doors.back().y) + "}");
    // With several 'p' cells the first in scan order is written, and with none, null.
    field("player", plan.players.empty() ? "null" : point(plan.players.front()));
    field("enemies", list(plan.enemies, [](const EnemyPlan& e) {
              std::string locs = "[";
              for (std::size_t i = 0; i < e.locs.size(); ++i) {
                  locs += (i ? ", " : "") + point(e.locs[i]);
              }
              return "{\"tankType\": " + number(e.tankType) + ", \"lives\": " + number(e.lives) +
                     ", \"tankNum\": " + (e.tankNum ? number(*e.tankNum) : "null") + ", \"locs\": " + locs +
                     "]}";
          }));
    field("props", list(plan.props, [](const PropPlan& p) {
              return "{\"kind\": " + quoted(propKindName(p.kind)) + ", \"x\": " + number(p.x) +
                     ", \"y\": " + number(p.y) + "}";
          }));
    field("numEnemiesTotal", number(plan.numEnemiesTotal));
    field("numHitsRequired", number(plan.numHitsRequired), true);
    return out + "}\n";
}

}  // namespace world
