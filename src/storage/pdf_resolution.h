#pragma once

// The resolutions a PDF page may be rendered at, in dots per inch; the settings and the project
// file hold them alike.
namespace qm {

inline constexpr int kDefaultPdfDpi = 300;
inline constexpr int kMinPdfDpi = 72;
inline constexpr int kMaxPdfDpi = 1200;

} // namespace qm
