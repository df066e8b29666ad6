#pragma once
// How a forward-kinematics solve ended, for callers that must tell a converged pose from the
// last usable pose of a solve that gave up.

namespace Caldrevo::Core::kinematic {

enum class FkStatus {
    Converged,      // every leg within the tolerance of its measured length
    IterationLimit, // still outside the tolerance after the step limit
    NotFinite,      // a measured length, step or pose was not finite; the last finite pose is kept
};

struct FkReport {
    FkStatus Status = FkStatus::Converged;
    int Steps = 0;
};

} // namespace Caldrevo::Core::kinematic
