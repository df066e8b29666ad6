/*
 * Joins the curve canvas to its view model and the view model's track: it draws the curve, keeps
 * draggable thumbs over it and passes pointer input on. Input goes to m_input, which changes the
 * track; the track's signals then come back here and lead to Redraw, which moves thumbs, handles
 * and time lines. Drawing runs in two steps, a snapshot taken before rendering and a paint from
 * that snapshot, with a mutex between them. Much of the code relies on m_track being attached
 * whenever a view model is set.
 */
#include "Kelvarin/CurveCoreBase.h"

#include "Kelvarin/CurveDraw.h"
#include "Kelvarin/CurveDrawStyle.h"
#include "Kelvarin/LineShape.h"
#include "Kelvarin/MyVectorEventArgs.h"
#include "Kelvarin/Pellmark2D/UI/Tools/SkElement.h"
#include "Kelvarin/PointThumb.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "KelvarinViewModel/CurveDrawStateBuilder.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QColor>
#include <QCursor>
#include <QHoverEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::SamplesPerSecond;
using Interpolation::HandleModes;
using ThumbPress = CurveCoreInput::ThumbPress;

// Qt reports wheel turns in eighths of a degree, 120 to a notch.
constexpr double AngleDeltaPerNotch = 120;

// Input and notifications end here, inside Qt's event loop, which no exception may reach.
template <typename F>
void Guarded(const char* what, F&& action) noexcept
{
    try {
        std::forward<F>(action)();
    } catch (...) {
        // Called within the handler so that the exception is still current. The function is
        // noexcept, so an exception thrown by the reporting itself would end the program.
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(what);
    }
}

// Auto has no case of its own: it shares the default branch with values outside the enum, so a
// text comes back for any input.
QString HandleModeName(HandleModes mode)
{
    switch (mode) {
    case HandleModes::Aligned:
        return Services::LocalizationService::Instance().Get(QStringLiteral("LangRes_Handle_Aligned"));
    case HandleModes::Free:
        return Services::LocalizationService::Instance().Get(QStringLiteral("LangRes_Handle_Free"));
    case HandleModes::Vector:
        return Services::LocalizationService::Instance().Get(QStringLiteral("LangRes_Handle_Vector"));
    default:
        return Services::LocalizationService::Instance().Get(QStringLiteral("LangRes_Handle_Auto"));
    }
}

// Keeps "no pointer event" apart from "no modifier held": the first gives an empty optional, the
// second an optional holding no flags.
std::optional<Qt::KeyboardModifiers> ModifiersOf(const MyVectorEventArgs& args)
{
    return args.HasPointerEvent() ? std::optional(args.Modifiers()) : std::nullopt;
}

} // namespace

CurveCoreBase::CurveCoreBase(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    m_pointDataViewFactory = [this](const std::shared_ptr<PointDataViewModel>& point) -> std::shared_ptr<QObject> {
        QQmlEngine* engine = qmlEngine(this);
        if (engine == nullptr) {
            throw Quennick::CommonModule::InvalidOperationException("The curve canvas has no QML engine.");
        }
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/PointDataView.qml")));
        // The view gets only a raw pointer to the point, so the point has to stay alive for as
        // long as the view does; the deleter below takes care of that.
        QObject* view = component.createWithInitialProperties({{"dataContext", QVariant::fromValue(point.get())}});
        if (view == nullptr) {
            throw Quennick::CommonModule::InvalidOperationException(component.errorString().toStdString());
        }
        // The copy lives as long as the body that shows it, which goes later than its owner lets
        // go: its bindings read the copy until then.
        return std::shared_ptr<QObject>(view, [point](QObject* shown) {
            // The slot does nothing when it runs. Its capture is what counts: the connection holds
            // a share in the point until Qt drops it along with the view, which deleteLater puts
            // off to the event loop.
            QObject::connect(shown, &QObject::destroyed, [point] {});
            shown->deleteLater();
        });
    };
}

CurveCoreBase::~CurveCoreBase()
{
    for (const auto& connection : m_viewModelConnections) {
        disconnect(connection);
    }
    // The track can outlive the canvas, so its connections are cut before the thumbs and members
    // that their slots use are gone.
    DetachTrack();
    // The thumbs call back into the canvas; they go before it does.
    for (const auto& [point, thumb] : std::exchange(m_thumbs, {})) {
        delete thumb;
    }
    delete m_inThumb;
    delete m_outThumb;
}

// The old view model is taken down completely before the new one is stored: thumbs first, while
// m_input still works with the old one, then the connections, then the track. Setting the same
// view model again does nothing, and null leaves an empty canvas that is only repainted.
void CurveCoreBase::SetViewModel(CurveCoreViewModel* value)
{
    if (value == m_viewModel) {
        return;
    }
    if (m_viewModel) {
        RemoveAllThumbs();
        ClearAllThumbs();
        for (const auto& connection : std::exchange(m_viewModelConnections, {})) {
            disconnect(connection);
        }
        DetachTrack();
    }
    m_viewModel = value;
    m_input.SetViewModel(value);
    if (value != nullptr) {
        // The order matters. The size is copied before the signals are connected, so nothing it
        // sets off can reach Redraw while m_track is still null. The track is attached before
        // LoadThumbs and Redraw because both read it.
        CopySize();
        ConnectViewModel();
        AttachTrack(value->DataTrack().get());
        LoadThumbs();
        Redraw();
    } else {
        InvalidateSurface();
    }
    emit curveCoreViewModelChanged();
}

