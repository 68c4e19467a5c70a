#pragma once

#include <string>

namespace ng {
class Widget;
}

namespace nestguard {

// How a best result reads on screen: a row of three marks (the level selection and the win
// dialog) and the endless record's line (the endless dialog and the home screen).
class BestResults {
public:
    static constexpr int kMarksInRow = 3;

    // Fills `row`'s "mark1".."mark3": the first `marks` earned, the rest empty; the row is
    // shown only when `marks` is above 0. Nothing for a null row.
    static void showMarks(ng::Widget* row, int marks);
    // "most bosses beaten: N", ready to display in the player's language.
    static std::string recordLine(int record);
    // A message of the game's table, ready to display in the player's language.
    static std::string message(const char* gbk);
};

}  // namespace nestguard
