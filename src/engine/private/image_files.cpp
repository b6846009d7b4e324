#include "engine/private/image_files.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "engine/private/render_libraries.h"

namespace engine {

namespace {

enum class Kind { png, jpeg, other };

Kind kindOf(std::FILE* file) {
    unsigned char head[8] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    if (n == 8 && png_sig_cmp(head, 0, 8) == 0) return Kind::png;
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return Kind::jpeg;
    return Kind::other;
}

SDL_Surface* readPng(std::FILE* file, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
        error = image.message;
        png_image_free(&image);
        return nullptr;
    }
    const bool transparent = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Read as B, G, R, A bytes: ARGB8888 in memory; an image without alpha gets 255 in the byte the
    // RGB888 layout leaves unused.
    image.format = PNG_FORMAT_BGRA;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32,
                                       transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leaveOnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->escape, 1);
}

// Recoverable damage is read through without a console line of libjpeg's own.
void ignoreJpegWarning(j_common_ptr) {}

// Makes `info` report its errors into `errors`; call it before the setjmp the errors jump to.
void reportJpegErrorsTo(jpeg_decompress_struct& info, JpegErrors& errors) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveOnJpegError;
    errors.manager.output_message = ignoreJpegWarning;
}

// Reads the header of the JPEG in `file` into `info`, set to decode straight into B, G, R, X bytes:
// the RGB888 layout in memory. An error jumps to the caller's setjmp.
void readJpegHeaderInto(jpeg_decompress_struct& info, std::FILE* file) {
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
}

// No object with a destructor is made after the setjmp: a libjpeg error jumps back to it.
SDL_Surface* readJpeg(std::FILE* file, std::string& error) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    SDL_Surface* volatile surface = nullptr;
    reportJpegErrorsTo(info, errors);
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        if (surface) SDL_FreeSurface(surface);
        error = errors.message;
        return nullptr;
    }
    readJpegHeaderInto(info, file);
    jpeg_start_decompress(&info);
    surface =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info.output_width),
                                       static_cast<int>(info.output_height), 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        error = SDL_GetError();
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * surface->pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const std::string& path) {
    return File(std::fopen(path.c_str(), "rb"), std::fclose);
}

// The JPEG's size and its rows per row group, read from its header; false when it is not a JPEG
// libjpeg can read.
bool readJpegHeader(std::FILE* file, int& width, int& height, int& groupRows) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    reportJpegErrorsTo(info, errors);
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    readJpegHeaderInto(info, file);
    jpeg_calc_output_dimensions(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    groupRows = info.max_v_samp_factor * DCTSIZE;
    jpeg_destroy_decompress(&info);
    return true;
}

// Any other format, through the image library, converted to the same layouts.
SDL_Surface* readOther(const std::string& path, std::string& error) {
    const ImageLibrary& image = imageLibrary();
    if (!image.ok) {
        error = image.why;
        return nullptr;
    }
    SDL_Surface* loaded = image.load(path.c_str());
    if (!loaded) {
        // The image library's errors are kept per thread: the reason is read here.
        error = SDL_GetError();
        return nullptr;
    }
    const SDL_PixelFormat* format = loaded->format;
    const bool transparent = format->Amask != 0 || format->palette != nullptr || SDL_HasColorKey(loaded);
    const Uint32 wanted = transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    if (format->format == wanted) return loaded;
    // A colour key becomes transparent pixels.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, wanted, 0);
    SDL_FreeSurface(loaded);
    if (!converted) error = SDL_GetError();
    return converted;
}

}  // namespace

std::uint32_t imageReaderVersion() {
    // Raised whenever the layouts the files are read into change.
    constexpr std::uint32_t LAYOUTS = 1;
    return LAYOUTS * 1'000'000'000u + static_cast<std::uint32_t>(JPEG_LIB_VERSION) * 1'000'000u +
           static_cast<std::uint32_t>(png_access_version_number());
}

SDL_Surface* readImageFile(const std::string& path, std::string& error) {
    const File file = openFile(path);
    if (!file) {
        error = "Couldn't open " + path;
        return nullptr;
    }
    switch (kindOf(file.get())) {
        case Kind::png:
            return readPng(file.get(), error);
        case Kind::jpeg:
            return readJpeg(file.get(), error);
        case Kind::other:
            break;
    }
    return readOther(path, error);
}

SDL_Surface* surfaceForJpegBands(const std::string& path, long minPixels, int bands,
                                 std::vector<int>& starts) {
    const File file = openFile(path);
    int width = 0, height = 0, groupRows = 0;
    if (!file || kindOf(file.get()) != Kind::jpeg || !readJpegHeader(file.get(), width, height, groupRows))
        return nullptr;
    if (static_cast<long>(width) * height < minPixels || bands < 2 || groupRows <= 0) return nullptr;
    const int groups = (height + groupRows - 1) / groupRows;
    bands = std::min(bands, groups);
    if (bands < 2) return nullptr;
    starts.clear();
    for (int b = 0; b < bands; ++b) starts.push_back(groups * b / bands * groupRows);
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
}

// No object with a destructor is made after the setjmp: a libjpeg error jumps back to it.
bool readJpegBand(const std::string& path, SDL_Surface* surface, int first, int end, std::string& error) {
    const File file = openFile(path);
    if (!file) {
        error = "Couldn't open " + path;
        return false;
    }
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    reportJpegErrorsTo(info, errors);
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        error = errors.message;
        return false;
    }
    readJpegHeaderInto(info, file.get());
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != surface->w ||
        static_cast<int>(info.output_height) != surface->h) {
        jpeg_destroy_decompress(&info);
        error = path + " changed while it was read";
        return false;
    }
    if (first > 0) jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(first));
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    while (static_cast<int>(info.output_scanline) < end) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * surface->pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // The rows below the band are never read: the decompression is given up, not finished.
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace engine
