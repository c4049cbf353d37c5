#pragma once

namespace qm {

// Puts the program's style over the application's own once: the same look, except that the
// menu bar's overflow chevron is drawn instead of read from an image file (reading it would
// load every image format plugin at start-up, before any picture needs one), and that a long
// scroll bar is drawn in short pieces, so that painting it wakes no helper thread.
void useProgramStyle();

} // namespace qm
