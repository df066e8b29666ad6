#pragma once
// The pointer rules of one curve canvas that need no pixels: panning with the middle button,
// wheel scrolling and zooming, the edit-area selection and seek of a press, adding a control
// point by Ctrl+click or double tap, the sample offered by the hover thumb and the tooltip over
// kinematic warnings; and the thumb gestures: dragging control points (alone or as the
// selected group, within their neighbours, snapping to marks), the Direct-mode sample drag with
// its falloff, the Bezier handles of the one handle point and the handle menu, with the undo
// snapshot each gesture records. The view forwards its pointer and thumb events here with
// positions relative to the canvas and keeps only its items (cursor, thumbs, handles, menu,
// tooltip) in step with the results.
// Without a view model only the pan flag changes. UI thread only.

#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "KelvarinViewModel/Interpolation/BezierSpline.h"
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <Qt>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kelvarin {

class CurveCoreViewModel;
class DataTrack;

class CurveCoreInput {
public:
    using ControlPointPtr = std::shared_ptr<Interpolation::BezierControlPoint>;
    using HandleModes = Interpolation::HandleModes;

    // What the view does with a thumb's press.
    enum class ThumbPress {
        Dragging, // the drag goes on
        Refused,  // the drag ends at once
        Menu,     // the drag ends; the handle menu opens at the pointer
        Removed,  // the drag ends; the point was offered to the track for removal
    };

    // The handle menu as it opens; `Checked` is none when the check marks stay as they were.
    struct HandleMenuState {
        bool ModesEnabled = false;
        std::optional<HandleModes> Checked;
        bool DeleteEnabled = false;
    };

    // Radius of snapping to a mark, in pixels.
    static constexpr double SnapRadius = 10;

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

    // --- Control points ------------------------------------------------------------------
    void SetMarks(Mvvm::ObjectListModelBase* marks) { m_marks = marks; }
    void SetIsSnapToMarks(bool value) { m_isSnapToMarks = value; }

    // Between the neighbours, one sample away from each; the first point is held at 0 and
    // the last at its X. None for a point that is not in the track.
    std::optional<std::pair<double, double>> CalculateMovableRange(const ControlPointPtr& point) const;
    // The nearest mark within SnapRadius that lies inside the current movable range; x when
    // snapping is off or none qualifies. At equal distance the later mark wins.
    double SnapToMark(double x) const;
    // 3t² − 2t³: 0 at the edit-area ends, 1 at the dragged sample.
    static double CalcWeight(double t);

    // `modifiers` is none when the press came without pointer data. Throws
    // NullReferenceException for no point.
    ThumbPress ControlPointDragStarted(const ControlPointPtr& point, Qt::MouseButtons buttons,
                                       std::optional<Qt::KeyboardModifiers> modifiers);
    void ControlPointDragDelta(const ControlPointPtr& point, QPointF delta);
    // True when the I/O rounding moved points, so that every thumb needs placing again.
    bool ControlPointDragCompleted(const ControlPointPtr& point);
    bool IsGroupDrag() const { return m_dragGroup.has_value(); }

    // The Direct-mode drag of the hover thumb's sample. Throws NullReferenceException for a
    // sample that is not in the track.
    void SampleDragStarted(int index);
    void SampleDragDelta(int index, double dy);
    void SampleDragCompleted();
    // (sample index, weight) in the order they were made.
    const std::vector<std::pair<int, double>>& FalloffWeights() const { return m_falloffWeights; }

    // The bounds of the point dialog: the movable range and the track's value range.
    struct PointDialogBounds {
        double MinX, MaxX, MinY, MaxY;
    };
    std::optional<PointDialogBounds> PointDialogBoundsOf(const ControlPointPtr& point) const;
    // After the dialog wrote the point: resample and record.
    void PointDialogConfirmed();

    // --- Bezier handles ------------------------------------------------------------------
    bool CanShowBezierHandles() const;
    const ControlPointPtr& HandlePoint() const { return m_handlePoint; }
    // True when the handle point changed, so the handles must be rebuilt.
    bool SelectControlPoint(const ControlPointPtr& point);
    bool SelectControlPointAt(int index);
    // Forgets the handle point when it is `point`, or whatever it is for none.
    bool ClearHandlePoint(const Interpolation::BezierControlPoint* point = nullptr);
    // The handle offsets the spline uses at the point.
    Interpolation::BezierSpline::Handles GetDisplayHandleOffsets(const ControlPointPtr& point) const;

    ThumbPress HandleDragStarted(Qt::MouseButtons buttons, std::optional<Qt::KeyboardModifiers> modifiers);
    void HandleDragDelta(bool outHandle, QPointF delta, Qt::KeyboardModifiers modifiers);
    void HandleDragCompleted();

    HandleMenuState ShowHandleModeMenu(const ControlPointPtr& point);
    const ControlPointPtr& MenuPoint() const { return m_menuPoint; }
    // True when the mode changed.
    bool ApplyHandleMode(HandleModes mode);
    void DeleteMenuPoint();

private:
    int IndexAt(double x) const;
    double FractionalIndexAt(double x) const;

    DataTrack* Track() const;
    void MovePointX(Interpolation::BezierControlPoint& point, double dx);
    // Y − dy / ScaleY within the track's limits.
    double MovedY(double y, double dy) const;

    CurveCoreViewModel* m_viewModel = nullptr;
    bool m_isPanning = false;
    double m_panLastX = 0;

    QPointer<Mvvm::ObjectListModelBase> m_marks;
    bool m_isSnapToMarks = false;
    std::optional<std::vector<ControlPointPtr>> m_dragGroup;
    double m_groupShift = 0;
    int m_groupAreaStart = 0;
    int m_groupAreaEnd = 0;
    std::optional<double> m_movableMinimum;
    std::optional<double> m_movableMaximum;
    std::vector<std::pair<int, double>> m_falloffWeights;

    ControlPointPtr m_handlePoint;
    ControlPointPtr m_menuPoint;
    bool m_handleAltLatch = false;
};

} // namespace Kelvarin
