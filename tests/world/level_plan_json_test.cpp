/*
 * Pins the exact text that a level plan is written as, including key order, indentation and line
 * breaks. One test fills a plan by hand and compares the whole output, so any change of format
 * fails it; the other serialises an empty plan and looks for the values that stand for absent
 * parts.
 */
#include "world/level_plan_json.h"

#include <gtest/gtest.h>

namespace world {
namespace {

TEST(LevelPlanJson, ListsEveryFieldInOrder) {
    LevelPlan plan;
    plan.pack = 1;
    plan.level = 2;
    plan.diagramWidth = 48;
    plan.diagramHeight = 32;
    plan.levelWidth = 480;
    plan.levelHeight = 320;
    plan.targetTime = 7;
    // Holds a backslash, line feeds and quotes, the characters that must be escaped to keep the
    // JSON string valid.
    plan.diagram = "x\\\n\"q\"\n";
    plan.wallCells = 1;
    // The image row, image column and edge flags are set here but do not appear in the expected
    // text. Of a floor tile, only the file name does.
    plan.wallPieces.push_back({0, 10, 480, 10, 1, 1, {}});
    plan.floorTiles.push_back({"pack_1_level_2_1_1.jpg", 1, 1, 240, 160});
    // The plan keeps doors and players in lists, while the output has a single object for each.
    plan.doors.push_back({"right", "vertical", 475, 155});
    plan.players.push_back({40, 150});
    // 30.5 shows that fractions are kept while whole floats print without a decimal point. The
    // next enemy has no tank number, which becomes null.
    plan.enemies.push_back({2, 1, 3, {{10, 20}, {30.5f, 40}}});
    plan.enemies.push_back({1, 1, std::nullopt, {{0, 0}}});
    plan.props.push_back({PropKind::bigTree, 95, 35});
    plan.numEnemiesTotal = 2;
    plan.numHitsRequired = 2;
    EXPECT_EQ(levelPlanToJson(plan),
              "{\n"
              "  \"pack\": 1,\n"
              "  \"level\": 2,\n"
              "  \"diagramWidth\": 48,\n"
              "  \"diagramHeight\": 32,\n"
              "  \"levelWidth\": 480,\n"
              "  \"levelHeight\": 320,\n"
              "  \"targetTime\": 7,\n"
              "  \"diagram\": \"x\\\\\\n\\\"q\\\"\\n\",\n"
              "  \"wallCells\": 1,\n"
              "  \"wallPieces\": [\n"
              "    {\"left\": 0, \"top\": 10, \"width\": 480, \"height\": 10}\n"
              "  ],\n"
              "  \"floorTiles\": [\n"
              "    \"pack_1_level_2_1_1.jpg\"\n"
              "  ],\n"
              "  \"door\": {\"side\": \"right\", \"orientation\": \"vertical\", \"x\": 475, \"y\": 155},\n"
              "  \"player\": {\"x\": 40, \"y\": 150},\n"
              "  \"enemies\": [\n"
              "    {\"tankType\": 2, \"lives\": 1, \"tankNum\": 3, \"locs\": [{\"x\": 10, \"y\": 20}, "
              "{\"x\": 30.5, "
              "\"y\": 40}]},\n"
              "    {\"tankType\": 1, \"lives\": 1, \"tankNum\": null, \"locs\": [{\"x\": 0, \"y\": 0}]}\n"
              "  ],\n"
              "  \"props\": [\n"
              "    {\"kind\": \"bigTree\", \"x\": 95, \"y\": 35}\n"
              "  ],\n"
              "  \"numEnemiesTotal\": 2,\n"
              "  \"numHitsRequired\": 2\n"
              "}\n");
}

TEST(LevelPlanJson, MissingDoorAndPlayerAreNull) {
    // A missing door or player is written as null so that its key stays present, whereas an empty
    // list becomes [] on the same line.
    std::string json = levelPlanToJson(LevelPlan{});
    EXPECT_NE(json.find("\"door\": null,"), std::string::npos);
    EXPECT_NE(json.find("\"player\": null,"), std::string::npos);
    EXPECT_NE(json.find("\"enemies\": [],"), std::string::npos);
}

}  // namespace
}  // namespace world
