/*
 * Builds and fills the modal window that shows a failed backend request. The constructor lays out
 * a header (icon, title, and a selectable message with a copy menu) above a stacked area. That
 * area has one page with two tabs: the request line with its highlighted JSON body, and the answer
 * line with the error text. The labels and texts start empty until Fill is called, and Fill also
 * switches to the answer tab. CreateHTTPError builds the texts from an HTTP client through
 * ApplicationErrorTexts, fills a window and blocks in exec; the three-argument form uses the main
 * window's client.
 */
#include "backend/uApplicationError.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "backend/kestalAPI.h"
#include "shell/ErrorDisplay.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"

namespace {

// Passes the byte count explicitly, so the whole std::string is decoded as UTF-8 and not cut at a
// zero byte.
QString Text(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Colours the JSON of the request body: member names, strings, numbers and the three words.
class TJSONHighlighter : public QSyntaxHighlighter
{
  public:
    // Attaching to Document makes Qt call highlightBlock for every block of that document; the
    // four formats are built once here and reused for each block.
    explicit TJSONHighlighter(QTextDocument *Document) : QSyntaxHighlighter(Document)
    {
        FName.setForeground(QColor(0x88, 0x11, 0x88));
        FString.setForeground(QColor(0x1a, 0x6b, 0x1a));
        FNumber.setForeground(QColor(0x11, 0x55, 0xaa));
        FWord.setForeground(QColor(0xaa, 0x55, 0x00));
        FWord.setFontWeight(QFont::Bold);
    }

  protected:
    // Qt calls this once per text block (line), and a later setFormat over the same range
    // overwrites an earlier one. That is why the three passes run in this order.
    void highlightBlock(const QString &Block) override
    {
        // A quoted string that allows backslash escapes; group 1 takes a following colon, so in
        // "id": 5 the text "id": (colon included) gets the name format and 5 the number format.
        static const QRegularExpression strings(QStringLiteral(R"("(?:[^"\\]|\\.)*"(\s*:)?)"));
        // The lookbehind skips digits that follow a word character or a quote, so the 1 of a1
        // stays plain; the pattern takes an optional minus, fraction and exponent.
        static const QRegularExpression numbers(QStringLiteral(R"((?<![\w"])-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?)"));
        static const QRegularExpression words(QStringLiteral(R"(\b(?:true|false|null)\b)"));
        for (auto it = numbers.globalMatch(Block); it.hasNext();) {
            const auto match = it.next();
            setFormat(match.capturedStart(), match.capturedLength(), FNumber);
        }
        for (auto it = words.globalMatch(Block); it.hasNext();) {
            const auto match = it.next();
            setFormat(match.capturedStart(), match.capturedLength(), FWord);
        }
        // Strings last: digits and words inside them stay string-coloured.
        for (auto it = strings.globalMatch(Block); it.hasNext();) {
            const auto match = it.next();
            // Group 1 is non-empty only when a colon follows the string, which is what separates a
            // member name from a string value.
            const bool name = !match.captured(1).isEmpty();
            setFormat(match.capturedStart(), match.capturedLength(), name ? FName : FString);
        }
    }

  private:
    QTextCharFormat FName, FString, FNumber, FWord;
};

// Shared setup of the two monospaced read-only texts; no wrapping keeps JSON lines intact, and the
// answer text switches wrapping back on afterwards.
QPlainTextEdit *ReadOnlyText(QWidget *Parent, const QString &Name)
{
    auto *text = new QPlainTextEdit(Parent);
    text->setObjectName(Name);
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    return text;
}

// Selectable by mouse and keyboard so the line can be copied; word wrap keeps a long line from
// widening the dialog.
QLabel *SelectableLine(QWidget *Parent, const QString &Name)
{
    auto *line = new QLabel(Parent);
    line->setObjectName(Name);
    // Plain text: an "&" of the address is shown as it is, never taken as a shortcut mark.
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    line->setWordWrap(true);
    return line;
}

} // namespace

TfApplicationError::TfApplicationError(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("TfApplicationError"));
    setWindowTitle(QStringLiteral("Ошибка приложения"));
    setSizeGripEnabled(true);
    ApplyFontChoice(this);

    // Header band: the picture, the title and under it the message.
    auto *picture = new QLabel(this);
    // The platform's critical-message icon at 48×48, aligned to the top so it stays beside the
    // title when the message grows.
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    auto *title = new QLabel(QStringLiteral("Ошибка в приложении"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(12);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    // The title text takes the palette's Highlight colour.
    titlePalette.setColor(QPalette::WindowText, titlePalette.color(QPalette::Highlight));
    title->setPalette(titlePalette);
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("message"));
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->setWordWrap(true);
    FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Its menu holds the one entry "Копировать".
    auto *copy = new QAction(QStringLiteral("Копировать"), FMessage);
    copy->setObjectName(QStringLiteral("copyMessage"));
    connect(copy, &QAction::triggered, this, &TfApplicationError::CopyMessage);
    FMessage->addAction(copy);
    // ActionsContextMenu makes the right-click menu list exactly the actions added to the label,
    // here the copy action.
    FMessage->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *headerTexts = new QVBoxLayout;
    headerTexts->addWidget(title);
    headerTexts->addWidget(FMessage);
    headerTexts->addStretch();
    auto *header = new QHBoxLayout;
    header->addWidget(picture);
    header->addLayout(headerTexts, 1);

    // The page area: its one page "HTTPError", with the two tabs.
    auto *pages = new QStackedWidget(this);
    auto *httpError = new QWidget(pages);
    httpError->setObjectName(QStringLiteral("HTTPError"));
    FTabs = new QTabWidget(httpError);
    FTabs->setObjectName(QStringLiteral("tabs"));
    auto *request = new QWidget(FTabs);
    FRequestLine = SelectableLine(request, QStringLiteral("requestLine"));
    FRequestText = ReadOnlyText(request, QStringLiteral("requestText"));
    // The highlighter gets the document as its QObject parent, so the document owns and deletes it
    // and no pointer needs to be kept.
    new TJSONHighlighter(FRequestText->document());
    auto *requestLayout = new QVBoxLayout(request);
    requestLayout->addWidget(FRequestLine);
    requestLayout->addWidget(FRequestText, 1);
    auto *answer = new QWidget(FTabs);
    FAnswerLine = SelectableLine(answer, QStringLiteral("answerLine"));
    FErrorText = ReadOnlyText(answer, QStringLiteral("errorText"));
    // Unlike the request body, the error text wraps to the widget width.
    FErrorText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *answerLayout = new QVBoxLayout(answer);
    answerLayout->addWidget(FAnswerLine);
    answerLayout->addWidget(FErrorText, 1);
    FTabs->addTab(request, QStringLiteral("Запрос"));
    FTabs->addTab(answer, QStringLiteral("Ответ"));
    auto *httpLayout = new QVBoxLayout(httpError);
    httpLayout->setContentsMargins(0, 0, 0, 0);
    httpLayout->addWidget(FTabs);
    pages->addWidget(httpError);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *proceed = buttons->addButton(QStringLiteral("Продолжить"), QDialogButtonBox::AcceptRole);
    proceed->setObjectName(QStringLiteral("continueButton"));
    proceed->setDefault(true);
    // Only the accept role is connected; Escape or the window's close button still reject through
    // QDialog itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(pages, 1);
    layout->addWidget(buttons);

    // Sized first so that rect() is known, then centred on the primary screen's available area;
    // the move is skipped when there is no primary screen.
    resize(640, 440);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    proceed->setFocus();
}

void TfApplicationError::Fill(const TApplicationErrorTexts &Texts)
{
    FMessage->setText(Text(Texts.Message));
    FErrorText->setPlainText(Text(Texts.Error));
    // Opens on the second tab, "Ответ", which holds the error text.
    FTabs->setCurrentIndex(1);
    FRequestText->setPlainText(Text(Texts.RequestText));
    FRequestLine->setText(Text(Texts.RequestLine));
    FAnswerLine->setText(Text(Texts.AnswerLine));
}

void TfApplicationError::CopyMessage()
{
    // Copies the label's whole text, not just the selected part.
    QGuiApplication::clipboard()->setText(FMessage->text());
}

void CreateHTTPError(QWidget *Owner, const std::string &Error, const std::string &Extra, const THttpClient &Http)
{
    // The window lives on the stack: exec blocks until the user closes it, and the window is
    // destroyed when the function returns.
    TfApplicationError window(Owner);
    window.Fill(ApplicationErrorTexts(Error, Extra, Http));
    window.exec();
}

void CreateHTTPError(QWidget *Owner, const std::string &Error, const std::string &Extra)
{
    // Delegates with the client of the main window, so the request shown is the last one that
    // client made.
    CreateHTTPError(Owner, Error, Extra, MainForm().MainHTTP());
}
