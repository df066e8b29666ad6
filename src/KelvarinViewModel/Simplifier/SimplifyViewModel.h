#pragma once
// The convert-to-control-points dialog: proposes control points for a track's samples and
// shows how closely they reproduce it, recomputing whenever a setting changes.
//
// Threads: every member is for the UI thread. The proposal made at construction is computed
// at once on the calling thread; later recomputations run on a worker thread over an immutable
// copy of the samples, a newer request stops the older one, and only the newest result is
// applied, on the UI thread: the worker posts a queued call without data to the model when a
// result is ready, and the model then takes the result from the worker, so nothing runs while
// the dialog is idle.
// WaitForLatestResult settles the newest request, so the confirm path reads the proposal that
// matches the settings shown.

#include "Caldrevo/Core/Script/RPoint.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/Simplifier/SimplifierDriver.h"
#include "KelvarinViewModel/Simplifier/SimplifyAlgorithms.h"
#include "KelvarinViewModel/Simplifier/SimplifyDetailLevels.h"
#include "KelvarinViewModel/Simplifier/SimplifyWorker.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kelvarin::Simplifier {

class SimplifyViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int SourceCount READ SourceCount CONSTANT)
    Q_PROPERTY(int ResultCount READ ResultCount NOTIFY ResultCountChanged)
    Q_PROPERTY(double CompressionPercent READ CompressionPercent NOTIFY CompressionPercentChanged)
    Q_PROPERTY(double MaxErrorPercent READ MaxErrorPercent NOTIFY MaxErrorPercentChanged)
    Q_PROPERTY(double PeakErrorPercent READ PeakErrorPercent NOTIFY PeakErrorPercentChanged)
    Q_PROPERTY(bool IsNoiseWarning READ IsNoiseWarning NOTIFY IsNoiseWarningChanged)
    Q_PROPERTY(Kelvarin::Simplifier::SimplifyDetailLevels DetailLevel READ DetailLevel WRITE SetDetailLevel NOTIFY
                   DetailLevelChanged)
    Q_PROPERTY(bool IsLow READ IsLow WRITE SetIsLow NOTIFY IsLowChanged)
    Q_PROPERTY(bool IsMedium READ IsMedium WRITE SetIsMedium NOTIFY IsMediumChanged)
    Q_PROPERTY(bool IsHigh READ IsHigh WRITE SetIsHigh NOTIFY IsHighChanged)
    Q_PROPERTY(bool IsCustom READ IsCustom NOTIFY IsCustomChanged)
    Q_PROPERTY(Kelvarin::Simplifier::SimplifyAlgorithms Algorithm READ Algorithm WRITE SetAlgorithm NOTIFY
                   AlgorithmChanged)
    Q_PROPERTY(bool IsAlgorithmHermite READ IsAlgorithmHermite WRITE SetIsAlgorithmHermite NOTIFY
                   IsAlgorithmHermiteChanged)
    Q_PROPERTY(bool IsAlgorithmExtremumDp READ IsAlgorithmExtremumDp WRITE SetIsAlgorithmExtremumDp NOTIFY
                   IsAlgorithmExtremumDpChanged)
    Q_PROPERTY(bool IsAlgorithmDp READ IsAlgorithmDp WRITE SetIsAlgorithmDp NOTIFY IsAlgorithmDpChanged)
    Q_PROPERTY(bool IsByMaxError READ IsByMaxError WRITE SetIsByMaxError NOTIFY IsByMaxErrorChanged)
    Q_PROPERTY(bool IsByCount READ IsByCount WRITE SetIsByCount NOTIFY IsByCountChanged)
    Q_PROPERTY(double CustomMaxErrorPercent READ CustomMaxErrorPercent WRITE SetCustomMaxErrorPercent NOTIFY
                   CustomMaxErrorPercentChanged)
    Q_PROPERTY(int TargetCount READ TargetCount WRITE SetTargetCount NOTIFY TargetCountChanged)
    Q_PROPERTY(bool IsAdvancedExpanded READ IsAdvancedExpanded WRITE SetIsAdvancedExpanded NOTIFY
                   IsAdvancedExpandedChanged)

