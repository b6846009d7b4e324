// The decoded images kept between runs: the first screen's images (those decoded ahead) are kept,
// drawn from what was kept while their files are as they were, and decoded again, and kept anew,
// when a file changed or what was kept is broken.

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "render_fixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

void setModified(const std::string& path, long seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
    return files;
}

class ImageCacheTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        cache = path("cache");
    }

    // A BMP: one of a given size has the same length whatever its colour, so a file can change
    // while its size and time stay as they were.
    void writeBmp(const std::string& name, Color c, long modified) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
        ASSERT_EQ(SDL_SaveBMP(s, path(name).c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
        setModified(path(name), modified);
    }

    // A new renderer (a new run) draws the backdrop, decoded ahead, and a button drawn without.
    std::unique_ptr<Shot> run() {
        open(960, 640, {}, cache);
        stage = std::make_shared<Group>();
        renderer->decodeAhead("backdrop.bmp");
        auto backdrop = add<Image>(*stage, "backdrop.bmp", 100.0f, 100.0f);
        backdrop->x = backdrop->y = 100;
        auto button = add<Image>(*stage, "button.png", 40.0f, 40.0f);
        button->x = 300;
        button->y = 100;
        return frame();
    }

    std::string cache;
};

TEST_F(ImageCacheTest, KeepsTheImagesDecodedAheadAndDrawsFromThemWhileTheirFilesAreUnchanged) {
    writeBmp("backdrop_2x.bmp", BLUE, 1000);
    writeImage("button_2x.png", 20, 20, GREEN);
    EXPECT_TRUE(colorNear(*run(), 200, 200, BLUE));
    const std::vector<fs::path> kept = filesIn(cache);
    ASSERT_EQ(kept.size(), 1u) << "only the image decoded ahead is kept";

    // Same size, same time: the kept pixels are drawn, not the file's.
    writeBmp("backdrop_2x.bmp", RED, 1000);
    auto shot = run();
    EXPECT_TRUE(colorNear(*shot, 200, 200, BLUE));
    EXPECT_TRUE(colorNear(*shot, 600, 200, GREEN));

    // A changed time: decoded again, and kept anew.
    setModified(path("backdrop_2x.bmp"), 2000);
    EXPECT_TRUE(colorNear(*run(), 200, 200, RED));
    writeBmp("backdrop_2x.bmp", GREEN, 2000);
    EXPECT_TRUE(colorNear(*run(), 200, 200, RED)) << "what was kept at the new time";
    EXPECT_EQ(filesIn(cache).size(), 1u);
}

TEST_F(ImageCacheTest, BrokenKeptFilesAreIgnoredAndWrittenAnew) {
    writeBmp("backdrop_2x.bmp", BLUE, 1000);
    writeImage("button_2x.png", 20, 20, GREEN);
    run();
    ASSERT_EQ(filesIn(cache).size(), 1u);
    const fs::path kept = filesIn(cache).front();
    const auto wholeSize = fs::file_size(kept);
    // Each breakage, with the file itself changed meanwhile: drawing what was kept would show blue.
    const std::vector<std::pair<const char*, std::function<void()>>> breakages = {
        {"cut short", [&] { fs::resize_file(kept, wholeSize / 2); }},
        {"one byte longer", [&] { std::ofstream(kept, std::ios::app) << 'x'; }},
        {"not one at all", [&] { std::ofstream(kept, std::ios::trunc) << "no pixels here"; }},
        {"a named pipe",
         [&] {
             fs::remove(kept);
             ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
         }},
    };
    for (const auto& [what, breakIt] : breakages) {
        SCOPED_TRACE(what);
        writeBmp("backdrop_2x.bmp", BLUE, 1000);
        run();
        writeBmp("backdrop_2x.bmp", RED, 1000);
        breakIt();
        EXPECT_TRUE(colorNear(*run(), 200, 200, RED)) << "decoded again";
        EXPECT_TRUE(fs::is_regular_file(kept));
        EXPECT_EQ(fs::file_size(kept), wholeSize) << "and kept whole";
        EXPECT_EQ(filesIn(cache).size(), 1u) << "no temporary file left";
    }
}

TEST_F(ImageCacheTest, AFolderThatCannotBeWrittenKeepsNothingAndDrawsAsWithout) {
    writeBmp("backdrop_2x.bmp", BLUE, 1000);
    writeImage("button_2x.png", 20, 20, GREEN);
    std::ofstream(cache) << "a file where the folder should be";
    EXPECT_TRUE(colorNear(*run(), 200, 200, BLUE));
    EXPECT_TRUE(fs::is_regular_file(cache));
}

}  // namespace
}  // namespace engine::test