void CurveCoreBase::ConnectViewModel()
{
    CurveCoreViewModel* vm = m_viewModel;
    // The connections are kept in a list so that SetViewModel and the destructor can cut exactly
    // these. A change of scale moves every thumb and so needs Redraw, whereas the loop range and
    // the overlay tracks affect only the painted surface.
    m_viewModelConnections = {
        connect(vm, &CurveCoreViewModel::scaleYChanged, this,
                [this] {
                    Redraw();
                    emit scaleYChanged();
                }),
        connect(vm, &CurveCoreViewModel::scaleXChanged, this,
                [this] {
                    Redraw();
                    emit scaleXChanged();
                }),
        // The canvas layer follows the scroll through its bound x; only the drawing is redone.
        connect(vm, &CurveCoreViewModel::hScrollValueChanged, this,
                [this] {
                    InvalidateSurface();
                    emit hScrollValueChanged();
                }),
        connect(vm, &CurveCoreViewModel::scaledDataLengthChanged, this, &CurveCoreBase::scaledDataLengthChanged),
        connect(vm, &CurveCoreViewModel::dataTrackChanged, this, &CurveCoreBase::OnDataTrackChanged),
        connect(vm, &CurveCoreViewModel::loopRangeChanged, this, &CurveCoreBase::InvalidateSurface),
        connect(vm, &CurveCoreViewModel::overlayTracksChanged, this, &CurveCoreBase::InvalidateSurface),
    };
}

void CurveCoreBase::OnDataTrackChanged()
{
    // A notification that names the track already attached must not rebuild anything; otherwise
    // the thumbs would be reloaded for no change.
    if (m_viewModel->DataTrack().get() == m_track) {
        return;
    }
    DetachTrack();
    RemoveAllThumbs();
    AttachTrack(m_viewModel->DataTrack().get());
    LoadThumbs();
    Redraw();
}

// Connects the track's signals to the smallest refresh that covers each: new or changed points
// reload thumbs, changed samples redraw, the edit area only updates the selection, and a moved
// time position only shifts the time lines. The track is held as a raw pointer, so DetachTrack has
// to come before another track is attached.
void CurveCoreBase::AttachTrack(DataTrack* track)
{
    m_track = track;
    // Wraps an action that takes no arguments so that it is skipped without a view model and
    // cannot throw into Qt. The two control point signals carry an argument and spell the same
    // steps out. Removal leaves out the view model check, so a thumb is dropped along with its
    // point in any case.
    const auto whenAttached = [this](auto action) {
        return [this, action] {
            if (m_viewModel) {
                Guarded("Updating the curve canvas failed.", action);
            }
        };
    };
    m_trackConnections = {
        connect(track, &DataTrack::OnUndone, this, whenAttached([this] { LoadThumbs(); })),
        connect(track, &DataTrack::OnRedone, this, whenAttached([this] { LoadThumbs(); })),
        connect(track, &DataTrack::PointsLoaded, this, whenAttached([this] {
                    // LoadThumbs places thumbs but does not repaint the curve or update the
                    // visible value range, so Redraw has to follow.
                    LoadThumbs();
                    Redraw();
                })),
        connect(track, &DataTrack::ControlPointsCleared, this, whenAttached([this] {
                    RemoveAllThumbs();
                    ClearAllThumbs();
                })),
        connect(track, &DataTrack::DataChanged, this, whenAttached([this] { Redraw(); })),
        connect(track, &DataTrack::ControlPointAdded, this,
                [this](Interpolation::BezierControlPoint* point) {
                    if (m_viewModel) {
                        Guarded("Updating the curve canvas failed.", [&] { OnControlPointAdded(point); });
                    }
                }),
        connect(track, &DataTrack::ControlPointRemoved, this,
                [this](Interpolation::BezierControlPoint* point) {
                    Guarded("Updating the curve canvas failed.", [&] { OnControlPointRemoved(point); });
                }),
        connect(track, &DataTrack::isReadonlyChanged, this, whenAttached([this] { LoadThumbs(); })),
        connect(track, &DataTrack::editModeChanged, this, whenAttached([this] { LoadThumbs(); })),
        connect(track, &DataTrack::editAreaStartChanged, this, whenAttached([this] { UpdateThumbSelection(); })),
        connect(track, &DataTrack::editAreaEndChanged, this, whenAttached([this] { UpdateThumbSelection(); })),
        connect(track, &DataTrack::editAreaStateChanged, this, whenAttached([this] { UpdateThumbSelection(); })),
        // The kinematic analysis replaces the ranges from its own thread.
        connect(track, &DataTrack::warningRangesChanged, this, &CurveCoreBase::InvalidateSurface,
                Qt::QueuedConnection),
        connect(track, &DataTrack::timePosInSecondChanged, this, whenAttached([this] { RedrawTimeLines(); })),
        connect(track, &DataTrack::startTimePosInSecondChanged, this, whenAttached([this] { RedrawTimeLines(); })),
    };
}

void CurveCoreBase::DetachTrack()
{
    // The list is emptied before the connections are cut, so a second call finds nothing to do.
    // Afterwards m_track is null. RedrawThumbs, RedrawTimeLines and UpdateThumbSelection check
    // only the view model, so a caller that keeps the view model must attach a track before it
    // reaches them.
    for (const auto& connection : std::exchange(m_trackConnections, {})) {
        disconnect(connection);
    }
    m_track = nullptr;
}

void CurveCoreBase::SetMarks(Mvvm::ObjectListModelBase* value)
{
    if (value == m_marks) {
        return;
    }
    m_input.SetMarks(value);
    for (const auto& connection : std::exchange(m_marksConnections, {})) {
        disconnect(connection);
    }
    m_marks = value;
    if (value != nullptr) {
        // These two signals have the same signature and can share a loop; the others differ in
        // their parameters and are connected one by one. Marks are only painted and have no thumbs
        // here, so a repaint is enough for each change.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
            m_marksConnections.push_back(connect(value, signal, this, &CurveCoreBase::InvalidateSurface));
        }
        m_marksConnections.push_back(
            connect(value, &QAbstractItemModel::rowsMoved, this, &CurveCoreBase::InvalidateSurface));
        m_marksConnections.push_back(
            connect(value, &QAbstractItemModel::dataChanged, this, &CurveCoreBase::InvalidateSurface));
        m_marksConnections.push_back(
            connect(value, &QAbstractItemModel::modelReset, this, &CurveCoreBase::InvalidateSurface));
    }
    InvalidateSurface();
    emit marksChanged();
}

