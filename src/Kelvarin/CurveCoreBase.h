#pragma once
// The logic of the curve canvas control (CurveCore.qml builds its items): it follows its view
// model and the shown track, keeps the drawing surface, the time lines and the hover thumb in
// step with them, copies each frame's drawing state on the UI thread and paints it, and passes
// pointer input to CurveCoreInput. Its signals tell the views that stack several canvases
// about zoom and scroll changes; the zoom ones come after the canvas has redrawn itself.
// Without a view model it draws nothing and only the pan cursor reacts to input.
// UI thread only, except painting (see SkElement).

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
#include <vector>

Q_MOC_INCLUDE("Kelvarin/PointThumb.h")
Q_MOC_INCLUDE("Kelvarin/Pellmark2D/UI/Tools/SkElement.h")

namespace Pellmark2D::UI::Tools {
class SkElement;
}

namespace Kelvarin {

class PointThumb;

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

signals:
    void curveCoreViewModelChanged();
    void marksChanged();
    void isSnapToMarksChanged();
    void isGridVisibleChanged();
    void currentViewMaxYChanged();
    void currentViewMinYChanged();
    void toolTipTextChanged();
    void itemsChanged();
    void hScrollValueChanged();
    void scaleXChanged();
    void scaleYChanged();
    void scaledDataLengthChanged();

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
    void SetToolTip(double x);
    void UpdateCursor();
    double CanvasHeight() const;
    // Hides the hover thumb and forgets its sample.
    void RemoveAllThumbs();
    void LoadThumbs();
    // Hides the hover thumb when its sample left the selection.
    void UpdateThumbSelection();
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
    CurveCoreInput m_input;

    QPointer<Pellmark2D::UI::Tools::SkElement> m_surface;
    QPointer<QQuickItem> m_canvasLayer;
    QPointer<PointThumb> m_hoverThumb;

    // Taken on the UI thread before each picture, read by the painting thread.
    std::mutex m_drawStateMutex;
    std::shared_ptr<const CurveDrawState> m_drawState;
};

} // namespace Kelvarin
