/*
 * Bins boxes into grid cells with a counting sort and answers overlap queries from the flat arrays
 * it leaves. build() must run before the first query(), because the cell table is empty until
 * then, and each build() replaces the earlier contents. Both place boxes through cellsOf(), so a
 * box and a query that overlap share at least one cell, even beyond the area's border.
 */
#include "game/battle/BoxGrid.h"

#include <algorithm>
#include <cmath>

namespace nestguard {

BoxGrid::BoxGrid(ng::Rect gridArea, float cell)
    : area(gridArea),
      cellSize(cell),
      columns(std::max(1, static_cast<int>(std::ceil(gridArea.size.width / cell)))),
      rows(std::max(1, static_cast<int>(std::ceil(gridArea.size.height / cell)))) {}

namespace {

// The bin of `offset` points from the area's start, clamped to 0 .. count - 1 while still a float,
// so that a box far away (or not a number) cannot overflow the conversion.
int binOf(float offset, float cellSize, int count) {
    // With cells of 128 points, an offset of 300 falls in bin 2.
    float bin = std::floor(offset / cellSize);
    if (!(bin > 0)) {
        return 0;
    }
    return static_cast<int>(std::min(bin, static_cast<float>(count - 1)));
}

}  // namespace

int BoxGrid::column(float x) const {
    return binOf(x - area.getMinX(), cellSize, columns);
}

int BoxGrid::row(float y) const {
    return binOf(y - area.getMinY(), cellSize, rows);
}

BoxGrid::CellRange BoxGrid::cellsOf(const ng::Rect& box) const {
    return {column(box.getMinX()), row(box.getMinY()), column(box.getMaxX()), row(box.getMaxY())};
}

void BoxGrid::build(const std::vector<ng::Rect>& newBoxes) {
    boxes = newBoxes;
    std::size_t cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // One slot longer than the cells and counted one slot late, so that the running sum turns
    // counts into starts: counts 2, 0, 3 become 0, 2, 2, 5.
    cellStart.assign(cellCount + 1, 0);
    // Two passes (count, then fill) keep every cell's indices contiguous and ascending.
    for (const ng::Rect& box : boxes) {
        CellRange r = cellsOf(box);
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                ++cellStart[static_cast<std::size_t>(y * columns + x) + 1];
            }
        }
    }
    for (std::size_t c = 0; c < cellCount; ++c) {
        cellStart[c + 1] += cellStart[c];
    }
    entries.resize(static_cast<std::size_t>(cellStart[cellCount]));
    // The cursors move on as entries are written; cellStart must stay as it is, for query() reads
    // it.
    fillCursor.assign(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        CellRange r = cellsOf(boxes[static_cast<std::size_t>(i)]);
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                std::size_t cell = static_cast<std::size_t>(y * columns + x);
                entries[static_cast<std::size_t>(fillCursor[cell]++)] = i;
            }
        }
    }
    // query() raises the stamp before using it, so 0 marks a box as not yet seen.
    seen.assign(boxes.size(), 0);
    queryStamp = 0;
}

void BoxGrid::query(const ng::Rect& box, std::vector<int>& out) {
    out.clear();
    if (++queryStamp == 0) {  // the stamp wrapped: forget every old mark
        std::fill(seen.begin(), seen.end(), 0);
        queryStamp = 1;
    }
    CellRange r = cellsOf(box);
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            std::size_t cell = static_cast<std::size_t>(y * columns + x);
            for (int e = cellStart[cell]; e < cellStart[cell + 1]; ++e) {
                int i = entries[static_cast<std::size_t>(e)];
                std::size_t ui = static_cast<std::size_t>(i);
                // A box lying in several cells is listed in each; marking it before the overlap
                // test has it tested once.
                if (seen[ui] != queryStamp) {
                    seen[ui] = queryStamp;
                    if (boxes[ui].intersectsRect(box)) {
                        out.push_back(i);
                    }
                }
            }
        }
    }
    // Walking cell by cell mixes the indices; sorting restores the list order.
    std::sort(out.begin(), out.end());
}

}  // namespace nestguard
