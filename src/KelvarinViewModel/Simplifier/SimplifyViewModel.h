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

#include <QFuture>
#include <QPromise>

#include <cstdint>
#include <memory>
#include <vector>

#include <QtQml/qqmlregistration.h>

namespace Kelvarin::Simplifier {

class SimplifyViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for its dialog.")

public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    // points: the track's samples (X = sample index); minimum and maximum: its value limits,
    // which give the range the percentages refer to.
    SimplifyViewModel(std::vector<RPoint> points, double minimum, double maximum, QObject* parent = nullptr);
    ~SimplifyViewModel() override;

    Q_PROPERTY(int sourceCount READ SourceCount CONSTANT)
    int SourceCount() const { return static_cast<int>(m_points->size()); }
    // The proposed control points; the editor hands them to the track after the user confirms.
    const std::vector<RPoint>& Result() const { return m_result; }
    Q_PROPERTY(int resultCount READ ResultCount NOTIFY resultCountChanged)
    int ResultCount() const { return m_resultCount; }
    Q_PROPERTY(double compressionPercent READ CompressionPercent NOTIFY compressionPercentChanged)
    double CompressionPercent() const { return m_compressionPercent; }
    Q_PROPERTY(double maxErrorPercent READ MaxErrorPercent NOTIFY maxErrorPercentChanged)
    double MaxErrorPercent() const { return m_maxErrorPercent; }
    Q_PROPERTY(double peakErrorPercent READ PeakErrorPercent NOTIFY peakErrorPercentChanged)
    double PeakErrorPercent() const { return m_peakErrorPercent; }
    Q_PROPERTY(bool isNoiseWarning READ IsNoiseWarning NOTIFY isNoiseWarningChanged)
    bool IsNoiseWarning() const;

    Q_PROPERTY(Kelvarin::Simplifier::SimplifyDetailLevelsEnum::SimplifyDetailLevels detailLevel READ DetailLevel WRITE
                   SetDetailLevel NOTIFY
                   detailLevelChanged)
    SimplifyDetailLevels DetailLevel() const { return m_detailLevel; }
    void SetDetailLevel(SimplifyDetailLevels value);
    Q_PROPERTY(bool isLow READ IsLow WRITE SetIsLow NOTIFY isLowChanged)
    bool IsLow() const { return m_detailLevel == SimplifyDetailLevels::Low; }
    void SetIsLow(bool value);
    Q_PROPERTY(bool isMedium READ IsMedium WRITE SetIsMedium NOTIFY isMediumChanged)
    bool IsMedium() const { return m_detailLevel == SimplifyDetailLevels::Medium; }
    void SetIsMedium(bool value);
    Q_PROPERTY(bool isHigh READ IsHigh WRITE SetIsHigh NOTIFY isHighChanged)
    bool IsHigh() const { return m_detailLevel == SimplifyDetailLevels::High; }
    void SetIsHigh(bool value);
    Q_PROPERTY(bool isCustom READ IsCustom NOTIFY isCustomChanged)
    bool IsCustom() const { return m_detailLevel == SimplifyDetailLevels::Custom; }

    Q_PROPERTY(Kelvarin::Simplifier::SimplifyAlgorithmsEnum::SimplifyAlgorithms algorithm READ Algorithm WRITE
                   SetAlgorithm NOTIFY
                   algorithmChanged)
    SimplifyAlgorithms Algorithm() const { return m_algorithm; }
    void SetAlgorithm(SimplifyAlgorithms value);
    Q_PROPERTY(bool isAlgorithmHermite READ IsAlgorithmHermite WRITE SetIsAlgorithmHermite NOTIFY
                   isAlgorithmHermiteChanged)
    bool IsAlgorithmHermite() const { return m_algorithm == SimplifyAlgorithms::Hermite; }
    void SetIsAlgorithmHermite(bool value);
    Q_PROPERTY(bool isAlgorithmExtremumDp READ IsAlgorithmExtremumDp WRITE SetIsAlgorithmExtremumDp NOTIFY
                   isAlgorithmExtremumDpChanged)
    bool IsAlgorithmExtremumDp() const { return m_algorithm == SimplifyAlgorithms::ExtremumDp; }
    void SetIsAlgorithmExtremumDp(bool value);
    Q_PROPERTY(bool isAlgorithmDp READ IsAlgorithmDp WRITE SetIsAlgorithmDp NOTIFY isAlgorithmDpChanged)
    bool IsAlgorithmDp() const { return m_algorithm == SimplifyAlgorithms::Dp; }
    void SetIsAlgorithmDp(bool value);

