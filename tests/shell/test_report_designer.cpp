// The template's designer: a missing template reaches the error display; the source, the values to
// insert and the live preview; saving writes the same file, a broken template only when confirmed;
// unsaved changes are not dropped without asking.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "kit/TestMainForm.h"
#include "shell/ProtocolPrint.h"
#include "shell/ReportDesigner.h"

namespace {

// Gives the marker <unreadable> instead of an empty string when the file cannot be opened, so a
// lost file never matches an expected text.
QString ReadAll(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
}

void Write(const QString &Path, const QString &Text)
{
    QFile file(Path);
    // QVERIFY returns from this helper on failure, so nothing is written when the file cannot be
    // opened.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Text.toUtf8());
}

} // namespace

// All slots write their templates into FDir, one temporary directory removed when the object is
// destroyed. Each slot builds its own TTestMainForm, whose Scripted answers reply to the
// confirmation questions and record them.
class TestReportDesigner : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir FDir;

  private slots:
    void aMissingTemplateReachesTheErrorDisplay()
    {
        TTestMainForm main("http://127.0.0.1:9/");
        const QString path = FDir.filePath(QStringLiteral("nowhere.fr3"));
        try {
            // For a path with no file, EditProtocolTemplate throws runtime_error instead of
            // opening the designer, and its message names the path with native separators.
            EditProtocolTemplate(nullptr, path);
            QFAIL("no error raised");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Нет шаблона протокола %1.").arg(QDir::toNativeSeparators(path)));
        }
    }

    void editsWithALivePreviewAndSavesTheSameFile()
    {
        TTestMainForm main("http://127.0.0.1:9/");
        const QString path = FDir.filePath(QStringLiteral("protocol.fr3"));
        Write(path, QStringLiteral("<p>{{team_a}}</p>\n"));
        bool checked = false;
        // The designer runs modally, so EditProtocolTemplate below returns only once it closes.
        // These checks run from a zero-delay timer that fires inside the modal loop, and
        // QTRY_VERIFY waits until the designer is the active modal widget.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<TfReportDesigner *>(QApplication::activeModalWidget()));
            auto *designer = qobject_cast<TfReportDesigner *>(QApplication::activeModalWidget());
            auto *source = designer->findChild<QPlainTextEdit *>(QStringLiteral("templateSource"));
            auto *names = designer->findChild<QListWidget *>(QStringLiteral("dataNames"));
            auto *filter = designer->findChild<QLineEdit *>(QStringLiteral("dataFilter"));
            auto *problem = designer->findChild<QLabel *>(QStringLiteral("templateProblem"));
            QCOMPARE(source->toPlainText(), QStringLiteral("<p>{{team_a}}</p>\n"));
            // Nothing printed yet in this run: the made-up values fill the page.
            QVERIFY(designer->findChild<QLabel *>(QStringLiteral("dataSourceLine"))
                        ->text()
                        .contains(QStringLiteral("образец")));
            // previewHtml holds the rendered page; Полярная звезда comes from the made-up values.
            QVERIFY(designer->property("previewHtml").toString().contains(QStringLiteral("Полярная звезда")));

            // A value picked from the list goes in at the cursor, and the preview follows.
            filter->setText(QStringLiteral("TEAM_B_CAPT"));
            QListWidgetItem *captain = nullptr;
            // The filter must leave exactly one visible name, or the pick below would be
            // ambiguous.
            for (int i = 0; i < names->count(); ++i)
                if (!names->item(i)->isHidden()) {
                    QVERIFY2(!captain, "the filter left more than one name");
                    captain = names->item(i);
                }
            QVERIFY(captain);
            source->moveCursor(QTextCursor::End);
            // Activation inserts the picked name in placeholder braces at the cursor; the filter
            // TEAM_B_CAPT matched team_b_captain regardless of case.
            emit names->itemActivated(captain);
            QCOMPARE(source->toPlainText(), QStringLiteral("<p>{{team_a}}</p>\n{{team_b_captain}}"));
            // QTRY_VERIFY polls, which gives the preview time to update after the insertion
            // returns.
            QTRY_VERIFY(designer->property("previewHtml").toString().contains(QStringLiteral("Орлов Кирилл")));

            // A broken template is pointed out; the last sound page stays.
            source->moveCursor(QTextCursor::End);
            source->insertPlainText(QStringLiteral("\n{{#repeat events_count}}"));
            QTRY_VERIFY(problem->text().contains(QStringLiteral("строка 3: блок {{#repeat events_count}} не закрыт")));
            QVERIFY(designer->property("previewHtml").toString().contains(QStringLiteral("Орлов Кирилл")));
            // ... and saved only when the secretary says so.
            main.Scripted->Answers = {false};
            designer->findChild<QPushButton *>(QStringLiteral("saveTemplate"))->click();
            QCOMPARE(main.Scripted->Questions.size(), 1);
            QVERIFY(main.Scripted->Questions.last().contains(QStringLiteral("Всё равно сохранить?")));
            QVERIFY(designer->isVisible());
            QCOMPARE(ReadAll(path), QStringLiteral("<p>{{team_a}}</p>\n"));

            // Escape with changes asks first; No keeps every change.
            QTest::keyClick(designer, Qt::Key_Escape);
            QCOMPARE(main.Scripted->Questions.last(), QStringLiteral("Шаблон изменён. Закрыть без сохранения?"));
            QVERIFY(designer->isVisible());

            // One undo removes the whole inserted repeat, which makes the template sound again.
            // The save that follows then writes without asking, leaving the question count at two.
            source->undo();
            QTRY_VERIFY(problem->text() == QStringLiteral("Шаблон без ошибок"));
            designer->findChild<QPushButton *>(QStringLiteral("saveTemplate"))->click();
            // This line is reached only if every check above passed, since a failing QCOMPARE or
            // QVERIFY returns from the lambda early.
            checked = true;
        });
        EditProtocolTemplate(nullptr, path);
        QVERIFY(checked);
        // The file now holds exactly the editor's text, the picked captain included.
        QCOMPARE(ReadAll(path), QStringLiteral("<p>{{team_a}}</p>\n{{team_b_captain}}"));
        QCOMPARE(main.Scripted->Questions.size(), 2); // nothing asked for a sound template
    }

    void closingWithoutChangesAsksNothing()
    {
        TTestMainForm main("http://127.0.0.1:9/");
        const QString path = FDir.filePath(QStringLiteral("untouched.fr3"));
        Write(path, QStringLiteral("<p>{{league}}</p>"));
        // Escape on an unchanged template closes the designer without a question and leaves the
        // file as written.
        QTimer::singleShot(0, this, [] {
            QTRY_VERIFY(qobject_cast<TfReportDesigner *>(QApplication::activeModalWidget()));
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        });
        EditProtocolTemplate(nullptr, path);
        QVERIFY(main.Scripted->Questions.isEmpty());
        QCOMPARE(ReadAll(path), QStringLiteral("<p>{{league}}</p>"));
    }
};

int main(int argc, char *argv[])
{
    // QTest::qExec runs each private slot in turn; the widgets need the QApplication to be created
    // first.
    QApplication app(argc, argv);
    TestReportDesigner test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_report_designer.moc"
