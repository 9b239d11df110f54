// The roster grid as a secretary uses it: the keyboard alone fills a roster (typing a name with
// completion, Tab to the number, Enter for the next row), check and radio cells toggle and draw,
// rows move by drag and by keys and are renumbered, the thick line sits above the twelfth player.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "Screenshots.h"
#include "tournaments/ApplicationRecord.h"
#include "tournaments/RosterGrid.h"

namespace {

// Twenty-seven surnames, each starting with a different letter, so a typed prefix completes to a
// single name. The bench lists them as "<surname> Иван" with keys p-1 to p-27 in this order, so
// Surnames[i] maps to p-(i+1).
const char *const Surnames[] = {
    "Агапов",  "Белов",    "Васильев", "Гусев",    "Дмитриев", "Ершов",    "Жуков",    "Зайцев",  "Ильин",
    "Козлов",  "Лебедев",  "Морозов",  "Никитин",  "Орлов",    "Павлов",   "Романов",  "Соколов", "Тихонов",
    "Уткин",   "Фёдоров",  "Харитонов", "Цветков", "Чернов",   "Шубин",    "Щукин",    "Юдин",    "Яковлев",
};

// What a roster editor wires to the grid, with one team and the application's columns.
struct TRosterBench
{
    TPlainTeamList Teams;
    QWidget Window;
    // Owned by Window through Qt parenting.
    TRosterGrid *Grid;
    // Counts AppendRequested signals, including the one for the first row.
    int Appends = 0;
    // Counts committed lookups that matched no listed name.
    int Unresolved = 0;
    // One "row:text" entry per EllipsisClicked signal.
    QStringList Ellipses;

    TRosterBench()
    {
        auto *layout = new QVBoxLayout(&Window);
        // Line edits before and after the grid give Tab a place to leave to; savesWhatWasTyped
        // expects focus on "after".
        auto *before = new QLineEdit(&Window);
        before->setObjectName(QStringLiteral("before"));
        Grid = new TRosterGrid(3, &Window);
        auto *after = new QLineEdit(&Window);
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(before);
        layout->addWidget(Grid);
        layout->addWidget(after);
        application::DefineColumns(*Grid);
        for (int c = 0; c < 3; ++c)
            Grid->SetColumn(c, QString::fromUtf8(application::Columns[c].Header), application::Columns[c].Width);
        Grid->SetStretchColumn(application::PlayerColumn);
        Grid->SetFixedCols(1);
        Grid->SetNumberColumn(application::NumberColumn);
        // Typing starts in the name column and Tab goes on to the shirt column, as the typing
        // tests check.
        Grid->SetTypingOrder({application::PlayerColumn, application::ShirtColumn});
        TGridNameList &names = *Grid->ColumnDef(application::PlayerColumn)->Names;
        // Pre-incremented, so the first key is p-1.
        int n = 0;
        for (const char *surname : Surnames)
            names.Add(std::string(surname) + " Иван", TEntryKey("p-" + std::to_string(++n)));
        AddTeamsToList(Teams, {{"t-1", "Енисей"}});
        ShowRows(*Grid, &Teams.Roster(0).Players);

        // Wires what a roster editor does: on an append request, add a numbered row and start
        // editing it, passing on whether Enter asked for the row.
        QObject::connect(Grid, &TRosterGrid::AppendRequested, Grid, [this](bool fromEnter) {
            ++Appends;
            const int row = AddRosterRow(*Grid, application::NumberColumn);
            Grid->StartEditingRow(row, fromEnter);
        });
        QObject::connect(Grid, &TRosterGrid::RemoveRequested, Grid,
                         [this](int row) { RemoveRosterRow(*Grid, row, application::NumberColumn); });
        // Each committed lookup is resolved against the column's own names, and failures are
        // counted.
        QObject::connect(Grid, &TRosterGrid::LookupCommitted, Grid, [this](int col, int row) {
            if (!ResolveLookupCell(*Grid, col, row, *Grid->ColumnDef(col)->Names))
                ++Unresolved;
        });
        QObject::connect(Grid, &TRosterGrid::EllipsisClicked, Grid,
                         [this](int, int row, const QString &text) { Ellipses << QString::number(row) + ":" + text; });
        Window.resize(500, 600);
    }

    bool Show()
    {
        Window.show();
        Window.activateWindow(); // no window manager under Xvfb does it for us
        Grid->setFocus();
        // Tests must stop unless the window became active, since otherwise key events have no
        // focus widget to reach.
        return QTest::qWaitForWindowActive(&Window);
    }

