#pragma once

// Translations from the platform's values to Qt's.

#include "Controls.h"
#include "Graphics.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPalette>
#include <QString>

namespace platform::qt {

inline QString ToQString(const String& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QFont ToQFont(const TFontData& font);
// The colours the window's design is drawn for, whatever the desktop's
// palette: the classic light ones, button face behind black text.
const QPalette& DesignPalette();
// A plain colour as it is; a system colour from the design's palette.
QColor ToQColor(TColor color);
Qt::CursorShape ToCursorShape(TCursor cursor);

} // namespace platform::qt
