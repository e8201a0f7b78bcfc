// A template's two files on arbitrary bytes (the first 48 bytes or fewer the record, the rest the
// series): no crash, no read outside the files or arrays, and a template that loads has its
// marks in order on bars it holds.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "data/loader_cache.h"
#include "data/template_file.h"

namespace {

// A directory of its own for the run, memory-backed where there is one (every input writes two
// files), removed at the end.
struct Templet {
    Templet() {
        const std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        dir = base + "/wexfuzz-templet-" + std::to_string(::getpid()) + "/";
        ::mkdir(dir.c_str(), 0700);
    }
    ~Templet() {
        ::unlink((dir + "Temp5.inf").c_str());
        ::unlink((dir + "Temp5.dat").c_str());
        ::rmdir(dir.c_str());
    }
    std::string dir;
};

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Templet templet;
    const std::string& dir = templet.dir;
    static wex::LoaderCache cache;
    static auto* loaded = new wex::LoadedTemplate;
    const size_t infSize = size < wex::kTemplateInfoSize ? size : wex::kTemplateInfoSize;
    Write(dir + "Temp5.inf", data, infSize);
    Write(dir + "Temp5.dat", data + infSize, size - infSize);
    // The knob in the last byte picks a short reader now and then.
    const int32_t maxBars = size > 0 && (data[size - 1] & 1) ? data[size - 1] % 50 : 2288;
    const wex::TemplateLoad result = wex::LoadTemplateSeries(dir, 5, maxBars, cache, *loaded);
    if (result == wex::TemplateLoad::Missing) std::abort();  // both files are there
    if (result != wex::TemplateLoad::Loaded) return 0;
    const wex::CurrentTemplate& m = loaded->marks;
    if (loaded->firstBar != 1 || loaded->lastBar > maxBars) std::abort();
    if (!(1 == m.trendStartBar && m.trendStartBar <= m.shortStartBar &&
          m.shortStartBar <= m.endBar && m.endBar <= m.afterEndBar &&
          m.afterEndBar <= loaded->lastBar))
        std::abort();
    const auto again = wex::DecodeTemplateInfo(wex::EncodeTemplateInfo(loaded->info));
    if (!again || again->afterEnd != loaded->info.afterEnd || again->period != loaded->info.period)
        std::abort();
    return 0;
}
