/*
 * Closes a real MainWindow in different states and checks which questions come up, whether the
 * window stays, and what is saved. A question blocks the caller in its own event loop, so
 * ModalScript answers from a timer that keeps firing there; it has to exist before the window is
 * closed. QuitFixture holds the window and notes its closed signal in a flag. The tests share the
 * setting name "Quit Test" in the user's settings library, so SetUp removes it before each of
 * them.
 */
#include "document/filereference.h"
#include "document/outputoptions.h"
#include "document/settingslibrary.h"
#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "mainwindow.h"
#include "runcontroller.h"
#include "settingscommands.h"

#include "waitfor.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Acts on the modal windows as they come up, one step per window.
struct ModalScript {
    using Step = std::function<void(QWidget *)>;
    // Steps still to be done, the next one first. What is left at the end belongs to windows that
    // never came up.
    QList<Step> steps;
    QStringList seen;
    QTimer timer;
    // The window acted on last, kept only to be compared and never dereferenced, as it may be gone
    // by the next tick.
    QWidget *last = nullptr;

    explicit ModalScript(QList<Step> script) : steps(std::move(script))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // With no steps left the script ignores further windows, so a question nobody planned
            // for stays open.
            if (!modal || modal == last || steps.isEmpty())
                return;
            // Noted before the step runs, so a window that is still up at the next tick does not
            // use up a second step.
            last = modal;
            // Message boxes are known by their text, other dialogs by their title; the tests
            // compare these with the questions they expect.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                seen.append(box->text());
            else
                seen.append(modal->windowTitle());
            steps.takeFirst()(modal);
        });
        timer.start(10);
    }
};

// The text must match exactly, including the ampersand of a shortcut, as in "&Don't Save". Without
// a visible match the step records a failure and leaves the window open.
ModalScript::Step click(const QString &button)
{
    return [button](QWidget *modal) {
        for (QAbstractButton *candidate : modal->findChildren<QAbstractButton *>()) {
            if (candidate->text() == button && candidate->isVisible()) {
                candidate->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString();
    };
}

ModalScript::Step tickAndClick(const QString &button)
{
    return [button](QWidget *modal) {
        // The box has to be ticked before the click, since the click ends the dialog.
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->checkBox())
            box->checkBox()->setChecked(true);
        click(button)(modal);
    };
}

// The ASSERT only leaves this lambda, so when another kind of window comes up the test is marked
// as failed but carries on, with that window still open.
ModalScript::Step enterName(const QString &name)
{
    return [name](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(name);
        dialog->accept();
    };
}

struct QuitFixture : ::testing::Test {
    MainWindow window;
    bool closed = false;

    // Runs before each test, and the table of quit cases calls it again for each case to get back
    // to a visible window with nothing unsaved. Each call adds a connection to closed, which only
    // sets the same flag once more.
    void SetUp() override
    {
        SettingsLibrary::removeAutoload(QStringLiteral("Quit Test"));
        SettingsLibrary::user().remove(QStringLiteral("Quit Test"));
        QObject::connect(&window, &MainWindow::closed, [this] { closed = true; });
        window.settingsCommands()->markSaved();
        window.show();
    }

    // Replaces the whole list after SetUp has marked the former one as saved, which leaves the
    // window with unsaved changes.
    void editWatermarks()
    {
        Watermark text = Watermark::newTextWatermark();
        text.Text = QStringLiteral("© unsaved");
        window.watermarks()->setWatermarkList({text});
    }
};

} // namespace

