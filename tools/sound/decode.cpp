/*
 * Decodes a whole MP3 into memory as mono floats through one mpg123 handle, which is deleted on
 * both the success and the failure path.
 */
#include "decode.h"

#include <mpg123.h>

#include <cstdio>
#include <vector>

namespace sound {

std::optional<Samples> decodeMp3(const std::string& path) {
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (mh == nullptr) {
        std::fprintf(stderr, "ERROR: cannot start the MP3 decoder for %s: %s\n", path.c_str(),
                     mpg123_plain_strerror(err));
        return std::nullopt;
    }
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted formats first, so the one set next is the only output allowed.
    mpg123_format_none(mh);
    mpg123_format(mh, kRate, MPG123_MONO, MPG123_ENC_FLOAT_32);
    Samples out;
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        std::vector<float> buf(8192);
        size_t done = 0;
        do {
            err = mpg123_read(mh, buf.data(), buf.size() * sizeof(float), &done);
            // done counts bytes: 32768 bytes are 8192 samples. Appending before the status test
            // keeps samples delivered with the final read.
            out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(done / sizeof(float)));
        } while (err == MPG123_OK || err == MPG123_NEW_FORMAT);
        mpg123_close(mh);
    }
    // A failed open leaves err at MPG123_OK, so it is reported here too.
    if (err != MPG123_DONE || out.empty()) {
        std::fprintf(stderr, "ERROR: cannot decode %s: %s\n", path.c_str(), mpg123_strerror(mh));
        mpg123_delete(mh);
        return std::nullopt;
    }
    mpg123_delete(mh);
    return out;
}

}  // namespace sound
