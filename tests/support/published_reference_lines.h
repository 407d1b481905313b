#pragma once

namespace xyzwsv::testing_support {

// Lines of "Test Tab. I/II" that Zarev's published tables fix, blanks included: the first
// Table I row, the row with the largest difference, the summary, a series row without a
// published value, the 491 nm row, and the first lines of Table II rows 1, 2 and 5.
inline constexpr const char* kPublishedReferenceLines[] = {
    "     780    34.39     34.39   -0.00",
    "     493    60.21     60.13   -0.08",
    "  größte Abweichung: 0.08",
    "     481        -     18.75",
    "     491    48.04     49.33    1.29",
    "   660.0   0.281   0.227   0.492    |   0.281   0.227   0.492",
    "   561.1   0.086   0.081   0.833    |   0.086   0.081   0.833",
    "  -561.1   0.081   0.086   0.833    |   0.081   0.086   0.833",
};

}  // namespace xyzwsv::testing_support
