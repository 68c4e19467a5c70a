/*
 * Sets the mark pictures in a result row and fetches result texts through the game's text lookup.
 */
#include "game/foundation/BestResults.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "game/foundation/GameText.h"
#include "game/foundation/GbkMessages.h"

namespace nestguard {

void BestResults::showMarks(ng::Widget* row, int marks) {
    if (row == nullptr) {
        return;
    }
    row->setVisible(marks > 0);
    // With 2 marks, the first two are earned and the third is empty; more than 3 fills the row. A
    // mark that is not found, or is not an image, is skipped.
    for (int k = 1; k <= kMarksInRow; ++k) {
        std::string name = "mark" + std::to_string(k);
        if (auto* mark = dynamic_cast<ng::ImageView*>(ng::Helper::seekWidgetByName(row, name))) {
            mark->loadTexture(k <= marks ? "mark.png" : "mark_empty.png");
        }
    }
}

std::string BestResults::recordLine(int record) {
    return GameText::shownGbk(GbkMessages::kEndlessRecord, "", record);
}

std::string BestResults::message(const char* gbk) {
    return GameText::shownGbk(gbk);
}

}  // namespace nestguard
