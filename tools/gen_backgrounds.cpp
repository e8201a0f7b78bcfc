// The four background pictures and "beijing.ini" that lists them, made from fixed seeds so that
// every build writes the same files. Each picture suits one colour scheme, in scheme order:
// a night-blue grid behind the black scheme, pale silk behind the hazy one, ink-wash hills at
// dusk behind the plum one, rice paper behind the white one. The chart is drawn over them, so
// they stay close to their scheme's background and keep their detail faint.
//
// usage: gen_backgrounds --out DIR
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "core/file_util.h"
#include "core/text_file.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kJpegQuality = 88;
constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double r = 0, g = 0, b = 0;
};

Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour operator*(Colour a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
Colour Mix(Colour a, Colour b, double t) {
    return a * (1.0 - t) + b * t;
}

double Clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
double SmoothStep(double edge0, double edge1, double x) {
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Integer hash of a lattice point: the same numbers on every machine.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9U;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6BU;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35U;
    h ^= h >> 16;
    h *= 0x7FEB352DU;
    h ^= h >> 15;
    h *= 0x846CA68BU;
    h ^= h >> 16;
    return h;
}

double Lattice(int32_t x, int32_t y, uint32_t seed) {
    return (Hash(x, y, seed) >> 8) / 16777216.0;
}

// Smooth value noise in 0..1.
double Noise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx);
    const auto iy = static_cast<int32_t>(fy);
    const double tx = SmoothStep(0.0, 1.0, x - fx);
    const double ty = SmoothStep(0.0, 1.0, y - fy);
    const double top = Lattice(ix, iy, seed) * (1 - tx) + Lattice(ix + 1, iy, seed) * tx;
    const double bottom = Lattice(ix, iy + 1, seed) * (1 - tx) + Lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Several octaves of noise, still in 0..1.
double Fbm(double x, double y, int octaves, uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1, frequency = 1;
    for (int k = 0; k < octaves; ++k) {
        sum += amplitude * Noise(x * frequency, y * frequency, seed + static_cast<uint32_t>(k));
        weight += amplitude;
        amplitude *= 0.5;
        frequency *= 2.0;
    }
    return sum / weight;
}

// A picture drawn one pixel at a time, then dithered into 8 bits so that slow gradients show
// no bands.
QImage Paint(const std::function<Colour(int, int)>& pixel, uint32_t seed) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const Colour c = pixel(x, y);
            const double dither = Lattice(x, y, seed) - 0.5;
            const auto channel = [dither](double v) {
                return static_cast<int>(std::clamp(std::floor(v + 0.5 + dither), 0.0, 255.0));
            };
            line[x] = qRgb(channel(c.r), channel(c.g), channel(c.b));
        }
    }
    return image;
}

// Deep night blue, lighter towards a glow above the upper right, with a faint fine grid whose
// every fifth line is a little stronger.
QImage NightGrid() {
    const Colour top{12, 20, 44};
    const Colour bottom{3, 5, 15};
    const Colour glow{14, 22, 40};
    return Paint(
        [&](int x, int y) {
            const double u = static_cast<double>(x) / kWidth;
            const double v = static_cast<double>(y) / kHeight;
            Colour c = Mix(top, bottom, SmoothStep(0.0, 1.0, v));
            const double dx = (u - 0.72) * 1.6;
            const double dy = v + 0.15;
            const double d2 = dx * dx + dy * dy;
            c = c + glow * std::exp(-d2 * 2.2);
            // Slow drifting haze, hardly seen.
            c = c + Colour{1.5, 2.5, 4.5} * (Fbm(x / 420.0, y / 300.0, 4, 11) - 0.5);
            const bool major = x % 120 == 0 || y % 120 == 0;
            const bool minor = x % 24 == 0 || y % 24 == 0;
            const double fade = 0.55 + 0.45 * std::exp(-d2 * 1.5);
            if (major)
                c = c + Colour{5, 9, 17} * fade;
            else if (minor)
                c = c + Colour{2.5, 4.5, 8.5} * fade;
            return c;
        },
        1);
}

// Pale blue-grey silk: a slow diagonal gradient, wide soft sheen folds and fine threads.
QImage PaleSilk() {
    const Colour light{233, 237, 244};
    const Colour shade{211, 218, 231};
    return Paint(
        [&](int x, int y) {
            const double u = static_cast<double>(x) / kWidth;
            const double v = static_cast<double>(y) / kHeight;
            Colour c = Mix(light, shade, Clamp01(0.65 * u + 0.45 * v));
            const double warp = Fbm(x / 700.0, y / 500.0, 3, 21);
            const double fold = std::sin(((u * 0.8 + v * 1.3) * 2.2 + warp * 1.6) * kPi);
            c = c + Colour{4.0, 4.0, 4.5} * fold;
            // Threads: noise stretched along the weft, and finer along the warp.
            const double weft = Noise(x / 70.0, y / 1.6, 23) - 0.5;
            const double warpThreads = Noise(x / 1.4, y / 90.0, 29) - 0.5;
            return c + Colour{1, 1, 1} * (3.2 * weft + 1.6 * warpThreads);
        },
        2);
}

