/*
 * Holds one editable spline point whose fields are atomics and whose changes are announced by
 * property name. The setters go through Assign, which stores a differing value and calls Notify to
 * run the registered observers. Value copies the point into a plain struct, which cloning and the
 * spline calculations use. The static SetHandleMode works on a point together with its neighbours,
 * fixing up the stored offsets before it switches the mode.
 */
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"

#include "KelvarinViewModel/Interpolation/BezierSpline.h"

#include <algorithm>

namespace Kelvarin::Interpolation {

BezierControlPoint::BezierControlPoint(double x, double y)
    : m_x(x)
    , m_y(y)
{
}

// The index and the observers are not part of the value, so a copy starts without them.
BezierControlPoint::BezierControlPoint(const BezierPointValue& value)
    : m_x(value.X)
    , m_y(value.Y)
    , m_handleMode(value.HandleMode)
    , m_inOffsetX(value.InOffsetX)
    , m_inOffsetY(value.InOffsetY)
    , m_outOffsetX(value.OutOffsetX)
    , m_outOffsetY(value.OutOffsetY)
{
}

template <typename T>
bool BezierControlPoint::Assign(std::atomic<T>& field, T value, const char* propertyName)
{
    // Load and store are separate steps, so the change test relies on one writer at a time. A NaN
    // never equals itself, so storing it again notifies again.
    if (field.load(std::memory_order_relaxed) == value) {
        return false;
    }
    field.store(value, std::memory_order_relaxed);
    Notify(propertyName);
    return true;
}

void BezierControlPoint::SetX(double value)
{
    if (Assign(m_x, value, "X")) {
        Notify("ToolTipString");
    }
}

void BezierControlPoint::SetY(double value)
{
    if (Assign(m_y, value, "Y")) {
        Notify("ToolTipString");
    }
}

void BezierControlPoint::SetIndex(std::int32_t value) { Assign(m_index, value, "Index"); }
void BezierControlPoint::SetHandleMode(HandleModes value) { Assign(m_handleMode, value, "HandleMode"); }
void BezierControlPoint::SetInOffsetX(double value) { Assign(m_inOffsetX, value, "InOffsetX"); }
void BezierControlPoint::SetInOffsetY(double value) { Assign(m_inOffsetY, value, "InOffsetY"); }
void BezierControlPoint::SetOutOffsetX(double value) { Assign(m_outOffsetX, value, "OutOffsetX"); }
void BezierControlPoint::SetOutOffsetY(double value) { Assign(m_outOffsetY, value, "OutOffsetY"); }

BezierPointValue BezierControlPoint::Value() const
{
    // The fields are loaded one by one, so a write from another thread in between can give a mix
    // of old and new.
    return {X(), Y(), HandleMode(), InOffsetX(), InOffsetY(), OutOffsetX(), OutOffsetY()};
}

std::shared_ptr<BezierControlPoint> BezierControlPoint::CloneWithHandles() const
{
    return std::make_shared<BezierControlPoint>(Value());
}

std::shared_ptr<BezierControlPoint> BezierControlPoint::From(const RPoint& point)
{
    return std::make_shared<BezierControlPoint>(point.X, point.Y);
}

void BezierControlPoint::SetHandleMode(BezierControlPoint& point, HandleModes mode,
                                       std::span<const std::shared_ptr<BezierControlPoint>> list)
{
    const HandleModes current = point.HandleMode();
    if (current == mode) {
        return;
    }
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == &point; });
    // A point outside the list gets index -1, which also makes the gap below 0.
    const qsizetype index = found == list.end() ? -1 : found - list.begin();
    const bool toStored = mode == HandleModes::Aligned || mode == HandleModes::Free;
    // Leaving a derived mode writes the handles computed from the list into the point, so the
    // stored modes start from them. The gathered values must still carry the old mode, which is
    // why the mode is switched last.
    if (toStored && (current == HandleModes::Auto || current == HandleModes::Vector)) {
        std::vector<BezierPointValue> values;
        GatherValues(list, values);
        const BezierSpline::Handles handles = BezierSpline::GetDerivedHandles(values, index);
        point.SetInOffsetX(handles.InOffsetX);
        point.SetInOffsetY(handles.InOffsetY);
        point.SetOutOffsetX(handles.OutOffsetX);
        point.SetOutOffsetY(handles.OutOffsetY);
    }
    if (mode == HandleModes::Aligned && current == HandleModes::Free) {
        // The X distance to the previous point: 30 for a point at 50 after one at 20, and 0 for
        // the first point. Only the in handle is rewritten; the out handle stays as the reference.
        const double gap = index > 0 ? point.X() - list[static_cast<std::size_t>(index - 1)]->X() : 0.0;
        const auto [inX, inY] =
            BezierSpline::MirrorHandle(point.OutOffsetX(), point.OutOffsetY(), point.InOffsetX(), point.InOffsetY(), gap);
        point.SetInOffsetX(inX);
        point.SetInOffsetY(inY);
    }
    // Observers told of the new mode already find the matching offsets.
    point.SetHandleMode(mode);
}

void BezierControlPoint::GatherValues(std::span<const std::shared_ptr<BezierControlPoint>> list,
                                      std::vector<BezierPointValue>& values)
{
    // List order is kept, so an index into the list is valid for the values too. The caller's
    // vector is resized, which lets its storage be reused.
    values.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        values[i] = list[i]->Value();
    }
}

BezierControlPoint::ObserverToken BezierControlPoint::Observe(ChangeHandler handler)
{
    // Tokens count upwards and are not handed out again after Unobserve, so an old token cannot
    // remove a later observer.
    const ObserverToken token = m_nextToken++;
    m_observers.push_back({token, std::make_shared<ChangeHandler>(std::move(handler))});
    return token;
}

void BezierControlPoint::Unobserve(ObserverToken token)
{
    std::erase_if(m_observers, [token](const Observer& observer) { return observer.token == token; });
}

void BezierControlPoint::Notify(const char* propertyName)
{
    if (m_observers.empty()) {
        return;
    }
    // A handler may add or remove observers; the copy keeps the handlers being called alive.
    const std::vector<Observer> observers = m_observers;
    for (const Observer& observer : observers) {
        // A handler removed by an earlier one in this round is skipped. One added during the round
        // is not in the copy and is first called at the next change.
        const bool stillObserving = std::any_of(m_observers.begin(), m_observers.end(),
                                                [&](const Observer& o) { return o.token == observer.token; });
        if (stillObserving) {
            (*observer.handler)(*this, propertyName);
        }
    }
}

} // namespace Kelvarin::Interpolation
