#include "framework/uSelectReference.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/EntryForm.h"
#include "framework/QtListTargets.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"

namespace {

const char *const FieldObjectName = "LinkReferenceField";

QIcon EllipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    for (int dot = 0; dot < 3; ++dot)
        painter.drawEllipse(QRectF(2.0 + dot * 4.5, 10.0, 2.6, 2.6));
    return QIcon(pixmap);
}

} // namespace

// ---- TLinkReferenceField ----

TLinkReferenceField::TLinkReferenceField(QLineEdit *Edit, const std::string &CollectionName, const std::string &Filters)
    : QObject(Edit), Link({}, {}, CollectionName, Filters), FEdit(Edit)
{
    setObjectName(QString::fromLatin1(FieldObjectName));
    FEdit->setReadOnly(true);
    FEllipsis = FEdit->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
    FEllipsis->setObjectName(QStringLiteral("EllipsisButton"));
    FEllipsis->setToolTip(QStringLiteral("Выбрать из справочника (F4)"));
    connect(FEllipsis, &QAction::triggered, this, &TLinkReferenceField::OpenPicker);
    FEdit->installEventFilter(this);
}

void TLinkReferenceField::Clear()
{
    if (Link.ID().empty() && Link.Name().empty() && FEdit->text().isEmpty())
        return;
    Link.SetLinkReference({}, {});
    FEdit->clear();
    emit Changed();
}

void TLinkReferenceField::OpenPicker()
{
    // The record picker comes next.
}

bool TLinkReferenceField::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FEdit && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            Clear();
            return true;
        }
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            OpenPicker();
            return true;
        }
    } else if (Watched == FEdit && Event->type() == QEvent::MouseButtonDblClick) {
        OpenPicker();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

TLinkReference *AttachLinkReference(QLineEdit *Edit, const std::string &CollectionName, const std::string &Filters)
{
    delete ReferenceFieldOf(Edit);
    return &(new TLinkReferenceField(Edit, CollectionName, Filters))->Link;
}

TLinkReferenceField *ReferenceFieldOf(const QLineEdit *Edit)
{
    return Edit ? Edit->findChild<TLinkReferenceField *>(QString::fromLatin1(FieldObjectName),
                                                         Qt::FindDirectChildrenOnly)
                : nullptr;
}

TLinkReference *LinkOfEdit(const QLineEdit *Edit)
{
    TLinkReferenceField *field = ReferenceFieldOf(Edit);
    return field ? &field->Link : nullptr;
}
