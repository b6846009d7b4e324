/*
 * Renders each sound as a row of text, waveform and log-frequency spectrogram, and writes the rows
 * to one PNG. writeSoundSheet computes the spectrograms first, with one thread per row, each
 * filling its own image. Once all threads are joined, a single cairo context draws the rows from
 * top to bottom. The spectrogram's rows and its frequency marks are computed by two separate
 * formulas over the same range and height, so these have to change together.
 */
#include "sound_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "short_time_fft.h"

namespace sound {

namespace {

constexpr int kLabelWidth = 250, kWaveWidth = 520, kSpectrumWidth = 620, kRowHeight = 130, kPad = 8;
constexpr int kFftSize = 2048;
constexpr int kFramesPerColumn = 6;  // a long sound's column averages spectra across its span
// Frequency rises upwards on a log scale, where the booms and the clangs both show.
constexpr double kLowHz = 30, kTopHz = 16000;  // the MP3 encoder removes what lies above
// Levels in dB relative to a full-scale sine, mapped linearly to 0..1 for heat: -51 dB lands at
// 0.5.
constexpr double kFloorDb = -96, kTopDb = -6;

// Row 0 is kTopHz and row h - 1 is kLowHz, with a constant frequency ratio between neighbouring
// rows.
double rowToHz(double y, double h) {
    return kLowHz * std::pow(kTopHz / kLowHz, (h - 1 - y) / (h - 1));
}

// Dark blue through red to pale yellow as the level rises from the floor to full scale.
void heat(double v, double& r, double& g, double& b) {
    v = std::clamp(v, 0.0, 1.0);
    r = std::clamp(v * 2.0, 0.0, 1.0);
    g = std::clamp(v * 2.0 - 0.8, 0.0, 1.0);
    b = std::clamp(0.35 - v * 0.6, 0.0, 1.0) + std::clamp(v * 3.0 - 2.4, 0.0, 1.0);
}

void drawWaveform(cairo_t* cr, const Samples& s, double x0, double y0, double w, double h) {
    cairo_set_source_rgb(cr, 0.1, 0.11, 0.13);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
    cairo_move_to(cr, x0, y0 + h / 2);
    cairo_line_to(cr, x0 + w, y0 + h / 2);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.45, 0.85, 0.6);
    const size_t n = s.size();
    for (int x = 0; x < static_cast<int>(w); ++x) {
        // With fewer samples than columns, from + 1 keeps a column's slice from being empty, so
        // neighbouring columns repeat a sample.
        size_t from = n * x / static_cast<size_t>(w),
               to = std::max(from + 1, n * (x + 1) / static_cast<size_t>(w));
        // Starting both at 0 makes each bar reach the centre line. With h = 130, hi = 0.5 and lo =
        // -0.25, the bar starts 32.5 below y0 and is 48.75 high; silence still gets 1 pixel.
        float lo = 0, hi = 0;
        for (size_t i = from; i < std::min(to, n); ++i) {
            lo = std::min(lo, s[i]);
            hi = std::max(hi, s[i]);
        }
        cairo_rectangle(cr, x0 + x, y0 + h / 2 - hi * h / 2, 1, std::max(1.0, (hi - lo) * h / 2));
    }
    cairo_fill(cr);
}

// The spectrogram as an image of its own, so that every row's can be computed at once.
cairo_surface_t* spectrogram(const Samples& s, int w, int h) {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    const double binHz = static_cast<double>(kRate) / kFftSize;
    const double span = static_cast<double>(s.size()) / w;  // samples a column covers
    // At 620 columns, averaging starts above 1,269,760 samples, about 28.8 s. Below that a column
    // is no wider than the FFT window, so one centred frame covers it.
    const int frames = span > kFftSize ? kFramesPerColumn : 1;
    for (int x = 0; x < w; ++x) {
        std::vector<double> power(kFftSize / 2, 0.0);
        for (int f = 0; f < frames; ++f) {
            long centre = static_cast<long>(span * (x + (f + 0.5) / frames));
            std::vector<double> mag = magnitudeSpectrum(s, centre - kFftSize / 2, kFftSize);
            for (size_t k = 0; k < power.size(); ++k) power[k] += mag[k] * mag[k] / frames;
        }
        for (int y = 0; y < h; ++y) {
            // A bin is about 21.5 Hz wide, so several of the lowest rows share one, while the
            // highest rows skip many bins between them.
            size_t bin = std::min(power.size() - 1, static_cast<size_t>(std::lround(rowToHz(y, h) / binHz)));
            // Hann-windowed magnitude of a sine of amplitude A is A * size / 4.
            double db = 10.0 * std::log10(power[bin] + 1e-24) + 20.0 * std::log10(4.0 / kFftSize);
            double r, g, b;
            heat((db - kFloorDb) / (kTopDb - kFloorDb), r, g, b);
            // The stride counts bytes and may include padding, so the row offset is added before
            // the cast to 32-bit pixels.
            auto* px = reinterpret_cast<uint32_t*>(data + y * stride) + x;
            *px = (static_cast<uint32_t>(r * 255) << 16) | (static_cast<uint32_t>(g * 255) << 8) |
                  static_cast<uint32_t>(b * 255);
        }
    }
    cairo_surface_mark_dirty(img);
    return img;
}

void drawSpectrogram(cairo_t* cr, cairo_surface_t* img, int x0, int y0, int h) {
    cairo_set_source_surface(cr, img, x0, y0);
    cairo_paint(cr);
    // Marks at 100 Hz, 1 kHz and 10 kHz.
    cairo_set_font_size(cr, 9);
    for (double hz : {100.0, 1000.0, 10000.0}) {
        // Inverse of rowToHz: for h = 130, 1 kHz falls about 57 rows below the top.
        double y = y0 + (h - 1) * (1.0 - std::log(hz / kLowHz) / std::log(kTopHz / kLowHz));
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_rectangle(cr, x0, y - 6, 50, 12);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, x0, y + 0.5);
        cairo_line_to(cr, x0 + 8, y + 0.5);
        cairo_stroke(cr);
        cairo_move_to(cr, x0 + 11, y + 3);
        cairo_show_text(cr, hz < 1000 ? "100 Hz" : hz < 10000 ? "1 kHz" : "10 kHz");
    }
}

}  // namespace

