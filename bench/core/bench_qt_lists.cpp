// A long list answer poured into the report list of a window (QTreeWidget, shown offscreen), as
// the main window's pages and the record picker fill theirs (make bench).

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

#include "BenchData.h"
#include "PairedRuns.h"
#include "framework/QtListTargets.h"

using namespace bench;

int main(int argc, char **argv)
{
    // An existing QT_QPA_PLATFORM choice is kept. Otherwise the offscreen platform lets the widget
    // be shown and laid out without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // These are rows of values, the form the backend answers in when the request names its
    // columns, whereas the core benchmark pours whole records.
    const std::string text = PersonRowsText(10000);
    const TJSON rows = ParseJSON(text);
    const std::string columns = Persons().GetFieldList();
    const TMapMethod map = PersonsMap();

    PrintHeader("hockeys lists in windows");
    const TPairedFigure f = RunPairs(
        15,
        [&] {
            // Each run builds a new view and shows it. Pending events are processed before the
            // stopwatch starts, so the figure covers only filling columns and rows.
            QTreeWidget view;
            view.resize(900, 600);
            view.show();
            QApplication::processEvents();
            TQtListView target(&view);
            TStopwatch w;
            Persons().FillListColumns(target);
            FillFromJSONArray(rows, target, columns, map);
            const double s = w.Seconds();
            // The checks are the row count and the last row's first cell not being empty.
            if (view.topLevelItemCount() != 10000 || view.topLevelItem(9999)->text(0).isEmpty())
                std::fprintf(stderr, "rows poured wrongly\n");
            return s;
        },
        [&] {
            TStopwatch w;
            const TJSON parsed = TJSON::parse(text);
            const double s = w.Seconds();
            if (parsed.size() != 10000)
                std::fprintf(stderr, "parse went wrong\n");
            return s;
        });
    PrintFigure("10,000 rows into the Qt list (QTreeWidget)", "ordered_json::parse of the answer", f, 2.0);
    return 0;
}
