// The reason given when no platform plugin could be found: see QtPlugins.h.

#include "QtPlugins.h"

#include "Program.h"

#include <QRegularExpression>

#include <algorithm>
#include <string_view>

namespace platform::qt {

namespace {

// The format with each "%s" in turn replaced by the next detail.
std::string Fill(std::string_view format, const QStringList& details) {
    std::string text;
    qsizetype next = 0;
    for (std::size_t at = 0; at < format.size();) {
        if (format.substr(at, 2) == "%s" && next < details.size()) {
            text += details[next++].toStdString();
            at += 2;
        } else {
            text += format[at++];
        }
    }
    return text;
}

} // namespace

std::optional<std::string> NoPluginReason(const QStringList& said, const ProgramFacts& facts) {
    // "Could not find the Qt platform plugin "x" in """; a plugin found that
    // failed to connect says "even though it was found" instead.
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression availableList(
        QStringLiteral("Available platform plugins are: ([^\n]*?)\\.?\\s*$"),
        QRegularExpression::MultilineOption);
    QStringList missing;
    QStringList available;
    for (const QString& text : said) {
        if (const QRegularExpressionMatch m = notFound.match(text); m.hasMatch()) {
            missing.append(m.captured(1));
        }
        if (const QRegularExpressionMatch m = availableList.match(text); m.hasMatch()) {
            available = m.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        }
    }
    if (missing.isEmpty()) {
        return std::nullopt;
    }
    available.sort();
    const QString has =
        available.isEmpty() ? QStringLiteral("—") : available.join(QStringLiteral(", "));
    // Of several asked for, the one the user would miss most: Wayland's.
    const auto wayland = std::find_if(missing.cbegin(), missing.cend(), [](const QString& name) {
        return name.startsWith(QLatin1String("wayland"));
    });
    if (wayland != missing.cend() && !available.contains(QStringLiteral("wayland"))) {
        return Fill(facts.NoWaylandPlugin, {*wayland, has});
    }
    return Fill(facts.NoPlatformPlugin, {missing.join(QStringLiteral("», «")), has});
}

} // namespace platform::qt
