#include "engine/private/image_files.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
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
template <typename JpegStruct>
void reportJpegErrorsTo(JpegStruct& info, JpegErrors& errors) {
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

// No object with a destructor is made after the setjmp: a libjpeg error jumps back to it. False (with
// the reason in `error`) when the file cannot be read; a stop that `rows` asked for is no error.
bool readJpegRows(std::FILE* file, ImageRows& rows, std::string& error) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    reportJpegErrorsTo(info, errors);
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        error = errors.message;
        return false;
    }
    readJpegHeaderInto(info, file);
    jpeg_start_decompress(&info);
    if (!rows.begin(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    SDL_PIXELFORMAT_RGB888)) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = rows.rowAt(y);
        if (!row) break;  // the rows below are not wanted
        jpeg_read_scanlines(&info, &row, 1);
        rows.rowDone(y);
    }
    // Left before its end, the file's remaining data is simply not read.
    if (info.output_scanline == info.output_height) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Rows written straight into a new surface.
class SurfaceRows : public ImageRows {
  public:
    bool begin(int width, int height, Uint32 format) override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        if (!surface) error = SDL_GetError();
        return surface != nullptr;
    }
    Uint8* rowAt(int y) override { return static_cast<Uint8*>(surface->pixels) + y * surface->pitch; }
    SDL_Surface* surface = nullptr;
    std::string error;
};

SDL_Surface* readJpeg(std::FILE* file, std::string& error) {
    SurfaceRows rows;
    if (readJpegRows(file, rows, error) && rows.surface) return rows.surface;
    if (rows.surface) SDL_FreeSurface(rows.surface);
    if (error.empty()) error = rows.error;
    return nullptr;
}

bool readPngRows(std::FILE* file, ImageRows& rows, std::string& error) {
    SDL_Surface* whole = readPng(file, error);
    if (!whole) return false;
    const bool wanted = rows.begin(whole->w, whole->h, whole->format->format);
    for (int y = 0; wanted && y < whole->h; ++y) {
        Uint8* row = rows.rowAt(y);
        if (!row) break;
        std::memcpy(row, static_cast<const Uint8*>(whole->pixels) + y * whole->pitch,
                    static_cast<std::size_t>(whole->w) * 4);
        rows.rowDone(y);
    }
    SDL_FreeSurface(whole);
    return true;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const std::string& path) {
    return File(std::fopen(path.c_str(), "rb"), std::fclose);
}

bool writePng(const SDL_Surface* rgb, const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb->w);
    image.height = static_cast<png_uint_32>(rgb->h);
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb->pixels, rgb->pitch, nullptr) != 0;
    if (!ok) error = image.message;
    png_image_free(&image);
    return ok;
}

// No object with a destructor is made after the setjmp: a libjpeg error jumps back to it.
bool writeJpeg(const SDL_Surface* rgb, std::FILE* file, int quality, std::string& error) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    reportJpegErrorsTo(info, errors);
    if (setjmp(errors.escape)) {
        jpeg_destroy_compress(&info);
        error = errors.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb->w);
    info.image_height = static_cast<JDIMENSION>(rgb->h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    auto* pixels = static_cast<unsigned char*>(rgb->pixels);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info.next_scanline) * rgb->pitch;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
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
    error = path + " is neither a PNG nor a JPEG file";
    return nullptr;
}

bool readImageRows(const std::string& path, ImageRows& rows, std::string& error) {
    const File file = openFile(path);
    if (!file) {
        error = "Couldn't open " + path;
        return false;
    }
    switch (kindOf(file.get())) {
        case Kind::png:
            return readPngRows(file.get(), rows, error);
        case Kind::jpeg:
            return readJpegRows(file.get(), rows, error);
        case Kind::other:
            break;
    }
    error = path + " is neither a PNG nor a JPEG file";
    return false;
}

bool writeImageFile(const SDL_Surface* rgb, const std::string& path, bool jpeg, int jpegQuality,
                    std::string& error) {
    if (!jpeg) return writePng(rgb, path, error);
    const File file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        error = "Couldn't open " + path;
        return false;
    }
    return writeJpeg(rgb, file.get(), jpegQuality, error) && std::fflush(file.get()) == 0;
}

}  // namespace engine
