// Image files: double-resolution choice, missing files, image sizes, frame animations, asset
// folders and screenshots.

#include <fstream>

#include "render_fixture.h"

namespace engine::test {
namespace {

// Steps through the text one newline at a time and counts the lines that hold the needle, not its
// occurrences: a line naming a file twice counts once. This lets the tests check how many warnings
// were written. A last line without a newline is counted too.
std::size_t countLines(const std::string& text, const std::string& needle) {
    std::size_t lines = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(needle) != std::string::npos) ++lines;
        // When no newline was left, end is the text's size, so start passes it and the loop stops.
        start = end + 1;
    }
    return lines;
}

struct ScaleCase {
    int width, height;
    Color tile;  // the 1× file is red, the 2× file blue
    Color solo;  // only a 1× file exists
};

// GoogleTest finds this by argument lookup, so it must stay in ScaleCase's namespace. Its output
// also becomes the test's name suffix, such as 480x320, so it may hold only letters, digits and
// underscores, and must differ between cases.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

// RenderTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DoubleResolutionTest : public RenderTest, public ::testing::WithParamInterface<ScaleCase> {};

// Both tile files are drawn into the same 40 × 40 box, so only the colour tells which one was
// chosen.
TEST_P(DoubleResolutionTest, PicksTheFileForTheWindowScale) {
    const ScaleCase c = GetParam();
    writeImage("tile.png", 10, 10, RED);
    writeImage("tile_2x.png", 20, 20, BLUE);
    writeImage("solo.png", 10, 10, GREEN);
    open(c.width, c.height);
    auto tile = add<Image>(*stage, "tile.png", 40.0f, 40.0f);
    tile->x = tile->y = 100;
    auto solo = add<Image>(*stage, "solo.png", 40.0f, 40.0f);
    solo->x = 200;
    solo->y = 100;
    auto shot = frame();
    // Positions are in content units and the shot is in window pixels: at a scale of 2 the tile's
    // centre (100, 100) is read at (200, 200).
    const float s = renderer->contentScale();
    EXPECT_TRUE(colorNear(*shot, static_cast<int>(100 * s), static_cast<int>(100 * s), c.tile));
    EXPECT_TRUE(colorNear(*shot, static_cast<int>(200 * s), static_cast<int>(100 * s), c.solo));
    // The size is always the 1× file's.
    const auto size = renderer->imageSize("tile.png");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->x, 10);
    EXPECT_EQ(size->y, 10);
}

