#pragma once
// Sound effects decoded once for a process that runs one game after another (the automatic player over
// every level starts the game afresh for each): an Audio given the store takes an effect from it when
// it was decoded before for the same output, and leaves what it decodes in it.

#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class DecodedEffects {
  public:
    DecodedEffects() = default;
    /// Frees the effects: after the last Audio that used the store.
    ~DecodedEffects();
    DecodedEffects(const DecodedEffects&) = delete;
    DecodedEffects& operator=(const DecodedEffects&) = delete;

    /// The effect in the file at `path` decoded for the mixer's output as it is open now (its rate,
    /// sample format and channels): decoded the first time, kept and handed out again after. Null when
    /// the file cannot be decoded (the mixer's error says why), and then tried again next time.
    Mix_Chunk* decode(const std::string& path);

  private:
    struct Kept {
        std::string path;
        int rate = 0;
        unsigned format = 0;
        int channels = 0;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<Kept> kept_;
};

}  // namespace engine