public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    // points: the track's samples (X = sample index); minimum and maximum: its value limits,
    // which give the range the percentages refer to.
    SimplifyViewModel(std::vector<RPoint> points, double minimum, double maximum, QObject* parent = nullptr);
    ~SimplifyViewModel() override;

    int SourceCount() const { return static_cast<int>(m_points->size()); }
    // The proposed control points; the editor hands them to the track after the user confirms.
    const std::vector<RPoint>& Result() const { return m_result; }
    int ResultCount() const { return m_resultCount; }
    double CompressionPercent() const { return m_compressionPercent; }
    double MaxErrorPercent() const { return m_maxErrorPercent; }
    double PeakErrorPercent() const { return m_peakErrorPercent; }
    bool IsNoiseWarning() const;

    SimplifyDetailLevels DetailLevel() const { return m_detailLevel; }
    void SetDetailLevel(SimplifyDetailLevels value);
    bool IsLow() const { return m_detailLevel == SimplifyDetailLevels::Low; }
    void SetIsLow(bool value);
    bool IsMedium() const { return m_detailLevel == SimplifyDetailLevels::Medium; }
    void SetIsMedium(bool value);
    bool IsHigh() const { return m_detailLevel == SimplifyDetailLevels::High; }
    void SetIsHigh(bool value);
    bool IsCustom() const { return m_detailLevel == SimplifyDetailLevels::Custom; }

    SimplifyAlgorithms Algorithm() const { return m_algorithm; }
    void SetAlgorithm(SimplifyAlgorithms value);
    bool IsAlgorithmHermite() const { return m_algorithm == SimplifyAlgorithms::Hermite; }
    void SetIsAlgorithmHermite(bool value);
    bool IsAlgorithmExtremumDp() const { return m_algorithm == SimplifyAlgorithms::ExtremumDp; }
    void SetIsAlgorithmExtremumDp(bool value);
    bool IsAlgorithmDp() const { return m_algorithm == SimplifyAlgorithms::Dp; }
    void SetIsAlgorithmDp(bool value);

    bool IsByMaxError() const { return m_isByMaxError; }
    void SetIsByMaxError(bool value);
    bool IsByCount() const { return !m_isByMaxError; }
    void SetIsByCount(bool value);
    // The error goal in percent of the range.
    double CustomMaxErrorPercent() const { return m_customMaxErrorPercent; }
    void SetCustomMaxErrorPercent(double value);
    // The wanted number of control points; below 2 counts as 2.
    int TargetCount() const { return m_targetCount; }
    void SetTargetCount(int value);
    bool IsAdvancedExpanded() const { return m_isAdvancedExpanded; }
    void SetIsAdvancedExpanded(bool value) { SetProperty(m_isAdvancedExpanded, value, "IsAdvancedExpanded"); }

    // Blocks until the newest recomputation has finished and applies its result; returns at
    // once when nothing is pending.
    void WaitForLatestResult();

signals:
    void ResultCountChanged();
    void CompressionPercentChanged();
    void MaxErrorPercentChanged();
    void PeakErrorPercentChanged();
    void IsNoiseWarningChanged();
    void DetailLevelChanged();
    void IsLowChanged();
    void IsMediumChanged();
    void IsHighChanged();
    void IsCustomChanged();
    void AlgorithmChanged();
    void IsAlgorithmHermiteChanged();
    void IsAlgorithmExtremumDpChanged();
    void IsAlgorithmDpChanged();
    void IsByMaxErrorChanged();
    void IsByCountChanged();
    void CustomMaxErrorPercentChanged();
    void TargetCountChanged();
    void IsAdvancedExpandedChanged();

private slots:
    // Runs queued on the UI thread once the worker has a result; finds nothing when
    // WaitForLatestResult took it first.
    void CollectFinished();

private:
    // A single-choice flag over an enumeration: true selects the member, false only raises the
    // flag again, and the state the flag already shows changes nothing.
    template <typename E, typename Select>
    void SetChoiceFlag(E current, E member, bool value, const char* propertyName, Select&& select)
    {
        if (value == (current == member)) {
            return;
        }
        if (value) {
            select(member);
        }
        RaisePropertyChanged(propertyName);
    }

    void OnDetailLevelChanged();
    void MarkCustomAndRecompute();
    SimplifyWorker::Request CurrentRequest() const;
    void Recompute();
    void OnComputed(const SimplifyWorker::Computation& computation);
    void ApplyOutcome(SimplifierDriver::Outcome outcome);
    void SetResultCount(int value);

    std::shared_ptr<const std::vector<RPoint>> m_points;
    double m_range = 1e-9;
    bool m_suppress = false;

    std::vector<RPoint> m_result;
    int m_resultCount = 0;
    double m_compressionPercent = 0;
    double m_maxErrorPercent = 0;
    double m_peakErrorPercent = 0;

    SimplifyDetailLevels m_detailLevel = SimplifyDetailLevels::Medium;
    SimplifyAlgorithms m_algorithm = SimplifyAlgorithms::Hermite;
    bool m_isByMaxError = true;
    double m_customMaxErrorPercent = 0;
    int m_targetCount = 0;
    bool m_isAdvancedExpanded = false;

    // The newest request and the newest applied; a result of any other request is stale.
    std::uint64_t m_requested = 0;
    std::uint64_t m_applied = 0;
    // Last, so that its thread is joined before any other member goes away, and while the
    // model, which its notifications are posted to, still lives (a call still queued then is
    // dropped with the model).
    SimplifyWorker m_worker;
};

} // namespace Kelvarin::Simplifier
