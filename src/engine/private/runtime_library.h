#pragma once
// A shared library opened while the game runs instead of linked. Every library linked is loaded and
// relocated before main() begins; one opened here loads when and on which thread it is first wanted,
// and its symbols stay out of the lookups of the game's own (RTLD_LOCAL).

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace engine {

class RuntimeLibrary {
  public:
    /// Opens the library `soname`; it stays open for the process.
    explicit RuntimeLibrary(const char* soname);

    /// Whether the library opened and had every function looked up so far.
    bool ok() const { return ok_; }
    /// Why not: the loader's reason or the first function missing.
    const std::string& why() const { return why_; }

    /// Sets `function` to the library's function `name` (null when missing, which clears ok()).
    template <class Function>
    void find(Function& function, const char* name) {
        function = handle_ ? reinterpret_cast<Function>(dlsym(handle_, name)) : nullptr;
        if (!function && ok_) {
            ok_ = false;
            why_ = soname_ + " has no " + name;
        }
    }

    /// The file of the library, or of one it brings, that defines `symbol`; empty when none does.
    std::string fileDefining(const char* symbol) const;

  private:
    std::string soname_;
    void* handle_ = nullptr;
    bool ok_ = false;
    std::string why_;
};

}  // namespace engine
