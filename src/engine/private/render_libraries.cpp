/*
 * Fills tables of function pointers from shared libraries opened at run time, each table built
 * once, on first use, and kept in a function-local static. Each opener looks its functions up by
 * name and then copies the library's outcome into the table, whose `ok` has to be checked before a
 * pointer is called. For the font renderer, a thread waits on a promise so that the opening can be
 * set off early.
 */
#include "engine/private/render_libraries.h"

#include "engine/private/runtime_library.h"

namespace engine {

namespace {

// Comes after the last `find` and before any found function is called: the openers run `init` only
// when `ok` is true.
template <class Table>
void finish(Table& table, const RuntimeLibrary& library) {
    table.ok = library.ok();
    if (!table.ok) table.why = library.why();
}

ImageLibrary openImageLibrary() {
    RuntimeLibrary library("libSDL2_image-2.0.so.0");
    ImageLibrary image;
    decltype(&IMG_Init) init = nullptr;
    library.find(init, "IMG_Init");
    library.find(image.load, "IMG_Load");
    library.find(image.savePng, "IMG_SavePNG");
    library.find(image.saveJpg, "IMG_SaveJPG");
    finish(image, library);
    if (image.ok) init(IMG_INIT_PNG | IMG_INIT_JPG);
    return image;
}

TtfLibrary openTtfLibrary() {
    RuntimeLibrary library("libSDL2_ttf-2.0.so.0");
    TtfLibrary ttf;
    decltype(&TTF_Init) init = nullptr;
    library.find(init, "TTF_Init");
    library.find(ttf.openFont, "TTF_OpenFont");
    library.find(ttf.closeFont, "TTF_CloseFont");
    library.find(ttf.sizeUtf8, "TTF_SizeUTF8");
    library.find(ttf.renderUtf8Blended, "TTF_RenderUTF8_Blended");
    finish(ttf, library);
    // A symbol whose file is not found is left out, and a file that defines two of them is listed
    // twice.
    for (const char* symbol : {"TTF_RenderUTF8_Blended", "FT_Init_FreeType", "hb_shape"})
        if (std::string file = library.fileDefining(symbol); !file.empty()) ttf.files.push_back(file);
    // Started once for the process and never stopped: starting it is not safe on two threads at
    // once, and two engines (tests make several) each start their fonts on a thread of their own.
    if (ttf.ok && init() != 0) {
        ttf.ok = false;
        // Read at once and on this thread, because SDL keeps its error text per thread.
        ttf.why = SDL_GetError();
    }
    return ttf;
}

// Only looks the functions up; reading the configuration is left to the caller.
FontconfigLibrary openFontconfigLibrary() {
    RuntimeLibrary library("libfontconfig.so.1");
    FontconfigLibrary fc;
    library.find(fc.initLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
    library.find(fc.configDestroy, "FcConfigDestroy");
    library.find(fc.configGetConfigFiles, "FcConfigGetConfigFiles");
    library.find(fc.configGetConfigDirs, "FcConfigGetConfigDirs");
    library.find(fc.configGetFontDirs, "FcConfigGetFontDirs");
    library.find(fc.strListNext, "FcStrListNext");
    library.find(fc.strListDone, "FcStrListDone");
    library.find(fc.patternCreate, "FcPatternCreate");
    library.find(fc.patternAddString, "FcPatternAddString");
    library.find(fc.nameParse, "FcNameParse");
    library.find(fc.configSubstitute, "FcConfigSubstitute");
    library.find(fc.defaultSubstitute, "FcDefaultSubstitute");
    library.find(fc.fontMatch, "FcFontMatch");
    library.find(fc.patternGetString, "FcPatternGetString");
    library.find(fc.patternDestroy, "FcPatternDestroy");
    finish(fc, library);
    return fc;
}

}  // namespace

// The thread starts right away but sleeps until `asked_` is set. `asked_` must be declared before
// `opened_`, whose initialiser takes its future.
FontRendererAhead::FontRendererAhead()
    : opened_(std::async(std::launch::async, [asked = asked_.get_future()] {
                  asked.wait();
                  ttfLibrary();
              }).share()) {}

FontRendererAhead::~FontRendererAhead() {
    // The last future of a `std::async` task blocks until the task ends, so without this an engine
    // that never asked would hang here.
    openSoon();
}

void FontRendererAhead::openSoon() {
    // Setting a promise twice throws, hence the once flag.
    std::call_once(askedOnce_, [this] { asked_.set_value(); });
}

// Initialised on the first call; a second thread calling meanwhile waits for the first.
const ImageLibrary& imageLibrary() {
    // A failed opening is kept too: later calls get the same table with `ok` false.
    static const ImageLibrary image = openImageLibrary();
    return image;
}

const TtfLibrary& ttfLibrary() {
    static const TtfLibrary ttf = openTtfLibrary();
    return ttf;
}

const FontconfigLibrary& fontconfigLibrary() {
    static const FontconfigLibrary fc = openFontconfigLibrary();
    return fc;
}

}  // namespace engine
