/*
 * Keeps the settings of one generated signal as four numbers and two enumeration values and
 * exposes them to QML as properties. The boolean properties hold no state of their own: they are
 * worked out from m_kind or m_placement on each read, so a change of either enumeration has to be
 * announced for the flags it moves as well. Generate is const and returns points without changing
 * the settings, and CopyOptionsFrom carries settings over from another instance.
 */
#pragma once
// The waveform generator dialog: the signal's kind, amplitude, frequency, decay and duration,
// and how it is placed on the track. Generate makes the samples the editor places.
// UI thread only.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Effects/WaveformKinds.h"
#include "KelvarinViewModel/Effects/WaveformPlacements.h"
#include "KelvarinViewModel/ToolDialogViewModel.h"

#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Kelvarin {

class EffectGeneratorViewModel : public ToolDialogViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its dialog.")

public:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using WaveformKinds = Effects::WaveformKinds;
    using WaveformPlacements = Effects::WaveformPlacements;

    explicit EffectGeneratorViewModel(QObject* parent = nullptr);

    Q_PROPERTY(double amplitude READ Amplitude WRITE SetAmplitude NOTIFY amplitudeChanged)
    double Amplitude() const { return m_amplitude; }
    // No range check here: the value goes to SetProperty as given, with the signal and name that
    // announce it. In WaveformGenerator a negative amplitude swaps the sign of each sample.
    void SetAmplitude(double value)
    {
        SetProperty(m_amplitude, value, {&EffectGeneratorViewModel::amplitudeChanged, u"Amplitude"});
    }
    Q_PROPERTY(double frequencyHz READ FrequencyHz WRITE SetFrequencyHz NOTIFY frequencyHzChanged)
    double FrequencyHz() const { return m_frequencyHz; }
    void SetFrequencyHz(double value)
    {
        SetProperty(m_frequencyHz, value, {&EffectGeneratorViewModel::frequencyHzChanged, u"FrequencyHz"});
    }
    Q_PROPERTY(double decaySeconds READ DecaySeconds WRITE SetDecaySeconds NOTIFY decaySecondsChanged)
    // The impulse's decay time.
    double DecaySeconds() const { return m_decaySeconds; }
    // No lower bound is set here; WaveformGenerator::Generate raises a time below 1e-6 s to that
    // value before dividing by it.
    void SetDecaySeconds(double value)
    {
        SetProperty(m_decaySeconds, value, {&EffectGeneratorViewModel::decaySecondsChanged, u"DecaySeconds"});
    }
    Q_PROPERTY(int durationMs READ DurationMs WRITE SetDurationMs NOTIFY durationMsChanged)
    int DurationMs() const { return m_durationMs; }
    void SetDurationMs(int value)
    {
        SetProperty(m_durationMs, value, {&EffectGeneratorViewModel::durationMsChanged, u"DurationMs"});
    }

    // The type is spelled with its inline namespace, WaveformKindsEnum, because that is where the
    // enumeration's meta-object is; Kind() returns the same type through the alias.
    Q_PROPERTY(Kelvarin::Effects::WaveformKindsEnum::WaveformKinds kind READ Kind WRITE SetKind NOTIFY kindChanged)
    WaveformKinds Kind() const { return m_kind; }
    void SetKind(WaveformKinds value);
    // At most one of the six kind flags is true at a time, since each compares m_kind with a
    // different member.
    Q_PROPERTY(bool isSine READ IsSine WRITE SetIsSine NOTIFY isSineChanged)
    bool IsSine() const { return m_kind == WaveformKinds::Sine; }
    void SetIsSine(bool value);
    Q_PROPERTY(bool isSquare READ IsSquare WRITE SetIsSquare NOTIFY isSquareChanged)
    bool IsSquare() const { return m_kind == WaveformKinds::Square; }
    void SetIsSquare(bool value);
    Q_PROPERTY(bool isTriangle READ IsTriangle WRITE SetIsTriangle NOTIFY isTriangleChanged)
    bool IsTriangle() const { return m_kind == WaveformKinds::Triangle; }
    void SetIsTriangle(bool value);
    Q_PROPERTY(bool isRamp READ IsRamp WRITE SetIsRamp NOTIFY isRampChanged)
    bool IsRamp() const { return m_kind == WaveformKinds::Ramp; }
    void SetIsRamp(bool value);
    Q_PROPERTY(bool isNoise READ IsNoise WRITE SetIsNoise NOTIFY isNoiseChanged)
    bool IsNoise() const { return m_kind == WaveformKinds::Noise; }
    void SetIsNoise(bool value);
    Q_PROPERTY(bool isImpulse READ IsImpulse WRITE SetIsImpulse NOTIFY isImpulseChanged)
    bool IsImpulse() const { return m_kind == WaveformKinds::Impulse; }
    void SetIsImpulse(bool value);
    // Ramp and Noise are left out because WaveformGenerator computes them without the frequency.
    Q_PROPERTY(bool usesFrequency READ UsesFrequency NOTIFY usesFrequencyChanged)
    bool UsesFrequency() const { return m_kind != WaveformKinds::Ramp && m_kind != WaveformKinds::Noise; }
    // Impulse alone has the exp(-t / decay) factor in WaveformGenerator.
    Q_PROPERTY(bool usesDecay READ UsesDecay NOTIFY usesDecayChanged)
    bool UsesDecay() const { return m_kind == WaveformKinds::Impulse; }

    Q_PROPERTY(Kelvarin::Effects::WaveformPlacementsEnum::WaveformPlacements placement READ Placement WRITE
                   SetPlacement NOTIFY placementChanged)
    WaveformPlacements Placement() const { return m_placement; }
    void SetPlacement(WaveformPlacements value);
    Q_PROPERTY(bool isOverwrite READ IsOverwrite WRITE SetIsOverwrite NOTIFY isOverwriteChanged)
    bool IsOverwrite() const { return m_placement == WaveformPlacements::Overwrite; }
    void SetIsOverwrite(bool value);
    Q_PROPERTY(bool isInsert READ IsInsert WRITE SetIsInsert NOTIFY isInsertChanged)
    bool IsInsert() const { return m_placement == WaveformPlacements::Insert; }
    void SetIsInsert(bool value);
    Q_PROPERTY(bool isAdd READ IsAdd WRITE SetIsAdd NOTIFY isAddChanged)
    bool IsAdd() const { return m_placement == WaveformPlacements::Add; }
    void SetIsAdd(bool value);

    // Takes kind, amplitude, frequency, decay and placement over, in this order, through the
    // setters; the duration stays.
    void CopyOptionsFrom(const EffectGeneratorViewModel& other);
    // DurationMs / 10 samples (at least one), with a new noise seed on every call. Throws
    // ArgumentOutOfRangeException for a Kind outside the enumeration.
    std::vector<RPoint> Generate() const;

