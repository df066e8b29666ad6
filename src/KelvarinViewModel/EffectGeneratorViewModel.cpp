/*
 * Holds the options of the waveform dialog and turns them into curve points. The kind and the
 * placement are each one stored enumeration value, shown to the view as a set of boolean flags;
 * the flag setters all lead back to SetKind or SetPlacement. Generate uses the kind and the
 * numeric options but not the placement, which is left to whoever inserts the points.
 */
#include "KelvarinViewModel/EffectGeneratorViewModel.h"

#include "Caldrevo/Core/Script/Limits.h"
#include "KelvarinViewModel/Effects/WaveformGenerator.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cstdint>

namespace Kelvarin {

EffectGeneratorViewModel::EffectGeneratorViewModel(QObject* parent)
    : ToolDialogViewModel(parent)
{
}

void EffectGeneratorViewModel::SetKind(WaveformKinds value)
{
    // A change of kind can flip several flags at once, so all that depend on it are announced
    // together. A new kind needs its flag in this list, or the view would keep showing the old
    // state.
    SetProperty(m_kind, value,
                {{&EffectGeneratorViewModel::isSineChanged, u"IsSine"},
                 {&EffectGeneratorViewModel::isSquareChanged, u"IsSquare"},
                 {&EffectGeneratorViewModel::isTriangleChanged, u"IsTriangle"},
                 {&EffectGeneratorViewModel::isRampChanged, u"IsRamp"},
                 {&EffectGeneratorViewModel::isNoiseChanged, u"IsNoise"},
                 {&EffectGeneratorViewModel::isImpulseChanged, u"IsImpulse"},
                 {&EffectGeneratorViewModel::usesFrequencyChanged, u"UsesFrequency"},
                 {&EffectGeneratorViewModel::usesDecayChanged, u"UsesDecay"},
                 {&EffectGeneratorViewModel::kindChanged, u"Kind"}});
}

void EffectGeneratorViewModel::SetKindFlag(WaveformKinds member, bool value, const Change& flag)
{
    // The current state is worked out from m_kind and not stored, so two kinds can't be on
    // together. With Sine chosen, SetIsSquare(true) passes false as the current state, true as the
    // wanted one, and SetKind(Square) as the action.
    SetChoiceFlag(m_kind == member, value, flag, [this, member] { SetKind(member); });
}

void EffectGeneratorViewModel::SetIsSine(bool value)
{
    // In this setter and those of the other kinds below, the member and the signal must name the
    // same kind, or the wrong flag would be reported.
    SetKindFlag(WaveformKinds::Sine, value, {&EffectGeneratorViewModel::isSineChanged, u"IsSine"});
}

void EffectGeneratorViewModel::SetIsSquare(bool value)
{
    SetKindFlag(WaveformKinds::Square, value, {&EffectGeneratorViewModel::isSquareChanged, u"IsSquare"});
}

void EffectGeneratorViewModel::SetIsTriangle(bool value)
{
    SetKindFlag(WaveformKinds::Triangle, value, {&EffectGeneratorViewModel::isTriangleChanged, u"IsTriangle"});
}

void EffectGeneratorViewModel::SetIsRamp(bool value)
{
    SetKindFlag(WaveformKinds::Ramp, value, {&EffectGeneratorViewModel::isRampChanged, u"IsRamp"});
}

void EffectGeneratorViewModel::SetIsNoise(bool value)
{
    SetKindFlag(WaveformKinds::Noise, value, {&EffectGeneratorViewModel::isNoiseChanged, u"IsNoise"});
}

void EffectGeneratorViewModel::SetIsImpulse(bool value)
{
    SetKindFlag(WaveformKinds::Impulse, value, {&EffectGeneratorViewModel::isImpulseChanged, u"IsImpulse"});
}

void EffectGeneratorViewModel::SetPlacement(WaveformPlacements value)
{
    SetProperty(m_placement, value,
                {{&EffectGeneratorViewModel::isOverwriteChanged, u"IsOverwrite"},
                 {&EffectGeneratorViewModel::isInsertChanged, u"IsInsert"},
                 {&EffectGeneratorViewModel::isAddChanged, u"IsAdd"},
                 {&EffectGeneratorViewModel::placementChanged, u"Placement"}});
}

void EffectGeneratorViewModel::SetPlacementFlag(WaveformPlacements member, bool value, const Change& flag)
{
    // Same scheme as SetKindFlag, with m_placement as the single stored value.
    SetChoiceFlag(m_placement == member, value, flag, [this, member] { SetPlacement(member); });
}

void EffectGeneratorViewModel::SetIsOverwrite(bool value)
{
    SetPlacementFlag(WaveformPlacements::Overwrite, value,
                     {&EffectGeneratorViewModel::isOverwriteChanged, u"IsOverwrite"});
}

void EffectGeneratorViewModel::SetIsInsert(bool value)
{
    SetPlacementFlag(WaveformPlacements::Insert, value, {&EffectGeneratorViewModel::isInsertChanged, u"IsInsert"});
}

void EffectGeneratorViewModel::SetIsAdd(bool value)
{
    SetPlacementFlag(WaveformPlacements::Add, value, {&EffectGeneratorViewModel::isAddChanged, u"IsAdd"});
}

void EffectGeneratorViewModel::CopyOptionsFrom(const EffectGeneratorViewModel& other)
{
    // Goes through the setters and not the fields, so that changes reach the bound view. The
    // duration is not copied: this object keeps its own.
    SetKind(other.Kind());
    SetAmplitude(other.Amplitude());
    SetFrequencyHz(other.FrequencyHz());
    SetDecaySeconds(other.DecaySeconds());
    SetPlacement(other.Placement());
}

std::vector<EffectGeneratorViewModel::RPoint> EffectGeneratorViewModel::Generate() const
{
    // The duration comes from a number box: no waveform is longer than a track can be.
    constexpr auto longest = static_cast<int>(Caldrevo::Core::Script::MaxSamplesPerTrack);
    // One point per 10 ms, with the remainder dropped: 1255 ms gives 125 points. Anything below 10
    // ms, negative values included, comes out as 0 or less and is raised to 1, so the generator is
    // never asked for an empty waveform.
    const int count = std::clamp(m_durationMs / 10, 1, longest);
    // The low 32 bits of the millisecond clock: a different noise on every use.
    const auto seed = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(QDeadlineTimer::current().deadline() & 0xFFFFFFFF));
    // The seed is passed for every kind, and amplitude, frequency and decay go in without a range
    // check here. A caller that needs the same noise again must keep the returned points instead
    // of calling twice.
    return Effects::WaveformGenerator::Generate(m_kind, count, m_amplitude, m_frequencyHz, m_decaySeconds, seed);
}

} // namespace Kelvarin
