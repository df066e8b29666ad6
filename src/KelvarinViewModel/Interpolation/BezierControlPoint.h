#pragma once
// A control point with Bezier handles. Control points keep their identity: thumbs, the handle
// editor and the point dialog hold them, and a track finds them by identity. A change of a
// member is reported to the point's observers (a light list of callbacks, no QObject), with
// the member's name: "X" then "ToolTipString", "Y" then "ToolTipString", and each other
// member its own name; setting a member to its current value reports nothing.
// Threads: members are set and observed on the UI thread. Another thread may read them while
// it holds the owning track's lock; the values are atomic, so such a reader never sees a torn
// number, though X and Y may come from either side of an edit in progress.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/DataTrackFwd.h"
#include "KelvarinViewModel/Interpolation/BezierPointValue.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Kelvarin::Interpolation {

class BezierControlPoint {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using ChangeHandler = std::function<void(BezierControlPoint& point, const char* propertyName)>;
    using ObserverToken = std::uint64_t;

    BezierControlPoint() = default;
    BezierControlPoint(double x, double y);
    explicit BezierControlPoint(const BezierPointValue& value);
    BezierControlPoint(const BezierControlPoint&) = delete;
    BezierControlPoint& operator=(const BezierControlPoint&) = delete;

    double X() const { return m_x.load(std::memory_order_relaxed); }
    void SetX(double value);
    double Y() const { return m_y.load(std::memory_order_relaxed); }
    void SetY(double value);
    // Position in a project file's point pool; meaningful only while the file is read or written.
    std::int32_t Index() const { return m_index.load(std::memory_order_relaxed); }
    void SetIndex(std::int32_t value);
    HandleModes HandleMode() const { return m_handleMode.load(std::memory_order_relaxed); }
    void SetHandleMode(HandleModes value);
    double InOffsetX() const { return m_inOffsetX.load(std::memory_order_relaxed); }
    void SetInOffsetX(double value);
    double InOffsetY() const { return m_inOffsetY.load(std::memory_order_relaxed); }
    void SetInOffsetY(double value);
    double OutOffsetX() const { return m_outOffsetX.load(std::memory_order_relaxed); }
    void SetOutOffsetX(double value);
    double OutOffsetY() const { return m_outOffsetY.load(std::memory_order_relaxed); }
    void SetOutOffsetY(double value);

    RPoint Position() const { return {X(), Y()}; }
    BezierPointValue Value() const;
    QString ToolTipString() const { return Position().ToolTipString(); }
    QString ToString() const { return Position().ToString(); }

    // X, Y, mode and offsets; the copy's Index is 0.
    std::shared_ptr<BezierControlPoint> CloneWithHandles() const;

    // A new Auto point at the plain point's position.
    static std::shared_ptr<BezierControlPoint> From(const RPoint& point);

    // Changes the point's mode within its list: entering Aligned or Free from Auto or Vector
    // stores the handles in effect, Free to Aligned mirrors the out-handle onto the in-handle,
    // leaving Aligned or Free keeps the stored offsets.
    static void SetHandleMode(BezierControlPoint& point, HandleModes mode, std::span<const std::shared_ptr<BezierControlPoint>> list);

    // The values of a list, into a reused buffer.
    static void GatherValues(std::span<const std::shared_ptr<BezierControlPoint>> list, std::vector<BezierPointValue>& values);

    ObserverToken Observe(ChangeHandler handler);
    // An observer removed while a change is being reported is not called again.
    void Unobserve(ObserverToken token);

private:
    template <typename T>
    bool Assign(std::atomic<T>& field, T value, const char* propertyName);
    void Notify(const char* propertyName);

    std::atomic<double> m_x{0};
    std::atomic<double> m_y{0};
    std::atomic<std::int32_t> m_index{0};
    std::atomic<HandleModes> m_handleMode{HandleModes::Auto};
    std::atomic<double> m_inOffsetX{0};
    std::atomic<double> m_inOffsetY{0};
    std::atomic<double> m_outOffsetX{0};
    std::atomic<double> m_outOffsetY{0};

    struct Observer {
        ObserverToken token;
        std::shared_ptr<ChangeHandler> handler;
    };
    std::vector<Observer> m_observers;
    ObserverToken m_nextToken = 1;
};

} // namespace Kelvarin::Interpolation
