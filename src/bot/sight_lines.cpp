/*
 * Tests straight flights by sweeping a circle along a segment, against boxes grown by its radius
 * and against discs by distance to their centre. On these tests rest the aims of direct shots and
 * of shots with one bounce, the latter found by mirroring the target in a wall face. The same
 * mirroring predicts where a shell already in flight goes after its first wall. Nothing is kept
 * between calls.
 */
#include "bot/sight_lines.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

// Whether the segment a→b meets the box grown by r on every side (slab test).
bool segmentMeetsBox(Vec a, Vec b, const Box& box, float r) {
    // The share of the way spent between the box's sides is cut down axis by axis; the segment
    // meets the box if some share of 0 to 1 is left.
    const float lo[2] = {box.left - r, box.top - r};
    const float hi[2] = {box.right + r, box.bottom + r};
    const float p[2] = {a.x, a.y};
    const float d[2] = {b.x - a.x, b.y - a.y};
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
        // Hardly any movement along this axis: dividing would blow up, so the start alone decides
        // whether the segment lies between the two sides.
        if (std::fabs(d[k]) < 1e-6f) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

float segmentPointDistance(Vec a, Vec b, Vec p) {
    const Vec d = b - a;
    const float len2 = dot(d, d);
    // A segment of no length counts as the point `a`.
    float t = len2 > 0 ? dot(p - a, d) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return length(a + d * t - p);
}

// The piece to skip is known by its four edges, not its address, because callers take it from a
// different list than `blockers.boxes`.
bool flightClearSkipping(const Blockers& blockers, Vec a, Vec b, float radius, const Box* skip) {
    // The bounds of the whole sweep, to pass over far boxes cheaply before the exact test.
    const Box span{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
                   std::max(a.y, b.y) + radius};
    for (const Box& box : blockers.boxes) {
        if (skip && box.left == skip->left && box.top == skip->top && box.right == skip->right &&
            box.bottom == skip->bottom)
            continue;
        if (box.right < span.left || box.left > span.right || box.bottom < span.top || box.top > span.bottom)
            continue;
        if (segmentMeetsBox(a, b, box, radius)) return false;
    }
    for (const Disc& disc : blockers.discs)
        if (segmentPointDistance(a, b, disc.centre) < disc.radius + radius) return false;
    return true;
}

}  // namespace

bool flightClear(const Blockers& blockers, Vec a, Vec b, float radius) {
    return flightClearSkipping(blockers, a, b, radius, nullptr);
}

std::optional<SeenShell> ricochetLeg(const SeenShell& shell, const std::vector<Box>& walls, float horizonS) {
    constexpr float SHELL_RADIUS = 3;
    // A shell with `fromS` above 0 is itself a later part of a flight, so it is not reflected
    // again.
    if (shell.heavy || shell.bounced || shell.fromS > 0) return std::nullopt;
    const Vec end = shell.pos + shell.velocity * horizonS;
    // Starts beyond 1, the end of the flight, so that it still exceeds 1 when no wall is met.
    float firstT = 2;  // as a share of the way to `end`
    bool acrossX = false;
    float faceLine = 0;
    for (const Box& w : walls) {
        // Where the shell's centre enters the box grown by its radius, and through which face.
        const float lo[2] = {w.left - SHELL_RADIUS, w.top - SHELL_RADIUS};
        const float hi[2] = {w.right + SHELL_RADIUS, w.bottom + SHELL_RADIUS};
        const float p[2] = {shell.pos.x, shell.pos.y};
        const float d[2] = {end.x - shell.pos.x, end.y - shell.pos.y};
        float t0 = 0, t1 = 1;
        // Stays -1 when the shell's centre already lies within the grown box: no face is entered,
        // and that wall is passed over below.
        int entryAxis = -1;
        float entryLine = 0;
        bool misses = false;
        for (int k = 0; k < 2 && !misses; ++k) {
            if (std::fabs(d[k]) < 1e-6f) {
                misses = p[k] < lo[k] || p[k] > hi[k];
                continue;
            }
            float ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
            // Taken before the swap: a shell moving toward larger values enters by the low face,
            // otherwise by the high one.
            float line = d[k] > 0 ? lo[k] : hi[k];
            if (ta > tb) std::swap(ta, tb);
            if (ta > t0) {
                t0 = ta;
                entryAxis = k;
                entryLine = line;
            }
            t1 = std::min(t1, tb);
            misses = t0 > t1;
        }
        // Keeps the nearest wall, whatever the order of the list.
        if (misses || entryAxis < 0 || t0 >= firstT) continue;
        firstT = t0;
        acrossX = entryAxis == 0;
        faceLine = entryLine;
    }
    if (firstT > 1) return std::nullopt;
    SeenShell leg = shell;
    leg.bounced = true;
    leg.fromS = firstT * horizonS;
    // Mirrored in the face: the image of its present place, flying the mirrored way.
    if (acrossX) {
        // A shell at x = 50 flying at +100 meets a face line at 100 after 0.5 s. Its image starts
        // at 150 flying at -100 and is also at 100 after 0.5 s, so position plus velocity times
        // time holds for the leg from `fromS` on.
        leg.pos.x = 2 * faceLine - shell.pos.x;
        leg.velocity.x = -shell.velocity.x;
    } else {
        leg.pos.y = 2 * faceLine - shell.pos.y;
        leg.velocity.y = -shell.velocity.y;
    }
    return leg;
}

