/*
 * Tests the Qt adapters that put list loads into real widgets: a list view, a single row, a tree
 * node and a combo box. A descriptor's FillListColumns sets the tree widget's header, widths and
 * hidden columns through a TQtListView, and FillFromJSONArray then adds keyed items whose cells
 * take each column's alignment. Several adapters may wrap the same widget: a load started through
 * one between rows of another takes the widget over, and the older load adds nothing more.
 * RequestList and RequestEntryInto go over real HTTP to a recording server, and a widget deleted
 * or reloaded while a request waits is not written to.
 */
#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "backend/QtHttpTransport.h"
#include "backend/TestHttp.h"
#include "backend/kestalAPI.h"
#include "framework/QtListTargets.h"

// List loads poured into real widgets.
class TestQtListTargets : public QObject
{
    Q_OBJECT

    static TEntryRecordClass Teams()
    {
        TEntryRecordClass teams(true);
        teams.SetCollectionName("teams");
        teams.Columns->AddField("_ID");
        teams.Columns->AddColumn(MakeColumn("name", "Название", 200, taLeftJustify, "", true));
        teams.Columns->AddColumn(MakeColumn("city", "Город", 100, taRightJustify));
        // Width 0 makes this column hidden in the view.
        teams.Columns->AddColumn(MakeColumn("hidden", "Скрыто", 0, taLeftJustify));
        return teams;
    }

