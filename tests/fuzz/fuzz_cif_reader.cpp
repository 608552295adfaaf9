// libFuzzer target for the CIF reader: any bytes as a CIF file, then what a read crystal
// feeds (its absences and its structure factors). Built with clang only (tests/fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/cif_input.h"
#include "model/space_group.h"
#include "model/structure_factors.h"

using namespace weissenberg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CifReading read = readCifText(text, "fuzz.cif");
    if (!read.crystal) return 0;
    const Absences absences(read.crystal->spaceGroup);
    const Intensities intensities(*read.crystal);
    for (int h = -2; h <= 2; ++h) {
        absences.isAbsent(h, 1, 3);
        intensities.squaredF(h, 1, 3);
    }
    intensities.electronsInCell();
    return 0;
}
