/*
 * Turns float samples into MP3 and WAV files, converting both through the same 16-bit rounding.
 * Each writer assembles the complete file in memory and hands it to writeAll last, so an encoding
 * failure leaves the target path untouched. The MP3 path depends on LAME's call order: settings,
 * parameter initialisation, encoding, flush, tag, close.
 */
#include "encoders.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace sound {

namespace {

// Clamping first makes values past full scale saturate instead of wrapping round. The scale is
// symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
int16_t toPcm(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Replaces an existing file. The one check after the write also catches a failed open, because the
// stream stays in its failed state.
bool writeAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "ERROR: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

bool writeMp3(const std::string& path, const Samples& mono) {
    lame_global_flags* lame = lame_init();
    if (lame == nullptr) {
        std::fprintf(stderr, "ERROR: LAME failed to start for %s\n", path.c_str());
        return false;
    }
    lame_set_in_samplerate(lame, kRate);
    // Left unset, LAME may choose another output rate and resample.
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 2);
    // The Info tag (LAME's tag of a constant-rate file) carries the encoder's delay and padding,
    // which the decoder trims: without it every effect would start some 25 ms late.
    lame_set_bWriteVbrTag(lame, 1);
    // An ID3 tag at the front would displace the frame that the finished Info tag overwrites
    // below.
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "ERROR: LAME rejected the settings for %s\n", path.c_str());
        lame_close(lame);
        return false;
    }
    std::vector<short> pcm(mono.size());
    std::transform(mono.begin(), mono.end(), pcm.begin(), toPcm);
    // LAME's worst case is 1.25 bytes a sample plus 7200, with another 7200 for the flush: 44100
    // samples reserve 69525 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 7200);
    int used = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                  static_cast<int>(mp3.size()));
    // The flush drains the samples LAME still holds and appends them after the bytes already used.
    int tail =
        used >= 0 ? lame_encode_flush(lame, mp3.data() + used, static_cast<int>(mp3.size()) - used) : -1;
    if (used < 0 || tail < 0) {
        lame_close(lame);
        std::fprintf(stderr, "ERROR: LAME failed to encode %s (%d)\n", path.c_str(), used < 0 ? used : tail);
        return false;
    }
    mp3.resize(static_cast<size_t>(used + tail));
    // LAME began the stream with an empty frame in the tag's place; the finished tag replaces it.
    const size_t tagBytes = lame_get_lametag_frame(lame, mp3.data(), mp3.size());
    lame_close(lame);
    // A size above the buffer's is the room LAME would have needed, with nothing copied.
    if (tagBytes == 0 || tagBytes > mp3.size()) {
        std::fprintf(stderr, "ERROR: LAME wrote no Info tag for %s\n", path.c_str());
        return false;
    }
    return writeAll(path, mp3);
}

// The left channel sets the length, so the right must hold at least as many samples.
bool writeWav(const std::string& path, const Stereo& stereo) {
    const uint32_t frames = static_cast<uint32_t>(stereo.left.size());
    const uint32_t dataBytes = frames * 4;
    std::vector<unsigned char> b;
    b.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) b.push_back(c);
    // The RIFF size leaves out its own 8-byte header, hence 36 of the 44 header bytes plus the
    // data.
    put32(b, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(c);
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 2);  // channels
    put32(b, kRate);
    put32(b, kRate * 4);
    put16(b, 4);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(c);
    put32(b, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // The cast keeps the two's complement bits, so -1 is stored as FF FF.
        put16(b, static_cast<uint16_t>(toPcm(stereo.left[i])));
        put16(b, static_cast<uint16_t>(toPcm(stereo.right[i])));
    }
    return writeAll(path, b);
}

}  // namespace sound
