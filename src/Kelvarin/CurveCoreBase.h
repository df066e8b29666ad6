#pragma once
// The logic of the curve canvas control (CurveCore.qml builds its items): it follows its view
// model and the shown track, keeps the drawing surface, the time lines and the hover thumb in
// step with them, copies each frame's drawing state on the UI thread and paints it, and passes
// pointer input to CurveCoreInput. Its signals tell the views that stack several canvases
// about zoom and scroll changes; the zoom ones come after the canvas has redrawn itself.
// In ControlPoints mode it keeps one thumb per control point (made here, not in markup: a
// simplified track has thousands), the handles of the handle point and the handle menu's
// state, and forwards the thumbs' gestures to CurveCoreInput; a double tap on a thumb opens
// the point dialog. Without a view model it draws nothing and only the pan cursor reacts to
// input. UI thread only, except painting (see SkElement).

#include "Kelvarin/LineShape.h"
#include "Kelvarin/PointThumb.h"
#include "Kelvarin/Util.h"
#include "KelvarinViewModel/CurveCoreInput.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/CurveDrawState.h"
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

Q_MOC_INCLUDE("Kelvarin/Pellmark2D/UI/Tools/SkElement.h")

namespace Pellmark2D::UI::Tools {
class SkElement;
}

namespace Kelvarin {

class MyVectorEventArgs;

class CurveCoreBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    // Thumbs are 10 × 10 and centred on their point.
    static constexpr double ThumbSize = 10;

    explicit CurveCoreBase(QQuickItem* parent = nullptr);
    ~CurveCoreBase() override;

    Q_PROPERTY(Kelvarin::CurveCoreViewModel* curveCoreViewModel READ ViewModel WRITE SetViewModel NOTIFY
                   curveCoreViewModelChanged)
    CurveCoreViewModel* ViewModel() const { return m_viewModel; }
    void SetViewModel(CurveCoreViewModel* value);

    // The project's marks, drawn as vertical lines; null for none.
    Q_PROPERTY(Kelvarin::Mvvm::ObjectListModelBase* marks READ Marks WRITE SetMarks NOTIFY marksChanged)
    Mvvm::ObjectListModelBase* Marks() const { return m_marks; }
    void SetMarks(Mvvm::ObjectListModelBase* value);
    Q_PROPERTY(bool isSnapToMarks READ IsSnapToMarks WRITE SetIsSnapToMarks NOTIFY isSnapToMarksChanged)
    bool IsSnapToMarks() const { return m_isSnapToMarks; }
    void SetIsSnapToMarks(bool value);
    Q_PROPERTY(bool isGridVisible READ IsGridVisible WRITE SetIsGridVisible NOTIFY isGridVisibleChanged)
    bool IsGridVisible() const { return m_isGridVisible; }
    void SetIsGridVisible(bool value);
    // The values at the top and bottom edges, set by Redraw.
    Q_PROPERTY(double currentViewMaxY READ CurrentViewMaxY NOTIFY currentViewMaxYChanged)
    double CurrentViewMaxY() const { return m_currentViewMaxY; }
    Q_PROPERTY(double currentViewMinY READ CurrentViewMinY NOTIFY currentViewMinYChanged)
    double CurrentViewMinY() const { return m_currentViewMinY; }
    // The message of the warning range under the pointer, empty elsewhere.
    Q_PROPERTY(QString toolTipText READ ToolTipText NOTIFY toolTipTextChanged)
    QString ToolTipText() const { return m_toolTipText; }
    // The tooltip of the thumb under the pointer, empty while none is.
    Q_PROPERTY(QString thumbToolTipText READ ThumbToolTipText NOTIFY thumbToolTipTextChanged)
    QString ThumbToolTipText() const { return m_thumbToolTipText; }

    // Colours of the items over the drawing, from the canvas's style table.
    Q_PROPERTY(QColor startTimeLineColor READ StartTimeLineColor CONSTANT)
    static QColor StartTimeLineColor();
    Q_PROPERTY(QColor currentTimeLineColor READ CurrentTimeLineColor CONSTANT)
    static QColor CurrentTimeLineColor();
    Q_PROPERTY(QColor editAreaColor READ EditAreaColor CONSTANT)
    static QColor EditAreaColor();

