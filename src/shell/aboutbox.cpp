/*
 * Shows a modal window whose text is built twice: first with a placeholder line while the ExifTool
 * version is looked up, then with the answer. The lookup's callback rewrites the open box, so both
 * texts come from the same helper. The box lives on the stack and stays alive while its event loop
 * runs.
 */
#include "aboutbox.h"

#include "exiftoolchoice.h"
#include "weblinks.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString aboutText(const QString &exifToolLine)
{
    const QString links = WebLinks::linksHtml();
    // The program path may hold characters such as "&" or "<", so the line is escaped before it
    // enters the rich text. The links are HTML already and go in as they are.
    return QApplication::translate(
               "AboutBox", "<b>Orlisk</b> %1<p>Watermarks photographs in batches: text, logos, "
                           "shapes and QR codes, with filters, borders and shadows.</p>"
                           "<p>%2</p><p>Free software under the GNU General Public License, "
                           "version 3 or later.</p>")
               .arg(QApplication::applicationVersion(), exifToolLine.toHtmlEscaped()) +
           (links.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(links));
}

} // namespace

namespace AboutBox {

void show(QWidget *parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QApplication::translate("AboutBox", "About Orlisk"));
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.setTextFormat(Qt::RichText);
    box.setText(aboutText(QApplication::translate("AboutBox", "Looking for ExifTool...")));
    const QString program = ExifToolChoice::program();
    // The callback holds the box by reference, which is valid only until exec() below returns.
    ExifToolChoice::queryVersion(program, &box, [&box, program](const QString &version) {
        const QString line =
            version.isEmpty()
                ? QApplication::translate("AboutBox", "No ExifTool program found: photos are "
                                                      "written without their metadata.")
                : QApplication::translate("AboutBox", "Metadata through ExifTool %1 (%2).")
                      .arg(version, program);
        box.setText(aboutText(line));
    });
    box.exec();
}

} // namespace AboutBox
