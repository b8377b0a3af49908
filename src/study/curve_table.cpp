/*
 * Draws the measured values of a request's curves as text in the plot's viewport, over a cleared
 * area. The newest rows that fit are picked first, and the columns are then chosen from those rows
 * alone, so a value found only in a dropped row opens no column. Header and rows share one list of
 * columns and one rule for their left edges, which keeps each value under its symbol. At least one
 * row must be passed, since the header takes its settling bands from the last.
 */
#include "study/curve_table.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/measure.h"
#include "platform/colours.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "study/lab_texts.h"

namespace study {
namespace {

namespace colour = platform::colour;
using Characteristics = model::StepCharacteristics;

constexpr int left_px = 8;
constexpr int glyph_px = 8;
constexpr int legend_cells = 8;  // "T2=0.5" and a blank
constexpr int value_cells = 6;   // "0.567" and a blank
constexpr int title_top_px = 8, header_top_px = 28, first_row_top_px = 42, row_height_px = 12;

// The member pointer lets one loop read any characteristic and also identifies the column in
// header(). The symbol is held by reference, so its string must outlive the table.
struct Column {
    const std::string& symbol;
    double Characteristics::* value;
    const char* unit;
};

// The values in the order the plot names them.
const Column columns[] = {
    {symbol::level_time, &Characteristics::level_time, ""},
    {symbol::rise, &Characteristics::rise_time, ""},
    {symbol::overshoot, &Characteristics::overshoot_percent, "%"},
    {symbol::peak, &Characteristics::peak_time, ""},
    {symbol::period, &Characteristics::period, ""},
    {symbol::settling_5, &Characteristics::settling_5, ""},
    {symbol::settling_2, &Characteristics::settling_2, ""},
    {symbol::damping_ratio, &Characteristics::damping_ratio, ""},
    {symbol::natural_frequency, &Characteristics::natural_frequency, ""},
};

bool measured(const TableRow& row) { return row.curve.measured.outcome == Characteristics::Outcome::measured; }

// A column's symbol over the rows: the settling times with the bands they were measured in
// (tр5 and tр2 by default, tр3 under --bands 3).
std::string header(const Column& column, const model::Definitions& definitions) {
    if (column.value == &Characteristics::settling_5) return settling_symbol(definitions.settling_band_percent);
    if (column.value == &Characteristics::settling_2) return settling_symbol(definitions.second_settling_band_percent);
    return column.symbol;
}

// What the investigated parameter is called: the legend up to its "=".
std::string parameter_name(const std::vector<TableRow>& rows) {
    // Rows with an empty legend or one without "=" are passed over; "T2=0.5" gives "T2".
    for (const TableRow& row : rows) {
        if (const auto equals = row.legend.find('='); equals != std::string::npos) return row.legend.substr(0, equals);
    }
    return {};
}

}  // namespace

void draw_curve_table(const PlotLayout& plot, const std::vector<TableRow>& all_rows) {
    platform::clearviewport();
    platform::setcolor(colour::white);
    platform::rectangle(0, 0, plot.xm, plot.ym);
    platform::outtextxy(left_px, title_top_px, "Характеристики кривих запиту");

    // Two row heights stay free at the bottom for the key hint. With ym = 344 this gives (344 - 42
    // - 24) / 12 = 23 rows, the last starting at 306, above the hint at 330.
    const int fitting = std::max(1, (plot.ym - first_row_top_px - 2 * row_height_px) / row_height_px);
    const std::vector<TableRow> rows(all_rows.end() - std::min<std::ptrdiff_t>(fitting, std::ssize(all_rows)), all_rows.end());

    // Only the columns that some curve has a value in.
    std::vector<const Column*> shown;
    for (const Column& column : columns) {
        const bool any = std::any_of(rows.begin(), rows.end(), [&](const TableRow& row) {
            return measured(row) && std::isfinite(row.curve.measured.*column.value);
        });
        if (any) shown.push_back(&column);
    }
    // Column 0 starts at 8 + 8 * 8 = 72, and each further one 48 pixels to the right.
    auto cell_left = [](std::size_t i) { return left_px + (legend_cells + static_cast<int>(i) * value_cells) * glyph_px; };

    platform::setcolor(colour::lightgray);
    platform::outtextxy(left_px, header_top_px, parameter_name(rows));
    const model::Definitions& definitions = rows.back().curve.measured.definitions;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        platform::outtextxy(cell_left(i), header_top_px, header(*shown[i], definitions));
    }

    int top = first_row_top_px;
    for (const TableRow& row : rows) {
        platform::setcolor(row.colour);
        platform::outtextxy(left_px, top, row.legend);
        // The reason takes the place of the values and may run across several columns, as nothing
        // else is drawn in this row.
        if (!measured(row)) {
            // Why there are no values, in the words of the plot.
            platform::outtextxy(cell_left(0), top, measured_lines(row.curve).front());
        } else {
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const double value = row.curve.measured.*shown[i]->value;
                // A column is shown when a single row has a value for it, so others may need the
                // dash.
                platform::outtextxy(cell_left(i), top, std::isfinite(value) ? plot_number(value) + shown[i]->unit : "-");
            }
        }
        top += row_height_px;
    }
    platform::setcolor(colour::yellow);
    platform::outtextxy(left_px, plot.ym - 14, "Будь-яка клавiша -- назад до графiка");
}

}  // namespace study
