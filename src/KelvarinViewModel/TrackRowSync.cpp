/*
 * Couples the rows by listening to each one and copying its zoom or scroll offset to the others.
 * Two sets of connections carry this: one on the row list, replaced with the view model, and one
 * on the rows, rebuilt whenever the list changes. Row signals lead to the handlers, which update
 * the rows and then the values shown by the strips and the scroll bar. Every copy raises the same
 * signal again, and the tolerance test is what ends that recursion.
 */
#include "KelvarinViewModel/TrackRowSync.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <spdlog/spdlog.h>

#include <QAbstractItemModel>

#include <algorithm>
#include <cmath>

namespace Kelvarin {

namespace {

// The comparison is strict: 1.00005 against 1.0 differs by 0.00005 and counts as equal, while
// 1.001 is copied. A NaN on either side also gives false, so it is not spread to other rows.
bool Differs(double a, double b)
{
    return std::abs(a - b) > TrackRowSync::Tolerance;
}

// Reports whatever the action throws instead of letting it leave a slot, since Qt does not support
// exceptions passing through signal delivery.
template <typename Action>
void Guarded(const char* what, Action action)
{
    try {
        action();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(what);
    }
}

} // namespace

TrackRowSync::TrackRowSync(QObject* parent)
    : ViewModelBase(parent)
{
}

TrackRowSync::~TrackRowSync() = default;

void TrackRowSync::SetDataTracksViewModel(DataTracksViewModel* value)
{
    if (!value || value == m_dataTracksViewModel) {
        return;
    }
    // Without this, the previous list would go on triggering Resubscribe for a view model that is
    // no longer shown.
    for (const auto& connection : m_listConnections) {
        disconnect(connection);
    }
    m_listConnections.clear();
    m_dataTracksViewModel = value;

    QAbstractItemModel* list = value->CurveCoreViewModelListModel();
    // A replaced row is not an addition: it only changes which canvases are listened to.
    m_listConnections = {
        connect(list, &QAbstractItemModel::rowsInserted, this, &TrackRowSync::OnRowsAdded),
        connect(list, &QAbstractItemModel::rowsRemoved, this, &TrackRowSync::Resubscribe),
        connect(list, &QAbstractItemModel::modelReset, this, &TrackRowSync::Resubscribe),
        connect(list, &QAbstractItemModel::dataChanged, this, &TrackRowSync::Resubscribe),
        connect(value, &DataTracksViewModel::scaleXChanged, this, [this] { SetScaleX(m_dataTracksViewModel->ScaleX()); }),
    };
    // Rows already in the list raise no insertion signal, so they are picked up here.
    Resubscribe();
    SetScaleX(value->ScaleX());
    emit dataTracksViewModelChanged();
}

// Collects the rows in list order, leaving out empty entries. The result is empty when no view
// model is set or it has been destroyed. The pointers are not owned, so callers use them at once
// and do not store them.
std::vector<CurveCoreViewModel*> TrackRowSync::Rows() const
{
    std::vector<CurveCoreViewModel*> rows;
    if (!m_dataTracksViewModel) {
        return rows;
    }
    for (const auto& row : m_dataTracksViewModel->CurveCoreViewModelList().Items()) {
        if (row) {
            rows.push_back(row.get());
        }
    }
    return rows;
}

// Drops every row connection and makes them afresh, which keeps exactly one set per listed row;
// adding to the old ones would make handlers run several times.
void TrackRowSync::Resubscribe()
{
    for (const auto& connection : m_rowConnections) {
        disconnect(connection);
    }
    m_rowConnections.clear();
    for (CurveCoreViewModel* row : Rows()) {
        m_rowConnections.push_back(
            connect(row, &CurveCoreViewModel::scaleXChanged, this, [this, row] { OnScaleXChanged(row); }));
        m_rowConnections.push_back(
            connect(row, &CurveCoreViewModel::hScrollValueChanged, this, [this, row] { OnHScrollValueChanged(row); }));
        m_rowConnections.push_back(
            connect(row, &CurveCoreViewModel::maxHScrollValueChanged, this, &TrackRowSync::UpdateMaximum));
    }
    // A removed row may have had the largest maximum, so it is worked out again even when no row
    // signals a change.
    UpdateMaximum();
}

void TrackRowSync::OnRowsAdded()
{
    Resubscribe();
    // Queued, so that the view has made the new rows before they take the first row's values.
    QMetaObject::invokeMethod(this, &TrackRowSync::SetHScrollValueAndScaleXToUniformValue, Qt::QueuedConnection);
}

// With rows A, B and C at 1, zooming A to 2 sets B to 2; B's signal re-enters here and sets C,
// whose own signal finds nothing to change. The outer loop then sees C already at 2.
void TrackRowSync::OnScaleXChanged(CurveCoreViewModel* source)
{
    Guarded("Synchronising the zoom of the track rows failed", [this, source] {
        const double scaleX = source->ScaleX();
        for (CurveCoreViewModel* row : Rows()) {
            if (Differs(row->ScaleX(), scaleX)) {
                spdlog::info("HScrollBarScrolled 同步6个数据轨的水平缩放");
                row->SetScaleX(scaleX);
            }
        }
        SetScaleX(scaleX);
    });
}

void TrackRowSync::OnHScrollValueChanged(CurveCoreViewModel* source)
{
    Guarded("Synchronising the scroll offset of the track rows failed", [this, source] {
        const double hScrollValue = source->HScrollValue();
        for (CurveCoreViewModel* row : Rows()) {
            if (Differs(row->HScrollValue(), hScrollValue)) {
                row->SetHScrollValue(hScrollValue);
            }
        }
        // Row offsets run the opposite way to the scroll bar: a row at -120 puts the bar at 120.
        if (Differs(m_scrollValue, -hScrollValue)) {
            SetScrollValue(-hScrollValue);
        }
    });
}

void TrackRowSync::ScrollByUser(double value)
{
    Guarded("Scrolling the track rows failed", [this, value] {
        // NaN or infinity would otherwise be stored as the bar's value.
        if (!std::isfinite(value)) {
            return;
        }
        // Stored before the rows move, so that their echoes find the bar already at the matching
        // value and leave it alone.
        SetScrollValue(value);
        for (CurveCoreViewModel* row : Rows()) {
            if (Differs(row->HScrollValue(), -value)) {
                row->SetHScrollValue(-value);
            }
        }
    });
}

// Starting from 0 means the result is never negative, even if every row reports less.
void TrackRowSync::UpdateMaximum()
{
    double maximum = 0;
    for (const CurveCoreViewModel* row : Rows()) {
        maximum = std::max(maximum, row->MaxHScrollValue());
    }
    SetProperty(m_maximum, maximum, {&TrackRowSync::maximumChanged, u"Maximum"});
}

void TrackRowSync::SetHScrollValueAndScaleXToUniformValue()
{
    Guarded("Aligning new track rows failed", [this] {
        // This runs from the event queue, so the rows are fetched now; the list may have changed
        // since the insertion.
        const std::vector<CurveCoreViewModel*> rows = Rows();
        if (rows.size() < 2) {
            return;
        }
        const CurveCoreViewModel* first = rows.front();
        for (std::size_t i = 1; i < rows.size(); ++i) {
            rows[i]->SetScaleX(first->ScaleX());
            rows[i]->SetHScrollValue(first->HScrollValue());
        }
    });
}

void TrackRowSync::SetScaleX(double value)
{
    SetProperty(m_scaleX, value, {&TrackRowSync::scaleXChanged, u"ScaleX"});
}

void TrackRowSync::SetScrollValue(double value)
{
    SetProperty(m_scrollValue, value, {&TrackRowSync::scrollValueChanged, u"ScrollValue"});
}

} // namespace Kelvarin