void CurveCoreBase::SetIsSnapToMarks(bool value)
{
    if (value != m_isSnapToMarks) {
        m_isSnapToMarks = value;
        m_input.SetIsSnapToMarks(value);
        emit isSnapToMarksChanged();
    }
}

void CurveCoreBase::SetIsGridVisible(bool value)
{
    if (value != m_isGridVisible) {
        m_isGridVisible = value;
        InvalidateSurface();
        emit isGridVisibleChanged();
    }
}

// The surface is not owned here. A replaced surface is disconnected first, otherwise it would go
// on asking this canvas for snapshots and painting.
void CurveCoreBase::SetSurface(Pellmark2D::UI::Tools::SkElement* value)
{
    if (m_surface) {
        disconnect(m_surface.data(), nullptr, this, nullptr);
    }
    m_surface = value;
    if (value != nullptr) {
        value->setFillColor(QColor::fromRgba(CurveDrawStyle::Background));
        connect(value, &Pellmark2D::UI::Tools::SkElement::BeforeRender, this, &CurveCoreBase::TakeDrawState);
        // A direct connection runs Paint in the thread that emits the signal and before the emit
        // returns. The painter is passed as a bare pointer for that one call, so a queued call
        // would come too late to use it.
        connect(value, &Pellmark2D::UI::Tools::SkElement::OnRender, this, &CurveCoreBase::Paint,
                Qt::DirectConnection);
    }
    emit itemsChanged();
}

QColor CurveCoreBase::StartTimeLineColor()
{
    return QColor::fromRgba(CurveDrawStyle::StartTimeLine);
}

QColor CurveCoreBase::CurrentTimeLineColor()
{
    return QColor::fromRgba(CurveDrawStyle::CurrentTimeLine);
}

QColor CurveCoreBase::EditAreaColor()
{
    return QColor::fromRgba(CurveDrawStyle::EditArea);
}

Pellmark2D::UI::Tools::SkElement* CurveCoreBase::Surface() const
{
    return m_surface;
}

PointThumb* CurveCoreBase::HoverThumb() const
{
    return m_hoverThumb;
}

void CurveCoreBase::SetCanvasLayer(QQuickItem* value)
{
    m_canvasLayer = value;
    emit itemsChanged();
}

// One thumb serves all samples in direct editing: ShowThumb gives it the index under the pointer,
// so its drag slots read the index from the thumb each time instead of capturing it. The thumb
// comes from outside and is not deleted here, only disconnected when replaced.
void CurveCoreBase::SetHoverThumb(PointThumb* value)
{
    if (m_hoverThumb) {
        disconnect(m_hoverThumb, nullptr, this, nullptr);
    }
    m_hoverThumb = value;
    if (value != nullptr) {
        value->setSize({ThumbSize, ThumbSize});
        value->SetKind(PointThumb::Kinds::Point);
        connect(value, &MyThumb::dragStarted, this, [this](MyVectorEventArgs* args) {
            Guarded("Dragging a sample failed.", [&] { PointThumb_OnDragStarted(args); });
        });
        connect(value, &MyThumb::dragDelta, this, [this](MyVectorEventArgs* args) {
            Guarded("Dragging a sample failed.", [&] { PointThumb_OnDragDelta(args); });
        });
        connect(value, &MyThumb::dragCompleted, this, [this](MyVectorEventArgs*) {
            Guarded("Dragging a sample failed.", [&] { PointThumb_OnDragCompleted(); });
        });
    }
    emit itemsChanged();
}

void CurveCoreBase::InvalidateSurface()
{
    if (m_surface) {
        m_surface->Invalidate();
    }
}

double CurveCoreBase::CanvasHeight() const
{
    return m_canvasLayer ? m_canvasLayer->height() : height();
}

// Brings everything that depends on scale, size or data up to date. It is the full refresh;
// callers that changed only painted things use InvalidateSurface instead.
void CurveCoreBase::Redraw()
{
    if (!m_viewModel) {
        return;
    }
    InvalidateSurface();
    // Value 0 lies in the middle, so half the height divided by the pixels per unit is the largest
    // visible value. A height of 400 with a ScaleY of 2 gives 100, and the range runs from -100 to
    // 100.
    const double maxY = CanvasHeight() / 2 / m_viewModel->ScaleY();
    if (maxY != m_currentViewMaxY) {
        m_currentViewMaxY = maxY;
        emit currentViewMaxYChanged();
    }
    if (-maxY != m_currentViewMinY) {
        m_currentViewMinY = -maxY;
        emit currentViewMinYChanged();
    }
    RedrawThumbs();
    RedrawTimeLines();
}

// Places the control point thumbs, then the Bezier handles, then the hover thumb. The hover thumb
// is placed only in direct mode and only if it holds a sample index.
void CurveCoreBase::RedrawThumbs()
{
    if (!m_viewModel) {
        return;
    }
    for (const auto& [point, thumb] : m_thumbs) {
        MoveThumb(thumb);
    }
    RepositionBezierHandles();
    if (!m_hoverThumb || m_track->EditMode() != EditModes::Direct) {
        return;
    }
    const auto* sample = std::get_if<PointThumb::SampleIndex>(&m_hoverThumb->DataPoint());
    // The thumb may still hold an index from before the data became shorter; reading the points
    // with it would run past their end.
    if (sample == nullptr || sample->Value >= m_track->DataLength()) {
        return;
    }
    const auto& point = m_track->Points()[static_cast<std::size_t>(sample->Value)];
    const QPointF centre = DataToCanvas(point.X, point.Y);
    m_hoverThumb->setPosition(centre - QPointF(ThumbSize / 2, ThumbSize / 2));
}

