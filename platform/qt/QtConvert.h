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
QColor ToQColor(TColor color, const QPalette& palette);
Qt::CursorShape ToCursorShape(TCursor cursor);

} // namespace platform::qt