    // The items the markup makes; set once by it.
    Q_PROPERTY(Pellmark2D::UI::Tools::SkElement* surface READ Surface WRITE SetSurface NOTIFY itemsChanged)
    Pellmark2D::UI::Tools::SkElement* Surface() const;
    void SetSurface(Pellmark2D::UI::Tools::SkElement* value);
    Q_PROPERTY(QQuickItem* canvasLayer READ CanvasLayer WRITE SetCanvasLayer NOTIFY itemsChanged)
    QQuickItem* CanvasLayer() const { return m_canvasLayer; }
    void SetCanvasLayer(QQuickItem* value);
    Q_PROPERTY(Kelvarin::PointThumb* hoverThumb READ HoverThumb WRITE SetHoverThumb NOTIFY itemsChanged)
    PointThumb* HoverThumb() const;
    void SetHoverThumb(PointThumb* value);

    // Repaints the surface, recomputes the visible value range and moves the thumbs and the
    // time lines to the current zoom.
    Q_INVOKABLE void Redraw();
    void RedrawThumbs();
    void RedrawTimeLines();
    // A point of the track on the canvas layer; the origin without a view model.
    QPointF DataToCanvas(double index, double value) const;

    // --- Point thumbs and handles ----------------------------------------------------------
    void LoadThumbsForAllControlPoints();
    Q_INVOKABLE void loadThumbsForAllControlPoints() { LoadThumbsForAllControlPoints(); }
    // The thumb of a control point, or null.
    PointThumb* ThumbOf(const Interpolation::BezierControlPoint* point) const;
    std::size_t ThumbCount() const { return m_thumbs.size(); }
    const CurveCoreInput& Input() const { return m_input; }
    PointThumb* InHandleThumb() const { return m_inThumb; }
    PointThumb* OutHandleThumb() const { return m_outThumb; }
    LineShape* InHandleLine() const { return m_inLine; }
    LineShape* OutHandleLine() const { return m_outLine; }
    // Ignored for an index outside the control points.
    void SelectControlPointAt(int index);
    Q_INVOKABLE void selectControlPointAt(int index) { SelectControlPointAt(index); }
    // Opens the handle menu for the thumb's point after the current event: at the pointer, or
    // under the thumb. Nothing for a thumb without a point.
    void ShowHandleModeMenu(PointThumb* thumb, bool showAtPointer);
    Q_INVOKABLE void showHandleModeMenu(Kelvarin::PointThumb* thumb, bool showAtPointer)
    {
        ShowHandleModeMenu(thumb, showAtPointer);
    }
    // The menu's actions; `mode` is a HandleModes value.
    Q_INVOKABLE void applyHandleMode(int mode);
    Q_INVOKABLE void deleteMenuPoint();
    // The state of the menu as it last opened.
    Q_PROPERTY(bool handleMenuModesEnabled READ HandleMenuModesEnabled NOTIFY handleMenuChanged)
    bool HandleMenuModesEnabled() const { return m_handleMenu.ModesEnabled; }
    // The mode to check, or −1 to leave the check marks as they are.
    Q_PROPERTY(int handleMenuMode READ HandleMenuMode NOTIFY handleMenuChanged)
    int HandleMenuMode() const;
    Q_PROPERTY(bool handleMenuDeleteEnabled READ HandleMenuDeleteEnabled NOTIFY handleMenuChanged)
    bool HandleMenuDeleteEnabled() const { return m_handleMenu.DeleteEnabled; }
    // Makes the point dialog's body; the default one builds PointDataView in this item's engine.
    void SetPointDataViewFactory(Util::PointDataViewFactory factory) { m_pointDataViewFactory = std::move(factory); }

signals:
    void curveCoreViewModelChanged();
    void marksChanged();
    void isSnapToMarksChanged();
    void isGridVisibleChanged();
    void currentViewMaxYChanged();
    void currentViewMinYChanged();
    void toolTipTextChanged();
    void thumbToolTipTextChanged();
    void itemsChanged();
    void hScrollValueChanged();
    void scaleXChanged();
    void scaleYChanged();
    void scaledDataLengthChanged();
    void handleMenuChanged();
    // Queued after the press that asks for the menu; `position` is in this item's coordinates.
    void handleModeMenuRequested(QPointF position);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void AttachTrack(DataTrack* track);
    void DetachTrack();
    void ConnectViewModel();
    void OnDataTrackChanged();
    void CopySize();
    void InvalidateSurface();
    void PointerMoved(QPointF position);
    void ShowThumb(QPointF position);
    void ThumbHoverChanged(PointThumb* thumb);
    void UpdateThumbToolTip();
    void SetToolTip(double x);
    void UpdateCursor();
    double CanvasHeight() const;
    // Hides the hover thumb and forgets its sample.
    void RemoveAllThumbs();
    void LoadThumbs();
    // Hides the hover thumb when its sample left the selection; marks the selected points.
    void UpdateThumbSelection();
    PointThumb* MakeThumb(const CurveCoreInput::ControlPointPtr& point);
    void LoadThumbForControlPoint(const CurveCoreInput::ControlPointPtr& point);
    // Takes the thumb off the layer and deletes it once its events have returned.
    void RemoveThumb(PointThumb* thumb);
    void ClearAllThumbs();
    void OnControlPointAdded(Interpolation::BezierControlPoint* point);
    void OnControlPointRemoved(Interpolation::BezierControlPoint* point);
    void MoveThumb(PointThumb* thumb);
    void ControlPointThumb_OnDragStarted(PointThumb* thumb, MyVectorEventArgs* args);
    void ControlPointThumb_OnDragDelta(PointThumb* thumb, MyVectorEventArgs* args);
    void ControlPointThumb_OnDragCompleted(PointThumb* thumb);
    void ControlPointThumb_DoubleTapped(PointThumb* thumb);
    void PointThumb_OnDragStarted(MyVectorEventArgs* args);
    void PointThumb_OnDragDelta(MyVectorEventArgs* args);
    void PointThumb_OnDragCompleted();
    // Rebuilds the handles when the rule class's handle point is not the one shown.
    void SyncBezierHandles();
    void RebuildBezierHandles();
    void ClearBezierHandles();
    void RepositionBezierHandles();
    void PlaceHandle(PointThumb* thumb, LineShape* line, QPointF anchor, QPointF position, bool visible);
    void UpdateHandleAppearance(PointThumb* thumb);
    void HandleThumb_OnDragStarted(PointThumb* thumb, MyVectorEventArgs* args);
    void HandleThumb_OnDragDelta(PointThumb* thumb, MyVectorEventArgs* args);
    void HandleThumb_OnDragCompleted(PointThumb* thumb);
    void OpenHandleModeMenu(PointThumb* thumb, std::optional<QPointF> at);
    void TakeDrawState();
    void Paint(QPainter* painter);

