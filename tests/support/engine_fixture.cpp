/*
 * Fills in the settings for a hidden engine; the documents folder is the caller's, and opening
 * links is switched off.
 */
#include "support/engine_fixture.h"

namespace testing_support {

engine::EngineConfig headlessConfig(const std::string& documentsDir) {
    engine::EngineConfig config;
    config.headless = true;
    config.windowWidth = 480;
    config.windowHeight = 320;
    config.assetDirs = {DUNEBOLT_TEST_ASSET_DIR};
    config.platform.documentsDir = documentsDir;
    config.platform.openLinks = false;
    return config;
}

}  // namespace testing_support
