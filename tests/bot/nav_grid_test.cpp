// Drives planned on small arenas: round a crate, through gaps as wide as the tank needs.

#include "bot/nav_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

namespace {

using bot::Vec;

TEST(DriveField, TheDriveGoesRoundACrateInTheWayAndKeepsTheTankClearOfIt) {
    bot::NavGrid grid(480, 320);
    const Vec crate{240, 160};
    grid.blockDisc(crate, 11.5f);
    const bot::DriveField field(grid, {100, 160});
    const auto route = field.routeTo(grid.nodeAt({380, 160}));
    ASSERT_FALSE(route.empty());
    EXPECT_NEAR(route.front().x, 100, 0.1);
    EXPECT_NEAR(route.back().x, 380, 0.1);
    for (const Vec& p : route)
        EXPECT_GE(bot::length(p - crate), 11.5f + bot::TANK_CLEARANCE) << p.x << "," << p.y;
    // Round it, not through: longer than the straight 280 px, but not by much.
    EXPECT_GT(field.costTo(grid.nodeAt({380, 160})), 280);
    EXPECT_LT(field.costTo(grid.nodeAt({380, 160})), 320);
}

TEST(DriveField, AGapInAWallLetsTheTankThroughOnlyWhenItIsWideEnough) {
    struct Case {
        float gap;
        bool through;
    };
    // The tank's body needs 26 px; a checker-sized passage (30 px) passes, two cells (20 px) do not.
    for (const Case c : {Case{20, false}, Case{25, false}, Case{30, true}, Case{50, true}}) {
        bot::NavGrid grid(480, 320);
        const float top = 160 - c.gap / 2;
        grid.blockBox({235, 0, 245, top});
        grid.blockBox({235, top + c.gap, 245, 320});
        const bot::DriveField field(grid, {100, 160});
        EXPECT_EQ(field.costTo(grid.nodeAt({380, 160})) >= 0, c.through) << "gap " << c.gap;
    }
}

TEST(DriveField, AStartInsideAMarginDrivesFromTheNearestFreePoint) {
    bot::NavGrid grid(480, 320);
    grid.blockBox({0, 0, 480, 10});
    const bot::DriveField field(grid, {100, 15});  // 5 px from the wall: within the tank's margin
    const auto route = field.routeTo(grid.nodeAt({300, 100}));
    ASSERT_FALSE(route.empty());
    EXPECT_GE(route.front().y, 10 + bot::TANK_CLEARANCE);
}

/// The cheapest drives as a plain Dijkstra over (distance, point) pairs finds them: what the field's own
/// search must give to the bit, ties and rounding included, so that the bot drives as it always did.
struct Reference {
    std::vector<float> dist;
    std::vector<std::int32_t> parent;
};

Reference referenceField(const bot::NavGrid& g, int source) {
    const int cols = g.columns(), rows = g.rows();
    Reference ref{std::vector<float>(static_cast<std::size_t>(cols * rows), -1.0f),
                  std::vector<std::int32_t>(static_cast<std::size_t>(cols * rows), -1)};
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    ref.dist[static_cast<std::size_t>(source)] = 0;
    open.push({0.0f, source});
    const int dc[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dr[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        const auto [d, n] = open.top();
        open.pop();
        if (d > ref.dist[static_cast<std::size_t>(n)]) continue;
        const int c = n % cols, r = n / cols;
        for (int k = 0; k < 8; ++k) {
            const int nc = c + dc[k], nr = r + dr[k];
            if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
            const int m = nr * cols + nc;
            if (!g.isFree(m)) continue;
            if (k >= 4 && (!g.isFree(r * cols + nc) || !g.isFree(nr * cols + c))) continue;
            const float stepLen = (k >= 4 ? 1.41421356f : 1.0f) * bot::NAV_STEP;
            const float nd = d + stepLen * 0.5f * (g.stepCost(n) + g.stepCost(m));
            float& old = ref.dist[static_cast<std::size_t>(m)];
            if (old < 0 || nd < old) {
                old = nd;
                ref.parent[static_cast<std::size_t>(m)] = n;
                open.push({nd, m});
            }
        }
    }
    return ref;
}

TEST(DriveField, EqualsAPlainDijkstraToTheBitAsThingsMoveAboutTheArena) {
    bot::NavGrid walls(300, 200);
    walls.blockBox({0, 0, 300, 8});
    walls.blockBox({140, 40, 150, 200});  // a wall with a way round at the top
    walls.surchargeBox({140, 40, 150, 200}, 20, 1);
    // The tank and a crate, a barrel and an enemy drive about over a few frames; from a free start and
    // from one inside a margin, with the enemy shutting the way round in some of them.
    for (int frame = 0; frame < 6; ++frame) {
        bot::NavGrid grid = walls;
        const float t = static_cast<float>(frame);
        grid.blockDisc({60 + 20 * t, 120}, 11.5f);
        grid.surchargeDisc({60 + 20 * t, 120}, 30, 2);
        grid.surchargeDisc({220, 50 + 25 * t}, 50, 4);
        grid.blockDisc({230 - 15 * t, 150}, 12);
        grid.blockDisc({145, 10 + 4 * t}, 12);
        const Vec start = frame % 2 ? Vec{40 + 7 * t, 20} : Vec{30 + 9 * t, 90 + 3 * t};
        const bot::DriveField field(grid, start);
        // The point the field drives from is the one at no cost (all steps cost something).
        int source = -1;
        for (int n = 0; n < grid.columns() * grid.rows(); ++n)
            if (field.costTo(n) == 0) source = n;
        ASSERT_GE(source, 0) << "frame " << frame;
        const Reference ref = referenceField(grid, source);
        int reached = 0;
        for (int n = 0; n < grid.columns() * grid.rows(); ++n) {
            ASSERT_EQ(field.costTo(n), ref.dist[static_cast<std::size_t>(n)])
                << "frame " << frame << " node " << n;
            if (ref.dist[static_cast<std::size_t>(n)] < 0) continue;
            ++reached;
            const auto route = field.routeTo(n);
            ASSERT_EQ(grid.nodeAt(route.back()), n);
            const int before = route.size() > 1 ? grid.nodeAt(route[route.size() - 2]) : -1;
            ASSERT_EQ(before, ref.parent[static_cast<std::size_t>(n)]) << "frame " << frame << " node " << n;
        }
        EXPECT_GT(reached, grid.columns() * grid.rows() / 3) << "frame " << frame;
    }
}

TEST(DriveField, AnswersTheSameInWhateverOrderItIsAsked) {
    // The search goes only as far as the questions need: asked far points first, unreachable ones, routes
    // before costs, and points in a scrambled order, it answers as a search of the whole arena does.
    bot::NavGrid walled(300, 200);
    walled.blockBox({140, 40, 150, 200});
    walled.surchargeBox({140, 40, 150, 200}, 20, 1);
    walled.surchargeDisc({220, 80}, 40, 30);  // steps dearer than many buckets of the search
    walled.blockBox({240, 150, 300, 155});    // a corner shut off by walls: free but unreachable
    walled.blockBox({240, 150, 245, 200});
    // Round a crate on the start's own row, the ways above and below it cost the same to the bit: the
    // point behind it has two parents at one cost, and the lower point of the two is the one kept.
    bot::NavGrid mirrored(300, 200);
    mirrored.blockDisc({150, 100}, 12);
    mirrored.surchargeDisc({150, 100}, 40, 2);
    for (const bot::NavGrid& grid : {walled, mirrored}) {
        const Vec start{40, 100};
        const Reference ref = referenceField(grid, grid.nodeAt(start));
        const int count = grid.columns() * grid.rows();
        const auto check = [&](const bot::DriveField& field, int n, const char* order) {
            const auto route = field.routeTo(n);
            ASSERT_EQ(field.costTo(n), ref.dist[static_cast<std::size_t>(n)]) << order << " node " << n;
            if (route.size() > 1) {
                ASSERT_EQ(grid.nodeAt(route[route.size() - 2]), ref.parent[static_cast<std::size_t>(n)])
                    << order << " node " << n;
            }
        };
        const bot::DriveField farFirst(grid, start);
        for (const Vec p : {Vec{280, 180}, Vec{290, 10}, Vec{45, 100}, Vec{200, 120}})
            check(farFirst, grid.nodeAt(p), "far first");
        const bot::DriveField scrambled(grid, start);
        for (int i = 0; i < count; ++i) check(scrambled, static_cast<int>((i * 7919L) % count), "scrambled");
        const bot::DriveField backwards(grid, start);
        for (int n = count - 1; n >= 0; --n) check(backwards, n, "backwards");
    }
    const Reference walledRef = referenceField(walled, walled.nodeAt({40, 100}));
    EXPECT_LT(walledRef.dist[static_cast<std::size_t>(walled.nodeAt({280, 180}))], 0);  // the shut corner
}

TEST(DriveField, InTheMemoryOfEarlierFieldsAnswersAsAFieldOfItsOwn) {
    // Fields one after another in one memory, each left half searched (points still listed in its
    // buckets) and of another arena, other step costs or a start on blocked ground: each answers, to
    // the bit, what a field with memory of its own does.
    bot::NavGrid large(600, 400);
    large.blockBox({290, 40, 300, 400});
    large.surchargeDisc({450, 200}, 60, 9);  // dearer steps: more buckets than the others
    bot::NavGrid small(200, 150);
    small.blockDisc({100, 75}, 12);
    small.surchargeDisc({100, 75}, 40, 2);
    bot::NavGrid walled(300, 200);
    walled.blockBox({0, 0, 300, 10});
    struct Case {
        const bot::NavGrid* grid;
        Vec start;
    };
    bot::DriveSearchMemory memory;
    for (const Case c : {Case{&large, {40, 100}}, Case{&small, {20, 20}}, Case{&large, {500, 350}},
                         Case{&walled, {100, 12}}, Case{&small, {180, 140}}}) {
        const bot::NavGrid& grid = *c.grid;
        const bot::DriveField own(grid, c.start);
        {
            const bot::DriveField reused(grid, c.start, memory);
            for (int n = 0; n < grid.columns() * grid.rows(); n += 3) {
                ASSERT_EQ(reused.costTo(n), own.costTo(n)) << grid.columns() << " columns, node " << n;
                const auto route = reused.routeTo(n), ownRoute = own.routeTo(n);
                ASSERT_EQ(route.size(), ownRoute.size()) << grid.columns() << " columns, node " << n;
                for (std::size_t i = 0; i < route.size(); ++i)
                    ASSERT_TRUE(route[i].x == ownRoute[i].x && route[i].y == ownRoute[i].y)
                        << grid.columns() << " columns, node " << n << ", point " << i;
            }
        }
        // Left half searched for the next field: only a point near the start asked about.
        const bot::DriveField partly(grid, c.start, memory);
        partly.costTo(grid.nodeAt(c.start + Vec{20, 0}));
    }
}

TEST(DriveField, ACostAskedBelowALimitIsTheCostWhenBelowItAndNegativeOtherwise) {
    bot::NavGrid grid(300, 200);
    grid.blockBox({140, 40, 150, 200});
    grid.surchargeDisc({220, 80}, 40, 3);
    grid.blockBox({240, 150, 300, 155});  // a corner shut off by walls: free but unreachable
    grid.blockBox({240, 150, 245, 200});
    const bot::DriveField whole(grid, {40, 100});
    const bot::DriveField bounded(grid, {40, 100});
    // Near points first, then far ones, some limits on a point's cost to the bit and some just past it.
    for (const Vec p : {Vec{50, 100}, Vec{100, 150}, Vec{200, 20}, Vec{280, 180}, Vec{145, 20}, Vec{290, 190},
                        Vec{250, 100}}) {
        const int n = grid.nodeAt(p);
        const float cost = whole.costTo(n);
        for (const float limit : {0.0f, 30.0f, 150.0f, cost, std::nextafter(cost, 1e9f), 1e9f}) {
            const float wanted = cost >= 0 && cost < limit ? cost : -1;
            EXPECT_EQ(bounded.costBelow(n, limit), wanted) << p.x << "," << p.y << " below " << limit;
        }
        EXPECT_EQ(bounded.costTo(n), cost) << p.x << "," << p.y;
    }
}

TEST(NavGrid, DiscsMarkExactlyThePointsCloserThanTheirReach) {
    // Each point within reach by its own distance, and no other: centres on and between lattice points,
    // reaches that fall on lattice points, discs hanging over the arena's edges.
    struct Case {
        Vec centre;
        float radius;
    };
    const Case cases[] = {{{100, 100}, 12},   {{102.5f, 97.3f}, 11.5f}, {{3, 4}, 20},
                          {{298, 199}, 16.f}, {{150, 50}, 2},           {{77.77f, 133.1f}, 52}};
    for (const Case& c : cases) {
        bot::NavGrid blocked(300, 200), surcharged(300, 200);
        blocked.blockDisc(c.centre, c.radius);
        surcharged.blockBox({0, 0, 300, 20});
        const bot::NavGrid walls = surcharged;
        surcharged.surchargeDisc(c.centre, c.radius, 3);
        const float reach = c.radius + bot::TANK_CLEARANCE;
        for (int n = 0; n < blocked.columns() * blocked.rows(); ++n) {
            const float d = bot::length(blocked.pointOf(n) - c.centre);
            ASSERT_EQ(blocked.isFree(n), !(d < reach)) << c.centre.x << "," << c.centre.y << " node " << n;
            const float wanted =
                walls.stepCost(n) > 0 && d < c.radius ? walls.stepCost(n) + 3 : walls.stepCost(n);
            ASSERT_EQ(surcharged.stepCost(n), wanted) << c.centre.x << "," << c.centre.y << " node " << n;
        }
    }
}

}  // namespace