std::optional<ShotPlan> directShot(const Blockers& blockers, Vec from, Vec target, float targetRadius) {
    const Vec d = target - from;
    const float dist = length(d);
    // So close, the shell would start inside the target's body.
    if (dist < SHELL_START + targetRadius) return std::nullopt;
    const Vec aim = d * (1 / dist);
    const Vec muzzle = from + aim * SHELL_START;
    // Stops short so that the probe does not touch the target itself: for a radius of 12 it ends
    // 18 pixels from the centre.
    const Vec end = target - aim * (targetRadius + PROBE_RADIUS + 1);
    // For that radius, at 38 pixels or less the end would lie at or behind the muzzle, so there is
    // no stretch to check.
    if (dist > SHELL_START + targetRadius + PROBE_RADIUS + 1 &&
        !flightClear(blockers, muzzle, end, PROBE_RADIUS))
        return std::nullopt;
    return ShotPlan{aim, std::nullopt, dist - SHELL_START, target};
}

std::optional<ShotPlan> ricochetShot(const Blockers& blockers, const std::vector<Box>& walls, Vec from,
                                     Vec target, float targetRadius, float reach) {
    constexpr float SHELL_RADIUS = 3;
    // One more than the shell's radius, for a margin. The bounce point lies only 3 pixels off the
    // wall, so this sweep would always touch the piece bounced off if it were not skipped.
    constexpr float LEG_RADIUS = 4;
    // After its ricochet a shell hurts its own firer, which may have driven on a little by then: the
    // way back keeps this far from where it fired (its hull reaches 18 content pixels from its centre).
    constexpr float FIRER_CLEARANCE = 30;
    std::optional<ShotPlan> best;
    for (const Box& wall : walls) {
        if (wall.right < target.x - reach || wall.left > target.x + reach || wall.bottom < target.y - reach ||
            wall.top > target.y + reach)
            continue;
        // The four faces: the line the shell's centre bounces on, the side it comes from, and the
        // face's extent along that line.
        struct Face {
            bool vertical;
            float line;
            float side;
            float lo, hi;
        };
        const Face faces[4] = {{true, wall.left - SHELL_RADIUS, -1, wall.top, wall.bottom},
                               {true, wall.right + SHELL_RADIUS, 1, wall.top, wall.bottom},
                               {false, wall.top - SHELL_RADIUS, -1, wall.left, wall.right},
                               {false, wall.bottom + SHELL_RADIUS, 1, wall.left, wall.right}};
        for (const Face& f : faces) {
            const float pa = f.vertical ? from.x : from.y, ta = f.vertical ? target.x : target.y;
            // Firer and target must both be more than a pixel out on the face's open side; this
            // also keeps the division below away from zero.
            if (f.side * (pa - f.line) <= 1 || f.side * (ta - f.line) <= 1) continue;
            // The straight line to the target's mirror image crosses the face where the shell must
            // bounce. With the line at x = 100, firer (40, 50) and target (70, 140), the image is
            // at x = 130, t = 60 / 90, and the bounce is at y = 110.
            const float mirrored = 2 * f.line - ta;
            const float t = (f.line - pa) / (mirrored - pa);
            const float pb = f.vertical ? from.y : from.x, tb = f.vertical ? target.y : target.x;
            const float along = pb + t * (tb - pb);
            // Bounces within 2 pixels of the face's ends are refused, as a small error there would
            // miss the face.
            if (along < f.lo + 2 || along > f.hi - 2) continue;
            const Vec bounce = f.vertical ? Vec{f.line, along} : Vec{along, f.line};
            const Vec leg1 = bounce - from, leg2 = target - bounce;
            const float l1 = length(leg1), l2 = length(leg2);
            // The bounce must lie beyond the muzzle, and the second leg must be long enough that
            // `legEnd`, pulled back by the target's radius + 5, is still past the bounce.
            if (l1 < SHELL_START + 2 || l2 < targetRadius + 8) continue;
            const float flight = l1 - SHELL_START + l2;
            // Compared before the sweeps over all blockers, which cost more; on a tie the earlier
            // shot stays.
            if (best && best->flight <= flight) continue;
            const Vec aim = leg1 * (1 / l1), out = leg2 * (1 / l2);
            // Both legs lie on the face's own side, so the piece bounced off cannot be in their way.
            if (!flightClearSkipping(blockers, from + aim * SHELL_START, bounce, LEG_RADIUS, &wall)) continue;
            const Vec legEnd = target - out * (targetRadius + LEG_RADIUS + 1);
            if (!flightClearSkipping(blockers, bounce, legEnd, LEG_RADIUS, &wall)) continue;
            if (segmentPointDistance(bounce, legEnd, from) < FIRER_CLEARANCE) continue;
            best = ShotPlan{aim, bounce, flight, target};
        }
    }
    return best;
}

}  // namespace bot
