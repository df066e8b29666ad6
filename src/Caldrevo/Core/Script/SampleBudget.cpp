/*
 * Adds up track spans and throws as soon as their sum passes the file limit; exactly 16 full
 * tracks still fit.
 */
#include "Caldrevo/Core/Script/SampleBudget.h"

#include "Caldrevo/Core/Script/Limits.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>

namespace Caldrevo::Core::Script {

void SampleBudget::Add(std::int64_t span)
{
    // Clamping keeps a negative span from lowering the total and a huge one from overflowing it.
    m_total += std::clamp<std::int64_t>(span, 0, MaxSamplesPerTrack);
    if (m_total > MaxSamplesPerFile) {
        throw Quennick::CommonModule::InvalidDataException(
            m_subject + " span more than " + std::to_string(MaxSamplesPerFile) + " samples together, more than " +
            std::to_string(MaxSamplesPerFile / MaxSamplesPerTrack) + " tracks of 24 hours.");
    }
}

} // namespace Caldrevo::Core::Script
