// The generated image set: every manifest image exists at its size, with a twin at exactly
// double size, and the pictures keep the promises the game relies on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tools/asset_reading.h"

using namespace asset_test;

namespace {

double colourDistance(const std::vector<double>& a, const std::vector<double>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Mean absolute RGB difference between column (or row) a and b of an opaque image.
double lineDifference(const Image& img, int a, int b, bool columns) {
    double sum = 0;
    int n = columns ? img.h : img.w;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = columns ? img.at(a, i) : img.at(i, a);
        const uint8_t* q = columns ? img.at(b, i) : img.at(i, b);
        for (int c = 0; c < 3; ++c) sum += std::abs(p[c] - q[c]);
    }
    return sum / (3.0 * n);
}

double meanAlpha(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) sum += img.alpha(x, y);
    return sum / (255.0 * img.w * img.h);
}

Image mustLoad(const std::string& file) {
    auto img = loadImage(file);
    EXPECT_TRUE(img.has_value()) << file << " cannot be read";
    return img.value_or(Image{});
}

}  // namespace

TEST(GeneratedImages, EveryManifestImageHasItsSizeAndADoubleSizeTwin) {
    int images = 0;
    for (const Row& row : manifestRows()) {
        if (row.width == 0) continue;
        SCOPED_TRACE(row.file);
        ++images;
        auto one = loadImage(row.file);
        auto two = loadImage(twin(row.file));
        ASSERT_TRUE(one.has_value()) << "missing or unreadable";
        ASSERT_TRUE(two.has_value()) << "twin missing or unreadable";
        EXPECT_EQ(one->w, row.width);
        EXPECT_EQ(one->h, row.height);
        EXPECT_EQ(two->w, 2 * row.width);
        EXPECT_EQ(two->h, 2 * row.height);
        EXPECT_GT(meanAlpha(*one), 0.0) << "image is fully transparent";
    }
    // Frames and variants that the code builds from a stem and a number.
    EXPECT_GE(images, 9 + 10 + 25 + 8);
}

TEST(GeneratedImages, TwinShowsTheSamePictureAsTheOneTimesImage) {
    // Drawn, not upscaled: the twin carries finer detail, but its 2 x 2 blocks average to
    // nearly the 1x image; a mismatch means the two were drawn differently.
    for (const char* file : {"tankP.png", "Barrel.png", "StartGameButton.png", "MenuBackground.jpg"}) {
        SCOPED_TRACE(file);
        Image one = mustLoad(file), two = mustLoad(twin(file));
        ASSERT_EQ(two.w, 2 * one.w);
        double diff = 0;
        for (int y = 0; y < one.h; ++y)
            for (int x = 0; x < one.w; ++x)
                for (int c = 0; c < 4; ++c) {
                    double avg = (two.at(2 * x, 2 * y)[c] + two.at(2 * x + 1, 2 * y)[c] +
                                  two.at(2 * x, 2 * y + 1)[c] + two.at(2 * x + 1, 2 * y + 1)[c]) /
                                 4.0;
                    diff += std::abs(avg - one.at(x, y)[c]);
                }
        EXPECT_LT(diff / (4.0 * one.w * one.h), 12.0);
    }
}

TEST(GeneratedImages, FloorsTileAcrossTheirEdgesAndDifferFromEachOther) {
    Image sand = mustLoad("LevelCreate/GameBackground.png");
    Image clay = mustLoad("LevelCreate/GameBackground2.png");
    for (const Image* floor : {&sand, &clay}) {
        SCOPED_TRACE(floor == &sand ? "sand" : "clay");
        ASSERT_EQ(floor->w, 480);
        // The seam between two laid slots (last column next to the first, last row above the
        // first) must be no rougher than neighbouring lines inside the image; unrelated lines
        // of these textures differ several times more.
        for (bool columns : {true, false}) {
            const int n = columns ? floor->w : floor->h;
            std::vector<double> steps;
            for (int i = 0; i + 1 < n; ++i) steps.push_back(lineDifference(*floor, i, i + 1, columns));
            EXPECT_LE(lineDifference(*floor, n - 1, 0, columns),
                      *std::max_element(steps.begin(), steps.end()))
                << (columns ? "left and right edges" : "top and bottom edges") << " do not meet";
        }
    }
    EXPECT_GT(colourDistance(meanOpaqueColour(sand), meanOpaqueColour(clay)), 25.0);
}