    // The roster the grid is bound to.
    const TRosterRows &Rows() { return Teams.Roster(0).Players; }
};

// Keys go where the application would send them: to an open drop-down first, else to the focus.
QWidget *KeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

void Type(const QString &text)
{
    // Each character is sent as text with Key_unknown, so editors see it as typed input. The
    // target is looked up per character because a drop-down can open while typing.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(), key, modifiers);
}

QLineEdit *Editor()
{
    // Null whenever the focus is not a line edit, for example on the grid itself.
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

} // namespace

class TestRosterGrid : public QObject
{
    Q_OBJECT

  private slots:
    void keyboardAloneFillsATwentyFivePlayerRoster()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        Key(Qt::Key_Insert); // the first row; typing starts in the name column
        for (int i = 0; i < 25; ++i) {
            // The editor opens asynchronously, so the check polls.
            QTRY_VERIFY(Editor());
            QCOMPARE(bench.Grid->currentColumn(), application::PlayerColumn);
            // Four letters and the name is completed inline; Tab takes it and goes to the number.
            Type(QString::fromUtf8(Surnames[i]).left(4).toLower());
            // Compared without letter case, since the typed letters are lower case and the listed
            // name starts with a capital.
            QCOMPARE(Editor()->text().toLower(), (QString::fromUtf8(Surnames[i]) + QStringLiteral(" Иван")).toLower());
            if (i == 13)
                Screenshot(QStringLiteral("roster-grid-typing"));
            Key(Qt::Key_Tab);
            QTRY_COMPARE(bench.Grid->currentColumn(), application::ShirtColumn);
            QVERIFY(Editor());
            // The shirt number is i+2, so it differs from the row number i+1 and the checks below
            // can tell the two columns apart.
            Type(QString::number(i + 2));
            Key(Qt::Key_Return); // the next row appears, typing goes on in its name cell
        }
        // 26 rows, because the last Enter appends one more empty row.
        QTRY_COMPARE(bench.Rows().size(), 26u);
        Screenshot(QStringLiteral("roster-grid-25"));
        // Escape in the new, untouched row takes it away again.
        Key(Qt::Key_Escape);
        QTRY_COMPARE(bench.Rows().size(), 25u);
        QCOMPARE(bench.Unresolved, 0);
        // Insert plus 25 Enters makes 26 appends.
        QCOMPARE(bench.Appends, 26);

        for (int i = 0; i < 25; ++i) {
            const TRosterRow &row = bench.Rows()[static_cast<std::size_t>(i)];
            QCOMPARE(row[0].Text, std::to_string(i + 1));
            QCOMPARE(row[1].Text, std::to_string(i + 2));
            QCOMPARE(row[2].Record->ID(), "p-" + std::to_string(i + 1));
        }
        TKestalArray teams, players;
        RosterToJSON(bench.Teams, *bench.Grid, teams, players);
        QCOMPARE(players.Items.size(), 25u);
    }