// Dusk over layered hills in ink wash: a plum sky with a warm haze at the horizon, four ridges
// darker towards the front, each fading into mist below its crest.
QImage InkHills() {
    const Colour sky{36, 15, 33};
    const Colour haze{80, 45, 70};
    const Colour warm{22, 11, 6};
    const Colour ink{20, 8, 19};
    struct Ridge {
        double base;       // crest line, share of the height
        double amplitude;  // share of the height
        double scale;      // pixels per noise unit
        double depth;      // of the ink, 0 haze .. 1 ink
        uint32_t seed;
    };
    // Far ranges rise higher and are paler; near ones are low, dark and rounded.
    const std::array<Ridge, 4> ridges = {{{0.56, 0.16, 380, 0.26, 31},
                                          {0.66, 0.12, 330, 0.42, 37},
                                          {0.77, 0.09, 300, 0.60, 41},
                                          {0.88, 0.06, 260, 0.78, 43}}};
    // Crest heights once per column: rolling noise with sharper peaks mixed in.
    std::vector<std::array<double, 4>> crest(kWidth);
    for (int x = 0; x < kWidth; ++x) {
        for (size_t k = 0; k < ridges.size(); ++k) {
            const Ridge& r = ridges[k];
            const double row = 0.5 + static_cast<double>(k) * 7.0;
            const double rolling = Fbm(x / r.scale, row, 5, r.seed);
            const double peaks =
                1.0 - std::abs(2.0 * Fbm(x / (r.scale * 1.7), row, 3, r.seed + 100) - 1.0);
            const double sharp = 0.55 - 0.12 * static_cast<double>(k);
            const double n = (1.0 - sharp) * rolling + sharp * peaks * peaks;
            crest[static_cast<size_t>(x)][k] = (r.base - r.amplitude * (n * 1.8 - 0.4)) * kHeight;
        }
    }
    return Paint(
        [&](int x, int y) {
            const double u = static_cast<double>(x) / kWidth;
            const double v = static_cast<double>(y) / kHeight;
            const double lift = SmoothStep(0.0, 0.6, v);
            Colour c = Mix(sky, haze, lift * lift);
            const double du = (u - 0.32) * 1.4;
            const double dv = (v - 0.56) * 3.0;
            c = c + warm * std::exp(-(du * du + dv * dv) * 2.5);
            for (size_t k = 0; k < ridges.size(); ++k) {
                const double top = crest[static_cast<size_t>(x)][k];
                const double cover = Clamp01(y - top + 0.5);  // a soft crest line
                if (cover <= 0.0) continue;
                // Ink at the crest, washed out into mist further down.
                const double below = (y - top) / kHeight;
                const double wash = SmoothStep(0.0, 0.16, below) * 0.55;
                const double depth = ridges[k].depth * (1.0 - wash);
                c = Mix(c, Mix(Mix(haze, sky, 0.35), ink, depth), cover);
            }
            // Uneven ink, as a brush leaves it.
            return c + Colour{2.5, 1.5, 2.5} * (Fbm(x / 160.0, y / 120.0, 4, 47) - 0.5);
        },
        3);
}

// Warm rice paper: an even cream with soft clouding, scattered fibres and a light grain.
QImage RicePaper() {
    const Colour cream{247, 242, 229};
    const Colour edge{238, 230, 212};
    QImage image = Paint(
        [&](int x, int y) {
            const double u = static_cast<double>(x) / kWidth - 0.5;
            const double v = static_cast<double>(y) / kHeight - 0.5;
            Colour c = Mix(cream, edge, SmoothStep(0.25, 0.75, std::sqrt(u * u + v * v)));
            c = c + Colour{3.5, 3.2, 2.6} * (Fbm(x / 260.0, y / 260.0, 5, 51) - 0.5);
            return c + Colour{1, 1, 1} * (1.6 * (Noise(x / 1.3, y / 1.3, 53) - 0.5));
        },
        4);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    uint32_t n = 0;
    const auto next = [&n]() { return Lattice(static_cast<int32_t>(n++), 0, 57); };
    for (int k = 0; k < 2600; ++k) {
        const double x = next() * kWidth;
        const double y = next() * kHeight;
        const double length = 18.0 + 110.0 * next() * next();
        const double angle = next() * 2.0 * kPi;
        const double bend = (next() - 0.5) * 0.9;
        const QPointF start(x, y);
        const QPointF end(x + std::cos(angle) * length, y + std::sin(angle) * length);
        const QPointF control(x + std::cos(angle + bend) * length * 0.5,
                              y + std::sin(angle + bend) * length * 0.5);
        QPainterPath fibre(start);
        fibre.quadTo(control, end);
        // Most fibres lie lighter in the sheet, a few darker.
        const bool dark = next() < 0.3;
        const QColor colour = dark ? QColor(170, 150, 120, 22 + static_cast<int>(next() * 20))
                                   : QColor(255, 253, 246, 70 + static_cast<int>(next() * 60));
        painter.setPen(QPen(colour, 0.6 + next() * 0.9, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(fibre);
    }
    painter.end();
    return image;
}

bool WriteJpeg(const std::string& path, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", kJpegQuality)) return false;
    return wex::WriteFileAtomic(
        path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::cerr << "usage: gen_backgrounds --out DIR\n";
        return 2;
    }
    if (out.back() != '/') out += '/';

    struct Picture {
        const char* file;
        QImage (*make)();
    };
    const std::array<Picture, 4> pictures = {{{"bg_night.jpg", NightGrid},
                                              {"bg_silk.jpg", PaleSilk},
                                              {"bg_hills.jpg", InkHills},
                                              {"bg_paper.jpg", RicePaper}}};
    std::vector<std::string> list;
    for (const Picture& p : pictures) {
        if (!WriteJpeg(out + p.file, p.make())) {
            std::cerr << "cannot write " << out << p.file << '\n';
            return 1;
        }
        list.emplace_back(p.file);
    }
    if (!wex::WriteTextLines(out + "beijing.ini", list)) {
        std::cerr << "cannot write " << out << "beijing.ini\n";
        return 1;
    }
    return 0;
}
