#pragma once
// The real engine without a window to show: offscreen SDL, software renderer, dummy audio, Box2D, the
// build's assets. Needs nothing above the engine, so the engine's own tests use it too.

#include <string>

#include "engine/engine.h"

namespace testing_support {

/// The engine configuration every test uses: headless, 480 × 320, the build's assets.
engine::EngineConfig headlessConfig(const std::string& documentsDir);

}  // namespace testing_support
