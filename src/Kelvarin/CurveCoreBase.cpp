#include "Kelvarin/CurveCoreBase.h"

#include "Kelvarin/CurveDraw.h"
#include "Kelvarin/CurveDrawStyle.h"
#include "Kelvarin/Pellmark2D/UI/Tools/SkElement.h"
#include "Kelvarin/PointThumb.h"
#include "KelvarinViewModel/CurveDrawStateBuilder.h"
#include "KelvarinViewModel/Mark.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <QColor>
#include <QCursor>
#include <QHoverEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QWheelEvent>

#include <utility>

namespace Kelvarin {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::SamplesPerSecond;

// Qt reports wheel turns in eighths of a degree, 120 to a notch.
constexpr double AngleDeltaPerNotch = 120;

// Input and notifications end here, inside Qt's event loop, which no exception may reach.
template <typename F>
void Guarded(const char* what, F&& action) noexcept
{
    try {
        std::forward<F>(action)();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(what);
    }
}

} // namespace

CurveCoreBase::CurveCoreBase(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
}

CurveCoreBase::~CurveCoreBase()
{
    for (const auto& connection : m_viewModelConnections) {
        disconnect(connection);
    }
    DetachTrack();
}

void CurveCoreBase::SetViewModel(CurveCoreViewModel* value)
{
    if (value == m_viewModel) {
        return;
    }
    if (m_viewModel) {
        RemoveAllThumbs();
        for (const auto& connection : std::exchange(m_viewModelConnections, {})) {
            disconnect(connection);
        }
        DetachTrack();
    }
    m_viewModel = value;
    m_input.SetViewModel(value);
    if (value != nullptr) {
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
    };
}

void CurveCoreBase::OnDataTrackChanged()
{
    if (m_viewModel->DataTrack().get() == m_track) {
        return;
    }
    DetachTrack();
    RemoveAllThumbs();
    AttachTrack(m_viewModel->DataTrack().get());
    LoadThumbs();
    Redraw();
}

void CurveCoreBase::AttachTrack(DataTrack* track)
{
    m_track = track;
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
                    LoadThumbs();
                    Redraw();
                })),
        connect(track, &DataTrack::ControlPointsCleared, this, &CurveCoreBase::RemoveAllThumbs),
        connect(track, &DataTrack::DataChanged, this, whenAttached([this] { Redraw(); })),
        connect(track, &DataTrack::ControlPointAdded, this, whenAttached([this] {
                    UpdateThumbSelection();
                    InvalidateSurface();
                })),
        connect(track, &DataTrack::ControlPointRemoved, this, &CurveCoreBase::InvalidateSurface),
        connect(track, &DataTrack::isReadonlyChanged, this, whenAttached([this] {
                    if (m_track->IsReadonly()) {
                        RemoveAllThumbs();
                    }
                })),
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
    for (const auto& connection : std::exchange(m_marksConnections, {})) {
        disconnect(connection);
    }
    m_marks = value;
    if (value != nullptr) {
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

void CurveCoreBase::SetSurface(Pellmark2D::UI::Tools::SkElement* value)
{
    m_surface = value;
    if (value != nullptr) {
        value->setFillColor(QColor::fromRgba(CurveDrawStyle::Background));
        connect(value, &Pellmark2D::UI::Tools::SkElement::BeforeRender, this, &CurveCoreBase::TakeDrawState);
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

void CurveCoreBase::SetHoverThumb(PointThumb* value)
{
    m_hoverThumb = value;
    if (value != nullptr) {
        value->setSize({ThumbSize, ThumbSize});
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

void CurveCoreBase::Redraw()
{
    if (!m_viewModel) {
        return;
    }
    InvalidateSurface();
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

void CurveCoreBase::RedrawThumbs()
{
    if (!m_viewModel || !m_hoverThumb || m_track->EditMode() != EditModes::Direct) {
        return;
    }
    const auto* sample = std::get_if<PointThumb::SampleIndex>(&m_hoverThumb->DataPoint());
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
    const double pixelsPerSecond = SamplesPerSecond * m_viewModel->ScaleX();
    m_track->SetRectangleCurrentTimePosX(m_track->TimePosInSecond() * pixelsPerSecond);
    m_track->SetRectangleStartTimePosX(m_track->StartTimePosInSecond() * pixelsPerSecond);
}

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
    if (m_viewModel && newGeometry.size() != oldGeometry.size()) {
        Guarded("Resizing the curve canvas failed.", [this] {
            CopySize();
            Redraw();
        });
    }
}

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
}

void CurveCoreBase::UpdateThumbSelection()
{
    if (!m_hoverThumb) {
        return;
    }
    const auto* sample = std::get_if<PointThumb::SampleIndex>(&m_hoverThumb->DataPoint());
    if (sample != nullptr && (m_track->EditAreaState() != 2 || sample->Value < m_track->EditAreaStart() ||
                              sample->Value > m_track->EditAreaEnd())) {
        RemoveAllThumbs();
    }
}

void CurveCoreBase::ShowThumb(QPointF position)
{
    if (!m_hoverThumb || !m_viewModel || m_track->IsDragging()) {
        return;
    }
    const std::optional<int> index = m_input.HoverIndex(position.x());
    if (!index) {
        m_hoverThumb->setVisible(false);
        return;
    }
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

void CurveCoreBase::UpdateCursor()
{
    setCursor(m_input.IsPanning() ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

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

void CurveCoreBase::TakeDrawState()
{
    std::shared_ptr<const CurveDrawState> state;
    if (m_viewModel && m_surface) {
        Guarded("Drawing the curve canvas failed.", [&] {
            const auto* marks = dynamic_cast<const Mvvm::ObjectListModel<Mark>*>(m_marks.data());
            state = std::make_shared<const CurveDrawState>(CurveDrawStateBuilder::Build(
                *m_viewModel, marks != nullptr ? &marks->Items() : nullptr, m_isGridVisible, m_surface->width(),
                m_surface->height()));
        });
    }
    const std::lock_guard lock(m_drawStateMutex);
    m_drawState = std::move(state);
}

void CurveCoreBase::Paint(QPainter* painter)
{
    std::shared_ptr<const CurveDrawState> state;
    {
        const std::lock_guard lock(m_drawStateMutex);
        state = m_drawState;
    }
    if (state) {
        Guarded("Drawing the curve canvas failed.", [&] { CurveDraw::Draw(*painter, *state); });
    }
}

} // namespace Kelvarin