TEST(GeneratedImages, WallFacesAreOpaqueSoTheFloorNeverShowsThrough) {
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            std::string file = "LevelCreate/Wall_" + std::to_string(r) + "_" + std::to_string(c) + ".png";
            for (const std::string& f : {file, twin(file)}) {
                SCOPED_TRACE(f);
                Image img = mustLoad(f);
                for (int y = 0; y < img.h; ++y)
                    for (int x = 0; x < img.w; ++x) ASSERT_EQ(img.alpha(x, y), 255) << x << "," << y;
            }
        }
}

TEST(GeneratedImages, WallFacesJoinAlongARowOfWallCells) {
    // Cells of one grid row take image columns 1, 2, ... 5, 1, ...: across the edge from one
    // face into the next the stone must change no more than between columns inside a face.
    // Medians, since mortar joints make a few large steps inside faces and across edges alike.
    std::vector<double> seams, inside;
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 5; ++c) {
            int next = c % 5 + 1;
            Image a = mustLoad("LevelCreate/Wall_" + std::to_string(r) + "_" + std::to_string(c) + "_2x.png");
            Image b =
                mustLoad("LevelCreate/Wall_" + std::to_string(r) + "_" + std::to_string(next) + "_2x.png");
            Image joined;
            joined.w = 2;
            joined.h = a.h;
            for (int y = 0; y < a.h; ++y) {
                joined.px.insert(joined.px.end(), a.at(a.w - 1, y), a.at(a.w - 1, y) + 4);
                joined.px.insert(joined.px.end(), b.at(0, y), b.at(0, y) + 4);
            }
            seams.push_back(lineDifference(joined, 0, 1, true));
            for (int x = 0; x + 1 < a.w; ++x) inside.push_back(lineDifference(a, x, x + 1, true));
        }
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    EXPECT_LT(median(seams), 1.5 * median(inside));
}

