// The shared display pieces on real widgets: the sortable list, the tile layout and the completion
// attached to a text box.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell/Application.h"
#include "shell/ListViewEx.h"
#include "shell/MessageService.h"
#include "shell/uAutoComplete.h"
#include "shell/uListViewTile.h"

namespace {
// Returns the texts of one column over the top-level rows in their current order, which is how the
// tests read the result of a sort.
QStringList Column(const QTreeWidget *List, int Column)
{
    QStringList texts;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        texts << List->topLevelItem(i)->text(Column);
    return texts;
}

// Each character goes as the text of a key event with Key_unknown, so Cyrillic letters reach the
// widget as typed text without needing a key code.
void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
} // namespace

class TestDisplayHelpers : public QObject
{
    Q_OBJECT

  private slots:
    void qtsOwnTextsAreRussian()
    {
        // InstallRussianTexts must succeed first: the button texts and the month name below depend
        // on it.
        QVERIFY2(InstallRussianTexts(*qApp), "Qt's translations are not installed (qt6-translations-l10n)");
        QMessageBox box(QMessageBox::Question, QStringLiteral("hockeys"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Нет"));
        // Also checks that the default locale is now Russian, using the genitive month form.
        QCOMPARE(QLocale().monthName(5), QStringLiteral("мая"));
    }

    void aQuestionCarriesTheCaptionItIsGiven()
    {
        TQtMessageService messages;
        QString caption, text;
        // AskTitled blocks in the box's own event loop, so a zero-delay timer is what runs once
        // the box is up; clicking Yes makes AskTitled return true.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        QVERIFY(messages.AskTitled(nullptr, QStringLiteral("Заявка на турнир"),
                                   QStringLiteral("Заявки на турнир не существует. Создать ?")));
        QCOMPARE(caption, QStringLiteral("Заявка на турнир"));
        QCOMPARE(text, QStringLiteral("Заявки на турнир не существует. Создать ?"));
    }

