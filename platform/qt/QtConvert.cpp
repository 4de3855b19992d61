#include "QtConvert.h"

#include <QCommonStyle>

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
    // Fonts without narrower faces of their own are condensed by Qt.
    if (font.Stretch != 100) {
        f.setStretch(font.Stretch);
        f.setHintingPreference(QFont::PreferVerticalHinting);
    }
    return f;
}

// The window sets fixed colours of its own (the links' blue and black) on
// a background of the desktop's system colour; under a dark desktop theme
// the black went onto a dark grey. The design's colours are Windows' classic
// ones, Qt's standard palette, which the Windows style's bevels are drawn
// for; every role is set, so that no role of a desktop palette, set before
// the window or after, shows through.
const QPalette& DesignPalette() {
    static const QPalette palette = [] {
        QPalette p = QCommonStyle().standardPalette();
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = static_cast<QPalette::ColorGroup>(group);
                const auto r = static_cast<QPalette::ColorRole>(role);
                p.setBrush(g, r, p.brush(g, r));
            }
        }
        return p;
    }();
    return palette;
}

QColor ToQColor(TColor color) {
    if (IsSystemColor(color)) {
        switch (color) {
        case clBtnFace:
            return DesignPalette().color(QPalette::Window);
        case clWindowText:
        default:
            return DesignPalette().color(QPalette::WindowText);
        }
    }
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

Qt::CursorShape ToCursorShape(TCursor cursor) {
    return cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

} // namespace platform::qt
