#include "QtConvert.h"

namespace platform::qt {

QFont ToQFont(const TFontData& font) {
    QFont f(ToQString(font.Name));
    // A negative height is the character height without internal leading:
    // the em size in pixels. A positive one includes the leading; Qt has no
    // such size, so the em size stands for both.
    f.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    f.setBold(font.Style.Contains(fsBold));
    f.setItalic(font.Style.Contains(fsItalic));
    f.setUnderline(font.Style.Contains(fsUnderline));
    f.setStrikeOut(font.Style.Contains(fsStrikeOut));
    return f;
}

QColor ToQColor(TColor color, const QPalette& palette) {
    if (IsSystemColor(color)) {
        switch (color) {
        case clBtnFace:
            return palette.color(QPalette::Window);
        case clWindowText:
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

Qt::CursorShape ToCursorShape(TCursor cursor) {
    return cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

} // namespace platform::qt
