#pragma once

namespace ng {

// A node that shows a percentage (a progress bar), driven by ProgressTo and ProgressFromTo.
// Percentages run from 0 (empty) to 100 (full).
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;

protected:
    PercentageTarget() = default;
    PercentageTarget(const PercentageTarget&) = default;
    PercentageTarget& operator=(const PercentageTarget&) = default;
};

}  // namespace ng
