/*
 * Tests the translations in two ways. The German source catalogue is parsed as XML and each
 * message is checked for completeness, placeholders, accelerators and line breaks. The other tests
 * load a compiled catalogue, install it on the application, build windows or ask for messages, and
 * compare the wording. An installed translator affects the whole process, so each of these tests
 * removes its own before it ends, after the windows built under it are gone.
 */
#include "document/settingslibrary.h"
#include "globalstate.h"
#include "mainwindow.h"
#include "outputoptionsdialog.h"
#include "tipsdialog.h"
#include "translations.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct Message {
    QString source;
    QStringList translations; // one, or one per plural form
    QString type;             // "unfinished", "vanished", ... or empty when done
};

// The text of the translation the reader stands on, or each of its plural
// forms when the source counts with %n.
QStringList translationTexts(QXmlStreamReader &xml)
{
    // Entered on the start tag of a translation and left on its end tag. The line breaks and
    // indentation between plural forms land in the plain text, which is dropped as soon as there
    // is one form.
    QStringList forms;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
            break;
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
            forms.append(xml.readElementText());
    }
    // An empty translation gives a list with one empty string, not an empty list, so the
    // completeness test sees it and fails instead of looping over nothing.
    return forms.isEmpty() ? QStringList{text} : forms;
}

QList<Message> messagesOf(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("message")) {
            // Opens a blank record that the source and translation elements after it fill in. The
            // checks for an empty list below keep last() from being called before the first
            // message.
            messages.append(Message());
        } else if (xml.name() == QLatin1String("source") && !messages.isEmpty()) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            // The attribute must be read first, as collecting the texts moves the reader past the
            // start tag.
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().translations = translationTexts(xml);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QSet<QString> placeholders(const QString &text)
{
    // Takes a single digit or n after the percent sign. The result is a set, so "%1 of %2" gives
    // {%1, %2} and a translation may change their order or repeat one.
    static const QRegularExpression pattern(QStringLiteral("%(\\d|n)"));
    QSet<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

} // namespace

// Every text has a German translation that keeps its placeholders, its
// keyboard accelerator and its line breaks, so no message shows English or
// loses the file name or count it was meant to carry.
TEST(Translation, GermanIsCompleteAndKeepsPlaceholders)
{
    const QList<Message> messages =
        messagesOf(QStringLiteral(ORLISK_TRANSLATIONS_DIR "/orlisk_de.ts"));
    // Guards against a catalogue that yields few or no messages, with which the loop below would
    // pass without checking much.
    ASSERT_GT(messages.size(), 100);
    for (const Message &message : messages) {
        const std::string source = message.source.toStdString();
        EXPECT_TRUE(message.type.isEmpty()) << message.type.toStdString() << ": " << source;
        for (const QString &translation : message.translations) {
            EXPECT_FALSE(translation.isEmpty()) << source;
            EXPECT_EQ(placeholders(message.source), placeholders(translation)) << source;
            // Compares whether there is an accelerator, not which letter it marks: "&File" and
            // "&Datei" agree. A text containing "&&", which shows a literal ampersand, counts as
            // having none.
            EXPECT_EQ(message.source.contains(QLatin1Char('&')) &&
                          !message.source.contains(QLatin1String("&&")),
                      translation.contains(QLatin1Char('&')) &&
                          !translation.contains(QLatin1String("&&")))
                << source;
            EXPECT_EQ(message.source.count(QLatin1Char('\n')), translation.count(QLatin1Char('\n')))
                << source;
        }
    }
}

