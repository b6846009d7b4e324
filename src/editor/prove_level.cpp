#include "editor/prove_level.h"

namespace editor {

std::string proveLevel(app::App& /*app*/, const std::filesystem::path& /*currentLevelFile*/) {
    return "Not proven: this build has no proof runner";
}

}  // namespace editor
