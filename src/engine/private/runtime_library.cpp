/*
 * Opens a shared library with dlopen, keeping the loader's reason on failure, and finds the file
 * behind a symbol by asking dladdr which loaded object contains its address.
 */
#include "engine/private/runtime_library.h"

namespace engine {

std::string RuntimeLibrary::fileDefining(const char* symbol) const {
    void* address = handle_ ? dlsym(handle_, symbol) : nullptr;
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

RuntimeLibrary::RuntimeLibrary(const char* soname) : soname_(soname) {
    handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    ok_ = handle_ != nullptr;
    if (!ok_) {
        const char* error = dlerror();
        why_ = error ? error : soname_;
    }
}

}  // namespace engine