// The 1× file is still expected at 720 × 480 and the 2× file from 960 × 640, so the cases pin the
// switch between those two sizes.
INSTANTIATE_TEST_SUITE_P(Scales, DoubleResolutionTest,
                         ::testing::Values(ScaleCase{480, 320, RED, GREEN}, ScaleCase{720, 480, RED, GREEN},
                                           ScaleCase{960, 640, BLUE, GREEN},
                                           ScaleCase{1000, 700, BLUE, GREEN}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(RenderTest, MissingAndUnreadableImagesWarnOnceAndDrawNothing) {
    {
        // The inner scope closes the stream, so the bytes are on disk before the renderer looks
        // for the file.
        std::ofstream junk(path("junk.png"));
        junk << "not a png";
    }
    open(480, 320);
    add<Image>(*stage, "nowhere.png", 50.0f, 50.0f)->x = 100;
    add<Image>(*stage, "junk.png", 50.0f, 50.0f)->x = 200;
    // Shares its missing file with the first image: the warning must come once per file, not once
    // per object.
    add<Animation>(*stage, std::vector<std::string>{"nowhere.png"}, 50.0f, 50.0f);
    cornerRect(*stage, 300, 0, 20, 20, RED);
    ::testing::internal::CaptureStderr();
    // Three frames, two objects and the size lookup below all involve nowhere.png, yet one line is
    // expected for it.
    for (int i = 0; i < 3; ++i) renderer->render(*stage);
    EXPECT_FALSE(renderer->imageSize("nowhere.png").has_value());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(err, "nowhere.png"), 1u) << err;
    EXPECT_EQ(countLines(err, "junk.png"), 1u) << err;
    EXPECT_EQ(renderer->lastDrawCount(), 1);  // the rectangle still draws
    auto shot = frame();
    EXPECT_TRUE(colorNear(*shot, 310, 10, RED));
}

// Images decoded ahead on the decoding thread draw, choose their 2x file and report a broken or
// missing file exactly as images decoded when first drawn.
TEST_F(RenderTest, ImagesDecodedAheadDrawAndWarnAsWhenDecodedAtDraw) {
    writeImage("tile.png", 10, 10, RED);
    writeImage("tile_2x.png", 20, 20, BLUE);
    writeImage("solo.png", 10, 10, GREEN);
    {
        std::ofstream junk(path("junk.png"));
        junk << "not a png";
    }
    open(960, 640);
    const std::pair<const char*, float> images[] = {
        {"tile.png", 100}, {"solo.png", 200}, {"junk.png", 300}, {"nowhere.png", 400}};
    ::testing::internal::CaptureStderr();
    // Capturing starts before this loop because the decoding thread may warn as soon as a file is
    // asked for.
    for (const auto& [file, x] : images) {
        renderer->decodeAhead(file);
        renderer->decodeAhead(file);  // asked twice, decoded once
        auto image = add<Image>(*stage, file, 40.0f, 40.0f);
        image->x = x;
        image->y = 100;
    }
    auto shot = frame();
    // A second frame, still captured, would show a warning repeated for a file that already
    // failed.
    renderer->render(*stage);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(colorNear(*shot, 200, 200, BLUE));
    EXPECT_TRUE(colorNear(*shot, 400, 200, GREEN));
    EXPECT_EQ(countLines(err, "junk.png"), 1u) << err;
    EXPECT_EQ(countLines(err, "nowhere.png"), 1u) << err;
    EXPECT_EQ(countLines(err, "cannot be read"), 1u) << err;
}

// A JPEG as large as a 2x backdrop decoded ahead draws exactly as when it is decoded at draw.
TEST_F(RenderTest, ALargeJpegDecodedAheadDrawsAsWhenDecodedAtDraw) {
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(art, nullptr);
    for (int y = 0; y < art->h; ++y)
        for (int x = 0; x < art->w; ++x) {
            // The bytes wrap at 256, giving steep edges as well as slopes. At (700, 500) red is
            // 700 / 4 = 175 and green is 1500 + 43 * 40 = 3220, stored as 148.
            Uint8* p = static_cast<Uint8*>(art->pixels) + y * art->pitch + x * 3;
            p[0] = static_cast<Uint8>(x / 4);
            p[1] = static_cast<Uint8>(y * 3 + (x / 16) * 40);
            p[2] = static_cast<Uint8>((x * y) >> 6);
        }
    ASSERT_EQ(IMG_SaveJPG(art, path("backdrop_2x.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(art);
    // Each call opens a new renderer, so the second run cannot draw an image decoded by the first.
    // Both save to the same shot.png, but each Shot has loaded its pixels by then.
    const auto draw = [this](bool ahead) {
        open(960, 640);
        stage = std::make_shared<Group>();
        if (ahead) renderer->decodeAhead("backdrop.jpg");
        auto image = add<Image>(*stage, "backdrop.jpg", 480.0f, 320.0f);
        image->x = 240;
        image->y = 160;
        return frame();
    };
    const std::unique_ptr<Shot> ahead = draw(true);
    const std::unique_ptr<Shot> whole = draw(false);
    ASSERT_TRUE(ahead->valid() && whole->valid());
    int differing = 0;
    for (int y = 0; y < whole->height(); ++y)
        for (int x = 0; x < whole->width(); ++x) {
            const Color a = ahead->at(x, y), b = whole->at(x, y);
            // Adds one per differing pixel, however many channels differ. There is no tolerance,
            // as both runs decode the same JPEG.
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0);
    // Two blank frames would also match, so this checks that a picture was drawn: red alone is
    // about 175 at one point and 25 at the other.
    EXPECT_FALSE(colorNear(*whole, 700, 500, whole->at(100, 100), 10)) << "the picture is not flat";
}

TEST_F(RenderTest, AnimationDrawsItsCurrentFrame) {
    writeImage("boom1.png", 8, 8, RED);
    writeImage("boom2.png", 8, 8, BLUE);
    open(480, 320);
    auto anim = add<Animation>(*stage, std::vector<std::string>{"boom1.png", "boom2.png"}, 40.0f, 40.0f);
    anim->x = anim->y = 100;
    EXPECT_TRUE(colorNear(*frame(), 100, 100, RED));
    anim->play();
    // One thirtieth of a second, in milliseconds, moves the animation on by one frame; frames
    // count from 1.
    anim->advance(1000.0 / 30);
    ASSERT_EQ(anim->currentFrame(), 2);
    EXPECT_TRUE(colorNear(*frame(), 100, 100, BLUE));
}

TEST_F(RenderTest, AssetLocatorTakesTheFirstFolderHoldingTheFile) {
    const auto root = std::filesystem::path(path(""));
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "b");
    // The contents are not images, which does not matter here: only the lookup is tested and no
    // renderer is opened.
    std::ofstream(root / "b" / "x.png") << "b";
    std::ofstream(root / "a" / "y.png") << "a";
    std::ofstream(root / "b" / "y.png") << "b";
    const AssetLocator assets({(root / "a").string(), (root / "b").string()});
    EXPECT_EQ(assets.find("x.png"), (root / "b" / "x.png").string());
    EXPECT_EQ(assets.find("y.png"), (root / "a" / "y.png").string());
    EXPECT_EQ(assets.find("z.png"), std::nullopt);
    // Joining an empty name to a folder gives the folder itself, which must not count as found.
    EXPECT_EQ(assets.find(""), std::nullopt);
    EXPECT_EQ(assets.find("."), std::nullopt);  // a folder is not a file
}

TEST_F(RenderTest, ScreenshotsSaveAsJpegOrPngAndReportFailure) {
    open(480, 320);
    cornerRect(*stage, 0, 0, 240, 320, RED);
    renderer->render(*stage);
    const std::string jpeg = path("shot.jpg");
    ASSERT_TRUE(renderer->saveScreenshot(jpeg));
    Shot shot(IMG_Load(jpeg.c_str()));
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), 480);
    EXPECT_EQ(shot.height(), 320);
    // JPEG is lossy, so the tolerance is wider than the default 3. The rectangle ends at x = 240,
    // so x = 400 reads the empty half.
    EXPECT_TRUE(colorNear(shot, 100, 100, RED, 12));
    EXPECT_TRUE(colorNear(shot, 400, 100, BLACK, 12));

    ::testing::internal::CaptureStderr();
    // Two different failures: a folder that does not exist, then an extension that is neither JPEG
    // nor PNG.
    EXPECT_FALSE(renderer->saveScreenshot(path("no/such/folder/shot.png")));
    EXPECT_FALSE(renderer->saveScreenshot(path("shot.bmp")));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Both paths end in a name starting with "shot.", so two lines mean one message for each
    // failure.
    EXPECT_EQ(countLines(err, "shot."), 2u) << err;
}

// The screenshot is the last frame even when it is taken long after the present.
TEST_F(RenderTest, ScreenshotRepeatsTheLastFrameAfterPresent) {
    open(480, 320);
    cornerRect(*stage, 0, 0, 50, 50, GREEN);
    auto shot = frame();
    const std::string file = path("again.png");
    // No render call comes between the two saves, and the new file name keeps the first screenshot
    // from being read back by mistake.
    ASSERT_TRUE(renderer->saveScreenshot(file));
    Shot again(IMG_Load(file.c_str()));
    ASSERT_TRUE(again.valid());
    EXPECT_TRUE(colorNear(again, 25, 25, GREEN));
    EXPECT_TRUE(colorNear(again, 100, 25, BLACK));
}

}  // namespace
}  // namespace engine::test
