#include "shell/FontChoice.h"

#include <QFontDatabase>
#include <QWidget>

void ApplyFontChoice(QWidget *Window)
{
    // The windows are laid out for Tahoma; Segoe UI, where the system has it, one point larger.
    QFont font = Window->font();
    if (font.family() != QStringLiteral("Segoe UI") && QFontDatabase::hasFamily(QStringLiteral("Segoe UI"))) {
        font.setFamily(QStringLiteral("Segoe UI"));
        font.setPointSizeF(font.pointSizeF() + 1);
    } else if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        font.setFamily(QStringLiteral("Tahoma"));
    }
    // Elsewhere the system's own sans font stays: it has the Cyrillic glyphs.
    Window->setFont(font);
}
