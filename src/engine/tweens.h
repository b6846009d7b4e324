#pragma once
// Tweens of position, rotation, scale, alpha and mask offset over a duration.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display_object.h"

namespace engine {

using TweenId = std::uint64_t;

/// The values a tween moves towards; unset fields are left alone.
struct TweenTo {
    std::optional<float> x, y, rotation, xScale, yScale, alpha, maskX, maskY;
};

enum class Easing { Linear, OutQuad, InOutQuad };

struct TweenOptions {
    double timeMs = 500;  ///< duration once it has begun
    double delayMs = 0;   ///< wait before it begins; start values are read when it begins
    Easing easing = Easing::Linear;
    std::function<void()> onComplete;  ///< called once, after the final values are set
};

class TweenList {
  public:
    /// Starts a tween of `target`. A tween of an object that is removed ends without completion.
    TweenId to(double nowMs, DisplayPtr target, TweenTo to, TweenOptions options = {});
    /// Cancels a tween; its completion never runs. False for unknown or finished ids.
    bool cancel(TweenId id);
    bool isActive(TweenId id) const;
    /// Moves every tween to `nowMs`, running completions of those that finish.
    void update(double nowMs);
    std::size_t activeCount() const;
    void clear() { tweens_.clear(); }

  private:
    struct Channel {
        float* field;
        float from;
        float to;
    };
    struct Tween {
        TweenId id;
        DisplayPtr target;
        TweenTo to;
        TweenOptions options;
        double beginMs;
        bool begun;
        bool done;
        // One per field of TweenTo at most, held in place: beginning a tween allocates nothing.
        std::array<Channel, 8> channels;
        int channelCount;
    };
    static void begin(Tween& t);
    std::vector<Tween> tweens_;
    TweenId lastId_ = 0;
};

}  // namespace engine