    void headerClicksSortAscendingDescendingWithOneArrow()
    {
        TListViewEx list;
        list.setHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Номер"), QStringLiteral("Данные")});
        const QList<QStringList> rows = {{QStringLiteral("борис"), QStringLiteral("10")},
                                         {QStringLiteral("Анна"), QStringLiteral("9")},
                                         {QStringLiteral("Zoe"), QStringLiteral("x")},
                                         {QStringLiteral("adam"), QStringLiteral("100")}};
        // Counts down, so the UserRole values are борис 4, Анна 3, Zoe 2, adam 1; the cmData sort
        // further on gives these values in ascending order.
        unsigned long long data = 4;
        for (const QStringList &texts : rows) {
            auto *item = new QTreeWidgetItem(&list, texts);
            item->setData(0, Qt::UserRole, data--);
        }
        list.show();
        // A fresh list is unsorted and shows no arrow.
        QVERIFY(!list.header()->isSortIndicatorShown());
        QCOMPARE(list.SortOrder(), soNone);

        // Clicks 5 pixels inside the chosen section's header.
        auto click = [&](int Column) {
            QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                              QPoint(list.header()->sectionViewportPosition(Column) + 5, 5));
        };
        click(0);
        QCOMPARE(list.SortOrder(), soAscending);
        // Latin a-z folded, Cyrillic by its codes after Latin.
        QCOMPARE(Column(&list, 0), (QStringList{QStringLiteral("adam"), QStringLiteral("Zoe"),
                                                QStringLiteral("Анна"), QStringLiteral("борис")}));
        QVERIFY(list.header()->isSortIndicatorShown());
        QCOMPARE(list.header()->sortIndicatorSection(), 0);
        // Records which Qt::SortOrder the header shows for ascending, so the checks below do not
        // assume it.
        const Qt::SortOrder up = list.header()->sortIndicatorOrder();
        click(0);
        QCOMPARE(list.SortOrder(), soDescending);
        QCOMPARE(Column(&list, 0).first(), QStringLiteral("борис"));
        QVERIFY(list.header()->sortIndicatorOrder() != up);
        click(0);
        QCOMPARE(list.SortOrder(), soAscending);
        // Back to descending, so the next click proves that a new column restarts at ascending
        // instead of toggling.
        click(0);
        click(1); // another column after a descending sort: ascending
        QCOMPARE(list.SortOrder(), soAscending);
        QCOMPARE(list.SortColumn(), 1);
        QCOMPARE(list.header()->sortIndicatorSection(), 1);
        QCOMPARE(list.header()->sortIndicatorOrder(), up);
        // As text, "10" < "100" < "9" < "x".
        QCOMPARE(Column(&list, 1), (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9"),
                                                QStringLiteral("x")})); // as texts

        list.SetColumnMode(1, cmNumber);
        list.Sort();
        QCOMPARE(Column(&list, 1), (QStringList{QStringLiteral("x"), QStringLiteral("9"), QStringLiteral("10"),
                                                QStringLiteral("100")})); // "x" counts as 0
        list.SetColumnMode(2, cmData);
        list.SetSortColumn(2);
        QCOMPARE(Column(&list, 0), (QStringList{QStringLiteral("adam"), QStringLiteral("Zoe"),
                                                QStringLiteral("Анна"), QStringLiteral("борис")}));

        // A comparison callback replaces the modes: here, by length of the caption.
        list.SetCompare([](const QTreeWidgetItem *A, const QTreeWidgetItem *B, int) {
            // A negative result puts A first: Zoe (3 letters) comes before adam and Анна (4) and
            // борис (5); only the first row is checked because adam and Анна tie.
            return static_cast<int>(A->text(0).size() - B->text(0).size());
        });
        list.SetSortColumn(0);
        QCOMPARE(Column(&list, 0).first(), QStringLiteral("Zoe"));
    }

    void sortingKeepsTheSelectionAndSortsWithinGroups()
    {
        TListViewEx list;
        list.SetGrouped(true);
        list.setHeaderLabels({QStringLiteral("Игра")});
        QTreeWidgetItem *cup = list.AddGroup(QStringLiteral("Кубок"));
        QTreeWidgetItem *league = list.AddGroup(QStringLiteral("Лига"));
        for (const char *name : {"в", "а", "б"})
            new QTreeWidgetItem(cup, {QString::fromUtf8(name)});
        for (const char *name : {"д", "г"})
            new QTreeWidgetItem(league, {QString::fromUtf8(name)});
        // Selected before the sort, to check that the selection follows the item and not its row.
        cup->child(2)->setSelected(true); // "б"
        list.ColumnClick(0);
        // The groups themselves keep their order: Кубок stays first.
        QCOMPARE(list.topLevelItem(0), cup);
        QStringList order;
        for (const QTreeWidgetItem *row : list.Rows())
            order << row->text(0);
        // Rows are sorted only within their group: а б в under Кубок, then г д under Лига.
        QCOMPARE(order, (QStringList{QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"),
                                     QStringLiteral("г"), QStringLiteral("д")}));
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.selectedItems().front()->text(0), QStringLiteral("б"));
    }

    void tilesSpanTheListWidthAndFollowItsSize()
    {
        QListWidget list;
        SetTileView(&list);
        auto *tile = new QListWidgetItem(QStringLiteral("Люди"), &list);
        // The second line of the tile, shown under the caption.
        tile->setData(TileTextRole, QStringLiteral("Справочник всех списков людей"));
        list.resize(500, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // At least the list's width less the room of a scroll bar, never wider than the list.
        auto spans = [&] {
            const int width = list.visualItemRect(tile).width();
            // 18 pixels allow for a vertical scroll bar that may or may not be shown.
            return width >= list.viewport()->width() - 18 && width <= list.viewport()->width();
        };
        // Layout happens in later events, so the check is retried until it holds or times out.
        QTRY_VERIFY(spans());
        // Room for the caption and one line under it, whatever the font.
        QVERIFY(list.visualItemRect(tile).height() >= std::max(32, 2 * list.fontMetrics().height()));
        list.resize(700, 300);
        QTRY_VERIFY(spans());
        // After widening to 700 the tile must have grown with the list and not kept its old width.
        QVERIFY(list.visualItemRect(tile).width() > 600);
    }

    void completionSuggestsAppendsAndStopsWhenSwitchedOff()
    {
        QLineEdit edit;
        auto *names = new TAutoCompleteEdit(&edit, {QStringLiteral("Иванов Иван"), QStringLiteral("Ивашкин Олег"),
                                                    QStringLiteral("Петров Пётр")});
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.setFocus();
        // Lowercase "ив" matches both "Иванов Иван" and "Ивашкин Олег", so matching ignores case.
        TypeText(&edit, QStringLiteral("ив"));
        QTRY_VERIFY(edit.hasSelectedText());
        // Inline: the first match completes the text, the rest selected so typing on replaces it.
        QCOMPARE(edit.text(), QStringLiteral("ив") + QStringLiteral("Иванов Иван").mid(2));
        QCOMPARE(edit.selectedText(), QStringLiteral("анов Иван"));
        QTRY_VERIFY(names->Completer()->popup()->isVisible());
        QCOMPARE(names->Completer()->completionCount(), 2);
        // Deleting does not bring the completion straight back.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("ив"));

        // Switching off hides the popup and detaches the completer from the line edit.
        names->SetEnabled(false);
        QVERIFY(!names->Completer()->popup()->isVisible());
        edit.clear();
        TypeText(&edit, QStringLiteral("Пе"));
        QCOMPARE(edit.text(), QStringLiteral("Пе"));
        QVERIFY(!edit.completer());

        names->SetEnabled(true);
        names->SetStrings({QStringLiteral("Сидоров")});
        edit.clear();
        TypeText(&edit, QStringLiteral("си"));
        // The typed "си" is kept and completed from "Сидоров", giving "сидоров"; this shows the
        // new list replaced the old one.
        QTRY_COMPARE(edit.text(), QStringLiteral("сидоров"));
    }
};

int main(int argc, char *argv[])
{
    // Widgets need a QApplication before any test runs.
    QApplication app(argc, argv);
    TestDisplayHelpers test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_display_helpers.moc"
