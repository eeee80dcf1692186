#pragma once
// Modal alerts with a message, an informative text and the buttons the
// application uses ("OK"; "OK"/"Cancel"; "Yes"/"No"; "OK"/"No").

#include <QString>

class QWidget;

namespace Alerts {

void inform(QWidget *parent, const QString &message, const QString &informative);
void warn(QWidget *parent, const QString &message, const QString &informative);
// True when the first button was chosen.
bool askOkCancel(QWidget *parent, const QString &message, const QString &informative);
bool askYesNo(QWidget *parent, const QString &message, const QString &informative);
bool askOkNo(QWidget *parent, const QString &message, const QString &informative);

} // namespace Alerts
