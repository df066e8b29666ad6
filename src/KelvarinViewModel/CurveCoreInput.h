#pragma once
// The pointer rules of one curve canvas that need no pixels: panning with the middle button,
// wheel scrolling and zooming, the edit-area selection and seek of a press, adding a control
// point by Ctrl+click or double tap, the sample offered by the hover thumb and the tooltip over
// kinematic warnings. The view forwards its pointer events here with positions relative to the
// canvas and keeps only its items (cursor, thumb, tooltip) in step with the results.
// Without a view model only the pan flag changes. UI thread only.

#include <QPointF>
#include <QString>
#include <Qt>

#include <optional>

namespace Kelvarin {

class CurveCoreViewModel;

class CurveCoreInput {
public:
    // Wheel deltas are in notches; ScaleXAdd applies its own step to this.
    static constexpr double ScaleXPerWheelNotch = 0.05;
    static constexpr double ScaleYPerWheelNotch = 0.2;
    static constexpr double MinScaleY = 0.1;

    void SetViewModel(CurveCoreViewModel* viewModel) { m_viewModel = viewModel; }
    bool IsPanning() const { return m_isPanning; }

    // A middle press starts panning and does nothing else; any other press first tries a
    // Ctrl+click point, then selects and seeks. `canvasHeight` is the height of the canvas
    // layer, whose middle is the value 0.
    void Press(QPointF position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double canvasHeight);
    void Move(QPointF position);
    // `buttons` are the buttons still held after the release.
    void Release(Qt::MouseButtons buttons);
    void CaptureLost();
    void Wheel(QPointF notches, Qt::KeyboardModifiers modifiers);
    // True when a control point was added.
    bool DoubleTap(QPointF position, double canvasHeight);

    // The sample the hover thumb stands on for pointer x, or none when the thumb is hidden.
    std::optional<int> HoverIndex(double x) const;
    // The message of the first warning range under pointer x; empty when there is none.
    QString ToolTipAt(double x) const;

    bool TryAddNewControlPoint(QPointF position, Qt::KeyboardModifiers modifiers, double canvasHeight);
    bool TryAddNewControlPoint(QPointF position, double canvasHeight);
    void TryEditingAreaSelectStart(bool leftPressed, double x);
    void EditingAreaSelecting(double x);
    void EditingAreaSelected();
    void Panning(QPointF position);
    void PanEnd(Qt::MouseButtons buttons);

private:
    int IndexAt(double x) const;
    double FractionalIndexAt(double x) const;

    CurveCoreViewModel* m_viewModel = nullptr;
    bool m_isPanning = false;
    double m_panLastX = 0;
};

} // namespace Kelvarin
