// Sector definitions "Mass<nn>.dat" and "mass.ini" on arbitrary bytes: no crash, no read outside
// the bytes, and what was read is written back so that it reads the same again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/sector_file.h"
#include "core/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool complete = false;
    const wex::SectorDefinition sector = wex::DecodeSectorDefinition(bytes, &complete);
    if (sector.keywords.size() > 3 * size) std::abort();
    const std::string written = wex::EncodeSectorDefinition(sector);
    const wex::SectorDefinition again = wex::DecodeSectorDefinition(written, &complete);
    if (!complete || again.switches != sector.switches || again.bounds != sector.bounds)
        std::abort();
    // Written once, the definition is stable.
    if (wex::EncodeSectorDefinition(again) != written) std::abort();

    const wex::MassConfig mass = wex::ParseMassConfig(wex::GbkToUtf8(bytes));
    if (mass.keywords.size() > size) std::abort();
    return 0;
}