void CurveCoreBase::RedrawTimeLines()
{
    if (!m_viewModel) {
        return;
    }
    // Samples per second times pixels per sample gives pixels per second. The results are stored
    // on the track, from which the time line rectangles take their positions.
    const double pixelsPerSecond = SamplesPerSecond * m_viewModel->ScaleX();
    m_track->SetRectangleCurrentTimePosX(m_track->TimePosInSecond() * pixelsPerSecond);
    m_track->SetRectangleStartTimePosX(m_track->StartTimePosInSecond() * pixelsPerSecond);
}

// Maps a sample index and a value to canvas pixels, with y growing downwards and value 0 at half
// height. With ScaleX 0.5, ScaleY 2 and a surface height of 400, index 100 and value 50 give x =
// 50 and y = 200 - 100 = 100. The scroll position is left out because the canvas layer itself
// moves.
QPointF CurveCoreBase::DataToCanvas(double index, double value) const
{
    if (!m_viewModel) {
        return {};
    }
    const double surfaceHeight = m_surface ? m_surface->height() : height();
    return {index * m_viewModel->ScaleX(), surfaceHeight / 2 - value * m_viewModel->ScaleY()};
}

void CurveCoreBase::CopySize()
{
    m_viewModel->SetWidth(width());
    m_viewModel->SetHeight(height());
}

void CurveCoreBase::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moving the item changes nothing inside it, so only a new size is copied to the view model
    // and redrawn.
    if (m_viewModel && newGeometry.size() != oldGeometry.size()) {
        Guarded("Resizing the curve canvas failed.", [this] {
            CopySize();
            Redraw();
        });
    }
}

// Touches only the hover thumb: it is hidden and loses its sample, so no later redraw or drag can
// use an outdated index. The control point thumbs are removed by ClearAllThumbs.
void CurveCoreBase::RemoveAllThumbs()
{
    if (m_hoverThumb) {
        m_hoverThumb->setVisible(false);
        m_hoverThumb->SetDataPoint({});
    }
}

void CurveCoreBase::LoadThumbs()
{
    RemoveAllThumbs();
    LoadThumbsForAllControlPoints();
}

// Marks the control point thumbs inside the selected edit area, both ends included: for an area
// from 100 to 200, a point at 200 is selected and one at 200.5 is not. The hover thumb is put away
// when its sample lies outside the area or no area is selected.
void CurveCoreBase::UpdateThumbSelection()
{
    if (!m_viewModel) {
        return;
    }
    const bool selected = m_track->IsEditAreaSelected();
    const int start = m_track->EditAreaStart();
    const int end = m_track->EditAreaEnd();
    for (const auto& [point, thumb] : m_thumbs) {
        const double x = point->X();
        thumb->SetIsSelected(selected && start <= x && x <= end);
    }
    if (!m_hoverThumb) {
        return;
    }
    const auto* sample = std::get_if<PointThumb::SampleIndex>(&m_hoverThumb->DataPoint());
    if (sample != nullptr && (!selected || sample->Value < start || sample->Value > end)) {
        RemoveAllThumbs();
    }
}

void CurveCoreBase::ShowThumb(QPointF position)
{
    // During a drag the hover thumb must keep its sample; giving it the index under the pointer
    // would pass the drag on to a neighbouring sample.
    if (!m_hoverThumb || !m_viewModel || m_track->IsDragging()) {
        return;
    }
    const std::optional<int> index = m_input.HoverIndex(position.x());
    if (!index) {
        m_hoverThumb->setVisible(false);
        return;
    }
    // The index is set first, since RedrawThumbs reads it to find the place, and the thumb is
    // shown last so that it does not appear at its former position.
    m_hoverThumb->SetDataPoint(PointThumb::SampleIndex{*index});
    RedrawThumbs();
    m_hoverThumb->setVisible(true);
}

void CurveCoreBase::SetToolTip(double x)
{
    const QString text = m_input.ToolTipAt(x);
    if (text != m_toolTipText) {
        m_toolTipText = text;
        emit toolTipTextChanged();
    }
}

void CurveCoreBase::ThumbHoverChanged(PointThumb* thumb)
{
    // The pointer may enter the next thumb before it is seen leaving the last.
    if (thumb->IsHovered()) {
        m_toolTipThumb = thumb;
    } else if (m_toolTipThumb == thumb) {
        m_toolTipThumb = nullptr;
    }
    UpdateThumbToolTip();
}

// Also called when the shown thumb moves, changes its mode or is removed, since its text can
// change while the pointer rests on it. The signal is sent only when the text really differs.
void CurveCoreBase::UpdateThumbToolTip()
{
    const QString text = m_toolTipThumb ? m_toolTipThumb->ShownToolTip() : QString();
    if (text != m_thumbToolTipText) {
        m_thumbToolTipText = text;
        emit thumbToolTipTextChanged();
    }
}

void CurveCoreBase::UpdateCursor()
{
    setCursor(m_input.IsPanning() ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

// Serves both moves with a button held and plain hovering, which Qt delivers as different events.
// The input handles the move first, so the thumb and the tooltip are worked out from the state it
// leaves behind.
void CurveCoreBase::PointerMoved(QPointF position)
{
    Guarded("Pointer input on the curve canvas failed.", [&] {
        m_input.Move(position);
        ShowThumb(position);
        SetToolTip(position.x());
    });
}

void CurveCoreBase::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes this item the one that gets the following moves and the release.
    // It stands outside Guarded so that it happens even if handling the press fails.
    event->accept();
    Guarded("Pointer input on the curve canvas failed.", [&] {
        m_input.Press(event->position(), event->buttons(), event->modifiers(), CanvasHeight());
        UpdateCursor();
    });
}

void CurveCoreBase::mouseMoveEvent(QMouseEvent* event)
{
    PointerMoved(event->position());
}

void CurveCoreBase::hoverMoveEvent(QHoverEvent* event)
{
    PointerMoved(event->position());
}

void CurveCoreBase::mouseReleaseEvent(QMouseEvent* event)
{
    Guarded("Pointer input on the curve canvas failed.", [&] {
        m_input.Release(event->buttons());
        UpdateCursor();
    });
}

void CurveCoreBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a thumb stays with the thumb, which accepts it.
    Guarded("Adding a point on the curve canvas failed.",
            [&] { m_input.DoubleTap(event->position(), CanvasHeight()); });
}

