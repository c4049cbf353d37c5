#pragma once

namespace qm {

// A control's rectangle in twips, as its single-precision properties hold it.
struct TwipsRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

} // namespace qm