TEST_F(QuitFixture, ClosingWithAnEditorOpenClosesTheEditorAndThenTheWindow)
{
    bool editorReturned = false;
    // Starts once waitFor() runs the event loop. exec() then blocks inside this lambda, and the
    // inner timer fires in the editor's own loop.
    QTimer::singleShot(0, &window, [&] {
        QDialog editor(&window);
        editor.setWindowTitle(QStringLiteral("Editor"));
        // The window manager's close button is pressed while the editor runs.
        QTimer::singleShot(50, &window, [&] { window.closeOverModalWindows(); });
        editor.exec();
        editorReturned = true;
    });
    ASSERT_TRUE(waitFor([&] { return closed; }));
    // The flag is set after exec(), so it shows that the editor's loop really ended and was not
    // left running under a closed window.
    EXPECT_TRUE(editorReturned);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(QuitFixture, UnsavedWatermarksAreAskedAboutAtQuit)
{
    struct Case {
        const char *what;
        bool edited;
        // One step for each window expected, in the order they appear; empty when no question may
        // be asked.
        QList<ModalScript::Step> answers;
        bool closes;
        // Whether "Quit Test" is in the library afterwards, and below, whether it is also the
        // setting to load at the next start.
        bool savedUnderName;
        bool autoload;
    };
    const Case cases[] = {
        {"nothing changed: no question", false, {}, true, false, false},
        {"Cancel keeps the window", true, {click(QStringLiteral("Cancel"))}, false, false, false},
        {"Don't Save quits", true, {click(QStringLiteral("&Don't Save"))}, true, false, false},
        {"Save asks for a name, then quits",
         true,
         {click(QStringLiteral("Save...")), enterName(QStringLiteral("Quit Test"))},
         true,
         true,
         false},
        {"Save with the box ticked loads the setting at the next start",
         true,
         {tickAndClick(QStringLiteral("Save...")), enterName(QStringLiteral("Quit Test"))},
         true,
         true,
         true},
        {"giving up on the name keeps the window",
         true,
         {click(QStringLiteral("Save...")), click(QStringLiteral("Cancel"))},
         false,
         false,
         false},
    };
    for (const Case &c : cases) {
        // Shows the window again if the last case closed it and removes the setting that case may
        // have saved.
        SetUp();
        closed = false;
        if (c.edited)
            editWatermarks();
        ModalScript script(c.answers);
        window.close();
        QApplication::processEvents();
        EXPECT_EQ(closed, c.closes) << c.what;
        EXPECT_EQ(window.isVisible(), !c.closes) << c.what;
        EXPECT_TRUE(script.steps.isEmpty()) << c.what;
        EXPECT_EQ(SettingsLibrary::user().exists(QStringLiteral("Quit Test")), c.savedUnderName)
            << c.what;
        EXPECT_EQ(SettingsLibrary::autoloadName() == QStringLiteral("Quit Test"), c.autoload)
            << c.what;
        // The next SetUp() then marks an empty list as saved, so putting in the same text
        // watermark counts as a change again.
        window.watermarks()->setWatermarkList({});
    }
    SettingsLibrary::removeAutoload(QStringLiteral("Quit Test"));
}

TEST_F(QuitFixture, SavedOrLoadedWatermarksAreNotAskedAbout)
{
    editWatermarks();
    EXPECT_TRUE(window.settingsCommands()->hasUnsavedChanges());
    WatermarkDocument document;
    document.watermarks = window.watermarks()->WatermarkList();
    ASSERT_TRUE(SettingsLibrary::user().save(QStringLiteral("Quit Test"), document));
    window.watermarks()->setWatermarkList({});
    // Makes the empty list the saved state, so load() starts with nothing unsaved and the list
    // found afterwards can only come from the library.
    window.settingsCommands()->markSaved();
    window.settingsCommands()->load(QStringLiteral("Quit Test"));
    EXPECT_FALSE(window.watermarks()->WatermarkList().isEmpty());
    EXPECT_FALSE(window.settingsCommands()->hasUnsavedChanges());
    window.watermarks()->setWatermarkList({});
    SettingsLibrary::user().remove(QStringLiteral("Quit Test"));
}

TEST_F(QuitFixture, ClosingDuringARunAsksBeforeStoppingIt)
{
    QTemporaryDir work;
    const QDir photos(QStringLiteral(ORLISK_PHOTOS_DIR));
    // More photos than are in flight at once, so the paused run cannot end.
    QStringList paths;
    for (int i = 0; i < 24; ++i) {
        paths.append(work.filePath(QStringLiteral("photo%1.jpg").arg(i)));
        ASSERT_TRUE(QFile::copy(photos.filePath(QStringLiteral("DSCN0010.jpg")), paths.last()));
    }
    window.images()->addPaths(paths);
    ASSERT_TRUE(waitFor([&] { return window.watermarks()->hasCurrentPhoto(); }));
    // Leaves the run as the one thing to ask about when the window closes.
    window.settingsCommands()->markSaved();
    OutputOptions options;
    options.OutputPath = work.filePath(QStringLiteral("out"));
    options.OutputFormat = QStringLiteral("png");
    options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);
    // The options window makes the folder; photos already under way when
    // the run pauses are written into it.
    ASSERT_TRUE(QDir().mkpath(options.OutputPath));
    ASSERT_TRUE(window.run()->startRun(options));
    // Paused, the run stays in progress for as long as the test needs.
    window.run()->PauseOrResumeProcessingAction();

    struct Step {
        const char *answer;
        bool closes;
    };
    // The order matters: Cancel must leave the run going, so that there is still something to stop
    // in the second pass.
    const Step steps[] = {{"Cancel", false}, {"Stop and Quit", true}};
    for (const Step &step : steps) {
        // A new script for each pass also forgets the last window; the second question could lie
        // at the same address as the first and would then be passed over.
        ModalScript script({click(QString::fromLatin1(step.answer))});
        window.close();
        QApplication::processEvents();
        EXPECT_EQ(script.seen,
                  QStringList{QStringLiteral("Do you want to stop watermarking and quit?")})
            << step.answer;
        EXPECT_EQ(closed, step.closes) << step.answer;
        EXPECT_EQ(window.isVisible(), !step.closes) << step.answer;
        if (!step.closes) {
            EXPECT_TRUE(window.run()->isRunning()) << step.answer;
        }
    }
    // The run has to end before the test does, because `work` deletes the photos and the output
    // folder when it goes out of scope.
    ASSERT_TRUE(waitFor([&] { return !window.run()->isRunning(); }));
    window.images()->RemoveAllImages();
}