// The pointer can be taken away without a release arriving here, for example by another item. The
// input is told so that a pan or drag in progress ends, and the cursor is set to match.
void CurveCoreBase::mouseUngrabEvent()
{
    Guarded("Pointer input on the curve canvas failed.", [&] {
        m_input.CaptureLost();
        UpdateCursor();
    });
}

void CurveCoreBase::wheelEvent(QWheelEvent* event)
{
    Guarded("Scrolling the curve canvas failed.",
            [&] { m_input.Wheel(QPointF(event->angleDelta()) / AngleDeltaPerNotch, event->modifiers()); });
}

// Collects what painting needs into a constant snapshot, so Paint never has to read the view model
// or the track. If there is no view model or the build throws, the state stays null and replaces
// the previous snapshot, so no outdated curve is painted.
void CurveCoreBase::TakeDrawState()
{
    std::shared_ptr<const CurveDrawState> state;
    if (m_viewModel && m_surface) {
        Guarded("Drawing the curve canvas failed.", [&] {
            // The cast gives null for a list model of another item type and for no list at all;
            // the curve is then drawn without marks.
            const auto* marks = dynamic_cast<const Mvvm::ObjectListModel<Mark>*>(m_marks.data());
            state = std::make_shared<const CurveDrawState>(CurveDrawStateBuilder::Build(
                *m_viewModel, marks != nullptr ? &marks->Items() : nullptr, m_isGridVisible, m_surface->width(),
                m_surface->height()));
        });
    }
    // Only the exchange of the pointer is locked. The snapshot is built beforehand, so a paint in
    // another thread does not wait for it.
    const std::lock_guard lock(m_drawStateMutex);
    m_drawState = std::move(state);
}

void CurveCoreBase::Paint(QPainter* painter)
{
    // Takes its own share of the snapshot under the lock and draws after releasing it.
    // TakeDrawState can store a newer one meanwhile, and the one being drawn stays alive until
    // this call ends.
    std::shared_ptr<const CurveDrawState> state;
    {
        const std::lock_guard lock(m_drawStateMutex);
        state = m_drawState;
    }
    if (state) {
        Guarded("Drawing the curve canvas failed.", [&] { CurveDraw::Draw(*painter, *state); });
    }
}

// --- Point thumbs ------------------------------------------------------------------------

PointThumb* CurveCoreBase::ThumbOf(const Interpolation::BezierControlPoint* point) const
{
    const auto found = m_thumbs.find(point);
    return found != m_thumbs.end() ? found->second : nullptr;
}

void CurveCoreBase::LoadThumbsForAllControlPoints()
{
    // Control point thumbs exist only for an editable track in control point mode. In any other
    // state the existing ones are cleared, which is how a change of mode or of the read-only flag
    // removes them.
    if (!m_viewModel || !m_track || m_track->IsReadonly() || m_track->EditMode() != EditModes::ControlPoints) {
        ClearAllThumbs();
        return;
    }
    // A reload (after every undo) gives the existing thumbs their new points instead of
    // making thousands of items again.
    std::vector<PointThumb*> spare;
    spare.reserve(m_thumbs.size());
    for (const auto& [point, thumb] : m_thumbs) {
        spare.push_back(thumb);
    }
    // The map is emptied first so that ClearAllThumbs finds no thumbs and removes only the Bezier
    // handles. The other way round it would delete the thumbs just put aside in spare.
    m_thumbs.clear();
    ClearAllThumbs();
    for (const auto& point : m_track->ControlPoints()) {
        if (spare.empty()) {
            LoadThumbForControlPoint(point);
            continue;
        }
        PointThumb* thumb = spare.back();
        spare.pop_back();
        // The drag and double tap slots ask the thumb for its current point, so a reused thumb
        // needs no new connections. With 5 old thumbs and 3 points, three are reused and two
        // removed; with 8 points, five are reused and three made.
        thumb->SetDataPoint(point);
        m_thumbs.emplace(point.get(), thumb);
        MoveThumb(thumb);
    }
    for (PointThumb* thumb : spare) {
        RemoveThumb(thumb);
    }
    // Reused thumbs still carry the selection mark of their former points.
    UpdateThumbSelection();
}

// Makes the part common to control point thumbs and Bezier handles; the callers add the kind and
// the drag slots. The thumb sits on the canvas layer, so it scrolls along, or on the canvas itself
// when there is no layer.
PointThumb* CurveCoreBase::MakeThumb(const CurveCoreInput::ControlPointPtr& point)
{
    auto* thumb = new PointThumb(m_canvasLayer ? m_canvasLayer.data() : this);
    thumb->setSize({ThumbSize, ThumbSize});
    thumb->setCursor(Qt::SizeAllCursor);
    thumb->SetDataPoint(point);
    connect(thumb, &PointThumb::hoveredChanged, this, [this, thumb] { ThumbHoverChanged(thumb); });
    return thumb;
}

