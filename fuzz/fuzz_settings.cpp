// The settings file's text (settings.ini in the data folder): any bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, value] : app::readSettingsText(text)) {
        // Names and values come trimmed and never hold a line break.
        for (const std::string* s : {&name, &value})
            if (s->find('\n') != std::string::npos ||
                (!s->empty() && (s->front() == ' ' || s->back() == ' ' || s->back() == '\r')))
                std::abort();
    }
    return 0;
}
