#include "engine/private/runtime_library.h"

namespace engine {

RuntimeLibrary::RuntimeLibrary(const char* soname) : soname_(soname) {
    handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    ok_ = handle_ != nullptr;
    if (!ok_) {
        const char* error = dlerror();
        why_ = error ? error : soname_;
    }
}

}  // namespace engine
