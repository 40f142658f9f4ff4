// How many device pixels a painter's logical pixel covers.
#pragma once

#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <optional>

namespace tavlorin {

// Device pixels per logical pixel of `painter` when it only scales: the screen's pixel ratio times the scale
// of a stage that shows the view enlarged. Nothing under a turn or a perspective.
inline std::optional<qreal> plainDeviceScale(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() <= QTransform::TxScale && device.m11() > 0 && qFuzzyCompare(device.m11(), device.m22()))
        return device.m11();
    return std::nullopt;
}

// The same, or the device's own pixel ratio under a turn or a perspective.
inline qreal painterDeviceScale(const QPainter& painter)
{
    if (const auto scale = plainDeviceScale(painter))
        return *scale;
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace tavlorin
