// The first screen's texts kept between runs: drawn from what the last run kept while the font file
// they were made with is as it was, and rendered again, and kept anew, when it changed or what was
// kept is broken.

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/font_paths_memo.h"
#include "render_fixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/";

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptTextsTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        cache = path("cache");
        font = path("game-font.ttf");
        memo = path("font-paths");
        // A memo that holds good (what it rests on stays as it is) and names the game's font: the font
        // file is known without fontconfig.
        const std::string unchanged = path("unchanged");
        fs::create_directories(unchanged);
        FontPathsMemo known{fontConfigEnvironment(),
                            {{unchanged, modificationTime(unchanged)}},
                            std::string(DEJAVU) + "DejaVuSans.ttf",
                            {{"GameFont", font}}};
        ASSERT_TRUE(writeFontPathsMemo(memo, known));
    }

    // The font file as one of DejaVu's faces, padded to one length, so that its face can change
    // while its size and time stay as they were.
    void writeFont(const char* face, long modified) {
        std::string bytes = bytesOf(std::string(DEJAVU) + face);
        ASSERT_FALSE(bytes.empty()) << face;
        ASSERT_LT(bytes.size(), 2'000'000u);
        bytes.resize(2'000'000u, '\0');
        std::ofstream(font, std::ios::binary | std::ios::trunc) << bytes;
        const struct timespec times[2] = {{modified, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, font.c_str(), times, 0), 0);
    }

    // A new renderer (a new run) shows a text as its first screen; the screen's pixels.
    std::vector<Uint32> run() {
        open(480, 320, memo, cache);
        stage = std::make_shared<Group>();
        add<Text>(*stage, renderer.get(), "Start Game", "GameFont", 24.0f);
        frame();
        renderer->firstScreenShown();
        return screenPixels();
    }

    std::string keptFile() const {
        for (const auto& entry : fs::directory_iterator(cache))
            if (entry.path().filename().string().find("texts") != std::string::npos)
                return entry.path().string();
        return {};
    }

    std::string cache, font, memo;
};

TEST_F(KeptTextsTest, DrawsTheFirstScreensTextFromTheLastRunWhileItsFontFileIsUnchanged) {
    writeFont("DejaVuSans.ttf", 1000);
    const std::vector<Uint32> sans = run();
    ASSERT_FALSE(keptFile().empty()) << "the first screen's text is kept";

    // The same size and time: what was kept is drawn, not the file's bold face.
    writeFont("DejaVuSans-Bold.ttf", 1000);
    EXPECT_EQ(run(), sans);

    // A changed time: rendered again in the face the file now holds, and kept anew.
    writeFont("DejaVuSans-Bold.ttf", 2000);
    const std::vector<Uint32> bold = run();
    EXPECT_NE(bold, sans);
    writeFont("DejaVuSans.ttf", 2000);
    EXPECT_EQ(run(), bold);
}

TEST_F(KeptTextsTest, ABrokenKeptFileIsIgnoredAndWrittenAnewWhole) {
    writeFont("DejaVuSans.ttf", 1000);
    const std::vector<Uint32> drawn = run();
    const std::string file = keptFile();
    const std::string whole = bytesOf(file);
    ASSERT_GT(whole.size(), 64u);

    const std::vector<std::pair<const char*, std::function<void()>>> breakages = {
        {"cut short",
         [&] {
             std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 7);
         }},
        {"one byte longer", [&] { std::ofstream(file, std::ios::binary | std::ios::app) << 'x'; }},
        {"junk",
         [&] {
             std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(whole.size(), '\x7f');
         }},
        {"cut inside its header",
         [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, 21); }},
        {"a named pipe",
         [&] {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         }},
    };
    for (const auto& [what, breakIt] : breakages) {
        SCOPED_TRACE(what);
        breakIt();
        EXPECT_EQ(run(), drawn) << "the text is rendered as usual";
        ASSERT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(bytesOf(file), whole) << "and kept anew, whole";
    }
}

}  // namespace
}  // namespace engine::test
