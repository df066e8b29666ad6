#pragma once
// The samples a file's tracks will span, summed before any track is made: a few control points
// in a small file can each span a whole day. A track beyond 24 hours counts as one of 24 hours;
// it fails on its own, with its own message.

#include <cstdint>
#include <string>

namespace Caldrevo::Core::Script {

class SampleBudget {
public:
    // `subject` opens the message, e.g. "The tracks of the pose script".
    explicit SampleBudget(std::string subject) : m_subject(std::move(subject)) {}

    // Throws InvalidDataException once the tracks together pass MaxSamplesPerFile.
    void Add(std::int64_t span);

private:
    std::string m_subject;
    std::int64_t m_total = 0;
};

} // namespace Caldrevo::Core::Script