    QPointer<CurveCoreViewModel> m_viewModel;
    QPointer<DataTrack> m_track;
    std::vector<QMetaObject::Connection> m_viewModelConnections;
    std::vector<QMetaObject::Connection> m_trackConnections;
    QPointer<Mvvm::ObjectListModelBase> m_marks;
    std::vector<QMetaObject::Connection> m_marksConnections;
    bool m_isSnapToMarks = false;
    bool m_isGridVisible = false;
    double m_currentViewMaxY = 0;
    double m_currentViewMinY = 0;
    QString m_toolTipText;
    QString m_thumbToolTipText;
    // The thumb whose tooltip shows.
    QPointer<PointThumb> m_toolTipThumb;
    CurveCoreInput m_input;

    QPointer<Pellmark2D::UI::Tools::SkElement> m_surface;
    QPointer<QQuickItem> m_canvasLayer;
    QPointer<PointThumb> m_hoverThumb;

    // Control point → its thumb, by identity; the thumbs are children of the canvas layer.
    std::unordered_map<const Interpolation::BezierControlPoint*, PointThumb*> m_thumbs;
    CurveCoreInput::ControlPointPtr m_handlesShownFor;
    QPointer<PointThumb> m_inThumb;
    QPointer<PointThumb> m_outThumb;
    QPointer<LineShape> m_inLine;
    QPointer<LineShape> m_outLine;
    CurveCoreInput::HandleMenuState m_handleMenu;
    Util::PointDataViewFactory m_pointDataViewFactory;

    // Taken on the UI thread before each picture, read by the painting thread.
    std::mutex m_drawStateMutex;
    std::shared_ptr<const CurveDrawState> m_drawState;
};

} // namespace Kelvarin
