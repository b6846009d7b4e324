#pragma once
// How the game's process ends once a run's durable part is done: the progress store's last write
// committed and the store closed (the engine's exit listeners), the logs and a recording written
// line by line as they go. What is left (textures, the sound device, the physics world, the heap,
// every library's exit handlers) is what the operating system takes back at the process's end
// anyway, so a player's run ends at once after `engine::Engine::closeForExit`.

namespace app {

/// Whether the process ends through every destructor instead, as the in-process tests end their
/// engines: builds under AddressSanitizer, LeakSanitizer or ThreadSanitizer, whose checks (the leak
/// check above all) run at a normal exit, which ending at once would skip.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool FULL_TEARDOWN_AT_EXIT = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(leak_sanitizer)
inline constexpr bool FULL_TEARDOWN_AT_EXIT = true;
#else
inline constexpr bool FULL_TEARDOWN_AT_EXIT = false;
#endif
#else
inline constexpr bool FULL_TEARDOWN_AT_EXIT = false;
#endif

/// Writes out what the standard streams hold and ends the process with `status`, running no
/// destructor and no exit handler.
[[noreturn]] void endProcessNow(int status);

}  // namespace app
