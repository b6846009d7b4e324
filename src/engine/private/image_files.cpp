#include "engine/private/image_files.h"

#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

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

// Any other format, through the image library, converted to the same layouts.
SDL_Surface* readOther(const std::string& path, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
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

}  // namespace engine