void CurveCoreBase::LoadThumbForControlPoint(const CurveCoreInput::ControlPointPtr& point)
{
    // The last condition keeps one thumb per point: a second one could not enter the map and would
    // stay on the canvas without anything here to move or remove it.
    if (!m_viewModel || m_track->IsReadonly() || m_track->EditMode() != EditModes::ControlPoints ||
        m_thumbs.contains(point.get())) {
        return;
    }
    PointThumb* thumb = MakeThumb(point);
    thumb->SetKind(PointThumb::Kinds::Point);
    connect(thumb, &MyThumb::dragStarted, this, [this, thumb](MyVectorEventArgs* args) {
        Guarded("Dragging a control point failed.", [&] { ControlPointThumb_OnDragStarted(thumb, args); });
    });
    connect(thumb, &MyThumb::dragDelta, this, [this, thumb](MyVectorEventArgs* args) {
        Guarded("Dragging a control point failed.", [&] { ControlPointThumb_OnDragDelta(thumb, args); });
    });
    connect(thumb, &MyThumb::dragCompleted, this, [this, thumb](MyVectorEventArgs*) {
        Guarded("Dragging a control point failed.", [&] { ControlPointThumb_OnDragCompleted(thumb); });
    });
    connect(thumb, &MyThumb::doubleTapped, this, [this, thumb] {
        Guarded("Opening the point dialog failed.", [&] { ControlPointThumb_DoubleTapped(thumb); });
    });
    m_thumbs.emplace(point.get(), thumb);
    MoveThumb(thumb);
}

// Takes a thumb off the canvas at once and deletes it later. It does not touch m_thumbs, so
// callers take the entry out themselves.
void CurveCoreBase::RemoveThumb(PointThumb* thumb)
{
    // From here on the thumb's signals no longer arrive, and hiding it cannot call back into the
    // canvas. Its hover end is therefore missed as well, which is why the tooltip is cleared by
    // hand below.
    disconnect(thumb, nullptr, this, nullptr);
    if (thumb == m_toolTipThumb) {
        m_toolTipThumb = nullptr;
        UpdateThumbToolTip();
    }
    thumb->SetDataPoint({});
    thumb->setVisible(false);
    thumb->setParentItem(nullptr);
    // It may be the thumb whose press is being handled.
    thumb->deleteLater();
}

void CurveCoreBase::ClearAllThumbs()
{
    // With the handle point cleared, SyncBezierHandles sees a difference from the point shown and
    // removes the handles. They hold a control point too and must not outlast the thumbs.
    m_input.ClearHandlePoint();
    SyncBezierHandles();
    for (const auto& [point, thumb] : std::exchange(m_thumbs, {})) {
        RemoveThumb(thumb);
    }
}

void CurveCoreBase::OnControlPointAdded(Interpolation::BezierControlPoint* point)
{
    const auto& points = m_track->ControlPoints();
    // The signal carries a bare pointer, while a thumb needs a shared one, so the owner is looked
    // up in the track's list. If it is not there, no thumb is made and only the selection and the
    // drawing are refreshed.
    const auto found =
        std::find_if(points.begin(), points.end(), [point](const auto& candidate) { return candidate.get() == point; });
    if (found != points.end()) {
        LoadThumbForControlPoint(*found);
    }
    UpdateThumbSelection();
    InvalidateSurface();
}

void CurveCoreBase::OnControlPointRemoved(Interpolation::BezierControlPoint* point)
{
    // The pointer serves here only as the key of the map. A point without a thumb, as in direct
    // mode, is passed over, but the handles and the drawing are still brought up to date.
    if (const auto found = m_thumbs.find(point); found != m_thumbs.end()) {
        PointThumb* thumb = found->second;
        m_thumbs.erase(found);
        RemoveThumb(thumb);
    }
    m_input.ClearHandlePoint(point);
    SyncBezierHandles();
    InvalidateSurface();
}

void CurveCoreBase::MoveThumb(PointThumb* thumb)
{
    const auto point = thumb->ControlPoint();
    if (!m_viewModel || !point) {
        return;
    }
    // An item's position is its top left corner, so half the thumb's size is taken off to centre
    // it on the point.
    thumb->setPosition(DataToCanvas(point->X(), point->Y()) - QPointF(ThumbSize / 2, ThumbSize / 2));
    if (thumb == m_toolTipThumb) {
        UpdateThumbToolTip();
    }
}

void CurveCoreBase::ControlPointThumb_OnDragStarted(PointThumb* thumb, MyVectorEventArgs* args)
{
    if (!m_viewModel) {
        return;
    }
    const ThumbPress press = m_input.ControlPointDragStarted(thumb->ControlPoint(), args->Buttons(), ModifiersOf(*args));
    // A press can start a drag, ask for the menu or do something else; anything but a drag cancels
    // the thumb's own dragging. The handles are synced in each case, because the press may have
    // changed which point shows them.
    if (press != ThumbPress::Dragging) {
        args->SetCancel(true);
    }
    SyncBezierHandles();
    if (press == ThumbPress::Menu) {
        // The press position is relative to the thumb, while the menu is placed in canvas
        // coordinates.
        OpenHandleModeMenu(thumb, thumb->mapToItem(this, args->Vector()));
    }
}

void CurveCoreBase::ControlPointThumb_OnDragDelta(PointThumb* thumb, MyVectorEventArgs* args)
{
    if (!m_viewModel) {
        return;
    }
    thumb->setCursor(Qt::BlankCursor);
    // The track's data change redraws the canvas, which places every thumb and the handles.
    m_input.ControlPointDragDelta(thumb->ControlPoint(), args->Vector());
}

void CurveCoreBase::ControlPointThumb_OnDragCompleted(PointThumb* thumb)
{
    if (!m_viewModel) {
        return;
    }
    thumb->setCursor(Qt::SizeAllCursor);
    if (m_input.ControlPointDragCompleted(thumb->ControlPoint())) {
        // The rounding changed the samples too, not only the thumbs.
        Redraw();
    }
}

