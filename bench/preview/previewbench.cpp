// Drives the real main window (offscreen is fine) through the edits a user
// makes and prints, for each kind, the median and 95th percentile of the
// time from the edit to the paint of the preview that shows it, and of the
// longest single event the UI thread handled in between (the edit itself
// included). A paint counts only once the picture on screen was built from
// the edit: every picture carries the revision of the watermark controller it
// was composed from.
//
//   orlisk_preview_bench [PHOTO ...]   (default: made 6000 x 4000 photos)

#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "mainwindow.h"
#include "previewarea.h"
#include "previewcomposer.h"
#include "previewpanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QElapsedTimer &benchClock()
{
    static QElapsedTimer timer;
    return timer;
}

// Times every event the UI thread handles at the top level.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    qint64 longestEvent = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (++m_depth > 1) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        const qint64 start = benchClock().nsecsElapsed();
        const bool handled = QApplication::notify(receiver, event);
        longestEvent = std::max(longestEvent, benchClock().nsecsElapsed() - start);
        --m_depth;
        return handled;
    }

private:
    int m_depth = 0;
};

// Records when the preview panel paints and which revision it shows.
class PaintClock : public QObject {
public:
    explicit PaintClock(PreviewPanel *panel) : m_panel(panel) {}
    // The first paint showing `revision` or a later one, after `since`.
    qint64 firstPaintOf(quint64 revision, qint64 since) const
    {
        for (const auto &[time, shown] : m_paints)
            if (time >= since && shown >= revision)
                return time;
        return -1;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_paints.push_back({benchClock().nsecsElapsed(), m_panel->shownRevision()});
        return QObject::eventFilter(watched, event);
    }

private:
    PreviewPanel *m_panel;
    std::vector<std::pair<qint64, quint64>> m_paints;
};