    void savesWhatWasTyped()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        Key(Qt::Key_Insert);
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(Editor());
            // Three letters suffice here, and Tab takes the inline completion.
            Type(QString::fromUtf8(Surnames[i]).left(3));
            Key(Qt::Key_Tab);
            QTRY_COMPARE(bench.Grid->currentColumn(), application::ShirtColumn);
            Type(QString::number(10 + i));
            if (i < 2)
                Key(Qt::Key_Return);
            else
                Key(Qt::Key_Tab); // the last cell of the last row: Tab leaves the grid
        }
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QStringLiteral("after"));
        TKestalArray teams, players;
        RosterToJSON(bench.Teams, *bench.Grid, teams, players);
        QCOMPARE(QString::fromStdString(JSONCompact(players.Items)),
                 QStringLiteral(R"([{"team":{"_ID":"t-1"},"num":1,"player_num":10,"player":{"_ID":"p-1"}},)"
                                R"({"team":{"_ID":"t-1"},"num":2,"player_num":11,"player":{"_ID":"p-2"}},)"
                                R"({"team":{"_ID":"t-1"},"num":3,"player_num":12,"player":{"_ID":"p-3"}}])"));
    }

    void dropDownChoiceAndUnknownNames()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        Key(Qt::Key_Insert);
        QTRY_VERIFY(Editor());
        // "Ива" is inside every name: the drop-down offers them, Down picks the first, Enter takes it.
        Type(QStringLiteral("Ива"));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(Editor()->text(), QStringLiteral("Ива")); // no name begins with it
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        // Enter takes the chosen name and also appends the next row.
        QTRY_COMPARE(bench.Rows().size(), 2u);
        QCOMPARE(bench.Rows()[0][2].Text, std::string("Агапов Иван"));
        QVERIFY(bench.Rows()[0][2].Record);

        // A name nobody has stays as typed, without a record, and the editor hears of it.
        QTRY_VERIFY(Editor());
        Type(QStringLiteral("Белоусов"));
        QCOMPARE(Editor()->text(), QStringLiteral("Белоусов"));
        Key(Qt::Key_Return);
        // The name matched nothing, so the LookupCommitted handler counted one failure.
        QTRY_COMPARE(bench.Unresolved, 1);
        QCOMPARE(bench.Rows()[1][2].Text, std::string("Белоусов"));
        QVERIFY(!bench.Rows()[1][2].Record);
    }

    void escapeTakesAwayOnlyAnUntouchedNewRow()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        Key(Qt::Key_Insert);
        QTRY_VERIFY(Editor());
        Key(Qt::Key_Escape);
        // Escape in an untouched new row removes it.
        QCOMPARE(bench.Rows().size(), 0u);

        Key(Qt::Key_Insert);
        QTRY_VERIFY(Editor());
        Type(QStringLiteral("Гус"));
        Key(Qt::Key_Tab);
        QTRY_COMPARE(bench.Grid->currentColumn(), application::ShirtColumn);
        Key(Qt::Key_Escape); // the number is dropped, the player stays
        QCOMPARE(bench.Rows().size(), 1u);
        // "Гус" had been completed to this name when Tab took it, and the later Escape cancels
        // only the number edit.
        QCOMPARE(bench.Rows()[0][2].Text, std::string("Гусев Иван"));
    }

    void completionOnlyInTheLookupColumn()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        Key(Qt::Key_Insert);
        QTRY_VERIFY(Editor());
        QVERIFY(Editor()->completer());
        Key(Qt::Key_Tab);
        QTRY_COMPARE(bench.Grid->currentColumn(), application::ShirtColumn);
        QVERIFY(Editor());
        QVERIFY(!Editor()->completer());
        Type(QStringLiteral("12a"));
        QCOMPARE(Editor()->text(), QStringLiteral("12")); // a number cell takes digits only
        Key(Qt::Key_Escape);
        // Escape discards the typed digits, so the stored number stays empty.
        QCOMPARE(bench.Rows()[0][1].Text, std::string());
    }

    void ellipsisDropsTheEditAndReportsTheText()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        Key(Qt::Key_Insert);
        QTRY_VERIFY(Editor());
        Type(QStringLiteral("Жу"));
        Key(Qt::Key_F4);
        // F4 reports the row and the editor text at that moment, completion included, then cancels
        // the edit, so nothing reaches the roster.
        QTRY_COMPARE(bench.Ellipses, QStringList{QStringLiteral("1:Жуков Иван")});
        QVERIFY(!bench.Grid->IsEditing());
        QCOMPARE(bench.Rows()[0][2].Text, std::string());
    }

    void insertAndDownAppendOnlyWhileNotEditing()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        Key(Qt::Key_Insert);
        QTRY_VERIFY(Editor());
        Type(QStringLiteral("Гус"));
        Key(Qt::Key_Tab);
        QTRY_COMPARE(bench.Grid->currentColumn(), application::ShirtColumn);
        // Down only appends while no editor is open.
        Key(Qt::Key_Down); // while editing: no new row
        Key(Qt::Key_Escape);
        QCOMPARE(bench.Appends, 1);
        bench.Grid->setFocus();
        Key(Qt::Key_Down); // on the last row, not editing: a new row
        QCOMPARE(bench.Appends, 2);
        QCOMPARE(bench.Rows().size(), 2u);
    }

    void rowsMoveByKeysAndDragAndAreRenumbered()
    {
        TRosterBench bench;
        QVERIFY(bench.Show());
        for (int i = 0; i < 4; ++i) {
            // Rows are added directly, without keys; SetLookupCell fills the bound roster, which
            // order() reads.
            const int row = AddRosterRow(*bench.Grid, application::NumberColumn);
            SetLookupCell(*bench.Grid, 2, row, Surnames[i], TEntryKey("p-" + std::to_string(i + 1)));
        }
        const auto order = [&] {
            QString out;
            for (const TRosterRow &row : bench.Rows())
                out += QString::fromStdString(row[0].Text + ":" + row[2].Record->ID() + " ");
            return out;
        };
        bench.Grid->setFocus();
        // Qt's row 2 is the third player. CurrentRow below uses the roster numbering, where 1 is
        // the first data row.
        bench.Grid->setCurrentCell(2, 2); // the third player
        // Two Ctrl+Up presses move p-3 from third place to first, and the number column is
        // renumbered.
        Key(Qt::Key_Up, Qt::ControlModifier);
        Key(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(order(), QStringLiteral("1:p-3 2:p-1 3:p-2 4:p-4 "));
        QCOMPARE(bench.Grid->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(bench.Grid->CurrentRow(), 1);

        // Drag the first row onto the lower half of the third: it lands after it.
        bench.Grid->setCurrentCell(0, 2);
        const QRect third = bench.Grid->visualRect(bench.Grid->model()->index(2, 2));
        // A point two pixels above the third row's bottom lies in its lower half. Trace: p-3 p-1
        // p-2 p-4 with p-3 dropped after p-2 gives p-1 p-2 p-3 p-4.
        bench.Grid->DropRowAt(QPoint(third.center().x(), third.bottom() - 2));
        QCOMPARE(order(), QStringLiteral("1:p-1 2:p-2 3:p-3 4:p-4 "));
        QCOMPARE(bench.Grid->item(2, 2)->text(), QString::fromUtf8(Surnames[2]));
    }

    void checkAndRadioCellsToggleAndDraw()
    {
        QWidget window;
        TRosterGrid grid(3, &window);
        DefineGridColumn(grid, 0, gkCheck).SetMemberName("is_captain");
        // Two radios sharing group 1 beside an independent check.
        auto &a = DefineGridColumn(grid, 1, gkRadio);
        a.SetMemberName("a");
        a.GroupNumber = 1;
        auto &b = DefineGridColumn(grid, 2, gkRadio);
        b.SetMemberName("b");
        b.GroupNumber = 1;
        TRosterRows rows(2, TRosterRow(3));
        ShowRows(grid, &rows);
        window.resize(300, 200);
        grid.resize(300, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid.setFocus();

        // Grabbed before any mark, so that a drawn tick changes the image.
        const QImage blank = grid.viewport()->grab().toImage();
        grid.setCurrentCell(0, 0);
        QTest::keyClick(&grid, Qt::Key_Space);
        QVERIFY(rows[0][0].Marked);
        QVERIFY(grid.viewport()->grab().toImage() != blank); // the tick is drawn

        const QRect second = grid.visualRect(grid.model()->index(0, 2));
        // The double-click marks b in row 0. Space on a then marks a and clears b, both in group
        // 1, while row 1 stays untouched.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        grid.setCurrentCell(0, 1);
        QTest::keyClick(&grid, Qt::Key_Space);
        QVERIFY(rows[0][1].Marked);
        QVERIFY(!rows[0][2].Marked);
        QVERIFY(!rows[1][1].Marked && !rows[1][2].Marked);
        QVERIFY(!grid.IsEditing());
        QTest::keyClick(&grid, Qt::Key_A); // no text editor in a check or radio cell
        QVERIFY(!grid.IsEditing());
    }

    void thickLineAboveTheTwelfthPlayer()
    {
        TRosterBench bench;
        bench.Window.resize(500, 900);
        QVERIFY(bench.Show());
        // Fourteen rows, so rows on both sides of the twelfth exist.
        for (int i = 0; i < 14; ++i)
            AddRosterRow(*bench.Grid, application::NumberColumn);
        const QImage image = bench.Grid->viewport()->grab().toImage();
        const auto dark = [&](int row) {
            const QRect r = bench.Grid->visualRect(bench.Grid->model()->index(row, 2));
            // Samples the pixel one below the top edge of the player cell; a lightness under 40
            // counts as the thick line.
            const QColor c = image.pixelColor(r.center().x(), r.top() + 1);
            return c.lightness() < 40;
        };
        // Qt row 11 is the twelfth player.
        QVERIFY(dark(11));
        QVERIFY(!dark(10));
        QVERIFY(!dark(12));
    }
};

int main(int argc, char *argv[])
{
    // The QApplication must exist before any widget is created. qExec then runs each private slot
    // as one test.
    QApplication app(argc, argv);
    TestRosterGrid test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_roster_grid.moc"