void CurveCoreBase::ControlPointThumb_DoubleTapped(PointThumb* thumb)
{
    if (!m_viewModel) {
        return;
    }
    const auto point = thumb->ControlPoint();
    const auto bounds = m_input.PointDialogBoundsOf(point);
    if (!point || !bounds) {
        throw Quennick::CommonModule::NullReferenceException("PointThumb.DataPoint is null.");
    }
    auto& manager = MessageBox::Shared::MessageBoxManager::Default();
    // The dialog answers later, after this method and the Guarded around it have returned. The
    // continuation therefore holds the canvas weakly and checks it and the view model again, and
    // onFailed reports errors from the dialog as well as from the continuation.
    Util::ShowPointDataView(*thumb, bounds->MinX, bounds->MaxX, bounds->MinY, bounds->MaxY, manager,
                            m_pointDataViewFactory)
        .then(&manager,
              [canvas = QPointer(this)](bool changed) {
                  if (changed && canvas && canvas->m_viewModel) {
                      canvas->m_input.PointDialogConfirmed();
                      canvas->Redraw();
                  }
              })
        .onFailed(&manager, [] {
            Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("The point dialog failed.");
        });
}

void CurveCoreBase::PointThumb_OnDragStarted(MyVectorEventArgs* args)
{
    const auto* sample = std::get_if<PointThumb::SampleIndex>(&m_hoverThumb->DataPoint());
    if (!m_viewModel) {
        return;
    }
    if (sample == nullptr) {
        // Cancelled before the throw, so the drag does not carry on without a sample. The
        // exception ends in the Guarded of the connected slot, which reports it.
        args->SetCancel(true);
        throw Quennick::CommonModule::NullReferenceException("PointThumb.DataPoint is null.");
    }
    m_input.SampleDragStarted(sample->Value);
}

void CurveCoreBase::PointThumb_OnDragDelta(MyVectorEventArgs* args)
{
    const auto* sample = std::get_if<PointThumb::SampleIndex>(&m_hoverThumb->DataPoint());
    if (!m_viewModel) {
        return;
    }
    if (sample == nullptr) {
        throw Quennick::CommonModule::NullReferenceException("PointThumb.DataPoint is null.");
    }
    // Only the vertical part of the movement is passed on: a sample's index is fixed and a drag
    // changes just its value.
    m_input.SampleDragDelta(sample->Value, args->Vector().y());
}

void CurveCoreBase::PointThumb_OnDragCompleted()
{
    if (m_viewModel) {
        m_input.SampleDragCompleted();
    }
}

// --- Bezier handles ----------------------------------------------------------------------

void CurveCoreBase::SelectControlPointAt(int index)
{
    Guarded("Selecting a control point failed.", [&] {
        m_input.SelectControlPointAt(index);
        SyncBezierHandles();
    });
}

// Compares the input's handle point with the one the handles were built for and rebuilds only on a
// difference. Callers can run it after any input that might change the selection, and handles in
// the middle of a drag are left alone.
void CurveCoreBase::SyncBezierHandles()
{
    if (m_input.HandlePoint() != m_handlesShownFor) {
        RebuildBezierHandles();
    }
}

void CurveCoreBase::RebuildBezierHandles()
{
    ClearBezierHandles();
    m_handlesShownFor = m_input.HandlePoint();
    if (!m_handlesShownFor || !m_canvasLayer) {
        return;
    }
    const QColor lineColour = QColor::fromRgba(CurveDrawStyle::HandleLine);
    // The lines are made before the thumbs, so at equal z the thumbs lie on top of them.
    m_inLine = new LineShape(m_canvasLayer);
    m_inLine->SetColor(lineColour);
    m_outLine = new LineShape(m_canvasLayer);
    m_outLine->SetColor(lineColour);
    for (QPointer<PointThumb>* slot : {&m_inThumb, &m_outThumb}) {
        // Both handles carry the same control point, so the point does not tell them apart;
        // HandleThumb_OnDragDelta does so by comparing the thumb with m_outThumb.
        PointThumb* thumb = MakeThumb(m_handlesShownFor);
        thumb->SetKind(PointThumb::Kinds::Handle);
        connect(thumb, &MyThumb::dragStarted, this, [this, thumb](MyVectorEventArgs* args) {
            Guarded("Dragging a Bezier handle failed.", [&] { HandleThumb_OnDragStarted(thumb, args); });
        });
        connect(thumb, &MyThumb::dragDelta, this, [this, thumb](MyVectorEventArgs* args) {
            Guarded("Dragging a Bezier handle failed.", [&] { HandleThumb_OnDragDelta(thumb, args); });
        });
        connect(thumb, &MyThumb::dragCompleted, this, [this, thumb](MyVectorEventArgs*) {
            Guarded("Dragging a Bezier handle failed.", [&] { HandleThumb_OnDragCompleted(thumb); });
        });
        *slot = thumb;
    }
    RepositionBezierHandles();
}

void CurveCoreBase::ClearBezierHandles()
{
    // Reset first, so nothing called during the removal takes the handles for still shown. Each
    // pointer is checked because handles may never have been made or may have gone with their
    // parent.
    m_handlesShownFor.reset();
    for (PointThumb* thumb : {m_inThumb.data(), m_outThumb.data()}) {
        if (thumb != nullptr) {
            RemoveThumb(thumb);
        }
    }
    for (LineShape* line : {m_inLine.data(), m_outLine.data()}) {
        if (line != nullptr) {
            line->setParentItem(nullptr);
            line->deleteLater();
        }
    }
    m_inThumb = m_outThumb = nullptr;
    m_inLine = m_outLine = nullptr;
}

