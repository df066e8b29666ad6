/*
 * Connects the dialog's settings to the simplification search and publishes the proposal it
 * yields. A changed setting leads through Recompute to the worker; the finished computation
 * returns through CollectFinished or WaitForLatestResult, and both end in OnComputed, which
 * applies only the newest generation. The m_suppress flag lets one step change several settings
 * with a single recomputation at its end.
 */
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"

#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/ScopeExit.h"

#include <algorithm>
#include <utility>

namespace Kelvarin::Simplifier {
namespace {

// Keeps nested setters from recomputing or re-marking the level while the outer step runs.
auto Suppress(bool& flag)
{
    // The flag is set at once and put back when the returned guard dies, so the caller must keep
    // it in a named variable. Restoring the previous value rather than false keeps an outer
    // suppression in force after an inner one ends.
    return Quennick::CommonModule::ScopeExit([&flag, previous = std::exchange(flag, true)] { flag = previous; });
}

} // namespace

SimplifyViewModel::SimplifyViewModel(std::vector<RPoint> points, double minimum, double maximum, QObject* parent)
    : ViewModelBase(parent)
    , m_points(std::make_shared<const std::vector<RPoint>>(std::move(points)))
    , m_worker(m_points, [this] {
        // By name: the queued call is then built inside the toolkit, so nothing made on the
        // worker's thread reaches the UI thread through the toolkit's queue, whose locking
        // the thread checker cannot see.
        QMetaObject::invokeMethod(this, "CollectFinished", Qt::QueuedConnection);
    })
{
    m_range = maximum - minimum;
    // Written as a negation so that NaN limits also fall back to the samples' own range. That
    // range is at least 1e-9, which keeps the percentages below from dividing by zero.
    if (!(m_range > 0)) {
        m_range = SimplifierDriver::Range(*m_points);
    }
    {
        // Suppressed, so that setting the starting goal neither turns the level to Custom nor
        // submits a request; 1 % is also what the Medium preset stands for.
        const auto suppressed = Suppress(m_suppress);
        SetCustomMaxErrorPercent(1.0);
    }
    // The first proposal is made here, so that the point-count target can start from it.
    ApplyOutcome(SimplifyWorker::Compute(*m_points, CurrentRequest()));
    {
        // The level must stay Medium and the proposal just made must stand, so this change is
        // suppressed too.
        const auto suppressed = Suppress(m_suppress);
        SetTargetCount(std::max(2, m_resultCount));
    }
}

SimplifyViewModel::~SimplifyViewModel() = default;

bool SimplifyViewModel::IsNoiseWarning() const
{
    // Integer division: with 10 or 11 samples, 5 points give no warning and 6 do. Shorter tracks
    // give none at any count.
    return SourceCount() >= 10 && m_resultCount > SourceCount() / 2;
}

void SimplifyViewModel::SetDetailLevel(SimplifyDetailLevels value)
{
    if (!SetProperty(m_detailLevel, value, {{&SimplifyViewModel::isLowChanged, u"IsLow"},
                                            {&SimplifyViewModel::isMediumChanged, u"IsMedium"},
                                            {&SimplifyViewModel::isHighChanged, u"IsHigh"},
                                            {&SimplifyViewModel::isCustomChanged, u"IsCustom"}})) {
        return;
    }
    // Runs before DetailLevel is raised, so its listeners already see the preset's goal.
    OnDetailLevelChanged();
    RaisePropertyChanged({&SimplifyViewModel::detailLevelChanged, u"DetailLevel"});
}

void SimplifyViewModel::SetIsLow(bool value)
{
    // Writing false while Low is selected keeps the level and raises IsLow again, so a bound
    // control returns to its checked state.
    SetChoiceFlag(m_detailLevel, SimplifyDetailLevels::Low, value,
                  {&SimplifyViewModel::isLowChanged, u"IsLow"}, [this](auto l) { SetDetailLevel(l); });
}

void SimplifyViewModel::SetIsMedium(bool value)
{
    SetChoiceFlag(m_detailLevel, SimplifyDetailLevels::Medium, value,
                  {&SimplifyViewModel::isMediumChanged, u"IsMedium"},
                  [this](auto l) { SetDetailLevel(l); });
}

void SimplifyViewModel::SetIsHigh(bool value)
{
    SetChoiceFlag(m_detailLevel, SimplifyDetailLevels::High, value,
                  {&SimplifyViewModel::isHighChanged, u"IsHigh"}, [this](auto l) { SetDetailLevel(l); });
}

void SimplifyViewModel::SetAlgorithm(SimplifyAlgorithms value)
{
    if (!SetProperty(m_algorithm, value, {{&SimplifyViewModel::isAlgorithmHermiteChanged, u"IsAlgorithmHermite"},
                                          {&SimplifyViewModel::isAlgorithmExtremumDpChanged, u"IsAlgorithmExtremumDp"},
                                          {&SimplifyViewModel::isAlgorithmDpChanged, u"IsAlgorithmDp"}})) {
        return;
    }
    // Does not go through MarkCustomAndRecompute: the presets define only the error goal, so the
    // chosen level survives a change of algorithm.
    Recompute();
    RaisePropertyChanged({&SimplifyViewModel::algorithmChanged, u"Algorithm"});
}

void SimplifyViewModel::SetIsAlgorithmHermite(bool value)
{
    SetChoiceFlag(m_algorithm, SimplifyAlgorithms::Hermite, value,
                  {&SimplifyViewModel::isAlgorithmHermiteChanged, u"IsAlgorithmHermite"},
                  [this](auto a) { SetAlgorithm(a); });
}

void SimplifyViewModel::SetIsAlgorithmExtremumDp(bool value)
{
    SetChoiceFlag(m_algorithm, SimplifyAlgorithms::ExtremumDp, value,
                  {&SimplifyViewModel::isAlgorithmExtremumDpChanged, u"IsAlgorithmExtremumDp"},
                  [this](auto a) { SetAlgorithm(a); });
}

void SimplifyViewModel::SetIsAlgorithmDp(bool value)
{
    SetChoiceFlag(m_algorithm, SimplifyAlgorithms::Dp, value,
                  {&SimplifyViewModel::isAlgorithmDpChanged, u"IsAlgorithmDp"}, [this](auto a) { SetAlgorithm(a); });
}

void SimplifyViewModel::SetIsByMaxError(bool value)
{
    // IsByCount is the negation of this field and has none of its own, so its change is raised
    // here.
    if (!SetProperty(m_isByMaxError, value, {{&SimplifyViewModel::isByCountChanged, u"IsByCount"}})) {
        return;
    }
    MarkCustomAndRecompute();
    RaisePropertyChanged({&SimplifyViewModel::isByMaxErrorChanged, u"IsByMaxError"});
}

void SimplifyViewModel::SetIsByCount(bool value)
{
    if (value == IsByCount()) {
        return;
    }
    // Raises IsByCount with IsByMaxError.
    SetIsByMaxError(!value);
}

void SimplifyViewModel::SetCustomMaxErrorPercent(double value)
{
    if (!SetProperty(m_customMaxErrorPercent, value, {})) {
        return;
    }
    // Does nothing while a preset is being applied, but the change is still raised below, so the
    // dialog shows the preset's percentage.
    MarkCustomAndRecompute();
    RaisePropertyChanged({&SimplifyViewModel::customMaxErrorPercentChanged, u"CustomMaxErrorPercent"});
}

void SimplifyViewModel::SetTargetCount(int value)
{
    if (!SetProperty(m_targetCount, value, {})) {
        return;
    }
    // The field keeps the value as entered; CurrentRequest applies the lower limit of 2.
    MarkCustomAndRecompute();
    RaisePropertyChanged({&SimplifyViewModel::targetCountChanged, u"TargetCount"});
}

void SimplifyViewModel::OnDetailLevelChanged()
{
    // Custom has no values of its own to apply. This also ends the nested call from
    // MarkCustomAndRecompute, which does its own recomputation.
    if (m_suppress || m_detailLevel == SimplifyDetailLevels::Custom) {
        return;
    }
    {
        const auto suppressed = Suppress(m_suppress);
        // A preset always means the error target.
        SetIsByMaxError(true);
        // For a range of 200 the goals are 4 for Low, 2 for Medium and 1 for High.
        SetCustomMaxErrorPercent(m_detailLevel == SimplifyDetailLevels::Low    ? 2.0
                                 : m_detailLevel == SimplifyDetailLevels::High ? 0.5
                                                                               : 1.0);
    }
    // Must come after the guard's scope, since Recompute returns at once while suppressed. Both
    // settings above thus cost one request.
    Recompute();
}

void SimplifyViewModel::MarkCustomAndRecompute()
{
    if (m_suppress) {
        return;
    }
    {
        // Without the guard a change made by a preset or by this step could start further
        // recomputations; it ends before Recompute for the same reason as in OnDetailLevelChanged.
        const auto suppressed = Suppress(m_suppress);
        SetDetailLevel(SimplifyDetailLevels::Custom);
    }
    Recompute();
}

SimplifyWorker::Request SimplifyViewModel::CurrentRequest() const
{
    // Converts percent to value units: 0.5 % of a range of 200 is a goal of 1. The count is raised
    // to 2 because SimplifierDriver::ByCount answers a smaller target by keeping every point.
    return {m_algorithm, m_isByMaxError, m_range * m_customMaxErrorPercent / 100, std::max(2, m_targetCount)};
}

void SimplifyViewModel::Recompute()
{
    if (m_suppress) {
        return;
    }
    // A full search on a long track takes longer than a frame, so it runs on the worker; the
    // search it replaces is stopped at its next step.
    const bool wasComputing = IsComputing();
    // From here a result with an older generation no longer matches and is ignored by OnComputed.
    m_requested = m_worker.Submit(CurrentRequest());
    // Raised only when going from idle to busy; a request that replaces a pending one leaves
    // IsComputing true.
    if (!wasComputing) {
        RaisePropertyChanged({&SimplifyViewModel::isComputingChanged, u"IsComputing"});
    }
}

void SimplifyViewModel::CollectFinished()
{
    // The event loop calls this slot, and an exception must not escape into Qt, so it is reported
    // here.
    try {
        if (auto computation = m_worker.TakeFinished()) {
            OnComputed(*computation);
        }
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Simplification failed");
    }
}

void SimplifyViewModel::WaitForLatestResult()
{
    if (m_applied == m_requested) {
        return;
    }
    // Takes the same path as a queued result, so a notification still waiting in the event queue
    // cannot apply this generation twice.
    OnComputed(m_worker.WaitForLatest());
}

QFuture<void> SimplifyViewModel::LatestResultAsync()
{
    if (!IsComputing()) {
        return QtFuture::makeReadyFuture();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // The waiter stays listed across newer requests and is finished when the newest one is
    // applied.
    m_latestWaiters.push_back(promise);
    return promise->future();
}

void SimplifyViewModel::OnComputed(const SimplifyWorker::Computation& computation)
{
    // With request 5 pending, a late result 4 is dropped, and a second delivery of 5 is dropped as
    // well.
    if (computation.Generation != m_requested || computation.Generation == m_applied) {
        return;
    }
    // Set before the result is examined, so a failed search also ends the computing state and
    // listeners already read IsComputing as false.
    m_applied = computation.Generation;
    if (computation.Error) {
        // The proposal shown stays that of the last search that succeeded.
        try {
            // Rethrown only to make it the current exception, which the handler reports.
            std::rethrow_exception(computation.Error);
        } catch (...) {
            Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Simplification failed");
        }
    } else if (computation.Outcome) {
        ApplyOutcome(*computation.Outcome);
    }
    RaisePropertyChanged({&SimplifyViewModel::isComputingChanged, u"IsComputing"});
    // The list is emptied before any waiter finishes, so a continuation that asks for another
    // result adds to a fresh list, not the one being walked.
    for (const auto& waiter : std::exchange(m_latestWaiters, {})) {
        waiter->finish();
    }
}

void SimplifyViewModel::ApplyOutcome(SimplifierDriver::Outcome outcome)
{
    const SimplifyStats stats = outcome.Stats;
    m_result = std::move(outcome.Points);
    RaisePropertyChanged({&SimplifyViewModel::resultChanged, u"Result"});
    // Must precede the compression, which reads m_resultCount: 30 points for 200 samples give 15
    // %.
    SetResultCount(static_cast<int>(m_result.size()));
    const int source = SourceCount();
    SetProperty(m_compressionPercent, source == 0 ? 0.0 : m_resultCount * 100.0 / source,
                {&SimplifyViewModel::compressionPercentChanged, u"CompressionPercent"});
    // The statistics are in value units; an error of 0.5 in a range of 200 shows as 0.25 %.
    SetProperty(m_maxErrorPercent, stats.MaxError / m_range * 100,
                {&SimplifyViewModel::maxErrorPercentChanged, u"MaxErrorPercent"});
    SetProperty(m_peakErrorPercent, stats.PeakError / m_range * 100,
                {&SimplifyViewModel::peakErrorPercentChanged, u"PeakErrorPercent"});
}

void SimplifyViewModel::SetResultCount(int value)
{
    // IsNoiseWarning is derived from this count and a fixed number of samples, so this is the one
    // place where it can change.
    SetProperty(m_resultCount, value, {{&SimplifyViewModel::isNoiseWarningChanged, u"IsNoiseWarning"},
                                       {&SimplifyViewModel::resultCountChanged, u"ResultCount"}});
}

} // namespace Kelvarin::Simplifier
