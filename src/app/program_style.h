#pragma once

namespace qm {

// Puts the program's style over the application's own once: the same look, except that the
// menu bar's overflow chevron is drawn instead of read from an image file. Reading it would
// load every image format plugin at start-up, before any picture needs one.
void useProgramStyle();

} // namespace qm