TEST(Translation, TheMainWindowSpeaksGermanWithTheGermanCatalogue)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("orlisk_de"), QStringLiteral(ORLISK_QM_DIR)));
    // Installed before the window is built, because the menu texts are looked up during
    // construction.
    QCoreApplication::installTranslator(&german);
    {
        MainWindow window;
        QStringList menus;
        for (QAction *action : window.menuBar()->actions())
            menus.append(action->text());
        EXPECT_EQ(menus.mid(0, 2),
                  (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Einstellungen")}));
    }
    QCoreApplication::removeTranslator(&german);
}

// The core's messages reach the user through the desktop's dialogs and take
// the same catalogue.
TEST(Translation, CoreMessagesShownInDialogsSpeakGerman)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("orlisk_de"), QStringLiteral(ORLISK_QM_DIR)));
    QCoreApplication::installTranslator(&german);
    // The reserved name and the empty name are refused with different messages, and both must come
    // from the catalogue.
    EXPECT_EQ(SettingsLibrary::userNameError(SettingsLibrary::lastWatermarkName()),
              QStringLiteral("„Last Watermark“ ist die Einstellung, die jeder Lauf für sich "
                             "selbst speichert. Bitte wählen Sie einen anderen Namen."));
    EXPECT_EQ(SettingsLibrary::userNameError(QString()),
              QStringLiteral("Bitte geben Sie einen Namen für die Einstellung ein."));
    QCoreApplication::removeTranslator(&german);
}

// The tips and the output format that keeps the photo's own are German too,
// while the settings file keeps the stored word.
TEST(Translation, TipsAndTheSourceFormatChoiceSpeakGerman)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("orlisk_de"), QStringLiteral(ORLISK_QM_DIR)));
    QCoreApplication::installTranslator(&german);
    {
        OutputOptionsDialog dialog;
        auto *format = dialog.findChild<QComboBox *>(QStringLiteral("format"));
        ASSERT_NE(format, nullptr);
        // The entry is looked up by its item data, which stays the stored English word while the
        // visible text changes with the language.
        const int source = format->findData(QStringLiteral("Same as source image"));
        ASSERT_GE(source, 0);
        EXPECT_EQ(format->itemText(source), QStringLiteral("Wie das Quellbild"));
        format->setCurrentIndex(source);
        EXPECT_EQ(dialog.controls().OutputFormat, QStringLiteral("Same as source image"));
    }
    {
        Tips &tips = GlobalState::instance().tips;
        // Tips loaded earlier in the process may be in another language; emptying them makes the
        // dialog load them again under the German translator.
        tips.clear();
        TipsDialog dialog;
        ASSERT_FALSE(tips.isEmpty());
        EXPECT_EQ(
            tips.text(QStringLiteral("5")),
            QStringLiteral("Entfernen Sie das Häkchen bei einem Foto in der Liste, um es beim "
                           "nächsten Stapel auszulassen, ohne es zu entfernen."));
        EXPECT_EQ(tips.size(), 10);
        // Emptied again so that German texts do not remain for whatever uses the global tips next.
        tips.clear();
    }
    QCoreApplication::removeTranslator(&german);
}

// Texts counted with %n take the form for the count in either language, so
// one file is not told as "file(s)".
TEST(Translation, CountedTextsTakeTheFormForTheCount)
{
    // This text is the lookup key and has to match the source in the catalogue exactly, as does
    // the context ImageListController. On a mismatch Qt returns the key itself with the number
    // filled in, such as "1 selected file(s) could not be opened.", and the comparison fails.
    const char *const text = "%n selected file(s) could not be opened.";
    const struct {
        const char *catalogue;
        int count;
        const char *expected;
    } cases[] = {
        {"orlisk_de", 1, "1 ausgewählte Datei konnte nicht geöffnet werden."},
        {"orlisk_de", 3, "3 ausgewählte Dateien konnten nicht geöffnet werden."},
        {"orlisk_en", 1, "1 selected file could not be opened."},
        {"orlisk_en", 3, "3 selected files could not be opened."},
    };
    for (const auto &c : cases) {
        // A translator for each pass, removed at the end of it, so the German and English
        // catalogues are never installed together.
        QTranslator translator;
        ASSERT_TRUE(translator.load(QLatin1String(c.catalogue), QStringLiteral(ORLISK_QM_DIR)))
            << c.catalogue;
        QCoreApplication::installTranslator(&translator);
        EXPECT_EQ(QCoreApplication::translate("ImageListController", text, nullptr, c.count),
                  QString::fromUtf8(c.expected))
            << c.catalogue << " " << c.count;
        QCoreApplication::removeTranslator(&translator);
    }
}
