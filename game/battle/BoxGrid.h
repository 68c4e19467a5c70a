#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"

namespace nestguard {

// Finds, among a list of boxes, those that overlap a query box, in list order, without testing
// every box: the boxes are binned into a uniform grid of square cells over a bounded area, and
// a query looks only at the cells its box covers. Boxes beyond the area are binned into its
// border cells, so nothing is ever missed; it only costs more when many lie out there.
//
// Overlap is `ng::Rect::intersectsRect` (edges inclusive): exactly the pairs a test of every
// box would report.
class BoxGrid {
public:
    // `area`: the region the cells cover (design points); `cellSize` in points, above 0.
    BoxGrid(ng::Rect area, float cellSize);

    // Replaces the contents with `boxes`; box i keeps its index i.
    void build(const std::vector<ng::Rect>& boxes);
    // Indices of the boxes that overlap `box`, ascending, each once (replaces `out`).
    void query(const ng::Rect& box, std::vector<int>& out);

private:
    struct CellRange {
        int x0, y0, x1, y1;
    };
    CellRange cellsOf(const ng::Rect& box) const;
    int column(float x) const;
    int row(float y) const;

    ng::Rect area;
    float cellSize;
    int columns;
    int rows;
    std::vector<ng::Rect> boxes;
    // Compressed cells: the indices binned into cell c are entries[cellStart[c] .. cellStart[c+1]).
    std::vector<int> cellStart;
    std::vector<int> entries;
    std::vector<int> fillCursor;  // scratch of build()
    // Marks the boxes already reported by the current query (stamp == queryStamp).
    std::vector<std::uint32_t> seen;
    std::uint32_t queryStamp = 0;
};

}  // namespace nestguard