// The shading images are 26 x 26, centred on a 10 x 10 wall cell at (8..18, 8..18). Each may
// darken only the floor beyond its own side(s): anything else would shade the faces of
// neighbouring wall cells, which are laid before it.
TEST(GeneratedImages, WallShadingFallsOnlyBeyondItsOwnSides) {
    struct Case {
        const char* name;
        bool top, bottom, left, right, corner;
    };
    const Case cases[] = {
        {"top", true, false, false, false, false},      {"bottom", false, true, false, false, false},
        {"left", false, false, true, false, false},     {"right", false, false, false, true, false},
        {"topLeft", true, false, true, false, true},    {"topRight", true, false, false, true, true},
        {"bottomLeft", false, true, true, false, true}, {"bottomRight", false, true, false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Image img = mustLoad(std::string("LevelCreate/") + k.name + "Effects.png");
        ASSERT_EQ(img.w, 26);
        int shaded = 0;
        for (int y = 0; y < 26; ++y) {
            for (int x = 0; x < 26; ++x) {
                bool inCellX = x >= 8 && x < 18, inCellY = y >= 8 && y < 18;
                if (inCellX && inCellY) continue;  // under the cell's own face
                bool above = y < 8, below = y >= 18, leftOf = x < 8, rightOf = x >= 18;
                bool allowed;
                if (k.corner) {
                    allowed = ((k.top && above) || (k.bottom && below)) &&
                              ((k.left && leftOf) || (k.right && rightOf));
                } else {
                    allowed = ((k.top && above) || (k.bottom && below))
                                  ? inCellX
                                  : ((k.left && leftOf) || (k.right && rightOf)) && inCellY;
                }
                if (allowed) {
                    shaded += img.alpha(x, y) > 0;
                } else {
                    EXPECT_EQ(img.alpha(x, y), 0) << x << "," << y;
                }
            }
        }
        EXPECT_GT(shaded, 20) << "no shade where it belongs";
    }
}

TEST(GeneratedImages, WallShadingJoinsNeighbouringCellsAndCorners) {
    // Two cells side by side both with top shading: the band's first and last columns match,
    // so the bands of a wall's top edge join into one. The corner's edge column matches the band.
    Image top = mustLoad("LevelCreate/topEffects.png");
    Image corner = mustLoad("LevelCreate/topLeftEffects.png");
    Image left = mustLoad("LevelCreate/leftEffects.png");
    for (int y = 0; y < 8; ++y) {
        EXPECT_NEAR(top.alpha(8, y), top.alpha(17, y), 2) << y;
        EXPECT_NEAR(corner.alpha(7, y), top.alpha(8, y), 12) << y;
    }
    for (int x = 0; x < 8; ++x) {
        EXPECT_NEAR(left.alpha(x, 8), left.alpha(x, 17), 2) << x;
        EXPECT_NEAR(corner.alpha(x, 7), left.alpha(x, 8), 12) << x;
    }
    // The shade is darkest against the wall and fades out.
    EXPECT_GT(top.alpha(12, 7), top.alpha(12, 2));
    EXPECT_LE(top.alpha(12, 0), 8);
}

TEST(GeneratedImages, TankKindsAreToldApartByColour) {
    std::map<std::string, std::vector<double>> hull;
    for (const char* f :
         {"tankP.png", "tankE1.png", "tankE2.png", "turretP.png", "turretE1.png", "turretE2.png"})
        hull[f] = meanOpaqueColour(mustLoad(f));
    EXPECT_GT(colourDistance(hull["tankP.png"], hull["tankE1.png"]), 40.0);
    EXPECT_GT(colourDistance(hull["tankP.png"], hull["tankE2.png"]), 40.0);
    EXPECT_GT(colourDistance(hull["tankE1.png"], hull["tankE2.png"]), 40.0);
    EXPECT_GT(colourDistance(hull["turretP.png"], hull["turretE1.png"]), 40.0);
    EXPECT_GT(colourDistance(hull["turretP.png"], hull["turretE2.png"]), 40.0);
}

TEST(GeneratedImages, TurretsTurnAboutAPivotEightPixelsBelowTheirCentre) {
    // The turret body sits on the pivot and the barrel runs up from it to the top edge.
    for (const char* f : {"turretP.png", "turretE1.png", "turretE2.png"}) {
        SCOPED_TRACE(f);
        Image img = mustLoad(f);
        int cx = img.w / 2, py = img.h / 2 + 8;
        EXPECT_EQ(img.alpha(cx, py), 255);
        EXPECT_EQ(img.alpha(cx - 4, py), 255);
        EXPECT_EQ(img.alpha(cx + 4, py), 255);
        EXPECT_GT(img.alpha(cx, 1), 200) << "barrel does not reach the top";
        EXPECT_LT(img.alpha(1, 3), 60) << "barrel is not alone at the top";
    }
}

TEST(GeneratedImages, ExplosionsGrowThenFade) {
    for (auto [stem, frames] : {std::pair{"explode", 9}, std::pair{"barrelExplode", 10}}) {
        SCOPED_TRACE(stem);
        std::vector<double> cover;
        for (int i = 1; i <= frames; ++i)
            cover.push_back(meanAlpha(mustLoad(stem + std::to_string(i) + ".png")));
        size_t peak = std::max_element(cover.begin(), cover.end()) - cover.begin();
        EXPECT_GT(peak, 0u) << "the first frame is the largest";
        EXPECT_LT(peak, static_cast<size_t>(frames - 2)) << "no fade at the end";
        for (size_t i = 1; i <= peak; ++i)
            EXPECT_GE(cover[i] + 0.01, cover[i - 1]) << "shrinks while growing, frame " << i + 1;
        EXPECT_LT(cover.back(), 0.6 * cover[peak]);
    }
}

TEST(GeneratedImages, PressedLooksDifferFromTheirButtons) {
    int pairs = 0;
    for (const Row& row : manifestRows()) {
        auto pos = row.file.find("Over.png");
        if (pos == std::string::npos) continue;
        SCOPED_TRACE(row.file);
        ++pairs;
        Image up = mustLoad(row.file.substr(0, pos) + ".png"), down = mustLoad(row.file);
        ASSERT_EQ(up.w, down.w);
        ASSERT_EQ(up.h, down.h);
        double diff = 0;
        for (size_t i = 0; i < up.px.size(); ++i) diff += std::abs(up.px[i] - down.px[i]);
        EXPECT_GT(diff / up.px.size(), 4.0);
    }
    EXPECT_EQ(pairs, 14);
}

TEST(GeneratedImages, MasksOpenOverTheirWholeBar) {
    for (const char* f : {"ScoreMask.png", "LoadProgressMask.png"}) {
        SCOPED_TRACE(f);
        Image img = mustLoad(f);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                ASSERT_EQ(img.alpha(x, y), 255);
                ASSERT_EQ(img.at(x, y)[0], 255);
            }
    }
}

TEST(GeneratedImages, GeneratorIsDeterministic) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("dunebolt_art_" + std::to_string(::getpid()));
    const std::string generator = std::string(DUNEBOLT_BINARY_DIR) + "/tools/generate_art";
    ASSERT_TRUE(fs::exists(generator)) << generator;
    const std::string cmd =
        generator + " --manifest " + kManifest + " --out " + out.string() + " --only Barrel.png > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* f : {"Barrel.png", "Barrel_2x.png"}) {
        EXPECT_FALSE(bytes(out / f).empty());
        EXPECT_EQ(bytes(out / f), bytes(fs::path(kAssetDir) / f)) << f << " differs between runs";
    }
    fs::remove_all(out);
}