void CurveCoreBase::RepositionBezierHandles()
{
    const auto& point = m_handlesShownFor;
    if (!m_viewModel || !point || !m_inThumb || !m_outThumb || !m_inLine || !m_outLine) {
        return;
    }
    const auto offsets = m_input.GetDisplayHandleOffsets(point);
    // The offsets are data units relative to the point. For a point at (100, 50) with an incoming
    // offset of (-20, 10), the handle stands at (80, 60); with ScaleX 0.5, ScaleY 2 and a height
    // of 400 that is pixel (40, 80), next to the anchor at (50, 100). A handle with both offsets 0
    // would cover the point itself and is hidden.
    const QPointF anchor = DataToCanvas(point->X(), point->Y());
    PlaceHandle(m_inThumb, m_inLine, anchor, DataToCanvas(point->X() + offsets.InOffsetX, point->Y() + offsets.InOffsetY),
                offsets.InOffsetX != 0 || offsets.InOffsetY != 0);
    PlaceHandle(m_outThumb, m_outLine, anchor,
                DataToCanvas(point->X() + offsets.OutOffsetX, point->Y() + offsets.OutOffsetY),
                offsets.OutOffsetX != 0 || offsets.OutOffsetY != 0);
    UpdateHandleAppearance(m_inThumb);
    UpdateHandleAppearance(m_outThumb);
}

void CurveCoreBase::PlaceHandle(PointThumb* thumb, LineShape* line, QPointF anchor, QPointF position, bool visible)
{
    thumb->setVisible(visible);
    line->setVisible(visible);
    if (visible) {
        thumb->setPosition(position - QPointF(ThumbSize / 2, ThumbSize / 2));
        line->SetPoints(anchor, position);
    }
}

// Runs with each repositioning, so a mode changed through the menu shows after the next Redraw. If
// the pointer rests on this handle, the tooltip on display is refreshed too.
void CurveCoreBase::UpdateHandleAppearance(PointThumb* thumb)
{
    const HandleModes mode = m_handlesShownFor ? m_handlesShownFor->HandleMode() : HandleModes::Auto;
    thumb->SetHandleMode(mode);
    thumb->SetToolTip(HandleModeName(mode) + QLatin1Char('\n') +
                      Services::LocalizationService::Instance().Get(QStringLiteral("LangRes_Tip_BezierHandle")));
    if (thumb == m_toolTipThumb) {
        UpdateThumbToolTip();
    }
}

void CurveCoreBase::HandleThumb_OnDragStarted(PointThumb* thumb, MyVectorEventArgs* args)
{
    const ThumbPress press = m_input.HandleDragStarted(args->Buttons(), ModifiersOf(*args));
    if (press != ThumbPress::Dragging) {
        args->SetCancel(true);
    }
    if (press == ThumbPress::Menu) {
        OpenHandleModeMenu(thumb, thumb->mapToItem(this, args->Vector()));
    }
}

void CurveCoreBase::HandleThumb_OnDragDelta(PointThumb* thumb, MyVectorEventArgs* args)
{
    if (!m_viewModel) {
        return;
    }
    thumb->setCursor(Qt::BlankCursor);
    // The first argument is true for the outgoing handle and false for the incoming one. The
    // modifiers are read anew with each movement, so pressing or letting go of a key counts during
    // the drag.
    m_input.HandleDragDelta(thumb == m_outThumb, args->Vector(), args->Modifiers());
}

void CurveCoreBase::HandleThumb_OnDragCompleted(PointThumb* thumb)
{
    if (!m_viewModel) {
        return;
    }
    thumb->setCursor(Qt::SizeAllCursor);
    m_input.HandleDragCompleted();
}

void CurveCoreBase::ShowHandleModeMenu(PointThumb* thumb, bool showAtPointer)
{
    Guarded("Opening the handle menu failed.", [&] {
        if (thumb != nullptr) {
            // Without a pointer position the menu opens at the thumb's lower left corner, as
            // OpenHandleModeMenu works out from the empty optional.
            OpenHandleModeMenu(thumb, showAtPointer ? std::optional(mapFromGlobal(QCursor::pos())) : std::nullopt);
        }
    });
}

void CurveCoreBase::OpenHandleModeMenu(PointThumb* thumb, std::optional<QPointF> at)
{
    const auto point = thumb->ControlPoint();
    if (!point) {
        return;
    }
    // The menu's state is stored and announced before the request to open it is queued, so the
    // menu already finds the right mode when it appears. A thumb without a control point opens
    // nothing.
    m_handleMenu = m_input.ShowHandleModeMenu(point);
    emit handleMenuChanged();
    const QPointF position = at.value_or(thumb->mapToItem(this, QPointF(0, thumb->height())));
    // After the press: the menu takes the pointer, which the thumb still holds.
    QMetaObject::invokeMethod(this, [this, position] { emit handleModeMenuRequested(position); }, Qt::QueuedConnection);
}

int CurveCoreBase::HandleMenuMode() const
{
    // -1 stands for no checked entry.
    return m_handleMenu.Checked ? static_cast<int>(*m_handleMenu.Checked) : -1;
}

void CurveCoreBase::applyHandleMode(int mode)
{
    Guarded("Changing the handle mode failed.", [&] {
        // The mode comes in as a plain number, so it is checked before the cast. The test relies
        // on Auto being the lowest and Vector the highest value of the enum; a mode added outside
        // that span would be ignored here.
        if (mode < static_cast<int>(HandleModes::Auto) || mode > static_cast<int>(HandleModes::Vector)) {
            return;
        }
        if (m_input.ApplyHandleMode(static_cast<HandleModes>(mode))) {
            // Redraw reaches the handles through RedrawThumbs, which updates their position, look
            // and tooltip for the new mode.
            Redraw();
        }
    });
}

void CurveCoreBase::deleteMenuPoint()
{
    Guarded("Deleting a control point failed.", [&] {
        m_input.DeleteMenuPoint();
        // The deleted point may be the one showing its handles, so they are compared with the
        // input's handle point once more.
        SyncBezierHandles();
    });
}

} // namespace Kelvarin
