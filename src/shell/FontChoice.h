#pragma once

// The one font choice every window applies when it is created.

class QWidget;

void ApplyFontChoice(QWidget *Window);
