#pragma once
// What an edit of a mark can change: its title, colour and position, as one value.

#include "KelvarinViewModel/MarkColors.h"

#include <QString>

namespace Kelvarin {
class Mark;
}

namespace Kelvarin::Undo {

struct MarkState {
    QString Title;
    MarkColors Color = MarkColors::Primary;
    double X = 0;

    static MarkState Of(const Mark& mark);

    // "MarkState { Title = Intro, Color = Primary, X = 150 }"
    QString ToString() const;

    // Titles compare ordinally; two NaN positions count as equal.
    friend bool operator==(const MarkState& a, const MarkState& b);
};

} // namespace Kelvarin::Undo