bool writeSoundSheet(const std::string& path, const std::vector<SheetRow>& rows) {
    const int width = kLabelWidth + kWaveWidth + kSpectrumWidth + 4 * kPad;
    const int height = static_cast<int>(rows.size()) * (kRowHeight + kPad) + kPad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Sized before the threads start, so each writes a separate element and needs no lock. The
    // joins must finish before the images are read.
    std::vector<cairo_surface_t*> spectra(rows.size());
    std::vector<std::thread> threads;
    for (size_t r = 0; r < rows.size(); ++r)
        threads.emplace_back([&, r] { spectra[r] = spectrogram(rows[r].mono, kSpectrumWidth, kRowHeight); });
    for (auto& t : threads) t.join();
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.23);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t r = 0; r < rows.size(); ++r) {
        const SheetRow& row = rows[r];
        const int y = kPad + static_cast<int>(r) * (kRowHeight + kPad);
        const double seconds = static_cast<double>(row.mono.size()) / kRate;
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.9);
        cairo_set_font_size(cr, 15);
        cairo_move_to(cr, kPad, y + 20);
        cairo_show_text(cr, row.title.c_str());
        cairo_set_font_size(cr, 11);
        char length[64];
        std::snprintf(length, sizeof length, "%.2f s shown", seconds);
        cairo_move_to(cr, kPad, y + 40);
        cairo_show_text(cr, length);
        // The figures wrap at each "; " so that they fit the label column.
        size_t start = 0;
        for (int line = 0; start < row.notes.size(); ++line) {
            // A note "a 1; b 2" gives "a 1" at y + 60 and "b 2" at y + 75, the separator being
            // skipped by end + 2. Five lines fit the row height.
            size_t end = row.notes.find("; ", start);
            std::string part =
                row.notes.substr(start, end == std::string::npos ? std::string::npos : end - start);
            cairo_move_to(cr, kPad, y + 60 + line * 15);
            cairo_show_text(cr, part.c_str());
            start = end == std::string::npos ? row.notes.size() : end + 2;
        }
        drawWaveform(cr, row.mono, 2 * kPad + kLabelWidth, y, kWaveWidth, kRowHeight);
        drawSpectrogram(cr, spectra[r], 3 * kPad + kLabelWidth + kWaveWidth, y, kRowHeight);
        // Releases the reference that spectrogram handed over. The context may still have the
        // image as its source, but cairo counts that reference itself.
        cairo_surface_destroy(spectra[r]);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "ERROR: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace sound
