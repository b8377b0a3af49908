// The plot area as grafik leaves it, read in viewport coordinates: (x, y) is the screen pixel
// (130 + x, 130 + y), column 0 to 504 and row 0 to 344.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/parameters.h"
#include "platform/machine.h"
#include "study/grafik.h"
#include "menu_screen.h"
#include "plot_rect.h"
#include "study_screen.h"

namespace plot_screen {

inline constexpr int area_left = plot_rect::left, area_top = plot_rect::top;
inline constexpr int last_column = plot_rect::last_column, last_row = plot_rect::last_row;

inline model::ParameterSet set(float T1, float T2, float K, float Xn, float Xk, float Q) {
    return {.T1 = T1, .T2 = T2, .K = K, .Xn = Xn, .Xk = Xk, .Q = Q};
}

// The palette index at a viewport point.
inline int at(int x, int y) { return platform::current_screen().index_at(area_left + x, area_top + y); }

// The rows of a column of the area, from the top, that hold the colour.
inline std::vector<int> rows_of(int column, int colour) {
    std::vector<int> rows;
    for (int y = 0; y <= last_row; ++y)
        if (at(column, y) == colour) rows.push_back(y);
    return rows;
}

// True when no pixel of the columns (all rows of the area) holds the colour.
inline bool none_in_columns(int first, int last, int colour) {
    for (int x = first; x <= last; ++x)
        if (!rows_of(x, colour).empty()) return false;
    return true;
}

// A fixture that sets the screen up as the study run does before a plot and, when a test fails,
// saves what the screen showed.
class PlotTest : public ::testing::Test {
protected:
    void SetUp() override { pc = &study_screen::start_graphics(); }
    void TearDown() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        menu_screen::save_if_failed(platform::headless::snapshot_now(), "grafik_" + name);
    }
    platform::headless::Headless* pc = nullptr;
};

}  // namespace plot_screen