    Q_PROPERTY(bool isByMaxError READ IsByMaxError WRITE SetIsByMaxError NOTIFY isByMaxErrorChanged)
    bool IsByMaxError() const { return m_isByMaxError; }
    void SetIsByMaxError(bool value);
    Q_PROPERTY(bool isByCount READ IsByCount WRITE SetIsByCount NOTIFY isByCountChanged)
    bool IsByCount() const { return !m_isByMaxError; }
    void SetIsByCount(bool value);
    Q_PROPERTY(double customMaxErrorPercent READ CustomMaxErrorPercent WRITE SetCustomMaxErrorPercent NOTIFY
                   customMaxErrorPercentChanged)
    // The error goal in percent of the range.
    double CustomMaxErrorPercent() const { return m_customMaxErrorPercent; }
    void SetCustomMaxErrorPercent(double value);
    Q_PROPERTY(int targetCount READ TargetCount WRITE SetTargetCount NOTIFY targetCountChanged)
    // The wanted number of control points; below 2 counts as 2.
    int TargetCount() const { return m_targetCount; }
    void SetTargetCount(int value);
    Q_PROPERTY(bool isAdvancedExpanded READ IsAdvancedExpanded WRITE SetIsAdvancedExpanded NOTIFY
                   isAdvancedExpandedChanged)
    bool IsAdvancedExpanded() const { return m_isAdvancedExpanded; }
    void SetIsAdvancedExpanded(bool value)
    {
        SetProperty(m_isAdvancedExpanded, value,
                    {&SimplifyViewModel::isAdvancedExpandedChanged, u"IsAdvancedExpanded"});
    }

    // Blocks until the newest recomputation has finished and applies its result; returns at
    // once when nothing is pending.
    void WaitForLatestResult();

    // Completes on the UI thread once the newest recomputation's result is applied; at once
    // when nothing is pending. Cancelled when the model goes first.
    QFuture<void> LatestResultAsync();

    // A recomputation was asked for and its result is not applied yet.
    Q_PROPERTY(bool isComputing READ IsComputing NOTIFY isComputingChanged)
    bool IsComputing() const { return m_applied != m_requested; }

signals:
    void resultChanged();
    void resultCountChanged();
    void compressionPercentChanged();
    void maxErrorPercentChanged();
    void peakErrorPercentChanged();
    void isNoiseWarningChanged();
    void detailLevelChanged();
    void isLowChanged();
    void isMediumChanged();
    void isHighChanged();
    void isCustomChanged();
    void algorithmChanged();
    void isAlgorithmHermiteChanged();
    void isAlgorithmExtremumDpChanged();
    void isAlgorithmDpChanged();
    void isByMaxErrorChanged();
    void isByCountChanged();
    void customMaxErrorPercentChanged();
    void targetCountChanged();
    void isAdvancedExpandedChanged();
    void isComputingChanged();

private slots:
    // Runs queued on the UI thread once the worker has a result; finds nothing when
    // WaitForLatestResult took it first.
    void CollectFinished();

private:
    // A single-choice flag over an enumeration: true selects the member (whose setter raises
    // the flag), false only raises the flag again, and the state the flag already shows changes
    // nothing.
    template <typename E, typename Select>
    void SetChoiceFlag(E current, E member, bool value, const Change& change, Select&& select)
    {
        if (value == (current == member)) {
            return;
        }
        if (value) {
            select(member);
        } else {
            RaisePropertyChanged(change);
        }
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
    std::vector<std::shared_ptr<QPromise<void>>> m_latestWaiters;
    // Last, so that its thread is joined before any other member goes away, and while the
    // model, which its notifications are posted to, still lives (a call still queued then is
    // dropped with the model).
    SimplifyWorker m_worker;
};

} // namespace Kelvarin::Simplifier