  private slots:
    void listViewGetsColumnsRowsAndKeys()
    {
        const TEntryRecordClass teams = Teams();
        QTreeWidget view;
        // Five columns and an old row show that FillListColumns replaces both: three columns
        // remain, since "_ID" is only a field.
        view.setColumnCount(5);
        new QTreeWidgetItem(&view, {QStringLiteral("old")});
        TQtListView list(&view);
        teams.FillListColumns(list);
        QCOMPARE(TQtListView::DescriptorOf(&view), &teams);
        QCOMPARE(view.topLevelItemCount(), 0);
        QCOMPARE(view.columnCount(), 3);
        QCOMPARE(view.headerItem()->text(1), QStringLiteral("Город"));
        QVERIFY(view.isColumnHidden(2));

        // The first row has a fourth value beyond the name and city; the second row has no city.
        FillFromJSONArray(ParseJSON(R"([["1","Старт","Нижний Новгород","x"],["2","Енисей"]])"), list,
                          teams.GetFieldList(), {});
        QCOMPARE(view.topLevelItemCount(), 2);
        QTreeWidgetItem *first = view.topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("Старт"));
        QCOMPARE(first->text(1), QStringLiteral("Нижний Новгород"));
        QCOMPARE(EntryKeyOf(first)->ID(), std::string("1"));
        // Each cell takes its column's alignment.
        QCOMPARE(first->textAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));
        // The second row's city cell is right-aligned even though it holds no text.
        QCOMPARE(view.topLevelItem(1)->textAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));

        // Refreshing a row keeps its key object and overwrites its texts.
        TEntryKey *key = EntryKeyOf(first);
        TQtListRow row(static_cast<TKeyedTreeItem *>(first));
        // The refresh names only _ID, name and city, so column 2 comes back empty, and an empty
        // city gives an empty text.
        AssignJSONValue(ParseJSON(R"({"_ID":"1","name":"Старт НН","city":""})"), row, "_ID,name,city", {});
        QCOMPARE(EntryKeyOf(first), key);
        QCOMPARE(first->text(0), QStringLiteral("Старт НН"));
        QCOMPARE(first->text(1), QString());
        QCOMPARE(first->text(2), QString());

        // A visible copy refers to the same key.
        std::unique_ptr<TKeyedTreeItem> copy(static_cast<TKeyedTreeItem *>(first)->CopyReferring());
        QCOMPARE(copy->Key(), key);
        QCOMPARE(copy->text(0), QStringLiteral("Старт НН"));
        QCOMPARE(copy->textAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));
    }

    // A long answer joins the view in batches; a reload between two rows (the secretary switched
    // the page while it poured) leaves the view to the new rows alone, none held back from the old.
    void aListReloadedBetweenRowsKeepsOnlyTheNewRows()
    {
        const TEntryRecordClass teams = Teams();
        QTreeWidget view;
        TQtListView list(&view);
        teams.FillListColumns(list);
        TJSON many = TJSON::array();
        for (int i = 0; i < 300; ++i)
            many.push_back({std::to_string(i), "Команда " + std::to_string(i), "Город"});
        FillFromJSONArray(many, list, teams.GetFieldList(), {});
        QCOMPARE(view.topLevelItemCount(), 300);
        QCOMPARE(view.topLevelItem(299)->text(0), QStringLiteral("Команда 299"));

        int rows = 0;
        // The callback runs before each row; at its 100th call a fresh adapter resets the columns
        // and loads one row, and the outer load adds nothing after that.
        FillFromJSONArray(many, list, teams.GetFieldList(), {}, [&] {
            if (++rows == 100) {
                TQtListView again(&view);
                teams.FillListColumns(again);
                FillFromJSONArray(ParseJSON(R"([["9","Новая","Тверь"]])"), again, teams.GetFieldList(), {});
            }
        });
        QCOMPARE(view.topLevelItemCount(), 1);
        QCOMPARE(view.topLevelItem(0)->text(0), QStringLiteral("Новая"));
        QCOMPARE(EntryKeyOf(view.topLevelItem(0))->ID(), std::string("9"));
    }

    void aViewClosedBetweenRowsEndsTheLoad()
    {
        // The view is created on the heap so it can be deleted in the middle of the load.
        auto *view = new QTreeWidget;
        TQtListView list(view);
        int rows = 0;
        FillFromJSONArray(ParseJSON(R"([["1","a"],["2","b"],["3","c"]])"), list, "_ID,name", {}, [&] {
            if (++rows == 2)
                delete view;
        });
        QVERIFY(list.IsGone());
        // No callback follows the deletion: the load ends once the adapter sees the view gone.
        QCOMPARE(rows, 2);
    }

    // The secretary opens the teams while the persons are still loading: the view ends up with the
    // teams alone, whatever order the answers come in.
    void aLoadOvertakenWhileItWaitsLeavesTheViewToTheNewOne()
    {
        TRecordingServer server;
        std::atomic<bool> teamsAsked{false};
        // This runs on the server's thread and holds the persons answer until the teams load has
        // begun, or for about 10 seconds at most.
        server.BeforeAnswer = [&](const httplib::Request &req) {
            if (req.path != "/apiv1/persons")
                return;
            // Held until the second load has begun; gives up after a while so a fault fails, not hangs.
            for (int i = 0; i < 10000 && !teamsAsked; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        server.Answer(200, R"([["1","Иванов","Москва"],["2","Петров","Тверь"]])");
        server.Answer(200, R"([["7","Старт","Нижний Новгород"]])");

        QtHttpTransport transport;
        THttpClient http(transport);
        http.BaseAddress = server.Base();
        const TEntryRecordClass teams = Teams();
        TEntryRecordClass persons(true);
        persons.Columns->AddField("_ID");
        persons.Columns->AddColumn(MakeColumn("name", "ФИО", 200, taLeftJustify));
        persons.Columns->AddColumn(MakeColumn("city", "Город", 100, taLeftJustify));
        QTreeWidget view;

        // A zero-delay timer fires only from the event loop, which runs while the persons request
        // below waits, so the teams load begins in the middle of it.
        QTimer::singleShot(0, &view, [&] {
            TQtListView list(&view);
            teams.FillListColumns(list);
            teamsAsked = true;
            RequestList(http, list, "teams", 1, teams.GetFieldList());
        });
        TQtListView list(&view);
        persons.FillListColumns(list);
        RequestList(http, list, "persons", 1, persons.GetFieldList());

        // Both requests reached the server, yet the view holds only the teams descriptor and row.
        QCOMPARE(server.Requests().size(), std::size_t(2));
        QCOMPARE(TQtListView::DescriptorOf(&view), &teams);
        QCOMPARE(view.topLevelItemCount(), 1);
        QCOMPARE(view.topLevelItem(0)->text(0), QStringLiteral("Старт"));
    }

    // A row refreshed after an edit, while the list is reloaded under it, is not written to.
    void aRowWhoseListWasReloadedIsLeftAlone()
    {
        TRecordingServer server;
        server.Answer(200, R"({"_ID":"1","name":"Старт НН","city":"Нижний Новгород"})");
        server.Answer(200, R"({"_ID":"1","name":"Старт","city":"Кстово"})");
        QtHttpTransport transport;
        THttpClient http(transport);
        http.BaseAddress = server.Base();
        QTreeWidget view;
        view.setColumnCount(2);
        auto *item = new TKeyedTreeItem(&view);

        TQtListRow row(item);
        // The first refresh finds its row in place, writes the city and returns true.
        QVERIFY(RequestEntryInto(http, row, "teams", {}, "_ID,name,city", "1"));
        QCOMPARE(item->text(1), QStringLiteral("Нижний Новгород"));

        // The view is cleared while the second request waits, deleting the item; RequestEntryInto
        // then returns false and writes nothing.
        QTimer::singleShot(0, &view, [&view] { view.clear(); });
        QVERIFY(!RequestEntryInto(http, row, "teams", {}, "_ID,name,city", "1"));
        QCOMPARE(view.topLevelItemCount(), 0);
    }

    void treeNodeChildrenAndComboNames()
    {
        QTreeWidget tree;
        auto *node = new QTreeWidgetItem(&tree, {QStringLiteral("Турниры")});
        new QTreeWidgetItem(node, {QStringLiteral("old")});
        TQtTreeNode target(node);
        // The node's old child is replaced by the two loaded ones.
        FillFromJSONArray(ParseJSON(R"([["7","Кубок"],["8","Чемпионат"]])"), target, "_ID,name", {});
        QCOMPARE(node->childCount(), 2);
        QCOMPARE(node->child(1)->text(0), QStringLiteral("Чемпионат"));
        QCOMPARE(EntryKeyOf(node->child(1))->ID(), std::string("8"));

        // Expanded again between rows, through another adapter: the node keeps the new load's children.
        int rows = 0;
        // A second adapter on the same node loads between rows; the node ends with that load's one
        // child.
        FillFromJSONArray(ParseJSON(R"([["1","2025"],["2","2026"]])"), target, "_ID,name", {}, [&] {
            if (++rows == 2) {
                TQtTreeNode again(node);
                FillFromJSONArray(ParseJSON(R"([["3","2027"]])"), again, "_ID,name", {});
            }
        });
        QCOMPARE(node->childCount(), 1);
        QCOMPARE(node->child(0)->text(0), QStringLiteral("2027"));

        QComboBox combo;
        TQtComboNames names(&combo);
        // The row with only an ID is skipped; each item keeps the ID as its data and the third
        // value under EntryCodeRole, empty when missing.
        FillFromJSONArray(ParseJSON(R"([["1","Иванов","17"],["2"],["3","Петров"]])"), names, "_ID,name,num", {});
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(0), QStringLiteral("Иванов"));
        QCOMPARE(combo.itemData(0).toString(), QStringLiteral("1"));
        QCOMPARE(combo.itemData(0, EntryCodeRole).toString(), QStringLiteral("17"));
        QCOMPARE(combo.itemData(1, EntryCodeRole).toString(), QString());
    }
};

QTEST_MAIN(TestQtListTargets)
#include "test_qt_list_targets.moc"