signals:
    void amplitudeChanged();
    void frequencyHzChanged();
    void decaySecondsChanged();
    void durationMsChanged();
    // A move from Sine to Noise alters kind, isSine, isNoise and usesFrequency. A binding listens
    // to the signal of the property it reads, so kindChanged alone would not refresh the three
    // flags.
    void kindChanged();
    void isSineChanged();
    void isSquareChanged();
    void isTriangleChanged();
    void isRampChanged();
    void isNoiseChanged();
    void isImpulseChanged();
    void usesFrequencyChanged();
    void usesDecayChanged();
    void placementChanged();
    void isOverwriteChanged();
    void isInsertChanged();
    void isAddChanged();

private:
    // `member` is the kind the written flag stands for, and `flag` the signal and name that
    // announce that flag.
    void SetKindFlag(WaveformKinds member, bool value, const Change& flag);
    void SetPlacementFlag(WaveformPlacements member, bool value, const Change& flag);

    double m_amplitude = 5.0;
    double m_frequencyHz = 2.0;
    // With this time constant the impulse's envelope has fallen to about 37 % after 0.5 s and to
    // about 14 % at the end of the default second.
    double m_decaySeconds = 0.5;
    // At 10 ms per sample this is 100 samples, which at the default 2 Hz hold two full cycles.
    int m_durationMs = 1000;
    WaveformKinds m_kind = WaveformKinds::Sine;
    WaveformPlacements m_placement = WaveformPlacements::Overwrite;
};

} // namespace Kelvarin