QString makePhoto(const QString &path, int width, int height, int seed)
{
    if (QFile::exists(path))
        return path;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(seed * 40 % 360, 120, 200));
    gradient.setColorAt(1, QColor::fromHsv((seed * 40 + 180) % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(seed);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(random.bounded(width), random.bounded(height), width / 30, height / 30,
                         QColor::fromRgb(random.generate() | 0xff000000));
    painter.end();
    image.save(path, "JPEG", 90);
    return path;
}

struct Figures {
    std::vector<double> latencyMs;
    std::vector<double> blockedMs;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

void print(const char *what, const Figures &f)
{
    std::printf("%-38s n=%2zu  to paint: median %7.1f ms  p95 %7.1f ms   UI busy: median %6.1f "
                "ms  p95 %6.1f ms\n",
                what, f.latencyMs.size(), percentile(f.latencyMs, 0.5),
                percentile(f.latencyMs, 0.95), percentile(f.blockedMs, 0.5),
                percentile(f.blockedMs, 0.95));
    std::fflush(stdout);
}

struct Bench {
    TimedApplication &app;
    MainWindow &window;
    PaintClock &paints;
    WatermarkController *watermarks = window.watermarks();
    PreviewComposer *composer = window.preview()->composer();

    // Runs events until a paint shows `revision` (and, with `photo`, that
    // photo); returns its time or -1 after 10 s.
    qint64 waitForPaint(quint64 revision, qint64 since, const QString &photo = QString())
    {
        const qint64 deadline = benchClock().nsecsElapsed() + 10'000'000'000LL;
        while (benchClock().nsecsElapsed() < deadline) {
            QApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!photo.isEmpty() && watermarks->macroContext().photoPath != photo)
                continue;
            if (!photo.isEmpty() && revision < watermarks->revision())
                revision = watermarks->revision();
            const qint64 at = paints.firstPaintOf(revision, since);
            if (at >= 0)
                return at;
        }
        std::printf("  (no paint within 10 s)\n");
        return -1;
    }

    // Lets prefetching and every other background job finish.
    void idle(int ms = 400)
    {
        const qint64 until = benchClock().nsecsElapsed() + qint64(ms) * 1'000'000;
        while (benchClock().nsecsElapsed() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Edits that measured nothing: the revision waited for was not new, or
    // the picture painted did not show the edit.
    int unmeasured = 0;

    // Times one edit to the paint that shows it. `shown`, when given, tells
    // whether the picture delivered last shows the edit.
    void timed(Figures &figures, const std::function<void()> &edit, const QString &photo = {},
               const std::function<bool()> &shown = {})
    {
        app.longestEvent = 0;
        const quint64 before = watermarks->revision();
        const qint64 start = benchClock().nsecsElapsed();
        edit();
        const qint64 returned = benchClock().nsecsElapsed();
        // A photo switch raises the revision once the photo is laid out,
        // which waitForPaint follows.
        if (photo.isEmpty() && watermarks->revision() == before) {
            std::printf("  (the edit did not raise the revision: no paint would show it)\n");
            ++unmeasured;
            return;
        }
        const qint64 painted = waitForPaint(watermarks->revision(), start, photo);
        if (painted >= 0 && shown && !shown()) {
            std::printf("  (the picture painted does not show the edit)\n");
            ++unmeasured;
            return;
        }
        figures.blockedMs.push_back(double(std::max(app.longestEvent, returned - start)) / 1e6);
        figures.latencyMs.push_back(double(painted - start) / 1e6);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchClock().start();
    TimedApplication app(argc, argv);
    const QString scratch = QDir::temp().filePath(QStringLiteral("orlisk-preview-bench"));
    QDir().mkpath(scratch);
    QStringList photos = app.arguments().mid(1);
    if (photos.size() < 2) {
        photos.clear();
        for (int i = 0; i < 10; ++i)
            photos.append(
                makePhoto(scratch + QStringLiteral("/large-%1.jpg").arg(i), 6000, 4000, i + 1));
    }
    const QString small = makePhoto(scratch + QStringLiteral("/small.jpg"), 640, 480, 99);
    photos.append(small);

    MainWindow window;
    window.resize(1366, 740);
    window.show();
    PaintClock paints(window.preview()->panel());
    window.preview()->panel()->installEventFilter(&paints);
    Bench bench{app, window, paints};
    WatermarkController *watermarks = bench.watermarks;

    window.images()->addPaths(photos);
    while (!watermarks->hasCurrentPhoto())
        QApplication::processEvents(QEventLoop::AllEvents, 5);

    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("© 2024");
    watermarks->resetCurrentWatermarkIndex();
    watermarks->ReflectWatermark(text, true);
    Watermark shape = Watermark::newShapeWatermark();
    watermarks->resetCurrentWatermarkIndex();
    watermarks->ReflectWatermark(shape, true);
    Watermark second = Watermark::newTextWatermark();
    second.Text = QStringLiteral("<<IMGNAME>> · <<PHOTOWIDTH>> px");
    second.Position = PositionTopLeft;
    watermarks->resetCurrentWatermarkIndex();
    watermarks->ReflectWatermark(second, true);
    watermarks->MakeFilterImage(4);
    bench.waitForPaint(watermarks->revision(), 0);
    bench.idle();

    auto typeInto = [&](Watermark &w, const QString &start, int keys, Figures &figures) {
        w.Text = start;
        watermarks->setCurrentWatermark(0);
        watermarks->ReflectWatermark(w, true);
        bench.waitForPaint(watermarks->revision(), 0);
        for (int i = 0; i < keys; ++i) {
            bench.timed(figures, [&] {
                w.Text = w.Text.value_or(QString()) + QChar(u'a' + i % 26);
                watermarks->ReflectWatermark(w, true);
            });
        }
    };

    Figures typed;
    typeInto(text, QStringLiteral("© 2024 "), 20, typed);
    print("24 MP: typed character", typed);

    Figures burst;
    for (int round = 0; round < 5; ++round) {
        text.Text = QStringLiteral("© 2024 ");
        watermarks->ReflectWatermark(text, true);
        bench.waitForPaint(watermarks->revision(), 0);
        app.longestEvent = 0;
        qint64 lastKey = 0;
        for (int i = 0; i < 20; ++i) {
            text.Text = text.Text.value_or(QString()) + QChar(u'k');
            watermarks->ReflectWatermark(text, true);
            lastKey = benchClock().nsecsElapsed();
            // Keys come about 30 ms apart, with the event loop running between.
            const qint64 next = lastKey + 30'000'000;
            while (benchClock().nsecsElapsed() < next)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        // The wait for the next key already ran the loop; the last key's
        // revision is what must be painted.
        const qint64 painted = bench.waitForPaint(watermarks->revision(), lastKey);
        burst.latencyMs.push_back(double(painted - lastKey) / 1e6);
        burst.blockedMs.push_back(double(app.longestEvent) / 1e6);
    }
    print("24 MP: 20-key burst, last key to paint", burst);

    // At Actual Size the whole photo is decoded and every picture is the part
    // of a 24 MP one that the view shows.
    window.preview()->ActualSize();
    bench.waitForPaint(watermarks->revision(), 0);
    while (window.images()->currentPhoto().size() != window.images()->currentPhotoSize())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    bench.idle();
    Figures actual;
    typeInto(text, QStringLiteral("© 2024 "), 10, actual);
    print("24 MP at Actual Size: typed character", actual);
    window.preview()->FittoScreen();
    bench.idle();

    // Each step changes the border's height, so the painted composition must
    // be a new size: a paint of the old picture does not count.
    Figures effect;
    for (int i = 0; i < 10; ++i) {
        QSize before;
        bench.timed(
            effect,
            [&] {
                before = bench.composer->composedSize();
                PhotoEffects border;
                border.TopThickness = border.BottomThickness = 20 + 10 * i;
                border.Distance = 10;
                border.BlurRadius = 8;
                watermarks->setEffect(border);
                watermarks->relayoutCurrentPhoto();
            },
            QString(), [&] { return bench.composer->composedSize() != before; });
    }
    print("24 MP: border or shadow change", effect);

    Figures filter;
    for (int i = 0; i < 10; ++i)
        bench.timed(filter, [&] { watermarks->MakeFilterImage(i % 2 ? 4 : 8); });
    print("24 MP: filter change", filter);

    // Rows 0, 3, 6 and 9 were never shown nor next to a shown photo.
    Figures fresh;
    for (int row : {3, 6, 9}) {
        bench.idle();
        bench.timed(
            fresh, [&] { window.images()->selectRow(row); }, photos.at(row));
    }
    print("24 MP: switch to a new photo", fresh);

    Figures seen;
    for (int i = 0; i < 10; ++i) {
        const int row = i % 2 ? 9 : 6;
        bench.idle(150);
        bench.timed(
            seen, [&] { window.images()->selectRow(row); }, photos.at(row));
    }
    print("24 MP: switch to a seen photo", seen);

    Figures prefetched;
    for (int row : {1, 2, 4, 5}) {
        // The photo before was shown long enough for its neighbours to come.
        window.images()->selectRow(row - 1);
        bench.waitForPaint(0, 0, photos.at(row - 1));
        bench.idle(800);
        bench.timed(
            prefetched, [&] { window.images()->selectRow(row); }, photos.at(row));
    }
    print("24 MP: switch to a prefetched photo", prefetched);

    const int smallRow = int(photos.size()) - 1;
    window.images()->selectRow(smallRow);
    bench.waitForPaint(0, 0, small);
    bench.idle();
    Figures typedSmall;
    typeInto(text, QStringLiteral("© 2024 "), 20, typedSmall);
    print("640 x 480: typed character", typedSmall);
    if (bench.unmeasured > 0) {
        std::printf("%d edits measured no repaint of their own\n", bench.unmeasured);
        return 1;
    }
    return 0;
}
