#include "custom/level_editor_hook.h"

#include <cstdio>

#include "app/console_text.h"

namespace custom {

void openLevelEditor(app::App&, const std::filesystem::path& levelFile) {
    std::fprintf(stderr, "WARNING: This build has no level editor; the level is the file %s\n",
                 app::printable(levelFile.string()).c_str());
}

}  // namespace custom
