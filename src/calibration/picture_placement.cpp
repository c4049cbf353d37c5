/*
 * Converts between twips relative to imgBild and picture positions in pixels. It scales by the
 * ratio of the picture's pixel size to the area's twips size, and uses an offset only when there
 * is no picture or area.
 */
#include "calibration/picture_placement.h"

namespace qm {

bool PicturePlacement::isValid() const {
    return m_area.width > 0 && m_area.height > 0 && !m_pixels.isEmpty();
}

QPointF PicturePlacement::picturePosition(QPointF twips) const {
    if (!isValid())
        return twips - QPointF(m_area.left, m_area.top);
    // For example, area left 150 and width 3000 with 200 pixels maps twips 1650 to pixel x 100.
    return QPointF((twips.x() - m_area.left) * m_pixels.width() / m_area.width,
                   (twips.y() - m_area.top) * m_pixels.height() / m_area.height);
}

QPointF PicturePlacement::twipsPosition(QPointF picture) const {
    if (!isValid())
        return picture + QPointF(m_area.left, m_area.top);
    return QPointF(m_area.left + picture.x() * m_area.width / m_pixels.width(),
                   m_area.top + picture.y() * m_area.height / m_pixels.height());
}

} // namespace qm
