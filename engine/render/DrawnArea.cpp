#include "engine/render/DrawnArea.h"

#include <algorithm>
#include <utility>

namespace ng {

namespace {

struct Span {
    int left;
    int right;
    bool operator==(const Span&) const = default;
};

// The columns that the boxes cover across the rows from `top` to `bottom` (boxes cover all or
// none of them), joined where they meet or overlap.
std::vector<Span> spansOfBand(const std::vector<PixelBox>& boxes, int top, int bottom) {
    std::vector<Span> spans;
    for (const PixelBox& box : boxes) {
        if (box.top <= top && box.bottom >= bottom) {
            spans.push_back({box.left, box.right});
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> joined;
    for (const Span& span : spans) {
        if (!joined.empty() && span.left <= joined.back().right) {
            joined.back().right = std::max(joined.back().right, span.right);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

}  // namespace

void DrawnArea::add(const PixelBox& box) {
    if (!box.isEmpty()) {
        boxes_.push_back(box);
    }
}

std::vector<PixelBox> DrawnArea::takeDisjoint() {
    std::vector<int> edges;
    for (const PixelBox& box : boxes_) {
        edges.push_back(box.top);
        edges.push_back(box.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<PixelBox> result;
    // The boxes of the band above, still open downwards while the next band has its spans.
    std::vector<Span> openSpans;
    std::size_t openFrom = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        std::vector<Span> spans = spansOfBand(boxes_, edges[i], edges[i + 1]);
        if (!spans.empty() && spans == openSpans && result.back().bottom == edges[i]) {
            for (std::size_t k = openFrom; k < result.size(); ++k) {
                result[k].bottom = edges[i + 1];
            }
            continue;
        }
        openFrom = result.size();
        for (const Span& span : spans) {
            result.push_back({span.left, edges[i], span.right, edges[i + 1]});
        }
        openSpans = std::move(spans);
    }
    boxes_.clear();
    return result;
}

}  // namespace ng
