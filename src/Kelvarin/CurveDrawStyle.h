#pragma once
// The colours of the curve canvas's drawing, in one table. Every stroke is a hairline (pen
// width 0: one device pixel whatever the zoom).

#include "KelvarinViewModel/MarkColors.h"

#include <QRgb>

#include <array>

namespace Kelvarin {

struct CurveDrawStyle {
    static constexpr QRgb Background = 0xFF1E1E1E;
    static constexpr QRgb CentreLine = 0xFF696969;
    static constexpr QRgb LimitLine = 0x88CD5C5C;
    static constexpr QRgb Grid = 0xFF494949;
    static constexpr QRgb Curve = 0xFF00C7FF;
    static constexpr QRgb Reference = 0xFF708090;
    // By position in the overlay list, modulo its size.
    static constexpr std::array<QRgb, 6> Overlays{0x80FF9800, 0x8066BB6A, 0x80BA68C8,
                                                  0x80FFEB3B, 0x80EF5350, 0x8026C6DA};
    // By MarkColors value; a value outside the enumeration takes the first.
    static constexpr std::array<QRgb, 7> Marks{0xFF0064FA, 0xFF0095EE, 0xFF6B7075, 0xFF0064FA,
                                               0xFF3BB346, 0xFFFC8800, 0xFFF93920};
    static constexpr QRgb LoopArea = 0x1A00FF88;
    static constexpr QRgb LoopBand = 0xCC00E676;
    static constexpr double LoopBandHeight = 4;
    static constexpr QRgb WarningRange = 0x66993300;
    static constexpr double GridStep = 10; // samples
    // The items over the drawing.
    static constexpr QRgb StartTimeLine = 0xFF2E8B57;
    static constexpr QRgb CurrentTimeLine = 0xFF7CFC00;
    static constexpr QRgb EditArea = 0x5500C7FF;
    static constexpr QRgb HandleLine = 0x99FFC107;

    static constexpr QRgb MarkColor(MarkColors color)
    {
        const auto index = static_cast<std::size_t>(color);
        return index < Marks.size() ? Marks[index] : Marks[0];
    }
};

} // namespace Kelvarin
