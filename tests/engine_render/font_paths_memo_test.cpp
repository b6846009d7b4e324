// The memo of font lookups: it holds good only while what fontconfig read is unchanged, and the
// renderer answers from it, or looks the names up again and remembers them.

#include "engine/font_paths_memo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "render_fixture.h"

namespace engine::test {
namespace {

void setModified(const std::string& path, long seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FontPathsMemoTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        watchedFile = path("fonts.conf");
        std::ofstream(watchedFile) << "<fontconfig/>";
        setModified(watchedFile, 1000);
    }

    FontPathsMemo memoWatching(const std::vector<WatchedPath>& watched) const {
        return {fontConfigEnvironment(),
                watched,
                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                {{"Helvetica", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, {"Comic Nonsense", ""}}};
    }

    std::string watchedFile;
};

TEST_F(FontPathsMemoTest, ReadsBackWhatWasWrittenWhileNothingChanged) {
    const std::string file = path("cache/font-paths");
    const FontPathsMemo written =
        memoWatching({{watchedFile, modificationTime(watchedFile)}, {path("none"), -1}});
    ASSERT_TRUE(writeFontPathsMemo(file, written));
    const std::optional<FontPathsMemo> read = readFontPathsMemo(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fallbackPath, written.fallbackPath);
    EXPECT_EQ(read->paths, written.paths);
    ASSERT_EQ(read->watched.size(), 2u);
    EXPECT_EQ(read->watched[1].modified, -1);
}

// Each change of what fontconfig read makes the memo stale.
TEST_F(FontPathsMemoTest, AChangeOfWhatFontconfigReadMakesItStale) {
    const std::string file = path("font-paths");
    const std::string missing = path("conf.d");
    struct Case {
        const char* what;
        void (*change)(const std::string& watched, const std::string& missing);
    };
    const Case cases[] = {
        {"a watched file changed", [](const std::string& w, const std::string&) { setModified(w, 2000); }},
        {"a watched file removed",
         [](const std::string& w, const std::string&) { std::filesystem::remove(w); }},
        {"a missing folder made",
         [](const std::string&, const std::string& m) { std::filesystem::create_directory(m); }},
    };
    for (const Case& c : cases) {
        std::ofstream(watchedFile) << "<fontconfig/>";
        setModified(watchedFile, 1000);
        std::filesystem::remove(missing);
        ASSERT_TRUE(writeFontPathsMemo(
            file, memoWatching({{watchedFile, modificationTime(watchedFile)}, {missing, -1}})));
        ASSERT_TRUE(readFontPathsMemo(file)) << c.what;
        c.change(watchedFile, missing);
        EXPECT_FALSE(readFontPathsMemo(file)) << c.what;
    }
}

TEST_F(FontPathsMemoTest, OtherSettingsOrABrokenFileAreNoMemo) {
    const std::string file = path("font-paths");
    FontPathsMemo other = memoWatching({{watchedFile, modificationTime(watchedFile)}});
    other.environment += "LANG=ja_JP.UTF-8;";
    ASSERT_TRUE(writeFontPathsMemo(file, other));
    EXPECT_FALSE(readFontPathsMemo(file));

    EXPECT_FALSE(readFontPathsMemo(path("never-written")));
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(readFontPathsMemo(path("pipe"))) << "a named pipe is not waited on";
    for (const char* text : {"", "dunebolt font paths 1\n", "dunebolt font paths 2\nfallback\t/x\n",
                             "dunebolt font paths 1\nwatch\tsoon\t/etc\n"}) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(readFontPathsMemo(file)) << text;
    }
}

// A memo that holds good answers without fontconfig: here it sends "Helvetica" to DejaVu Sans, which
// fontconfig never would. Once stale, fontconfig answers again and the memo is written anew.
TEST_F(FontPathsMemoTest, TheRendererAnswersFromAMemoWhileItHoldsGood) {
    open(480, 320);
    const float dejaVu = renderer->measure("DejaVu Sans", 20, "Mission").x;
    const float helvetica = renderer->measure("Helvetica", 20, "Mission").x;
    ASSERT_NE(helvetica, dejaVu);

    const std::string file = path("font-paths");
    ASSERT_TRUE(writeFontPathsMemo(file, memoWatching({{watchedFile, modificationTime(watchedFile)}})));
    const long long written = modificationTime(file);
    open(480, 320, file);
    ::testing::internal::CaptureStderr();
    EXPECT_FLOAT_EQ(renderer->measure("Helvetica", 20, "Mission").x, dejaVu);
    EXPECT_FLOAT_EQ(renderer->measure("Comic Nonsense", 20, "Mission").x, dejaVu);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Comic Nonsense"), std::string::npos) << "a name not found is still reported";
    renderer.reset();
    EXPECT_EQ(modificationTime(file), written) << "a memo that answered everything stays as it is";

    setModified(watchedFile, 2000);
    open(480, 320, file);
    EXPECT_FLOAT_EQ(renderer->measure("Helvetica", 20, "Mission").x, helvetica);
    renderer.reset();
    const std::optional<FontPathsMemo> rewritten = readFontPathsMemo(file);
    ASSERT_TRUE(rewritten);
    ASSERT_EQ(rewritten->paths.size(), 1u);
    EXPECT_EQ(rewritten->paths[0].first, "Helvetica");
    EXPECT_NE(rewritten->paths[0].second.find("NimbusSans"), std::string::npos) << rewritten->paths[0].second;
    EXPECT_GT(rewritten->watched.size(), 10u) << "fontconfig's own files are watched";
}

size_t linesNaming(const std::string& text, const std::string& what) {
    std::istringstream lines(text);
    size_t n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(what) != std::string::npos;
    return n;
}

// A memo is a file any process of the user may rewrite. A font it names that is a named pipe (opening
// it would wait for a writer), missing, or no font at all is never waited on: the start warns once,
// looks the name up again, and writes the memo anew, so the next start is quiet. The same holds for
// the memo's stand-in for names not found.
TEST_F(FontPathsMemoTest, AMemoEntryThatDoesNotOpenIsDroppedAndTheMemoWrittenAnew) {
    open(480, 320);
    const float helvetica = renderer->measure("Helvetica", 20, "Mission").x;
    const float unknown = renderer->measure("Comic Nonsense", 20, "Mission").x;
    ASSERT_EQ(::mkfifo(path("pipe.ttf").c_str(), 0600), 0);
    std::ofstream(path("notes.ttf")) << "not a font";
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    struct Case {
        std::string bad;
        bool asFallback;
    };
    const Case cases[] = {{path("pipe.ttf"), false},
                          {path("gone.ttf"), false},
                          {path("notes.ttf"), false},
                          {path("pipe.ttf"), true}};
    // A start that would wait on the pipe is ended here instead of at the suite's time limit.
    ::alarm(20);
    for (const Case& c : cases) {
        const std::string what = c.bad + (c.asFallback ? " as the stand-in" : "");
        const std::string file = path("font-paths");
        FontPathsMemo memo = memoWatching({{watchedFile, modificationTime(watchedFile)}});
        memo.paths = {{"Helvetica", c.asFallback ? dejaVu : c.bad}, {"Comic Nonsense", ""}};
        if (c.asFallback) memo.fallbackPath = c.bad;
        ASSERT_TRUE(writeFontPathsMemo(file, memo));
        open(480, 320, file);
        ::testing::internal::CaptureStderr();
        const char* asked = c.asFallback ? "Comic Nonsense" : "Helvetica";
        const float expected = c.asFallback ? unknown : helvetica;
        EXPECT_FLOAT_EQ(renderer->measure(asked, 20, "Mission").x, expected) << what;
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(linesNaming(err, c.bad), 1u) << what << "\n" << err;
        renderer.reset();
        const std::optional<FontPathsMemo> rewritten = readFontPathsMemo(file);
        ASSERT_TRUE(rewritten) << what;
        EXPECT_NE(rewritten->fallbackPath, c.bad) << what;
        for (const auto& [name, font] : rewritten->paths) EXPECT_NE(font, c.bad) << what << ": " << name;

        open(480, 320, file);
        ::testing::internal::CaptureStderr();
        EXPECT_FLOAT_EQ(renderer->measure(asked, 20, "Mission").x, expected) << what;
        err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(linesNaming(err, "WARNING: Cannot open"), 0u) << what << ": the next start is quiet\n"
                                                                << err;
        renderer.reset();
    }
    ::alarm(0);
}

}  // namespace
}  // namespace engine::test
